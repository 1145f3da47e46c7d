// The bookmark a bookmark properties panel edits: engine handles only, none of them owned;
// the bookmarks side menu fills it before it hands it out.
#pragma once

#include "engine/fpdf_view.h"
#include "view/zopdfproperties.h"

class ZoPDFBookmarkProperties : public ZoPDFProperties
{
    Q_OBJECT

public:
    ZoPDFBookmarkProperties(FPDF_DOCUMENT p_engineDocument = nullptr, int p_pageCount = 0,
                            FPDF_FORMHANDLE p_formHandle = nullptr, FPDF_BOOKMARK p_bookmark = nullptr);
    ~ZoPDFBookmarkProperties() override;

    FPDF_DOCUMENT engineDocument() const { return document; }
    void setEngineDocument(FPDF_DOCUMENT p_document) { document = p_document; }
    int pageCount() const { return pages; }
    void setPageCount(int p_pageCount) { pages = p_pageCount; }
    FPDF_FORMHANDLE formHandle() const { return form; }
    void setFormHandle(FPDF_FORMHANDLE p_formHandle) { form = p_formHandle; }
    FPDF_BOOKMARK bookmark() const { return bookmarkHandle; }
    void setBookmark(FPDF_BOOKMARK p_bookmark) { bookmarkHandle = p_bookmark; }

private:
    FPDF_DOCUMENT document;
    int pages;
    FPDF_FORMHANDLE form;
    FPDF_BOOKMARK bookmarkHandle;
};

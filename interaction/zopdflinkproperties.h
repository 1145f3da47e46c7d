// The link a link properties panel edits: its annotation, page and link handle with the
// document's handles, none of them owned; the links side menu fills it before it hands it
// out. Constructed empty it names no page (-1).
#pragma once

#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zoannot.h"
#include "view/zopdfproperties.h"

class ZoPDFLinkProperties : public ZoPDFProperties
{
    Q_OBJECT

public:
    ZoPDFLinkProperties(FPDF_DOCUMENT p_engineDocument = nullptr, int p_pageCount = 0,
                        FPDF_FORMHANDLE p_formHandle = nullptr, FPDF_ZOANNOTATION p_annotation = nullptr,
                        int p_pageIndex = -1, FPDF_LINK p_link = nullptr);
    ~ZoPDFLinkProperties() override;

    FPDF_DOCUMENT engineDocument() const { return document; }
    void setEngineDocument(FPDF_DOCUMENT p_document) { document = p_document; }
    int pageCount() const { return pages; }
    void setPageCount(int p_pageCount) { pages = p_pageCount; }
    FPDF_FORMHANDLE formHandle() const { return form; }
    void setFormHandle(FPDF_FORMHANDLE p_formHandle) { form = p_formHandle; }
    FPDF_ZOANNOTATION annotation() const { return annotationHandle; }
    void setAnnotation(FPDF_ZOANNOTATION p_annotation) { annotationHandle = p_annotation; }
    int pageIndex() const { return page; }
    void setPageIndex(int p_pageIndex) { page = p_pageIndex; }
    // The link handle of the same annotation (FPDFZoAnnot_GetLink).
    FPDF_LINK link() const { return linkHandle; }
    void setLink(FPDF_LINK p_link) { linkHandle = p_link; }

private:
    FPDF_DOCUMENT document;
    int pages;
    FPDF_FORMHANDLE form;
    FPDF_ZOANNOTATION annotationHandle;
    int page;
    FPDF_LINK linkHandle;
};

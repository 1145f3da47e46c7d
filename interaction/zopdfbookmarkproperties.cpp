// Bookmark properties.
#include "interaction/zopdfbookmarkproperties.h"

// Starts the properties object as the bookmark kind and keeps the given handles and page count
// just as they come, without checking them.
ZoPDFBookmarkProperties::ZoPDFBookmarkProperties(FPDF_DOCUMENT p_engineDocument, int p_pageCount,
                                                 FPDF_FORMHANDLE p_formHandle, FPDF_BOOKMARK p_bookmark)
    : ZoPDFProperties(BookmarkKind), document(p_engineDocument), pages(p_pageCount), form(p_formHandle),
      bookmarkHandle(p_bookmark)
{
}

ZoPDFBookmarkProperties::~ZoPDFBookmarkProperties() = default;

// Origins made from a bookmark or a link.
#include "view/zopdfactionorigin.h"

ZoPDFActionOrigin ZoPDFActionOrigin::fromBookmark(FPDF_BOOKMARK p_bookmark)
{
    ZoPDFActionOrigin origin;
    origin.kind = Bookmark;
    origin.bookmark = p_bookmark;
    return origin;
}

ZoPDFActionOrigin ZoPDFActionOrigin::fromLink(FPDF_LINK p_link)
{
    ZoPDFActionOrigin origin;
    origin.kind = Link;
    origin.link = p_link;
    return origin;
}

// Link properties.
#include "interaction/zopdflinkproperties.h"

// Stores the handles and numbers unchecked and passes LinkKind to the base class; the destructor
// releases none of them, so they must outlive their use here.
ZoPDFLinkProperties::ZoPDFLinkProperties(FPDF_DOCUMENT p_engineDocument, int p_pageCount, FPDF_FORMHANDLE p_formHandle,
                                         FPDF_ZOANNOTATION p_annotation, int p_pageIndex, FPDF_LINK p_link)
    : ZoPDFProperties(LinkKind), document(p_engineDocument), pages(p_pageCount), form(p_formHandle),
      annotationHandle(p_annotation), page(p_pageIndex), linkHandle(p_link)
{
}

ZoPDFLinkProperties::~ZoPDFLinkProperties() = default;

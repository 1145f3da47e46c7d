// The form layer's side of a document.
#include "pdf/zopdfdocumentformfieldinterface.h"

ZoPDFDocumentFormFieldInterface::~ZoPDFDocumentFormFieldInterface() = default;

FPDF_FORMHANDLE ZoPDFDocumentFormFieldInterface::formHandle() const
{
    return nullptr;
}

bool ZoPDFDocumentFormFieldInterface::doResetFormAction(FPDF_ACTION)
{
    return false;
}

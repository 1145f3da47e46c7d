// The view-bound form layer's interface.
#include "view/zopdfdocumentviewformfieldinterface.h"

ZoPDFDocumentViewFormFieldInterface::~ZoPDFDocumentViewFormFieldInterface() = default;

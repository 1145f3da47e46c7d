// The formatting base: nothing to adjust.
#include "view/zopdftoolformatting.h"

ZoPDFToolFormatting::ZoPDFToolFormatting(ZoPDFDocumentView *p_documentView) : view(p_documentView)
{
}

ZoPDFToolFormatting::~ZoPDFToolFormatting() = default;

void ZoPDFToolFormatting::onActiveToolChanged(ZoPDFToolId, ZoPDFToolId)
{
}

void ZoPDFToolFormatting::onToolActivated(ZoPDFToolId)
{
}

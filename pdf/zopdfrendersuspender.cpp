// Raises the engine library's render suspension for the guard's lifetime.
#include "pdf/zopdfrendersuspender.h"

#include "pdf/zopdflibrary.h"

ZoPDFRenderSuspender::ZoPDFRenderSuspender()
{
    ZoPDFLibrary::instance()->suspendRendering();
}

ZoPDFRenderSuspender::~ZoPDFRenderSuspender()
{
    ZoPDFLibrary::instance()->resumeRendering();
}

// Raises the engine library's script-pump suspension for the guard's lifetime.
#include "pdf/zopdfscriptpumpsuspender.h"

#include "pdf/zopdflibrary.h"

ZoPDFScriptPumpSuspender::ZoPDFScriptPumpSuspender()
{
    ZoPDFLibrary::instance()->suspendScriptPump();
}

ZoPDFScriptPumpSuspender::~ZoPDFScriptPumpSuspender()
{
    ZoPDFLibrary::instance()->resumeScriptPump();
}

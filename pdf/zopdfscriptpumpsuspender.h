// Scope guard around a modal local event loop: no deferred script work and no form timer
// runs while it lives. Taken after the render guard and released before it.
#pragma once

class ZoPDFScriptPumpSuspender
{
public:
    ZoPDFScriptPumpSuspender();
    ~ZoPDFScriptPumpSuspender();

    ZoPDFScriptPumpSuspender(const ZoPDFScriptPumpSuspender &) = delete;
    ZoPDFScriptPumpSuspender &operator=(const ZoPDFScriptPumpSuspender &) = delete;
};

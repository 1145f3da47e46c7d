// Scope guard around a modal local event loop: pages render to nothing while it lives, so
// that paint events inside the loop do not wait for the engine.
#pragma once

class ZoPDFRenderSuspender
{
public:
    ZoPDFRenderSuspender();
    ~ZoPDFRenderSuspender();

    ZoPDFRenderSuspender(const ZoPDFRenderSuspender &) = delete;
    ZoPDFRenderSuspender &operator=(const ZoPDFRenderSuspender &) = delete;
};

// Reads the system's font configuration on a helper thread while the application object
// connects to the window system, so that the first text drawn finds it ready.
#pragma once

#include <thread>

class ZoFontConfigWarmUp
{
public:
    // Starts the helper thread at once.
    ZoFontConfigWarmUp();
    // Waits for the helper thread unless wait() did.
    ~ZoFontConfigWarmUp();

    ZoFontConfigWarmUp(const ZoFontConfigWarmUp &) = delete;
    ZoFontConfigWarmUp &operator=(const ZoFontConfigWarmUp &) = delete;

    // Returns once the configuration is loaded. Call it before the first font is asked
    // for: a font asked for while the helper still reads would have the main thread read
    // the same configuration again.
    void wait();

private:
    std::thread worker;
};

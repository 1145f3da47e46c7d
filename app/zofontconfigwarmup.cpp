// The font configuration read ahead of the first text.
#include "app/zofontconfigwarmup.h"

#include <fontconfig/fontconfig.h>

ZoFontConfigWarmUp::ZoFontConfigWarmUp()
    // FcInit parses every configuration file of the system (the available ones too, which it
    // only lists) and maps the font caches: milliseconds the main thread would otherwise spend
    // at the first text. Fontconfig sets up its default configuration atomically, so Qt's own
    // FcInit later takes the one made here.
    : worker([] { FcInit(); })
{
}

ZoFontConfigWarmUp::~ZoFontConfigWarmUp()
{
    wait();
}

void ZoFontConfigWarmUp::wait()
{
    if (worker.joinable())
        worker.join();
}

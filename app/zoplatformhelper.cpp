// Calls into the operating system that the application core needs.
#include "app/zoplatformhelper.h"

bool ZoPlatformHelper::isAnotherInstanceRunning() const
{
    return false;
}

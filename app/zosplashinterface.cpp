// The start-up splash as the application's initialisation drives it.
#include "app/zosplashinterface.h"

ZoSplashInterface::~ZoSplashInterface() = default;

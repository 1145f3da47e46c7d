// How the progress reporter gets a window with the program's title bar.
#include "app/zoprogresswindowfactoryinterface.h"

ZoProgressWindowFactoryInterface::~ZoProgressWindowFactoryInterface() = default;

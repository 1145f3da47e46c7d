// What the application core asks of the program's titled top-level windows.
#include "app/zotitlebarwindowinterface.h"

ZoTitlebarWindowInterface::~ZoTitlebarWindowInterface() = default;

// How the application starts and stops the PDF engine.
#include "app/zoenginelifecycleinterface.h"

ZoEngineLifecycleInterface::~ZoEngineLifecycleInterface() = default;

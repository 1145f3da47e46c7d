// Starts and stops nothing.
#include "mainwindow/zoenginestandin.h"

bool ZoEngineStandIn::initialize()
{
    return true;
}

void ZoEngineStandIn::shutdown()
{
}

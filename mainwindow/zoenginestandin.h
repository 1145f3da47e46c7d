// Starts and stops nothing: the program runs on it until the engine library takes its
// place in the start-up.
#pragma once

#include "app/zoenginelifecycleinterface.h"

class ZoEngineStandIn : public ZoEngineLifecycleInterface
{
public:
    bool initialize() override;
    void shutdown() override;
};

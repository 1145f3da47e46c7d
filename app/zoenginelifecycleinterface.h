// How the application starts and stops the PDF engine without knowing the document
// model: the engine library implements this, the program's entry point hands it over.
#pragma once

class ZoEngineLifecycleInterface
{
public:
    ZoEngineLifecycleInterface() = default;
    virtual ~ZoEngineLifecycleInterface();

    ZoEngineLifecycleInterface(const ZoEngineLifecycleInterface &) = delete;
    ZoEngineLifecycleInterface &operator=(const ZoEngineLifecycleInterface &) = delete;

    // False ends the start-up: the program exits without a window.
    virtual bool initialize() = 0;
    // Runs once after every document is gone, only after a successful initialize.
    virtual void shutdown() = 0;
};

// Calls into the operating system that the application core needs, kept in one
// stateless place so the rest of the core stays portable.
#pragma once

class ZoPlatformHelper
{
public:
    // True when another instance of the program runs for this user. The hand-over to a
    // running instance is not there yet, so every start runs as the only one.
    bool isAnotherInstanceRunning() const;
};

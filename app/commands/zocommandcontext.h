// The base of every object that commands act on (main widget, document view, single view).
#pragma once

// Empty on purpose: a command keeps its context as this type and recovers the class it
// acts on with a checked dynamic cast, so a command reached through the wrong tree
// reports a wrong context instead of misbehaving.
class ZoCommandContext
{
public:
    ZoCommandContext() = default;
    virtual ~ZoCommandContext();

    ZoCommandContext(const ZoCommandContext &) = default;
    ZoCommandContext &operator=(const ZoCommandContext &) = default;
};

// What the command that hands out the magnifier window (402) gives back. Declared here, so
// that the magnifier tool below the main window reads it.
#pragma once

#include "app/commands/zocommandresults.h"

class ZoPDFMagnifyWindow;

class ZoGetMagnifyWindowResults : public ZoCommandResults
{
public:
    // Null while no magnifier window is open; the main window owns it.
    ZoPDFMagnifyWindow *magnifyWindow = nullptr;
};

// What became of the paths the open command (100, 101) could not open, so that a caller
// can tell a file the user gave up on (a password not given) from one that failed.
// Declared beside the arguments, so that the start page below the main window reads it.
#pragma once

#include "app/commands/zocommandresults.h"

#include <QStringList>

class ZoOpenPDFDocumentsResults : public ZoCommandResults
{
public:
    // Absolute paths.
    QStringList cancelledPaths;
    QStringList failedPaths;
};

// What the search-field command 801 hands back: the text of the ribbon's search field.
// Declared down here because the document's search commands, below the main window, read
// the field through it; the main window's command takes it as its own Results record.
#pragma once

#include "app/commands/zocommandresults.h"

#include <QString>

class ZoMainSearchTextResults : public ZoCommandResults
{
public:
    QString searchText;
};

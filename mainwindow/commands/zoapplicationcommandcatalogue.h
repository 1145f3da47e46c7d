// The construction table of the application commands, which act on the main widget:
// every id with its class and variant. The main widget registers them; the id test walks
// them.
#pragma once

#include "app/commands/zocommandconstruction.h"

#include <QVector>

class ZoApplicationCommandCatalogue
{
public:
    static const QVector<ZoCommandConstruction> &entries();
};

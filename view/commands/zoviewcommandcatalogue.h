// The construction table of the view commands (acting on a single view) and the document
// commands (acting on a document view): every id with its class and variant. Single views
// and document views register their rows; the id test walks them.
#pragma once

#include "app/commands/zocommandconstruction.h"

#include <QList>
#include <QVector>

class ZoViewCommandCatalogue
{
public:
    static const QVector<ZoCommandConstruction> &entries();
    // The tools with an activation command, in id order (1, 18, 19, 20 and 30 have none).
    static const QList<int> &toolsWithCommands();
};

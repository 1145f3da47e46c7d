// Every command id that exists, with the class behind it, the context it acts on and the
// records it takes. Whoever registers commands registers exactly these; an id not listed
// answers "no command" everywhere.
#pragma once

#include "app/commands/zocommandid.h"

#include <QList>
#include <QVector>

class ZoCommandIdTable
{
public:
    enum Context
    {
        NoContext = -1,
        MainWidget = 0,
        SingleView = 1,
        DocumentView = 2
    };

    // How a command uses its Arguments record. Every class declares one, so that a record of
    // another class is refused also where the command reads no field.
    enum ArgumentsUse
    {
        // Nothing is read; the class's own empty record is accepted.
        ArgumentsUnused = 0,
        // Read when given; without one the command works on its defaults.
        ArgumentsOptional = 1,
        // Without one the command has nothing to work on.
        ArgumentsNeeded = 2,
        // Without one the record is built from the command's custom data.
        ArgumentsFromCustomData = 3,
        // Without one the command's checked flag is the switch.
        ArgumentsOrChecked = 4
    };

    struct Entry
    {
        ZoCommandId id;
        const char *className;
        Context context;
        ArgumentsUse arguments;
        // The command writes into a Results record of its class and refuses to run without.
        bool needsResults;
    };

    static const QVector<Entry> &entries();
    // Null for an id that does not exist.
    static const Entry *find(ZoCommandId p_id);
    static bool exists(ZoCommandId p_id) { return find(p_id) != nullptr; }
    // The context an id's range belongs to, also for ids that do not exist.
    static Context rangeContext(ZoCommandId p_id);
    // The tools with an activation command, in id order (1, 18, 19, 20 and 30 have none).
    static const QList<int> &toolsWithCommands();
};

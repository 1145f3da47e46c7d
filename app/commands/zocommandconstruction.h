// How a command id is built: the row type of the construction tables that stand beside the
// command classes (the view and document commands in view/commands/, the application
// commands in mainwindow/commands/). Registration and the id test walk these tables, so an
// id with its class, variant, context and records is written down once.
#pragma once

#include "app/commands/zocommandid.h"

#include <QVector>

#include <functional>
#include <memory>

class ZoCommand;
class ZoCommandArguments;
class ZoCommandContext;
class ZoCommandManager;

struct ZoCommandConstruction
{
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

    ZoCommandId id = 0;
    const char *className = nullptr;
    Context context = NoContext;
    ArgumentsUse arguments = ArgumentsUnused;
    // The command writes into a Results record of its class and refuses to run without.
    bool needsResults = false;
    // The command of this id with its variant, acting on the context given; the context is
    // not checked here, the command checks it when it runs.
    std::function<ZoCommand *(ZoCommandContext *)> create;
    // An empty record of the class's own Arguments type.
    std::function<std::unique_ptr<ZoCommandArguments>()> makeArguments;

    // The row of p_id for Command, built on a context and then p_more (its variant).
    template <class Command, class... More>
    static ZoCommandConstruction of(ZoCommandId p_id, Context p_context, ArgumentsUse p_arguments, More... p_more)
    {
        ZoCommandConstruction row;
        row.id = p_id;
        row.className = Command::staticMetaObject.className();
        row.context = p_context;
        row.arguments = p_arguments;
        row.create = [p_more...](ZoCommandContext *p_on) -> ZoCommand * { return new Command(p_on, p_more...); };
        row.makeArguments = [] { return std::unique_ptr<ZoCommandArguments>(new typename Command::Arguments); };
        return row;
    }
    // This row, for a command that hands data back.
    ZoCommandConstruction withResults() const
    {
        ZoCommandConstruction row = *this;
        row.needsResults = true;
        return row;
    }

    // The context an id's range belongs to, also for ids that no command has.
    static Context rangeContext(ZoCommandId p_id);
    // The row of p_id in p_table, or null.
    static const ZoCommandConstruction *find(const QVector<ZoCommandConstruction> &p_table, ZoCommandId p_id);
    // Registers with p_manager a command, acting on p_on, for every row of p_table whose
    // context is p_context.
    static void registerAll(const QVector<ZoCommandConstruction> &p_table, Context p_context,
                            ZoCommandManager *p_manager, ZoCommandContext *p_on);
};

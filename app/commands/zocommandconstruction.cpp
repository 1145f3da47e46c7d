// Walking a construction table.
#include "app/commands/zocommandconstruction.h"

#include "app/commands/zocommand.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"

#include <algorithm>

// Sorts command ids into contexts by number range, and turns the rows of a construction table into
// registered commands for one context. registerAll goes by each row's own context field and not by
// rangeContext, so the two agree only if the table is written that way.
ZoCommandConstruction::Context ZoCommandConstruction::rangeContext(ZoCommandId p_id)
{
    if (p_id >= ZoCommandIds::FirstApplicationId && p_id <= ZoCommandIds::LastApplicationId)
        return MainWidget;
    if (p_id >= ZoCommandIds::FirstViewId && p_id <= ZoCommandIds::LastViewId)
        return SingleView;
    if (p_id >= ZoCommandIds::FirstDocumentId && p_id <= ZoCommandIds::LastDocumentId)
        return DocumentView;
    return NoContext;
}

const ZoCommandConstruction *ZoCommandConstruction::find(const QVector<ZoCommandConstruction> &p_table,
                                                         ZoCommandId p_id)
{
    // The first row with the id wins. The result points into p_table itself, so it holds only
    // while that vector lives unchanged.
    const auto it = std::find_if(p_table.cbegin(), p_table.cend(),
                                 [p_id](const ZoCommandConstruction &p_row) { return p_row.id == p_id; });
    return it == p_table.cend() ? nullptr : &*it;
}

void ZoCommandConstruction::registerAll(const QVector<ZoCommandConstruction> &p_table, Context p_context,
                                        ZoCommandManager *p_manager, ZoCommandContext *p_on)
{
    for (const ZoCommandConstruction &row : p_table) {
        if (row.context != p_context)
            continue;
        // Every row of this context needs its create function set, as of() does; calling an empty
        // std::function throws.
        ZoCommand *command = row.create(p_on);
        // A manager that already holds the id keeps its own command.
        if (command && !p_manager->registerCommand(command))
            delete command;
    }
}

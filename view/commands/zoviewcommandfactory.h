// Builds the command object of a view or document command id, so that single views and
// document views register exactly the ids of the command table.
#pragma once

#include "app/commands/zocommandid.h"

class ZoCommand;
class ZoCommandContext;

class ZoViewCommandFactory
{
public:
    // The command of p_id acting on p_context, or null for an id that is no view or document
    // command. The context is not checked here: the command checks it when it runs.
    static ZoCommand *create(ZoCommandId p_id, ZoCommandContext *p_context);
};

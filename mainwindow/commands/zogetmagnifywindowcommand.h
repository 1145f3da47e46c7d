// Hands out the open magnifier window (402), null while none is open.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zocommandarguments.h"
#include "view/commands/zogetmagnifywindowresults.h"

class ZoGetMagnifyWindowCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    };
    using Results = ZoGetMagnifyWindowResults;

    explicit ZoGetMagnifyWindowCommand(ZoCommandContext *p_context);
    ~ZoGetMagnifyWindowCommand() override;

protected:
    int execute() override;
};

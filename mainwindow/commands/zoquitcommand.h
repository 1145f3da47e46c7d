// Ends the program the way closing its window does: every modified document is asked
// about first, and a Cancel keeps the program running.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zocommandarguments.h"

class ZoQuitCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    };

    explicit ZoQuitCommand(ZoCommandContext *p_context);
    ~ZoQuitCommand() override;

protected:
    int execute() override;
};

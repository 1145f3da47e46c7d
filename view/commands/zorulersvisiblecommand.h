// Shows or hides the rulers of every pane of the document view, by its checked flag.
#pragma once

#include "app/commands/zocommand.h"

class ZoRulersVisibleCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    explicit ZoRulersVisibleCommand(ZoCommandContext *p_context);
    ~ZoRulersVisibleCommand() override;

protected:
    int execute() override;
};

// Splits the document view side by side or one above the other, or joins its panes.
#pragma once

#include "app/commands/zocommand.h"

class ZoSplitViewCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    ZoSplitViewCommand(ZoCommandContext *p_context, int p_splitMode);
    ~ZoSplitViewCommand() override;

    int splitMode() const { return splitModeValue; }

protected:
    int execute() override;

private:
    const int splitModeValue;
};

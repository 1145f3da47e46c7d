// Steps back or forward through the single view's view history.
#pragma once

#include "app/commands/zocommand.h"

class ZoStepViewHistoryCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Carries nothing; declared so that a record of another command is refused.
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    ZoStepViewHistoryCommand(ZoCommandContext *p_context, bool p_back);
    ~ZoStepViewHistoryCommand() override;

    bool back() const { return backValue; }

protected:
    int execute() override;

private:
    const bool backValue;
};

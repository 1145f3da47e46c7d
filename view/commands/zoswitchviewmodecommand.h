// Switches the single view's view mode.
#pragma once

#include "app/commands/zocommand.h"

class ZoSwitchViewModeCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Carries nothing; declared so that a record of another command is refused.
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    ZoSwitchViewModeCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoSwitchViewModeCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};

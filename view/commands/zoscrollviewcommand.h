// Scrolls the single view one step down or up.
#pragma once

#include "app/commands/zocommand.h"

class ZoScrollViewCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Carries nothing; declared so that a record of another command is refused.
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    ZoScrollViewCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoScrollViewCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};

// Fits the whole page, the page width or the page height into the view.
#pragma once

#include "app/commands/zocommand.h"

class ZoConstrainViewCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Carries nothing; declared so that a record of another command is refused.
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    ZoConstrainViewCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoConstrainViewCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};

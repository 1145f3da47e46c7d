// The buttons of the toolbar over selected text: markup kinds on the plain selection tool's
// selection, copy, bookmark from the view.
#pragma once

#include "app/commands/zocommand.h"

class ZoTextSelectToolbarCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Carries nothing; declared so that a record of another command is refused.
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    ZoTextSelectToolbarCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoTextSelectToolbarCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};

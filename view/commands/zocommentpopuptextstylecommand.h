// Switches bold, italic, underline or strike-out of the comment text being edited.
#pragma once

#include "app/commands/zocommand.h"

class ZoCommentPopupTextStyleCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        bool on = false;
    };

    ZoCommentPopupTextStyleCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoCommentPopupTextStyleCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};

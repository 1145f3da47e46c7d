// Switches the highlighting of form fields, by its checked flag.
#pragma once

#include "app/commands/zocommand.h"

class ZoFormFieldsHightlightSwitchCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    explicit ZoFormFieldsHightlightSwitchCommand(ZoCommandContext *p_context);
    ~ZoFormFieldsHightlightSwitchCommand() override;

protected:
    int execute() override;
};

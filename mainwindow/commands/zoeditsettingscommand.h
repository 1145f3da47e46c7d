// Shows the settings dialog and answers when it closed.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zocommandarguments.h"

class ZoEditSettingsCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    };

    explicit ZoEditSettingsCommand(ZoCommandContext *p_context);
    ~ZoEditSettingsCommand() override;

protected:
    int execute() override;
};

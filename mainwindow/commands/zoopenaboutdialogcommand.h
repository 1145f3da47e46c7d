// Shows the about window; answers at once while the window stays open.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zocommandarguments.h"

class ZoOpenAboutDialogCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    };

    explicit ZoOpenAboutDialogCommand(ZoCommandContext *p_context);
    ~ZoOpenAboutDialogCommand() override;

protected:
    int execute() override;
};

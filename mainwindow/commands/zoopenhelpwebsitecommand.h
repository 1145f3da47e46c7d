// Opens the help page (the frequently asked questions) in the desktop's browser.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zocommandarguments.h"

class ZoOpenHelpWebsiteCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    };

    explicit ZoOpenHelpWebsiteCommand(ZoCommandContext *p_context);
    ~ZoOpenHelpWebsiteCommand() override;

protected:
    int execute() override;
};

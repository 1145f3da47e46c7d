// Opens (400) or closes (401) the magnifier's window.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zocommandarguments.h"

// Serves two command ids with one class: the flag given at construction selects the id and is what
// execute() later acts on.
class ZoShowMagnifyWindowCommand : public ZoCommand
{
    Q_OBJECT

public:
    // Holds no data; its type lets execute() reject another command's arguments.
    class Arguments : public ZoCommandArguments
    {
    };

    ZoShowMagnifyWindowCommand(ZoCommandContext *p_context, bool p_show);
    ~ZoShowMagnifyWindowCommand() override;

    bool isShow() const { return show; }

protected:
    int execute() override;

private:
    const bool show;
};

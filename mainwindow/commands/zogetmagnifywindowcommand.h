// Hands out the open magnifier window (402), null while none is open.
#pragma once

#include "app/commands/zocommand.h"
#include "app/commands/zocommandarguments.h"
#include "app/commands/zocommandresults.h"

class ZoPDFMagnifyWindow;

class ZoGetMagnifyWindowCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    };
    class Results : public ZoCommandResults
    {
    public:
        ZoPDFMagnifyWindow *magnifyWindow = nullptr;
    };

    explicit ZoGetMagnifyWindowCommand(ZoCommandContext *p_context);
    ~ZoGetMagnifyWindowCommand() override;

protected:
    int execute() override;
};

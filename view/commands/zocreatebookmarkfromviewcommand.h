// Creates a bookmark for the current view of the document.
#pragma once

#include "app/commands/zocommand.h"

class ZoCreateBookmarkFromViewCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
    };

    explicit ZoCreateBookmarkFromViewCommand(ZoCommandContext *p_context);
    ~ZoCreateBookmarkFromViewCommand() override;

protected:
    int execute() override;
};

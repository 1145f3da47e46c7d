// Sets stroke and fill opacity of the active comment tool or the selected comment.
#pragma once

#include "app/commands/zocommand.h"

class ZoCommentOpacityCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        double opacity = 1.0;
    };

    explicit ZoCommentOpacityCommand(ZoCommandContext *p_context);
    ~ZoCommentOpacityCommand() override;

protected:
    int execute() override;
};

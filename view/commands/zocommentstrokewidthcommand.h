// Sets the stroke width, or the eraser width while the ink eraser is active.
#pragma once

#include "app/commands/zocommand.h"

class ZoCommentStrokeWidthCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        double strokeWidth = 2.0;
    };

    explicit ZoCommentStrokeWidthCommand(ZoCommandContext *p_context);
    ~ZoCommentStrokeWidthCommand() override;

protected:
    int execute() override;
};

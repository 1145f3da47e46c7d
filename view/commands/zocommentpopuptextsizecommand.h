// Sets the font size of the comment text being edited.
#pragma once

#include "app/commands/zocommand.h"

class ZoCommentPopupTextSizeCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        double fontSize = 10.0;
    };

    explicit ZoCommentPopupTextSizeCommand(ZoCommandContext *p_context);
    ~ZoCommentPopupTextSizeCommand() override;

protected:
    int execute() override;
};

// Sets the line ending at the start or the end of the active comment tool or the selected
// comment.
#pragma once

#include "app/commands/zocommand.h"

class ZoCommentLineEndingStyleCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        int lineEndingStyle = 0;
    };

    ZoCommentLineEndingStyleCommand(ZoCommandContext *p_context, bool p_lineStart);
    ~ZoCommentLineEndingStyleCommand() override;

    bool lineStart() const { return lineStartValue; }

protected:
    int execute() override;

private:
    const bool lineStartValue;
};

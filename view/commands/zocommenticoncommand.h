// Sets the note icon of the text-note tool or the selected note.
#pragma once

#include "app/commands/zocommand.h"

class ZoCommentIconCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        int icon = 9;
    };

    explicit ZoCommentIconCommand(ZoCommandContext *p_context);
    ~ZoCommentIconCommand() override;

protected:
    int execute() override;
};

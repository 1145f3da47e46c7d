// Sets the fill colour of the active comment tool or the selected comment.
#pragma once

#include "app/commands/zocommand.h"

#include <QColor>

class ZoCommentFillColorCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        int colorPossibleTypes = 4;
        int colorType = 4;
        QColor color = Qt::white;
    };

    explicit ZoCommentFillColorCommand(ZoCommandContext *p_context);
    ~ZoCommentFillColorCommand() override;

protected:
    int execute() override;
};

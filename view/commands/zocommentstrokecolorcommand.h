// Sets the stroke colour of the active comment tool or the selected comment.
#pragma once

#include "app/commands/zocommand.h"

#include <QColor>

class ZoCommentStrokeColorCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        int colorPossibleTypes = 4;
        int colorType = 4;
        QColor color = Qt::black;
    };

    explicit ZoCommentStrokeColorCommand(ZoCommandContext *p_context);
    ~ZoCommentStrokeColorCommand() override;

protected:
    int execute() override;
};

// Sets the colour of the comment text being edited.
#pragma once

#include "app/commands/zocommand.h"

#include <QColor>

class ZoCommentPopupTextColorCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        QColor color = Qt::black;
    };

    explicit ZoCommentPopupTextColorCommand(ZoCommandContext *p_context);
    ~ZoCommentPopupTextColorCommand() override;

protected:
    int execute() override;
};

// Sets the font family of the comment text being edited.
#pragma once

#include "app/commands/zocommand.h"

#include <QString>

class ZoCommentPopupTextFontCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        QString fontFamily = QStringLiteral("Arial");
    };

    explicit ZoCommentPopupTextFontCommand(ZoCommandContext *p_context);
    ~ZoCommentPopupTextFontCommand() override;

protected:
    int execute() override;
};

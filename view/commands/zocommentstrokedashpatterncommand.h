// Sets the dash pattern of the active comment tool or the selected comment.
#pragma once

#include "app/commands/zocommand.h"

#include <QVector>

class ZoCommentStrokeDashPatternCommand : public ZoCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        QVector<float> pattern;
    };

    explicit ZoCommentStrokeDashPatternCommand(ZoCommandContext *p_context);
    ~ZoCommentStrokeDashPatternCommand() override;

protected:
    int execute() override;

public:
    // The dash-pattern text: trimmed, split at '|', empty parts dropped, each part a number
    // with a point; any part that is no number gives the empty (solid) pattern.
    static QVector<float> parsePattern(const QString &p_text);
};

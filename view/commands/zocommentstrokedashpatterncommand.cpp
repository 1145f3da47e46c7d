// Sets the dash pattern of the active comment tool or the selected comment.
#include "view/commands/zocommentstrokedashpatterncommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

// Turns a dash pattern, given as a list or as text in the custom data, into the dash setting of a
// view's comment formatting. Text passes through parsePattern first; a caller's list skips the
// parser.
ZoCommentStrokeDashPatternCommand::ZoCommentStrokeDashPatternCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CommentDashPattern, p_context)
{
}

ZoCommentStrokeDashPatternCommand::~ZoCommentStrokeDashPatternCommand() = default;

QVector<float> ZoCommentStrokeDashPatternCommand::parsePattern(const QString &p_text)
{
    QVector<float> pattern;
    // "3|1.5" gives 3 and 1.5, and "3||2" gives 3 and 2. A part of blanks, as in "3| |2", is not
    // empty when split, so it fails the conversion and empties the whole result.
    for (const QString &part : p_text.trimmed().split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const float length = part.trimmed().toFloat(&ok);
        if (!ok)
            return {};
        pattern.append(length);
    }
    return pattern;
}

int ZoCommentStrokeDashPatternCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // Blank text leaves the parser no parts, so the pattern is empty.
    if (!ZoCommand::arguments()) {
        QString text;
        ZoCommandDataValue::readString(customData(), ZoCommandDataKeys::Pattern, &text);
        arguments->pattern = parsePattern(text);
    }
    view->changeCommentFormatting([&](ZoPDFCommentToolFormatting &p_formatting) {
        p_formatting.setDashPattern(arguments->pattern);
    });
    return ResultDone;
}

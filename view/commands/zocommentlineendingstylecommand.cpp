// Line endings at either end of a comment.
#include "view/commands/zocommentlineendingstylecommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

// Two commands share this class, and one flag picks both the command id and the end of the line
// that is changed. On execution the style number comes from the caller's record or else the custom
// data, and goes to the view's comment formatting.
ZoCommentLineEndingStyleCommand::ZoCommentLineEndingStyleCommand(ZoCommandContext *p_context, bool p_lineStart)
    : ZoCommand(p_lineStart ? ZoCommandIds::CommentLineStartStyle : ZoCommandIds::CommentLineEndStyle, p_context),
      lineStartValue(p_lineStart)
{
}

ZoCommentLineEndingStyleCommand::~ZoCommentLineEndingStyleCommand() = default;

int ZoCommentLineEndingStyleCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // A caller's record is used as it stands; custom data is read only into the local default,
    // which starts at style 0.
    if (!ZoCommand::arguments()) {
        ZoCommandDataValue::readInt(customData(), ZoCommandDataKeys::Style, &arguments->lineEndingStyle);
    }
    view->changeCommentFormatting([&](ZoPDFCommentToolFormatting &p_formatting) {
        // Just one end is set per run, so the other keeps its style.
        if (lineStartValue)
            p_formatting.setLineStartStyle(arguments->lineEndingStyle);
        else
            p_formatting.setLineEndStyle(arguments->lineEndingStyle);
    });
    return ResultDone;
}

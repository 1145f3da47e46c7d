// Line endings at either end of a comment.
#include "view/commands/zocommentlineendingstylecommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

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
    if (!ZoCommand::arguments()) {
        ZoCommandDataValue::readInt(customData(), ZoCommandDataKeys::Style, &arguments->lineEndingStyle);
    }
    auto *formatting = qobject_cast<ZoPDFCommentToolFormatting *>(view->toolManager()->toolFormatting(0));
    if (formatting) {
        if (lineStartValue)
            formatting->setLineStartStyle(arguments->lineEndingStyle);
        else
            formatting->setLineEndStyle(arguments->lineEndingStyle);
        view->updateCommentFormattingActions();
    }
    if (view->toolManager()->activeToolId() == 0)
        view->requestRepaint(true, false);
    return ResultDone;
}

// Sets stroke and fill opacity of the active comment tool or the selected comment (200600).
#include "view/commands/zocommentopacitycommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

ZoCommentOpacityCommand::ZoCommentOpacityCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CommentOpacity, p_context)
{
}

ZoCommentOpacityCommand::~ZoCommentOpacityCommand() = default;

int ZoCommentOpacityCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    if (!ZoCommand::arguments()) {
        ZoCommandDataValue::readDouble(customData(), ZoCommandDataKeys::Opacity, &arguments->opacity);
    }
    auto *formatting = qobject_cast<ZoPDFCommentToolFormatting *>(view->toolManager()->toolFormatting(0));
    if (formatting) {
        formatting->setStrokeOpacity(arguments->opacity);
        formatting->setFillOpacity(arguments->opacity);
        view->updateCommentFormattingActions();
    }
    if (view->toolManager()->activeToolId() == 0)
        view->requestRepaint(true, false);
    return ResultDone;
}

// Sets the note icon of the text-note tool or the selected note (201500).
#include "view/commands/zocommenticoncommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

ZoCommentIconCommand::ZoCommentIconCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CommentIcon, p_context)
{
}

ZoCommentIconCommand::~ZoCommentIconCommand() = default;

int ZoCommentIconCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    if (!ZoCommand::arguments()) {
        ZoCommandDataValue::readInt(customData(), ZoCommandDataKeys::Icon, &arguments->icon);
    }
    auto *formatting = qobject_cast<ZoPDFCommentToolFormatting *>(view->toolManager()->toolFormatting(0));
    if (formatting) {
        formatting->setIcon(arguments->icon);
        view->updateCommentFormattingActions();
    }
    if (view->toolManager()->activeToolId() == 0)
        view->requestRepaint(true, false);
    return ResultDone;
}

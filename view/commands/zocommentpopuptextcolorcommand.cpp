// Sets the colour of the comment text being edited.
#include "view/commands/zocommentpopuptextcolorcommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentview.h"

// Hands a colour to the view's comment popup manager and then asks for a repaint, going past the
// comment tool formatting altogether. The colour is the caller's or, with no record, the one read
// from custom data over a black default.
ZoCommentPopupTextColorCommand::ZoCommentPopupTextColorCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CommentTextColor, p_context)
{
}

ZoCommentPopupTextColorCommand::~ZoCommentPopupTextColorCommand() = default;

int ZoCommentPopupTextColorCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    if (!ZoCommand::arguments())
        ZoCommandDataValue::readColor(customData(), ZoCommandDataKeys::Color, &arguments->color);
    // A null manager is not an error: the colour is dropped, yet the repaint and ResultDone still
    // follow.
    if (ZoPDFCommentPopupManagerInterface *popups = view->commentPopupManager())
        popups->setTextColor(arguments->color);
    view->requestRepaint(true, false);
    return ResultDone;
}

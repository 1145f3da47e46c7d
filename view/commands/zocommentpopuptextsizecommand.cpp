// Sets the font size of the comment text being edited.
#include "view/commands/zocommentpopuptextsizecommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentview.h"

// Passes a font size to the view's comment popup manager and asks for a repaint afterwards. A
// record from the caller takes precedence over the custom data, which is consulted only when no
// record was given.
ZoCommentPopupTextSizeCommand::ZoCommentPopupTextSizeCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CommentTextSize, p_context)
{
}

ZoCommentPopupTextSizeCommand::~ZoCommentPopupTextSizeCommand() = default;

int ZoCommentPopupTextSizeCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // The size is handed on without a range check here, so a record holding 14.0 reaches
    // setTextFontSize as 14.0.
    if (!ZoCommand::arguments())
        ZoCommandDataValue::readDouble(customData(), ZoCommandDataKeys::Size, &arguments->fontSize);
    if (ZoPDFCommentPopupManagerInterface *popups = view->commentPopupManager())
        popups->setTextFontSize(arguments->fontSize);
    // Requested last, so that the repaint follows the new size.
    view->requestRepaint(true, false);
    return ResultDone;
}

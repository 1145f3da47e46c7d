// Sets the font family of the comment text being edited.
#include "view/commands/zocommentpopuptextfontcommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentview.h"

// Passes a font family name to the view's comment popup manager, then requests a repaint. The name
// is taken from the caller's record, or from custom data when the command runs without one.
ZoCommentPopupTextFontCommand::ZoCommentPopupTextFontCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CommentTextFont, p_context)
{
}

ZoCommentPopupTextFontCommand::~ZoCommentPopupTextFontCommand() = default;

int ZoCommentPopupTextFontCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    // A null here means the record was refused; this is tested before the context, so a call wrong
    // in both ways answers ResultWrongArguments.
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    if (!ZoCommand::arguments())
        ZoCommandDataValue::readString(customData(), ZoCommandDataKeys::Font, &arguments->fontFamily);
    // Without a popup manager the run still ends in ResultDone.
    if (ZoPDFCommentPopupManagerInterface *popups = view->commentPopupManager())
        popups->setTextFontFamily(arguments->fontFamily);
    view->requestRepaint(true, false);
    return ResultDone;
}

// Character styles of comment text.
#include "view/commands/zocommentpopuptextstylecommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentview.h"

// Each variant is a command of its own: the number is added to the base id and later names the
// style to switch, so variant 2 has id base + 2 and calls setTextFontStyle with 2. Renumbering the
// ids therefore has to keep step with the styles.
ZoCommentPopupTextStyleCommand::ZoCommentPopupTextStyleCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::CommentTextStyleBase + p_variant, p_context), variantValue(p_variant)
{
}

ZoCommentPopupTextStyleCommand::~ZoCommentPopupTextStyleCommand() = default;

int ZoCommentPopupTextStyleCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // A record wins even when it says false; the checked flag counts only when there is no record.
    const bool on = ZoCommand::arguments() ? arguments->on : isChecked();
    if (ZoPDFCommentPopupManagerInterface *popups = view->commentPopupManager())
        popups->setTextFontStyle(variantValue, on);
    view->requestRepaint(true, false);
    return ResultDone;
}

// Sets the font size of the comment text being edited (201200).
#include "view/commands/zocommentpopuptextsizecommand.h"

#include "view/commands/zocommanddatavalue.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentview.h"

ZoCommentPopupTextSizeCommand::ZoCommentPopupTextSizeCommand(ZoCommandContext *p_context)
    : ZoCommand(201200, p_context)
{
}

ZoCommentPopupTextSizeCommand::~ZoCommentPopupTextSizeCommand() = default;

int ZoCommentPopupTextSizeCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = &fromData;
    if (ZoCommand::arguments()) {
        arguments = argumentsAs<Arguments>();
        if (!arguments)
            return ResultWrongArguments;
    }
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    if (!ZoCommand::arguments())
        ZoCommandDataValue::readDouble(customData(), QStringLiteral("size"), &arguments->fontSize);
    if (ZoPDFCommentPopupManagerInterface *popups = view->commentPopupManager())
        popups->setTextFontSize(arguments->fontSize);
    view->requestRepaint(true, false);
    return ResultDone;
}

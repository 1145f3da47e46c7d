// Sets stroke and fill opacity of the active comment tool or the selected comment.
#include "view/commands/zocommentopacitycommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

// Applies one opacity number to a view's comment formatting, taken from the caller's record or,
// without one, from custom data. Both checks come first, so a refused call changes nothing.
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
    // One value drives both setters inside a single change: 0.5 gives stroke 0.5 and fill 0.5. The
    // record is captured by reference, so the lambda must not outlive this call.
    view->changeCommentFormatting([&](ZoPDFCommentToolFormatting &p_formatting) {
        p_formatting.setStrokeOpacity(arguments->opacity);
        p_formatting.setFillOpacity(arguments->opacity);
    });
    return ResultDone;
}

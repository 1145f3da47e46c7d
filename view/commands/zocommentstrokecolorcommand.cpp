// Sets the stroke colour of the active comment tool or the selected comment.
#include "view/commands/zocommentstrokecolorcommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

// Sends a colour together with its type number to the stroke of a view's comment formatting. Both
// come from the caller's record or, when there is none, from custom data read over the defaults.
ZoCommentStrokeColorCommand::ZoCommentStrokeColorCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CommentStrokeColor, p_context)
{
}

ZoCommentStrokeColorCommand::~ZoCommentStrokeColorCommand() = default;

int ZoCommentStrokeColorCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // Custom data is never mixed into a caller's record: one that sets only the colour keeps type
    // 4 from its own initialiser.
    if (!ZoCommand::arguments()) {
        ZoCommandDataValue::readInt(customData(), ZoCommandDataKeys::ColorPossibleTypes, &arguments->colorPossibleTypes);
        ZoCommandDataValue::readInt(customData(), ZoCommandDataKeys::ColorType, &arguments->colorType);
        ZoCommandDataValue::readColor(customData(), ZoCommandDataKeys::Color, &arguments->color);
    }
    // Type and colour travel in one call, so the formatting never holds a new type with an old
    // colour between two setters.
    view->changeCommentFormatting([&](ZoPDFCommentToolFormatting &p_formatting) {
        p_formatting.setStrokeColor(arguments->colorType, arguments->color, true);
    });
    return ResultDone;
}

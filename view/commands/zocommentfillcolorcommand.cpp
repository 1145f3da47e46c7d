// Sets the fill colour of the active comment tool or the selected comment.
#include "view/commands/zocommentfillcolorcommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

// Takes a fill colour from the caller's arguments or from the command's custom data and hands it
// to the view as a formatting change. Wrong arguments or a wrong context end the run with an error
// code before anything is changed.
ZoCommentFillColorCommand::ZoCommentFillColorCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CommentFillColor, p_context)
{
}

ZoCommentFillColorCommand::~ZoCommentFillColorCommand() = default;

int ZoCommentFillColorCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // Custom data is read only when the caller gave no arguments, so it can't overwrite theirs;
    // the values then land in the local fromData.
    if (!ZoCommand::arguments()) {
        ZoCommandDataValue::readInt(customData(), ZoCommandDataKeys::ColorPossibleTypes, &arguments->colorPossibleTypes);
        ZoCommandDataValue::readInt(customData(), ZoCommandDataKeys::ColorType, &arguments->colorType);
        ZoCommandDataValue::readColor(customData(), ZoCommandDataKeys::Color, &arguments->color);
    }
    view->changeCommentFormatting([&](ZoPDFCommentToolFormatting &p_formatting) {
        p_formatting.setFillColor(arguments->colorType, arguments->color, true);
    });
    return ResultDone;
}

// Sets the stroke width, or the eraser width while the ink eraser is active.
#include "view/commands/zocommentstrokewidthcommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

// Routes one width to one of two settings in a view's comment formatting, depending on the active
// tool. The width is the caller's or, without a record, is read from custom data over the default
// of 2.0.
ZoCommentStrokeWidthCommand::ZoCommentStrokeWidthCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CommentStrokeWidth, p_context)
{
}

ZoCommentStrokeWidthCommand::~ZoCommentStrokeWidthCommand() = default;

int ZoCommentStrokeWidthCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    if (!ZoCommand::arguments()) {
        ZoCommandDataValue::readDouble(customData(), ZoCommandDataKeys::StrokeWidth, &arguments->strokeWidth);
    }
    view->changeCommentFormatting([&](ZoPDFCommentToolFormatting &p_formatting) {
        // The tool is looked up while the change is applied. With tool 22 active a width of 5 goes
        // to the eraser and the stroke width stays as it was; any other tool does the reverse.
        if (view->toolManager()->activeToolId() == 22)
            p_formatting.setEraserWidth(arguments->strokeWidth);
        else
            p_formatting.setStrokeWidth(arguments->strokeWidth);
    });
    return ResultDone;
}

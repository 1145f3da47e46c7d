// Zooming a single view about its centre; any fit mode ends.
#include "view/commands/zoscaleviewcommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentsingleview.h"

// Zooms the single view by the variant fixed at construction, which is also the offset of the
// command id from ScaleBase, with a factor from the caller's record or else from the custom data.
ZoScaleViewCommand::ZoScaleViewCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::ScaleBase + p_variant, p_context), variantValue(p_variant)
{
}

ZoScaleViewCommand::~ZoScaleViewCommand() = default;

int ZoScaleViewCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentSingleView *view = contextAs<ZoPDFDocumentSingleView>();
    if (!view)
        return ResultWrongContext;
    // Without a record, arguments points to the local fromData, whose scale starts at -1.0; a
    // record that was passed in is used as it is, and the custom data is ignored.
    if (!ZoCommand::arguments())
        ZoCommandDataValue::readDouble(customData(), ZoCommandDataKeys::Scale, &arguments->scale);
    view->zoomAtPoint(variantValue, arguments->scale, nullptr, false);
    return ResultDone;
}

// Page jumps of a single view. The page-number item writes the page it wants into the
// custom data; the view clamps whatever arrives.
#include "view/commands/zojumptopagecommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentsingleview.h"

ZoJumpToPageCommand::ZoJumpToPageCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::JumpBase + p_variant, p_context), variantValue(p_variant)
{
}

ZoJumpToPageCommand::~ZoJumpToPageCommand() = default;

int ZoJumpToPageCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    auto *view = contextAs<ZoPDFDocumentSingleView>();
    if (!view)
        return ResultWrongContext;
    if (!ZoCommand::arguments()) {
        ZoCommandDataValue::readInt(customData(), ZoCommandDataKeys::PageNr, &arguments->pageNr);
        ZoCommandDataValue::readInt(customData(), ZoCommandDataKeys::PageCount, &arguments->pageCount);
    }
    // The jump adds no history entry itself: the view's history timer records where it
    // comes to rest.
    view->goToPage(variantValue, arguments->pageNr, true, true, true);
    return ResultDone;
}

// Fit modes of a single view; the view checks the command of its current fit.
#include "view/commands/zoconstrainviewcommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentsingleview.h"

ZoConstrainViewCommand::ZoConstrainViewCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::fit(p_variant), p_context), variantValue(p_variant)
{
}

ZoConstrainViewCommand::~ZoConstrainViewCommand() = default;

int ZoConstrainViewCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *view = contextAs<ZoPDFDocumentSingleView>();
    if (!view)
        return ResultWrongContext;
    view->setFitMode(variantValue);
    return ResultDone;
}

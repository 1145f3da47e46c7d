// Switching a single view's view mode; the view checks the command of its new mode.
#include "view/commands/zoswitchviewmodecommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentsingleview.h"

ZoSwitchViewModeCommand::ZoSwitchViewModeCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::viewMode(p_variant), p_context), variantValue(p_variant)
{
}

ZoSwitchViewModeCommand::~ZoSwitchViewModeCommand() = default;

int ZoSwitchViewModeCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *view = contextAs<ZoPDFDocumentSingleView>();
    if (!view)
        return ResultWrongContext;
    view->setViewMode(variantValue);
    return ResultDone;
}

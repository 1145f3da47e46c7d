// Type checks of a view command whose view operation is still to come.
#include "view/commands/zoswitchviewmodecommand.h"

#include "view/zopdfdocumentsingleview.h"

ZoSwitchViewModeCommand::ZoSwitchViewModeCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(100000 + p_variant, p_context), variantValue(p_variant)
{
}

ZoSwitchViewModeCommand::~ZoSwitchViewModeCommand() = default;

int ZoSwitchViewModeCommand::execute()
{
    if (ZoCommand::arguments())
        return ResultWrongArguments;
    if (!contextAs<ZoPDFDocumentSingleView>())
        return ResultWrongContext;
    return ResultNothingDone;
}

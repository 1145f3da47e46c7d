// Type checks of a view command whose view operation is still to come.
#include "view/commands/zotextselecttoolbarcommand.h"

#include "view/zopdfdocumentsingleview.h"

ZoTextSelectToolbarCommand::ZoTextSelectToolbarCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(100700 + p_variant, p_context), variantValue(p_variant)
{
}

ZoTextSelectToolbarCommand::~ZoTextSelectToolbarCommand() = default;

int ZoTextSelectToolbarCommand::execute()
{
    if (ZoCommand::arguments())
        return ResultWrongArguments;
    if (!contextAs<ZoPDFDocumentSingleView>())
        return ResultWrongContext;
    return ResultNothingDone;
}

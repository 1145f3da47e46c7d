// Type checks of a view command whose view operation is still to come.
#include "view/commands/zoconstrainviewcommand.h"

#include "view/zopdfdocumentsingleview.h"

ZoConstrainViewCommand::ZoConstrainViewCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(100499 + p_variant, p_context), variantValue(p_variant)
{
}

ZoConstrainViewCommand::~ZoConstrainViewCommand() = default;

int ZoConstrainViewCommand::execute()
{
    if (ZoCommand::arguments())
        return ResultWrongArguments;
    if (!contextAs<ZoPDFDocumentSingleView>())
        return ResultWrongContext;
    return ResultNothingDone;
}

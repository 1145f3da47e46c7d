// Type checks of a view command whose view operation is still to come.
#include "view/commands/zojumptopagecommand.h"

#include "view/zopdfdocumentsingleview.h"

ZoJumpToPageCommand::ZoJumpToPageCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(100200 + p_variant, p_context), variantValue(p_variant)
{
}

ZoJumpToPageCommand::~ZoJumpToPageCommand() = default;

int ZoJumpToPageCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    if (!contextAs<ZoPDFDocumentSingleView>())
        return ResultWrongContext;
    return ResultNothingDone;
}

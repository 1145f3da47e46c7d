// Text search through the ribbon search field, still to come.
#include "view/commands/zosearchtextcommand.h"

#include "view/zopdfdocumentview.h"

ZoSearchTextCommand::ZoSearchTextCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(203000 + p_variant, p_context), variantValue(p_variant)
{
}

ZoSearchTextCommand::~ZoSearchTextCommand() = default;

int ZoSearchTextCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // The work comes with the commands that need the main widget, the form layer and the
    // tools; until then the command says it did nothing.
    return ResultNothingDone;
}

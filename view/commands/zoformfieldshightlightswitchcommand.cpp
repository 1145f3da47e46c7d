// Switches the highlighting of form fields (203100), by its checked flag.
#include "view/commands/zoformfieldshightlightswitchcommand.h"

#include "view/zopdfdocumentview.h"

ZoFormFieldsHightlightSwitchCommand::ZoFormFieldsHightlightSwitchCommand(ZoCommandContext *p_context)
    : ZoCommand(203100, p_context)
{
}

ZoFormFieldsHightlightSwitchCommand::~ZoFormFieldsHightlightSwitchCommand() = default;

int ZoFormFieldsHightlightSwitchCommand::execute()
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

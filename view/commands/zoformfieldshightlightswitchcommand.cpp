// Switches the highlighting of form fields, by its checked flag.
#include "view/commands/zoformfieldshightlightswitchcommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfdocumentviewformfieldinterface.h"

// Passes the command's checked flag to the form-field part of the document view, so the flag must
// already hold the wanted state when execute() runs.
ZoFormFieldsHightlightSwitchCommand::ZoFormFieldsHightlightSwitchCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::FormFieldsHighlight, p_context)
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
    // A view that has no form-field object is not an error: nothing is switched, and the command
    // still returns ResultDone.
    if (ZoPDFDocumentViewFormFieldInterface *form = view->viewBoundFormField())
        form->setFieldsHighlighted(isChecked());
    return ResultDone;
}

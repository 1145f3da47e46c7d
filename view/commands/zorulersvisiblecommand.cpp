// Rulers of the document view by the checked flag.
#include "view/commands/zorulersvisiblecommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentview.h"

// Gives the document view the command's checked flag as the new ruler state; it sets the state and
// does not toggle it, so running twice with the same flag asks for the same thing.
ZoRulersVisibleCommand::ZoRulersVisibleCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::RulersVisible, p_context)
{
}

ZoRulersVisibleCommand::~ZoRulersVisibleCommand() = default;

int ZoRulersVisibleCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    view->setRulersVisible(isChecked());
    return ResultDone;
}

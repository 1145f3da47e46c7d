// Split and join of the document view at half its size.
#include "view/commands/zosplitviewcommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentview.h"

// Puts the document view into the split mode fixed at construction, from which the command id is
// derived too, so one instance serves one mode.
ZoSplitViewCommand::ZoSplitViewCommand(ZoCommandContext *p_context, int p_splitMode)
    : ZoCommand(ZoCommandIds::split(p_splitMode), p_context), splitModeValue(p_splitMode)
{
}

ZoSplitViewCommand::~ZoSplitViewCommand() = default;

int ZoSplitViewCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // The 0.5 gives each pane half the view; it is passed for every mode.
    view->setSplitMode(splitModeValue, 0.5);
    return ResultDone;
}

// Stepping through the single view's history.
#include "view/commands/zostepviewhistorycommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentsingleview.h"

// Moves the single view one step through its own history; the flag given here fixes both the
// direction and the command id.
ZoStepViewHistoryCommand::ZoStepViewHistoryCommand(ZoCommandContext *p_context, bool p_back)
    : ZoCommand(p_back ? ZoCommandIds::HistoryBack : ZoCommandIds::HistoryForward, p_context), backValue(p_back)
{
}

ZoStepViewHistoryCommand::~ZoStepViewHistoryCommand() = default;

int ZoStepViewHistoryCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *view = contextAs<ZoPDFDocumentSingleView>();
    if (!view)
        return ResultWrongContext;
    // What the step led to is not looked at, so ResultDone only says that it was requested.
    view->stepViewHistory(backValue);
    return ResultDone;
}

// Type checks of a view command whose view operation is still to come.
#include "view/commands/zostepviewhistorycommand.h"

#include "view/zopdfdocumentsingleview.h"

ZoStepViewHistoryCommand::ZoStepViewHistoryCommand(ZoCommandContext *p_context, bool p_back)
    : ZoCommand(p_back ? 100300 : 100301, p_context), backValue(p_back)
{
}

ZoStepViewHistoryCommand::~ZoStepViewHistoryCommand() = default;

int ZoStepViewHistoryCommand::execute()
{
    if (ZoCommand::arguments())
        return ResultWrongArguments;
    if (!contextAs<ZoPDFDocumentSingleView>())
        return ResultWrongContext;
    return ResultNothingDone;
}

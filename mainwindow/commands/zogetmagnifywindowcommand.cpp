// Handing out the magnifier window.
#include "mainwindow/commands/zogetmagnifywindowcommand.h"

#include "app/commands/zocommandids.h"
#include "mainwindow/zomainwidget.h"

// Checks arguments, context and results in that order, then writes the main widget's magnifier
// pointer into the results record. The arguments may be missing but the results may not, as they
// carry the answer; a null pointer still counts as done.
ZoGetMagnifyWindowCommand::ZoGetMagnifyWindowCommand(ZoCommandContext *p_context) : ZoCommand(ZoCommandIds::GetMagnifyWindow, p_context) {}

ZoGetMagnifyWindowCommand::~ZoGetMagnifyWindowCommand() = default;

int ZoGetMagnifyWindowCommand::execute()
{
    if (arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;
    auto *results = resultsAs<Results>();
    if (!results)
        return ResultWrongResults;
    results->magnifyWindow = mainWidget->magnifyWindow();
    return ResultDone;
}

// Quitting.
#include "mainwindow/commands/zoquitcommand.h"

#include "app/commands/zocommandids.h"
#include "mainwindow/zomainwidget.h"

// Passes the quit request on to the main widget's window, after checking the arguments' type and
// the context; ResultDone means that closing was requested, not that it happened.
ZoQuitCommand::ZoQuitCommand(ZoCommandContext *p_context) : ZoCommand(ZoCommandIds::Quit, p_context) {}

ZoQuitCommand::~ZoQuitCommand() = default;

int ZoQuitCommand::execute()
{
    if (arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;
    mainWidget->closeWindow();
    return ResultDone;
}

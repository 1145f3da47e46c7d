// Opening and closing the magnifier's window.
#include "mainwindow/commands/zoshowmagnifywindowcommand.h"

#include "app/commands/zocommandids.h"
#include "mainwindow/zomainwidget.h"

// Turns one flag into two commands: the constructor picks the show or the hide id by it, and
// execute() hands the same flag to the main widget, once foreign arguments and a context of
// another type are ruled out.
ZoShowMagnifyWindowCommand::ZoShowMagnifyWindowCommand(ZoCommandContext *p_context, bool p_show)
    : ZoCommand(p_show ? ZoCommandIds::ShowMagnifyWindow : ZoCommandIds::HideMagnifyWindow, p_context), show(p_show)
{
}

ZoShowMagnifyWindowCommand::~ZoShowMagnifyWindowCommand() = default;

int ZoShowMagnifyWindowCommand::execute()
{
    if (arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;
    mainWidget->showMagnifyWindow(show);
    return ResultDone;
}

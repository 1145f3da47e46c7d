// The about window.
#include "mainwindow/commands/zoopenaboutdialogcommand.h"

#include "app/commands/zocommandids.h"
#include "dialogs/zoaboutwidget.h"
#include "mainwindow/commands/zocommandwindow.h"
#include "mainwindow/zomainwidget.h"

// Hands a parentless ZoAboutWidget to showCommandWindow and drops the returned pointer, because
// the window frees itself and its content on closing. Wrong arguments or a wrong context end the
// command before anything is created.
ZoOpenAboutDialogCommand::ZoOpenAboutDialogCommand(ZoCommandContext *p_context) : ZoCommand(ZoCommandIds::OpenAboutDialog, p_context) {}

ZoOpenAboutDialogCommand::~ZoOpenAboutDialogCommand() = default;

int ZoOpenAboutDialogCommand::execute()
{
    if (arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;
    showCommandWindow(mainWidget->window(), new ZoAboutWidget(nullptr), tr("About"));
    return ResultDone;
}

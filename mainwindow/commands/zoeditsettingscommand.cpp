// The settings dialog.
#include "mainwindow/commands/zoeditsettingscommand.h"

#include "app/commands/zocommandids.h"
#include "mainwindow/zomainwidget.h"

// Checks the arguments and then the context before it calls editSettings on the main widget. A
// missing argument record is accepted, and the result is done however the user left the dialog.
ZoEditSettingsCommand::ZoEditSettingsCommand(ZoCommandContext *p_context) : ZoCommand(ZoCommandIds::EditSettings, p_context) {}

ZoEditSettingsCommand::~ZoEditSettingsCommand() = default;

int ZoEditSettingsCommand::execute()
{
    if (arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;
    mainWidget->editSettings();
    return ResultDone;
}

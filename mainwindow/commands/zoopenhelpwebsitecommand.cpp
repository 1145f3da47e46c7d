// The help page.
#include "mainwindow/commands/zoopenhelpwebsitecommand.h"

#include "app/commands/zocommandids.h"
#include "dialogs/zoweblinks.h"
#include "mainwindow/zomainwidget.h"

// Requires the main widget as context although it calls nothing on it. The address is looked up on
// each run and so follows the current language; the result does not tell whether a browser opened.
ZoOpenHelpWebsiteCommand::ZoOpenHelpWebsiteCommand(ZoCommandContext *p_context) : ZoCommand(ZoCommandIds::OpenHelpWebsite, p_context) {}

ZoOpenHelpWebsiteCommand::~ZoOpenHelpWebsiteCommand() = default;

int ZoOpenHelpWebsiteCommand::execute()
{
    if (arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    if (!dynamic_cast<ZoMainWidget *>(context()))
        return ResultWrongContext;
    ZoWebLinks::openWebAddress(ZoWebLinks::instance()->linksForCurrentLanguage().faqPage);
    return ResultDone;
}

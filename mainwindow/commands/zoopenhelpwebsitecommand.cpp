// The help page.
#include "mainwindow/commands/zoopenhelpwebsitecommand.h"

#include "app/commands/zocommandids.h"
#include "dialogs/zoweblinks.h"
#include "mainwindow/zomainwidget.h"

#include <QDesktopServices>
#include <QUrl>

ZoOpenHelpWebsiteCommand::ZoOpenHelpWebsiteCommand(ZoCommandContext *p_context) : ZoCommand(ZoCommandIds::OpenHelpWebsite, p_context) {}

ZoOpenHelpWebsiteCommand::~ZoOpenHelpWebsiteCommand() = default;

int ZoOpenHelpWebsiteCommand::execute()
{
    if (arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    if (!dynamic_cast<ZoMainWidget *>(context()))
        return ResultWrongContext;
    const QUrl link = QUrl(ZoWebLinks::instance()->linksForCurrentLanguage().faqLink(), QUrl::TolerantMode);
    // A browser that does not start is not worth a message.
    if (link.isValid())
        QDesktopServices::openUrl(link);
    return ResultDone;
}

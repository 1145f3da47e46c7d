// Closes document tabs.
#include "mainwindow/commands/zoclosedocumentscommand.h"

#include "app/commands/zocommandids.h"
#include "mainwindow/zomainwidget.h"

// Refuses a foreign argument record first, then a context that is not the main widget, and only
// then passes the variant to closeDocumentTabs. ResultDone says that the request was handed on,
// not how many tabs closed.
ZoCloseDocumentsCommand::ZoCloseDocumentsCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::CloseBase + p_variant, p_context), kind(p_variant)
{
}

ZoCloseDocumentsCommand::~ZoCloseDocumentsCommand() = default;

int ZoCloseDocumentsCommand::execute()
{
    if (arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;
    mainWidget->closeDocumentTabs(kind);
    return ResultDone;
}

// New documents of empty pages.
#include "mainwindow/commands/zonewemptydocumentcommand.h"

#include "app/commands/zocommandids.h"
#include "dialogs/zopdfnewdocumentpagesdialog.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdocument.h"
#include "view/zopdfdocumentview.h"

// Both variants share one path: defaults for title, size and page count are overridden first by
// the arguments and then by the dialog, checked once, and turned into a document, a view and a
// tab.
ZoNewEmptyDocumentCommand::ZoNewEmptyDocumentCommand(ZoCommandContext *p_context, bool p_withDialog)
    : ZoCommand(p_withDialog ? ZoCommandIds::NewDocumentWithDialog : ZoCommandIds::NewEmptyDocument, p_context), dialog(p_withDialog)
{
}

ZoNewEmptyDocumentCommand::~ZoNewEmptyDocumentCommand() = default;

int ZoNewEmptyDocumentCommand::execute()
{
    auto *args = argumentsAs<Arguments>();
    if (arguments() && !args)
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;

    QString title = tr("Unnamed");
    // A4 in points.
    QSizeF pageSize(595.275590551181, 841.8897637795275);
    int pageCount = 1;
    // The record replaces the size even if its pageSize was never set. A default QSizeF is -1 by
    // -1 and is refused by the check below unless the dialog supplies another size.
    if (args)
        pageSize = args->pageSize;
    if (dialog) {
        const ZoNewDocumentPagesResult answer =
            execNewDocumentPagesDialog(mainWidget->window(), pageSize, pageCount, title);
        if (answer.cancelled)
            return ResultNothingDone;
        title = answer.title;
        pageSize = answer.pageSize;
        pageCount = answer.pageCount;
    }
    // Written as !(x > 0.0) so that NaN is refused too, which x <= 0.0 would let through. A title
    // of spaces counts as empty.
    if (title.trimmed().isEmpty() || !(pageSize.width() > 0.0) || !(pageSize.height() > 0.0) || pageCount <= 0)
        return ResultNothingDone;

    auto *document = new ZoPDFDocument(title, pageSize.width(), pageSize.height(), pageCount);
    if (document->loadStatus() != ZoPDFDocument::LoadOk) {
        delete document;
        return ResultNothingDone;
    }
    auto *view = new ZoPDFDocumentView(mainWidget->documentViewParent(), document, mainWidget->commandManager());
    // A view that the main widget does not accept still belongs to this method and is deleted
    // here.
    if (!mainWidget->addDocumentView(view)) {
        delete view;
        return ResultNothingDone;
    }
    view->onShownInMainWidget();
    return ResultDone;
}

// Opens PDF documents.
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"

#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdocument.h"
#include "view/zopdfdocumentview.h"

#include <QFileDialog>

ZoOpenPDFDocumentsCommand::ZoOpenPDFDocumentsCommand(ZoCommandContext *p_context, bool p_withDialog)
    : ZoCommand(100 + (p_withDialog ? 1 : 0), p_context), dialog(p_withDialog)
{
}

ZoOpenPDFDocumentsCommand::~ZoOpenPDFDocumentsCommand() = default;

int ZoOpenPDFDocumentsCommand::execute()
{
    auto *args = argumentsAs<Arguments>();
    if (arguments() && !args)
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;

    QStringList paths;
    if (args)
        paths = args->filePaths;
    if (dialog)
        paths = QFileDialog::getOpenFileNames(mainWidget->window(), QString(), QString(),
                                              tr("PDF Files") + QStringLiteral(" (*.pdf);"));
    requested += paths;
    if (paths.isEmpty())
        return ResultNothingDone;
    mainWidget->bringToFront(args && args->bringToFront);

    int opened = 0;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        if (ZoPDFDocumentView *open = mainWidget->findPDFDocumentView(path)) {
            mainWidget->showDocumentView(open);
            ++opened;
            continue;
        }
        auto *document = new ZoPDFDocument(path, QString(), nullptr);
        if (document->loadStatus() != ZoPDFDocument::LoadOk) {
            delete document;
            continue;
        }
        auto *view = new ZoPDFDocumentView(nullptr, document, mainWidget->commandManager());
        if (!mainWidget->addDocumentView(view)) {
            delete view;
            continue;
        }
        view->onShownInMainWidget();
        ++opened;
    }
    return opened > 0 ? ResultDone : ResultNothingDone;
}

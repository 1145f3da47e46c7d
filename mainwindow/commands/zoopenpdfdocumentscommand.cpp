// Opens PDF documents.
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"

#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zopdfgeneralprogressreporter.h"
#include "engine/fpdf_doc.h"
#include "forms/zopdfdocumentviewformfield.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdestination.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMutexLocker>

#include <memory>

namespace {

// Leaves a blank line between the parts of the password question, which is shown as rich text.
const QString Breaks = QStringLiteral("<br/><br/>");

// A relative path names a file of the folder the program was started in (command line,
// hand-over, drop); the documents and the recent files keep it whole.
QString absolutePath(const QString &p_path)
{
    // Resolves against the current directory of the process. Symbolic links are not followed, so
    // two links to one file give two different paths.
    return QFileInfo(p_path).absoluteFilePath();
}

} // namespace

ZoOpenPDFDocumentsCommand::ZoOpenPDFDocumentsCommand(ZoCommandContext *p_context, bool p_withDialog)
    : ZoCommand(p_withDialog ? ZoCommandIds::OpenDocumentsWithDialog : ZoCommandIds::OpenDocuments, p_context), dialog(p_withDialog)
{
}

ZoOpenPDFDocumentsCommand::~ZoOpenPDFDocumentsCommand() = default;

// Works in three stages: collect the paths, open them one by one under a progress window, then
// report the failures together. A path is either open already and only shown, or it is loaded,
// unlocked if needed, wrapped in a view and added as a tab. A failing file does not stop the rest:
// of three paths, two that open and one that fails give ResultDone and one row in the error box.
int ZoOpenPDFDocumentsCommand::execute()
{
    auto *args = argumentsAs<Arguments>();
    if (arguments() && !args)
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;
    auto *results = resultsAs<Results>();
    // The record is optional, but one of another type is refused before any file is touched.
    if (this->results() && !results)
        return ResultWrongResults;

    QStringList paths;
    if (args && !args->filePaths.isEmpty())
        paths = args->filePaths;
    // The dialog's answer replaces paths from the arguments. Cancelling it gives an empty list,
    // which ends the command below.
    if (dialog)
        paths = QFileDialog::getOpenFileNames(mainWidget->window(), QString(), QString(),
                                              tr("PDF Files") + QStringLiteral(" (*.pdf);"));
    // Appended and not assigned, so a second run adds to the list. Paths are kept as given, before
    // relative ones are resolved and empty ones skipped.
    requested += paths;
    if (paths.isEmpty())
        return ResultNothingDone;
    mainWidget->bringToFront(args && args->bringToFront);

    auto progress = std::make_unique<ZoPDFGeneralProgressReporter>(
        mainWidget->window(), tr("Opening files ..."), paths.size(), 500.0, Qt::AlignCenter, true, tr("Please wait"));
    QList<QPair<QString, QString>> failures;
    int opened = 0;
    for (int i = 0; i < paths.size(); ++i) {
        // Actions belong to paths by index, and value() gives null where there is none: with three
        // paths and a single action at index 0, only the first file jumps to a destination.
        const FPDF_ACTION action = args ? args->destinationActions.value(i, nullptr) : nullptr;
        const QString path = paths.at(i).isEmpty() ? QString() : absolutePath(paths.at(i));
        // An empty entry counts neither as opened nor as failed, but it still advances the
        // progress so that the bar can reach paths.size().
        if (path.isEmpty()) {
            progress->setValue(i + 1);
            continue;
        }
        // Searched anew for each path, after the earlier ones have got their tabs, so a file
        // listed twice can find the tab its first entry made. A file found here counts as opened.
        if (ZoPDFDocumentView *open = mainWidget->findPDFDocumentView(path)) {
            mainWidget->showDocumentView(open);
            goToDestination(open, action);
            if (ZoApplication *app = ZoApplication::instance())
                app->addRecentFile(path);
            ++opened;
            progress->setValue(i + 1);
            continue;
        }
        auto *document = new ZoPDFDocument(path, QString(), new ZoPDFDocumentViewFormField);
        if (document->loadStatus() == ZoPDFDocument::LoadWrongPassword) {
            // The question must not sit behind the progress window.
            if (QWidget *window = progress->progressWindow())
                window->hide();
            // The old pointer must not be used after this call, which may have deleted the
            // document and made another. Null means that the user cancelled, which is recorded
            // apart from the failures and not shown in the error box.
            document = askForPassword(mainWidget, path, document);
            if (!document) {
                if (results)
                    results->cancelledPaths.append(path);
                progress->setValue(i + 1);
                continue;
            }
        }
        // Also reached after the password question, by a document that then failed for some other
        // reason.
        if (document->loadStatus() != ZoPDFDocument::LoadOk) {
            failures.append({path, ZoPDFDocument::loadStatusText(document->loadStatus())});
            if (results)
                results->failedPaths.append(path);
            delete document;
            progress->setValue(i + 1);
            continue;
        }
        auto *view = new ZoPDFDocumentView(mainWidget->documentViewParent(), document, mainWidget->commandManager());
        if (mainWidget->addDocumentView(view)) {
            view->onShownInMainWidget();
            goToDestination(view, action);
            if (ZoApplication *app = ZoApplication::instance())
                app->addRecentFile(path);
            ++opened;
        } else {
            delete view;
        }
        progress->setValue(i + 1);
    }
    // Ends the progress reporter here and not at the end of the method, so that it is gone before
    // the error box runs.
    progress.reset();

    if (!failures.isEmpty())
        execMessageBox(mainWidget->window(), tr("Error"), failureTable(failures), ZoMessageBoxOk, ZoMessageBoxError,
                       QSize(500, 0), true, Qt::RichText);
    return opened > 0 ? ResultDone : ResultNothingDone;
}

QString ZoOpenPDFDocumentsCommand::failureTable(const QList<QPair<QString, QString>> &p_failures)
{
    QString rows = QStringLiteral("<tr><td style=\"border-right: 1px solid black;border-bottom: 1px solid "
                                  "black;text-align:center;padding:4px;\"><b>File</b></td><td style=\"border-bottom: "
                                  "1px solid black;text-align:center;padding:4px;\"><b>Error</b></td></tr>");
    // Measures with the font of a default label, to which the limit of 300 pixels below refers.
    const QFontMetrics metrics(QLabel().font());
    // A box the screen can hold: thousands of rows (a folder's worth handed over at once)
    // would take long to lay out and could not be read anyway.
    const int shown = p_failures.size() > MaxListedFailures ? MaxListedFailures - 1 : p_failures.size();
    // With 100 failures all 100 are listed; with 101 only 99 are, and the last row counts the
    // other 2. The table thus stays within 100 rows below its heading.
    for (const auto &failure : p_failures.mid(0, shown)) {
        // Shortened on the left, so the file name at the end of the path survives. This comes
        // before the escaping, which could otherwise have an HTML entity cut in two.
        const QString shortened = metrics.elidedText(failure.first, Qt::ElideLeft, 300);
        // Both texts go into one arg() call, which fills the places in a single pass; with chained
        // calls a "%2" inside a path would be taken for a place to fill.
        rows += QStringLiteral("<tr><td style=\"border-right: 1px solid black;padding:4px;\">%1</td><td "
                               "style=\"padding:4px;\">%2</td></tr>")
                    .arg(shortened.toHtmlEscaped(), failure.second.toHtmlEscaped());
    }
    if (shown < p_failures.size())
        rows += QStringLiteral("<tr><td style=\"border-right: 1px solid black;padding:4px;\">%1</td><td "
                               "style=\"padding:4px;\"></td></tr>")
                    .arg(tr("... and %1 more files").arg(p_failures.size() - shown));
    return QStringLiteral("<table style=\"border: none;border-collapse: collapse;\">%1</table>").arg(rows);
}

ZoPDFDocument *ZoOpenPDFDocumentsCommand::askForPassword(ZoMainWidget *p_mainWidget, const QString &p_path,
                                                          ZoPDFDocument *p_document)
{
    QString message = tr("The following PDF file is encrypted.") + Breaks + p_path.toHtmlEscaped() + Breaks +
                      tr("You must enter a password in order to open it.") + Breaks;
    QString password;
    bool wrongLineAdded = false;
    ZoPDFDocument *document = p_document;
    while (document->loadStatus() == ZoPDFDocument::LoadWrongPassword) {
        const ZoInputBoxResult answer = execInputBox(p_mainWidget->window(), tr("Enter password"), message, password,
                                                     false, -1, -1, Qt::RichText, true, true);
        if (answer.cancelled) {
            delete document;
            return nullptr;
        }
        password = answer.text;
        // The refused document goes before the file is loaded again, and each try gets a form
        // field object of its own.
        delete document;
        document = new ZoPDFDocument(p_path, password, new ZoPDFDocumentViewFormField);
        // Added after the first try even if that one succeeded, since the loop then ends and the
        // message is not shown again. The flag keeps it to one line after several wrong passwords.
        if (!wrongLineAdded) {
            wrongLineAdded = true;
            message += QStringLiteral("<span style=\"color: red;\">%1</span>").arg(tr("The entered password was wrong."));
        }
    }
    return document;
}

void ZoOpenPDFDocumentsCommand::goToDestination(ZoPDFDocumentView *p_view, FPDF_ACTION p_action)
{
    ZoPDFDocumentSingleView *singleView = p_view ? p_view->activeSingleView() : nullptr;
    ZoPDFDocument *document = p_view ? p_view->pdfDocument() : nullptr;
    if (!p_action || !singleView || !document)
        return;
    ZoPDFDestination destination;
    {
        // Engine calls run under the library's mutex. The inner block releases it before the view
        // is told to move.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        if (FPDF_DEST engineDestination = FPDFAction_GetDest(document->engineDocument(), p_action))
            destination = ZoPDFDestination::fromEngine(document->engineDocument(), engineDestination);
    }
    if (destination.isValid())
        singleView->goToDestination(destination);
}

// Saves a PDF document.
#include "mainwindow/commands/zosavepdfdocumentcommand.h"

#include "app/commands/zocommandids.h"
#include "app/zofilesystem.h"
#include "app/zopdfgeneralprogressreporter.h"
#include "mainwindow/commands/zooutputview.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdocument.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfinteractionmanagerinterface.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QFileDialog>
#include <QFileInfo>

#include <memory>

// Writes a PDF document to disk and tells the user how it went. execute() checks the arguments and
// the context, gets the view to save from ZoOutputView and runs save() between the document's
// beforeSave() and afterSave(). save() reduces the variant to one of three ways, settles the path,
// and for a new path first rules out files shown in other tabs and lets mayWrite() ask about
// replacing. A cancelled dialog, a refused question and a failed write all end as
// ResultNothingDone, so a caller cannot tell them apart by the result.
ZoSavePDFDocumentCommand::ZoSavePDFDocumentCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::SaveBase + p_variant, p_context), way(p_variant)
{
}

ZoSavePDFDocumentCommand::~ZoSavePDFDocumentCommand() = default;

int ZoSavePDFDocumentCommand::execute()
{
    auto *args = argumentsAs<Arguments>();
    if (arguments() && !args)
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;

    // Variants from ViewWays (4) up name a given view, those below it the active document.
    ZoPDFDocumentView *view = ZoOutputView::prepare(mainWidget, way >= ViewWays, args);
    if (!view)
        return ResultNothingDone;
    ZoPDFDocument *document = view->pdfDocument();

    // save() returns from many places; keeping the pair out here makes afterSave() follow
    // beforeSave() on each of those returns.
    document->beforeSave();
    const int result = save(mainWidget, document, args ? args->filePath : QString());
    document->afterSave();
    return result;
}

int ZoSavePDFDocumentCommand::save(ZoMainWidget *p_mainWidget, ZoPDFDocument *p_document,
                                   const QString &p_givenPath)
{
    // Drops the choice of view and keeps the way: ViewToPath is 4 + 1 = 5, and 5 % 4 = 1 is
    // ActiveToPath.
    int how = way % ViewWays;
    if ((how == ActiveInPlace && p_document->currentPath().isEmpty()) || (how == ActiveToPath && p_givenPath.isEmpty()))
        how = ActiveThroughDialog;

    // Owned by the pointer, so the early returns below take the progress window down as well.
    // Where a message follows, it is reset first, so that the two do not show together.
    auto progress = std::make_unique<ZoPDFGeneralProgressReporter>(
        p_mainWidget->window(), tr("Saving file ..."), 1, 0.0, Qt::AlignCenter, true, tr("Please wait"));
    const QString inUse = tr("File cannot be written because it is opened in this application.");
    QString path;
    int result = ZoPDFDocument::SaveOk;
    // Saving in place asks nothing: the path is the document's own and is kept here for the
    // message on failure.
    if (how == ActiveInPlace) {
        path = p_document->currentPath();
        result = p_document->save(0, progress.get());
    } else {
        if (how == ActiveToPath) {
            path = p_givenPath;
        } else {
            // The dialog is modal on its own; the progress window would sit on top of it.
            if (QWidget *window = progress->progressWindow())
                window->hide();
            // The replace question is asked below, where it can name the file a link leads to.
            path = QFileDialog::getSaveFileName(p_mainWidget->window(), QString(), suggestedFileName(p_document),
                                                tr("PDF Files") + QStringLiteral(" (*.pdf);"), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
            // The system's dialog answers an empty path only when it was cancelled.
            if (path.isEmpty())
                return ResultNothingDone;
            // A path of nothing but blanks was entered rather than cancelled, so the user is told
            // why nothing is saved.
            if (path.trimmed().isEmpty()) {
                progress.reset();
                showError(p_mainWidget, tr("Invalid file path.") + QStringLiteral("\n\n") + path);
                return ResultNothingDone;
            }
        }
        // Holds for given and chosen paths alike, and comes before mayWrite() so that nobody is
        // asked to replace a file that is refused anyway.
        if (p_mainWidget->isPathOpenInOtherDocument(path, p_document)) {
            progress.reset();
            showError(p_mainWidget, inUse + QStringLiteral("\n\n") + path);
            return ResultNothingDone;
        }
        if (!mayWrite(p_mainWidget, path, how == ActiveThroughDialog)) {
            progress.reset();
            return ResultNothingDone;
        }
        result = p_document->saveAs(path, 0, progress.get(), false);
    }
    progress.reset();

    if (result == ZoPDFDocument::SaveOk) {
        p_mainWidget->refreshDocumentTitles();
        return ResultDone;
    }
    const QString text = ZoPDFDocument::saveResultText(result, path);
    // These three results count as done: the titles are refreshed as after SaveOk, and the text
    // appears as a warning instead of an error.
    if (result == ZoPDFDocument::SaveSecurityFailed || result == ZoPDFDocument::SaveReduceSizeFailed ||
        result == ZoPDFDocument::SaveSecurityAndReduceSizeFailed) {
        p_mainWidget->refreshDocumentTitles();
        execMessageBox(p_mainWidget->window(), tr("Warning"), text, ZoMessageBoxOk, ZoMessageBoxWarning, QSize(0, 0),
                       false, Qt::PlainText);
        return ResultDone;
    }
    showError(p_mainWidget, text);
    return ResultNothingDone;
}

bool ZoSavePDFDocumentCommand::mayWrite(ZoMainWidget *p_mainWidget, const QString &p_path, bool p_chosen)
{
    const QFileInfo info(p_path);
    QString question;
    // Tested before exists(), which follows the link and is false when its target is missing; such
    // a link would otherwise pass without a question.
    if (info.isSymLink()) {
        // Saving follows the link and writes the file it leads to, which the user may not
        // know of, or which may not exist yet: never without asking.
        const QString target = finalLinkTarget(p_path);
        // Both paths go into one arg() call, which fills the places in a single pass: a "%2"
        // inside the first path is not replaced by the second.
        if (target.isEmpty())
            question = tr("%1 is a link that leads back to itself.\nIt cannot be written.").arg(p_path);
        else if (QFileInfo::exists(target))
            question = tr("%1 is a link to %2.\nDo you want to replace %2?").arg(p_path, target);
        else
            question = tr("%1 is a link to %2, which does not exist.\nDo you want to create %2?").arg(p_path, target);
        if (target.isEmpty()) {
            showError(p_mainWidget, question);
            return false;
        }
    } else if (p_chosen && info.exists()) {
        question = tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName());
    } else {
        return true;
    }
    // Anything but Yes, closing the box included, means no. Plain text keeps markup characters in
    // a file name from being rendered.
    return execMessageBox(p_mainWidget->window(), tr("Save as"), question, ZoMessageBoxYes | ZoMessageBoxNo,
                          ZoMessageBoxQuestion, QSize(0, 0), false, Qt::PlainText) == ZoMessageBoxYes;
}

void ZoSavePDFDocumentCommand::showError(ZoMainWidget *p_mainWidget, const QString &p_text)
{
    execMessageBox(p_mainWidget->window(), tr("Error"), p_text, ZoMessageBoxOk, ZoMessageBoxError, QSize(0, 0), false,
                   Qt::PlainText);
}

QString ZoSavePDFDocumentCommand::suggestedFileName(const ZoPDFDocument *p_document)
{
    QString name = p_document->currentPath();
    // The ending of a working copy is eight characters long; the folder in front stays, so the
    // dialog opens there.
    if (isBackupFileName(name))
        name.chop(8);
    if (name.isEmpty())
        name = p_document->title() + QStringLiteral(".pdf");
    return name;
}

// Printing.
#include "mainwindow/commands/zoprintpdfdocumentscommand.h"

#include "app/commands/zocommandids.h"
#include "mainwindow/commands/zocommandwindow.h"
#include "mainwindow/commands/zooutputview.h"
#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "print/zopdfprintjob.h"
#include "print/zopdfprintprogresswidget.h"
#include "print/zopdfprintsettingswidget.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfinteractionmanagerinterface.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QPointer>

#include <typeinfo>

// Printing runs within one call: execute checks its input, suspends rendering and scripts,
// prepares the view and puts beforePrint and afterPrint around the work. In between, print shows
// the settings dialog and waits, then runs a job behind a progress window and waits again. Both
// waits spin a local event loop, so the view or document can disappear meanwhile, which is why
// they are held by QPointer.
ZoPrintPDFDocumentsCommand::ZoPrintPDFDocumentsCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::PrintBase + p_variant, p_context), kind(p_variant)
{
}

ZoPrintPDFDocumentsCommand::~ZoPrintPDFDocumentsCommand() = default;

int ZoPrintPDFDocumentsCommand::execute()
{
    ZoCommandArguments *given = arguments();
    auto *args = argumentsAs<Arguments>();
    // Exactly the plain view record, not any other record that extends it.
    const bool plainViewRecord = given && typeid(*given) == typeid(ZoPDFDocumentViewArguments);
    // Two records are accepted: the command's own, which may bring print settings, and the plain
    // view record, which leaves args null so that the dialog keeps its initial settings.
    if (given && !args && !plainViewRecord)
        return ResultWrongArguments;
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    if (!mainWidget)
        return ResultWrongContext;

    // Nothing renders and no form script runs until the run is over, dialog included.
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;

    // The static cast relies on the check above: given is null, the plain view record or this
    // command's Arguments, which must stay derived from ZoPDFDocumentViewArguments.
    ZoPDFDocumentView *view =
        ZoOutputView::prepare(mainWidget, kind == GivenView, static_cast<ZoPDFDocumentViewArguments *>(given));
    if (!view)
        return ResultNothingDone;
    ZoPDFDocument *document = view->pdfDocument();

    // Turns null if the document is deleted during print, and afterPrint is then skipped.
    const QPointer<ZoPDFDocument> guard(document);
    document->beforePrint();
    const int result = print(view, args);
    if (guard)
        document->afterPrint();
    return result;
}

// A cancelled dialog counts as done; ResultNothingDone is kept for a job that fails or does not
// reach its done state. The context cast is not tested again because execute has already checked
// it.
int ZoPrintPDFDocumentsCommand::print(ZoPDFDocumentView *p_view, const Arguments *p_arguments)
{
    auto *mainWidget = dynamic_cast<ZoMainWidget *>(context());
    const QPointer<ZoPDFDocumentView> view(p_view);
    auto *settingsWidget = new ZoPDFPrintSettingsWidget(nullptr, p_view);
    if (p_arguments && p_arguments->hasPrintSettings)
        settingsWidget->setPrintSettings(p_arguments->printSettings);
    // A script's "print at once" would print without the user's consent; the dialog
    // waits for the Print button whoever asked.
    settingsWidget->setPrintImmediately(false);
    ZoCustomTitlebarWindow *dialogWindow = showCommandWindow(mainWidget->window(), settingsWidget, tr("Print"));
    // The window is deleted after its closing, so the answer is read while it closes.
    bool cancelled = true;
    ZoPDFPrintSettings settings;
    QSharedPointer<QPrinter> printer;
    ZoPrinterEntry printerEntry;
    // Must be connected before waitForWindowClosing adds its own slot: slots run in the order of
    // connection, so the answer is stored before the loop is told to quit. If the window is
    // destroyed without this signal, cancelled stays true and nothing is printed.
    const QMetaObject::Connection answer = QObject::connect(
        dialogWindow, &ZoResizeableTitlebarlessWindow::sClosing, settingsWidget,
                     [&, settingsWidget](bool &p_preventClose) {
                         if (p_preventClose)
                             return;
                         cancelled = settingsWidget->isCancelled();
                         if (!cancelled) {
                             settings = settingsWidget->printSettings();
                             printer = settingsWidget->printer();
                             printerEntry = settingsWidget->printerEntry();
                         }
                     });
    waitForWindowClosing(dialogWindow);
    // The lambda writes to local variables of this method, so it is cut off as soon as the wait is
    // over.
    QObject::disconnect(answer);
    // The view may have gone while the dialog was open.
    if (cancelled || !view)
        return ResultDone;

    // The job lives on the stack while the progress widget holds a pointer to it, so this method
    // has to stay until the progress window has closed.
    ZoPDFPrintJob job(printer, printerEntry, settings, p_view);
    auto *progress = new ZoPDFPrintProgressWidget(nullptr, &job);
    int finalState = ZoPDFPrintJobInitialising;
    // Connected before start(), so that even a job that ends at once is noticed. Without the
    // signal the state remains initialising, which gives ResultNothingDone at the end.
    QObject::connect(&job, &ZoPDFPrintJob::sJobDone, &job, [&finalState](int p_state, int, int) {
        finalState = p_state;
    });
    ZoCustomTitlebarWindow *progressWindow =
        showCommandWindow(mainWidget->window(), progress, tr("Printing document ..."));
    job.start();
    waitForWindowClosing(progressWindow);
    if (finalState == ZoPDFPrintJobError) {
        const QString reason = job.errorText().isEmpty() ? tr("The document could not be printed.") : job.errorText();
        // Shown as plain text, so that angle brackets in the job's error text appear as they are.
        execMessageBox(mainWidget->window(), tr("Error"), reason, ZoMessageBoxOk, ZoMessageBoxError, QSize(0, 0), false,
                       Qt::PlainText);
        return ResultNothingDone;
    }
    return finalState == ZoPDFPrintJobDone ? ResultDone : ResultNothingDone;
}

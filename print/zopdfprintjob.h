// One print run of a document view's document: owns the thread that lays out, renders and
// paints the pages, and passes the thread's reports on, on the GUI thread.
#pragma once

#include "print/zopdfprintsettings.h"
#include "print/zoprintercatalog.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

class QPrinter;
class ZoPDFDocumentView;
class ZoPDFPrintJobThread;

// The state of a run, as every report carries it.
enum ZoPDFPrintJobState
{
    ZoPDFPrintJobInitialising = 0,
    ZoPDFPrintJobPrinting = 1,
    ZoPDFPrintJobDone = 2,
    ZoPDFPrintJobCancelled = 3,
    ZoPDFPrintJobError = 4
};

class ZoPDFPrintJob : public QObject
{
    Q_OBJECT

public:
    // Takes the view's page list and form handle here, on the GUI thread: the print thread
    // never reads the view.
    ZoPDFPrintJob(const QSharedPointer<QPrinter> &p_printer, const ZoPrinterEntry &p_printerEntry,
                  const ZoPDFPrintSettings &p_settings, ZoPDFDocumentView *p_view);
    // Asks a running thread to stop and waits until it has, after its current page; never
    // kills it.
    ~ZoPDFPrintJob() override;

    void start();
    // The first call asks the thread to stop; a stop that comes after the pages were handed
    // to the printer changes nothing.
    void cancel();
    bool isCancelRequested() const { return cancelRequested; }
    // Why a run ended in the error state; set before sJobDone arrives.
    QString errorText() const { return error; }

signals:
    void sJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void sJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void sJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal);

public slots:
    void onJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void onJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void onJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void onJobError(const QString &p_reason);

private:
    ZoPDFPrintJobThread *thread = nullptr;
    bool cancelRequested = false;
    QString error;
};

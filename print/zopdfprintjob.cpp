// One print run.
#include "print/zopdfprintjob.h"

#include "print/zopdfprintjobthread.h"

ZoPDFPrintJob::ZoPDFPrintJob(const QSharedPointer<QPrinter> &p_printer, const ZoPrinterEntry &p_printerEntry,
                             const ZoPDFPrintSettings &p_settings, ZoPDFDocumentView *p_view)
    : thread(new ZoPDFPrintJobThread(this, p_printer, p_printerEntry, p_settings, p_view))
{
    // The signals are emitted inside run(), on the print thread; queued delivery moves the slots
    // to the thread this object lives in. Events for one receiver keep their order, so a reason
    // sent before sJobDone is stored by the time onJobDone runs.
    connect(thread, &ZoPDFPrintJobThread::sJobStarted, this, &ZoPDFPrintJob::onJobStarted, Qt::QueuedConnection);
    connect(thread, &ZoPDFPrintJobThread::sJobProgress, this, &ZoPDFPrintJob::onJobProgress, Qt::QueuedConnection);
    connect(thread, &ZoPDFPrintJobThread::sJobError, this, &ZoPDFPrintJob::onJobError, Qt::QueuedConnection);
    connect(thread, &ZoPDFPrintJobThread::sJobDone, this, &ZoPDFPrintJob::onJobDone, Qt::QueuedConnection);
}

ZoPDFPrintJob::~ZoPDFPrintJob()
{
    // Destroying a QThread that still runs ends the program, so the wait must come before the
    // delete.
    if (thread->isRunning()) {
        thread->requestStop();
        thread->wait();
    }
    delete thread;
}

void ZoPDFPrintJob::start()
{
    // The thread object serves one run: its queue position and final state are not reset, so a
    // finished thread is not started again.
    if (!thread->isRunning() && !thread->isFinished())
        thread->start(QThread::InheritPriority);
}

void ZoPDFPrintJob::cancel()
{
    if (cancelRequested)
        return;
    cancelRequested = true;
    thread->requestStop();
}

void ZoPDFPrintJob::onJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal)
{
    emit sJobStarted(p_state, p_countPagesDone, p_countPagesTotal);
}

void ZoPDFPrintJob::onJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal)
{
    emit sJobProgress(p_state, p_countPagesDone, p_countPagesTotal);
}

void ZoPDFPrintJob::onJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal)
{
    emit sJobDone(p_state, p_countPagesDone, p_countPagesTotal);
}

void ZoPDFPrintJob::onJobError(const QString &p_reason)
{
    // Kept without a signal of its own; the sJobDone that follows tells listeners to read it.
    error = p_reason;
}

// The print thread: lays out, renders and paints the pages of one run into a PDF file of
// its own, then hands that file to the printer. A run ends in exactly one sJobDone, sent
// only after the file was finished and handed over (or dropped), so a run that reports
// done has printed and one that was cancelled in time has sent nothing.
#pragma once

#include "engine/fpdf_view.h"
#include "print/zopdfprintsettings.h"
#include "print/zoprintercatalog.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class QPainter;
class QPrinter;
class ZoPDFDocument;
class ZoPDFDocumentView;
class ZoPDFPrintJob;

class ZoPDFPrintJobThread : public QThread
{
    Q_OBJECT

public:
    // Reads the view here, on the GUI thread.
    ZoPDFPrintJobThread(ZoPDFPrintJob *p_job, const QSharedPointer<QPrinter> &p_printer,
                        const ZoPrinterEntry &p_printerEntry, const ZoPDFPrintSettings &p_settings,
                        ZoPDFDocumentView *p_view);
    ~ZoPDFPrintJobThread() override;

    // The most pixels one rendered band of a page holds (32 MB): an A4 page at 1200 dpi in
    // one image would take 557 MB.
    static constexpr qint64 maxBandPixels = 8 * 1024 * 1024;

    // Thread-safe, and unlike requestInterruption also heard when asked before the start.
    void requestStop() { stopAsked = true; }
    bool isStopRequested() const { return stopAsked || isInterruptionRequested(); }

signals:
    void sJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void sJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void sJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal);
    // Sent just before sJobDone of a run that failed.
    void sJobError(const QString &p_reason);

protected:
    void run() override;

private:
    bool initialise();
    void printNext();
    void paintPage(int p_pageIndex);
    // Ends the painter, hands the file over or drops it; sets the final state.
    void finish();
    void fail(const QString &p_reason);
    int queuedPage(qint64 p_position) const;
    void cleanUp();

    ZoPDFPrintJob *job;
    QSharedPointer<QPrinter> printer;
    ZoPrinterEntry printerEntry;
    ZoPDFPrintSettings settings;
    ZoPDFDocument *document = nullptr;
    QString title;
    QList<int> pages;
    FPDF_FORMHANDLE formHandle = nullptr;
    // The queue is pages times copies, worked out entry by entry.
    qint64 position = 0;
    qint64 queueLength = 0;
    bool firstPage = true;
    // Whether the first queued page was loaded before the run began.
    bool firstPageLoadedBefore = false;
    std::unique_ptr<QPrinter> paintPrinter;
    std::unique_ptr<QPainter> painter;
    QString spoolPath;
    int state = 0;
    int countPagesDone = 0;
    int countPagesTotal = 0;
    QString reason;
    std::atomic_bool stopAsked{false};
};

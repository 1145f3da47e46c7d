// The job queue, result cache and worker thread behind an asynchronous view: render passes
// queue jobs in groups, a newer full pass cancels what the worker has not started, and each
// finished image comes back to the GUI thread one at a time.
#pragma once

#include "engine/fpdf_view.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QRectF>
#include <QWaitCondition>

class ZoPDFAsyncPageRenderThread;
class ZoPDFDocument;
class QThread;

class ZoPDFAsyncPageRenderer : public QObject
{
    Q_OBJECT

public:
    struct RenderJob
    {
        RenderJob();

        quint64 jobId;
        // Set by queueRenderJobs.
        quint64 jobGroupId;
        int pageIdx = -1;
        double zoom = 1.0;
        // Quarter turns.
        int rotation = 0;
        bool useClipRect = false;
        // Page pixels at the render scale, from the page's top-left corner.
        QRectF clipRect;
        // View pixels.
        QRectF viewRect;
        // Normalised page coordinates.
        QRectF pageRect;
        FPDF_FORMHANDLE formHandle = nullptr;
        bool finished = false;
        bool succeeded = false;
        QImage image;
        bool useCache = true;
        bool storeInCache = true;
        // The page rendered to nothing because rendering was suspended: worth rendering
        // again once the suspension ends.
        bool suspended = false;
    };

    // Starts the worker at once. p_document must outlive this object.
    explicit ZoPDFAsyncPageRenderer(ZoPDFDocument *p_document);
    // Stops the worker: returns once it has ended.
    ~ZoPDFAsyncPageRenderer() override;

    ZoPDFDocument *pdfDocument() const { return document; }

    // Appends the jobs; a new group cancels every job of older groups that the worker has
    // not finished, and their results are dropped when they come back.
    void queueRenderJobs(const QList<RenderJob> &p_jobs, bool p_startNewGroup);
    void clearResultCache();
    // Between the two, resultCache() may be read; the worker waits meanwhile.
    void lockResultCache();
    void unlockResultCache();
    const QList<RenderJob> &resultCache() const { return cache; }
    // Jobs of the running groups, pending and finished.
    int jobCount();
    quint64 currentJobGroup();

    // Ends the worker in order and waits for it, without a time limit, delivering the
    // hand-overs it is blocked in. The caller must not hold the engine lock.
    void stopRenderThread();
    // Null once stopped.
    ZoPDFAsyncPageRenderThread *renderThread() const { return thread; }

    // The worker's side; called on the worker thread only.
    // Copies the first job not yet finished, sleeping while there is none; false when
    // p_worker's interruption was requested and no job is left.
    bool nextJob(QThread *p_worker, RenderJob *p_job);
    // The image of a finished, succeeded cached job that matches the job's page, zoom,
    // rotation and page rectangle; null when there is none.
    QImage cachedImageFor(const RenderJob &p_job);
    // Stores the result into the queued job of the same id and group, if it is still there.
    void storeResult(const RenderJob &p_job);

signals:
    // One finished job of the current group, handed to the view side on the GUI thread.
    void sRenderJobFinished(ZoPDFAsyncPageRenderer::RenderJob p_job);

public slots:
    void onRenderJobFinished(qulonglong p_jobId, qulonglong p_jobGroupId);
    void onRenderThreadFinished();

private:
    QList<RenderJob> jobs;
    QList<RenderJob> cache;
    ZoPDFAsyncPageRenderThread *thread = nullptr;
    ZoPDFDocument *document;
    QMutex mutex;
    QWaitCondition jobAvailable;
    quint64 currentJobGroupId;
};

Q_DECLARE_METATYPE(ZoPDFAsyncPageRenderer::RenderJob)

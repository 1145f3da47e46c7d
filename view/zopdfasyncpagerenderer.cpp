// Job queue, result cache, hand-over and the orderly stop of an asynchronous view's worker.
#include "view/zopdfasyncpagerenderer.h"

#include "app/zogeometry.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfasyncpagerenderthread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>

namespace {

// Shared by every renderer and worker, so that numbers stay unique across views.
std::atomic<quint64> jobCounter{0};
std::atomic<quint64> jobGroupCounter{0};

// How long the stop waits for the worker before it delivers the hand-overs again.
constexpr unsigned long StopSliceMs = 5;

} // namespace

ZoPDFAsyncPageRenderer::RenderJob::RenderJob() : jobId(++jobCounter), jobGroupId(jobId) {}

ZoPDFAsyncPageRenderer::ZoPDFAsyncPageRenderer(ZoPDFDocument *p_document)
    : document(p_document), currentJobGroupId(++jobGroupCounter)
{
    qRegisterMetaType<ZoPDFAsyncPageRenderer::RenderJob>("ZoPDFAsyncPageRenderer::RenderJob");
    thread = new ZoPDFAsyncPageRenderThread(this);
    connect(thread, &QThread::finished, this, &ZoPDFAsyncPageRenderer::onRenderThreadFinished,
            Qt::QueuedConnection);
    // Blocking: the worker stays at most one job ahead of the GUI thread.
    connect(thread, &ZoPDFAsyncPageRenderThread::sJobFinished, this, &ZoPDFAsyncPageRenderer::onRenderJobFinished,
            Qt::BlockingQueuedConnection);
    thread->start(QThread::InheritPriority);
}

ZoPDFAsyncPageRenderer::~ZoPDFAsyncPageRenderer()
{
    stopRenderThread();
}

void ZoPDFAsyncPageRenderer::queueRenderJobs(const QList<RenderJob> &p_jobs, bool p_startNewGroup)
{
    {
        QMutexLocker locker(&mutex);
        if (p_jobs.isEmpty())
            return;
        const int firstNew = jobs.size();
        jobs.append(p_jobs);
        if (p_startNewGroup)
            currentJobGroupId = ++jobGroupCounter;
        for (int i = firstNew; i < jobs.size(); ++i)
            jobs[i].jobGroupId = currentJobGroupId;
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                                  [this](const RenderJob &p_job) { return p_job.jobGroupId != currentJobGroupId; }),
                   jobs.end());
    }
    jobAvailable.wakeOne();
}

void ZoPDFAsyncPageRenderer::clearResultCache()
{
    QMutexLocker locker(&mutex);
    cache.clear();
}

void ZoPDFAsyncPageRenderer::lockResultCache()
{
    mutex.lock();
}

void ZoPDFAsyncPageRenderer::unlockResultCache()
{
    mutex.unlock();
}

int ZoPDFAsyncPageRenderer::jobCount()
{
    QMutexLocker locker(&mutex);
    return jobs.size();
}

quint64 ZoPDFAsyncPageRenderer::currentJobGroup()
{
    QMutexLocker locker(&mutex);
    return currentJobGroupId;
}

bool ZoPDFAsyncPageRenderer::nextJob(QThread *p_worker, RenderJob *p_job)
{
    // One critical section from the look to the wait, so that a job queued in between
    // cannot be missed.
    QMutexLocker locker(&mutex);
    for (;;) {
        for (const RenderJob &job : qAsConst(jobs)) {
            if (!job.finished) {
                *p_job = job;
                return true;
            }
        }
        if (p_worker->isInterruptionRequested())
            return false;
        jobAvailable.wait(&mutex);
    }
}

QImage ZoPDFAsyncPageRenderer::cachedImageFor(const RenderJob &p_job)
{
    QMutexLocker locker(&mutex);
    for (const RenderJob &cached : qAsConst(cache)) {
        if (cached.pageIdx == p_job.pageIdx && isEqualRounded(cached.zoom, p_job.zoom, 5)
            && cached.rotation == p_job.rotation && cached.pageRect == p_job.pageRect && cached.finished
            && cached.succeeded)
            return cached.image;
    }
    return QImage();
}

void ZoPDFAsyncPageRenderer::storeResult(const RenderJob &p_job)
{
    QMutexLocker locker(&mutex);
    for (RenderJob &job : jobs) {
        if (job.jobId == p_job.jobId && job.jobGroupId == p_job.jobGroupId && !job.finished) {
            job.image = p_job.image;
            job.finished = true;
            job.succeeded = !p_job.image.isNull();
            job.suspended = p_job.suspended;
            return;
        }
    }
}

void ZoPDFAsyncPageRenderer::onRenderJobFinished(qulonglong p_jobId, qulonglong p_jobGroupId)
{
    RenderJob handedOver;
    bool remembered = false;
    {
        QMutexLocker locker(&mutex);
        if (p_jobGroupId != currentJobGroupId || jobs.isEmpty())
            return;
        QList<RenderJob> groupResults;
        bool groupFinished = true;
        for (const RenderJob &job : qAsConst(jobs)) {
            if (job.jobGroupId != currentJobGroupId)
                continue;
            if (job.storeInCache)
                groupResults.append(job);
            if (!job.finished)
                groupFinished = false;
            if (job.jobId != p_jobId || !job.finished)
                continue;
            handedOver = job;
            remembered = true;
            // A job that rendered nothing (rendering suspended, page not loadable) must
            // not push out the page's last good image: it is the placeholder until the
            // page renders again.
            if (job.storeInCache && job.succeeded) {
                auto same = std::find_if(cache.begin(), cache.end(),
                                         [&job](const RenderJob &p_cached) { return p_cached.pageIdx == job.pageIdx; });
                if (same != cache.end())
                    *same = job;
                else
                    cache.append(job);
            }
        }
        if (groupFinished && !groupResults.isEmpty()) {
            // The cache keeps what the completed pass shows: its images, and for a page
            // whose job failed the image it had before.
            QList<RenderJob> kept;
            for (const RenderJob &job : qAsConst(groupResults)) {
                if (job.succeeded)
                    kept.append(job);
            }
            for (const RenderJob &job : qAsConst(groupResults)) {
                if (job.succeeded)
                    continue;
                const auto byPage = [&job](const RenderJob &p_other) { return p_other.pageIdx == job.pageIdx; };
                if (std::any_of(kept.cbegin(), kept.cend(), byPage))
                    continue;
                const auto previous = std::find_if(cache.cbegin(), cache.cend(), byPage);
                if (previous != cache.cend())
                    kept.append(*previous);
            }
            cache = kept;
        }
        if (groupFinished)
            jobs.clear();
    }
    if (remembered)
        emit sRenderJobFinished(handedOver);
}

void ZoPDFAsyncPageRenderer::onRenderThreadFinished()
{
    stopRenderThread();
}

void ZoPDFAsyncPageRenderer::stopRenderThread()
{
    if (!thread)
        return;
    ZoPDFAsyncPageRenderThread *worker = thread;
    thread = nullptr;

    if (worker->isRunning()) {
        // The worker may wait for the engine lock inside a page render. It gives that wait
        // up once interrupted, so the stop still ends; but a caller holding the lock breaks
        // the rule that renders are never cut short by their own view.
        if (ZoPDFLibrary::instance()->isEngineLockHeldByCurrentThread()) {
            qWarning("ZoPDFAsyncPageRenderer: render thread stopped while holding the engine lock");
            Q_ASSERT_X(false, "ZoPDFAsyncPageRenderer::stopRenderThread",
                       "the caller must not hold the engine lock");
        }
        worker->requestInterruption();
        {
            QMutexLocker locker(&mutex);
            jobs.clear();
            cache.clear();
        }
        jobAvailable.wakeOne();
    }
    // A worker blocked in its hand-over is released by delivering it; the handler finds
    // no job and returns. Only this object's calls are delivered, so nothing else runs.
    while (!worker->wait(StopSliceMs))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    {
        // The worker's last look at the queue went through this mutex; taking it once more
        // orders that look before the queue's destruction for race checkers too, which do
        // not see the ordering QThread::wait gives.
        QMutexLocker locker(&mutex);
    }
    delete worker;
}

// The pages panel's render worker: a queue of thumbnail requests under one mutex, worked
// off one by one, each image handed back to the GUI thread through a queued signal.
#include "sidemenus/zopdfthumbnailrenderthread.h"

#include "pdf/zopdfdocument.h"
#include "pdf/zopdfenginelocker.h"
#include "pdf/zopdfpage.h"

#include <QMutexLocker>
#include <QSharedPointer>

#include <algorithm>

ZoPDFThumbnailRenderThread::ZoPDFThumbnailRenderThread(ZoPDFDocument *p_document) : document(p_document) {}

ZoPDFThumbnailRenderThread::~ZoPDFThumbnailRenderThread()
{
    stop();
}

void ZoPDFThumbnailRenderThread::queue(const Job &p_job)
{
    {
        QMutexLocker locker(&mutex);
        if (stopping)
            return;
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                                  [&p_job](const Job &p_queued) { return p_queued.pageIndex == p_job.pageIndex; }),
                   jobs.end());
        jobs.append(p_job);
    }
    if (!isRunning())
        start(QThread::LowPriority);
    jobAvailable.wakeOne();
}

void ZoPDFThumbnailRenderThread::cancel(int p_pageIndex)
{
    QMutexLocker locker(&mutex);
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                              [p_pageIndex](const Job &p_queued) { return p_queued.pageIndex == p_pageIndex; }),
               jobs.end());
}

void ZoPDFThumbnailRenderThread::stop()
{
    {
        QMutexLocker locker(&mutex);
        stopping = true;
        jobs.clear();
    }
    requestInterruption();
    jobAvailable.wakeAll();
    wait();
}

bool ZoPDFThumbnailRenderThread::nextJob(Job *p_job)
{
    // One critical section from the look to the wait, so that a job queued in between
    // cannot be missed.
    QMutexLocker locker(&mutex);
    while (jobs.isEmpty()) {
        if (stopping)
            return false;
        jobAvailable.wait(&mutex);
    }
    if (stopping)
        return false;
    *p_job = jobs.takeFirst();
    return true;
}

void ZoPDFThumbnailRenderThread::run()
{
    // The stopper may hold the engine lock (a document view closing); a wait for it must
    // not outlast the stop.
    ZoPDFEngineLocker::setInterruptibleWaits(true);
    Job job;
    while (!isInterruptionRequested() && nextJob(&job)) {
        QImage image;
        const QSharedPointer<ZoPDFPage> page = document->getPage(job.pageIndex, true).toStrongRef();
        const double shownWidth = !page ? 0.0 : job.rotation % 2 == 1 ? page->height() : page->width();
        if (shownWidth > 0 && !isInterruptionRequested()) {
            image = page->render(job.size.width() / shownWidth, job.rotation, nullptr, true, false, false,
                                 job.formHandle, false);
        }
        emit sRendered(job.pageIndex, job.ticket, image);
    }
}

// The worker behind the pages panel: renders the thumbnails its paints asked for, one at a
// time and off the GUI thread, so that showing or scrolling the panel never waits for a
// page; the panel paints a white placeholder until the image comes back.
#pragma once

#include "engine/fpdf_view.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QSize>
#include <QThread>
#include <QWaitCondition>

class ZoPDFDocument;

class ZoPDFThumbnailRenderThread : public QThread
{
    Q_OBJECT

public:
    struct Job
    {
        int pageIndex = -1;
        // Pixels of the image, with the view rotation applied.
        QSize size;
        int rotation = 0;
        FPDF_FORMHANDLE formHandle = nullptr;
        // Tells a result from the one of an older request for the same page.
        quint64 ticket = 0;
    };

    // p_document is read while a job runs: whoever owns both stops this thread (stop or
    // the destructor) before the document goes.
    explicit ZoPDFThumbnailRenderThread(ZoPDFDocument *p_document);
    // Stops the thread: returns once the render in progress has ended.
    ~ZoPDFThumbnailRenderThread() override;

    // Queues p_job in place of any job for the same page not started yet; starts the
    // thread on first use. Jobs run in the order they were asked for.
    void queue(const Job &p_job);
    // Forgets the job for p_pageIndex not started yet.
    void cancel(int p_pageIndex);
    // Forgets every job not started yet, waits for the one in progress and ends the thread.
    // The caller must not hold the engine lock.
    void stop();

signals:
    // Queued to the owner's thread; a null image when the page could not be drawn now
    // (rendering suspended, page not loadable).
    void sRendered(int p_pageIndex, qulonglong p_ticket, QImage p_image);

protected:
    void run() override;

private:
    bool nextJob(Job *p_job);

    ZoPDFDocument *document;
    QMutex mutex;
    QWaitCondition jobAvailable;
    QList<Job> jobs;
    bool stopping = false;
};

// The worker loop: pick a job, take a cached image or render the page, store the result,
// hand it over and wait until the GUI thread took it.
#include "view/zopdfasyncpagerenderthread.h"

#include "app/zoapplication.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfenginelocker.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "view/zopdfasyncpagerenderer.h"

#include <QSharedPointer>

ZoPDFAsyncPageRenderThread::ZoPDFAsyncPageRenderThread(ZoPDFAsyncPageRenderer *p_renderer) : renderer(p_renderer) {}

ZoPDFAsyncPageRenderThread::~ZoPDFAsyncPageRenderThread() = default;

void ZoPDFAsyncPageRenderThread::run()
{
    // Whoever stops this thread may hold the engine lock; a wait for it must not outlast
    // the stop.
    ZoPDFEngineLocker::setInterruptibleWaits(true);
    ZoPDFLibrary *library = ZoPDFLibrary::instance();
    const ZoApplication *app = ZoApplication::instance();
    const double dpiFactor = app ? app->dpiScaleFactor() : 1.0;
    while (!isInterruptionRequested()) {
        currentState.storeRelease(StateWaiting);
        ZoPDFAsyncPageRenderer::RenderJob job;
        if (!renderer->nextJob(this, &job))
            break;
        currentState.storeRelease(StateRendering);
        job.image = QImage();
        job.suspended = false;
        if (job.useCache)
            job.image = renderer->cachedImageFor(job);
        if (job.image.isNull()) {
            // No renderer mutex from here to the result: fetching and rendering take the
            // engine lock, and the two are never held together.
            ZoPDFDocument *document = renderer->pdfDocument();
            const QSharedPointer<ZoPDFPage> page =
                document ? document->getPage(job.pageIdx, true).toStrongRef() : QSharedPointer<ZoPDFPage>();
            QThread::yieldCurrentThread();
            if (page) {
                job.image = page->render(dpiFactor * job.zoom, job.rotation, job.useClipRect ? &job.clipRect : nullptr,
                                         true, false, false, job.formHandle, false);
            }
            job.suspended = job.image.isNull() && library->isRenderingSuspended();
        }
        job.finished = true;
        job.succeeded = !job.image.isNull();
        renderer->storeResult(job);
        currentState.storeRelease(StateHandingOver);
        emit sJobFinished(job.jobId, job.jobGroupId);
        QThread::yieldCurrentThread();
    }
    currentState.storeRelease(StateEnded);
}

// Rendering on a view's worker thread: a newer pass cancels what an older one queued, the
// result cache, closing a view while its worker renders or hands over, a render thread
// whose stopper holds the engine lock, and jobs that rendered nothing while rendering was
// suspended.
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfrendersuspender.h"
#include "tests/support/zotestdrawings.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfasyncpagerenderer.h"
#include "view/zopdfasyncpagerenderthread.h"
#include "view/zopdfviewasyncrenderer.h"
#include "view/zopdfviewchangecauses.h"
#include "view/zopdfviewimmediaterenderer.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;
using RenderJob = ZoPDFAsyncPageRenderer::RenderJob;

namespace {

// Pages that take a while to draw at the zoom the tests use, so that the worker is surely
// still busy with one when the test acts.
constexpr int SlowSegments = 60000;
constexpr double SlowZoom = 2.0;

ZoPDFViewAsyncRenderer *asyncRendererOf(const ZoPDFDocumentSingleView *p_view)
{
    return qobject_cast<ZoPDFViewAsyncRenderer *>(p_view->renderer());
}

// The view painted, every job of its passes handed over.
bool isSettled(const ZoPDFDocumentSingleView *p_view)
{
    ZoPDFViewAsyncRenderer *renderer = asyncRendererOf(p_view);
    return renderer && renderer->isUpToDate() && renderer->asyncPageRenderer()->jobCount() == 0;
}

QList<RenderJob> cacheOf(ZoPDFAsyncPageRenderer *p_renderer)
{
    p_renderer->lockResultCache();
    const QList<RenderJob> cache = p_renderer->resultCache();
    p_renderer->unlockResultCache();
    return cache;
}

QList<int> cachedPages(ZoPDFAsyncPageRenderer *p_renderer)
{
    QList<int> pages;
    for (const RenderJob &job : cacheOf(p_renderer)) {
        if (job.succeeded)
            pages << job.pageIdx;
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

bool hasCachedImageAtZoom(ZoPDFAsyncPageRenderer *p_renderer, int p_page, double p_zoom)
{
    for (const RenderJob &job : cacheOf(p_renderer)) {
        if (job.pageIdx == p_page && job.succeeded && qFuzzyCompare(job.zoom, p_zoom))
            return true;
    }
    return false;
}

// A whole page at a zoom, as a job of its own.
RenderJob wholePageJob(int p_page, double p_zoom)
{
    RenderJob job;
    job.pageIdx = p_page;
    job.zoom = p_zoom;
    job.pageRect = QRectF(0.0, 0.0, 1.0, 1.0);
    return job;
}

QPoint redMarkCentre(const ZoPDFDocumentSingleView *p_view, int p_page)
{
    int page = p_page;
    const QPointF centre = RedMarkLowerLeft + QPointF(MarkSize / 2.0, MarkSize / 2.0);
    return p_view->mapPoint(centre, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page).toPoint();
}

// Waits without delivering events, so that a worker that hands a job over stays blocked.
template <typename Condition>
bool waitWithoutEvents(Condition p_condition, int p_ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!p_condition()) {
        if (timer.elapsed() > p_ms)
            return false;
        QThread::msleep(2);
    }
    return true;
}

} // namespace

class TstZoPDFViewAsyncRenderer : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    QTemporaryDir dir;
    QString slowPath;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        setAsyncRendering(true);
        slowPath = dir.filePath(QStringLiteral("slow.pdf"));
        QVERIFY(ZoTest::writeFile(slowPath, ZoTestDrawings::heavyDocument(6, SlowSegments)));
    }

    void init() { setAsyncRendering(true); }

    void aNewerPassCancelsTheJobsNotStarted()
    {
        ZoPDFDocument document(slowPath, QString(), nullptr);
        QCOMPARE(document.loadStatus(), 0);
        ZoPDFAsyncPageRenderer renderer(&document);
        QSignalSpy handedOver(&renderer, &ZoPDFAsyncPageRenderer::sRenderJobFinished);

        QList<RenderJob> older;
        for (int page = 0; page < 5; ++page)
            older << wholePageJob(page, SlowZoom);
        renderer.queueRenderJobs(older, true);
        QTRY_COMPARE_WITH_TIMEOUT(renderer.renderThread()->state(), ZoPDFAsyncPageRenderThread::StateRendering,
                                  60000);
        const quint64 olderGroup = renderer.currentJobGroup();

        // The newer pass asks for a small corner of the last page.
        RenderJob newer = wholePageJob(5, 0.25);
        newer.useClipRect = true;
        newer.clipRect = QRectF(0.0, 0.0, 20.0, 20.0);
        renderer.queueRenderJobs({newer}, true);
        QVERIFY(renderer.currentJobGroup() != olderGroup);
        QVERIFY(renderer.jobCount() <= 2);

        QTRY_VERIFY_WITH_TIMEOUT(renderer.jobCount() == 0 && handedOver.count() == 1, 120'000);
        // Nothing of the older pass comes later: the job it was rendering is dropped.
        QTRY_COMPARE(renderer.renderThread()->state(), ZoPDFAsyncPageRenderThread::StateWaiting);
        QCOMPARE(handedOver.count(), 1);
        const RenderJob result = handedOver.at(0).at(0).value<RenderJob>();
        QCOMPARE(result.jobId, newer.jobId);
        QVERIFY(result.succeeded);
        QCOMPARE(result.image.size(), QSize(20, 20));
        QCOMPARE(cachedPages(&renderer), QList<int>({5}));
        // Only the page the worker had started was loaded; the cancelled ones never were.
        QVERIFY(document.getPage(0, false));
        for (int page = 1; page < 5; ++page)
            QVERIFY2(!document.getPage(page, false), qPrintable(QString::number(page)));
    }

    void jobAndGroupNumbersAreUniqueAcrossRenderers()
    {
        ZoPDFDocument document(slowPath, QString(), nullptr);
        ZoPDFAsyncPageRenderer first(&document);
        ZoPDFAsyncPageRenderer second(&document);
        QVERIFY(first.currentJobGroup() != second.currentJobGroup());
        const RenderJob a;
        const RenderJob b;
        QVERIFY(a.jobId != b.jobId);
        QCOMPARE(a.jobGroupId, a.jobId);
    }

    void thePassesOfAViewFillTheCache()
    {
        ViewFixture fixture(6, QSize(500, 300));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(view), 30000);
        ZoPDFAsyncPageRenderer *renderer = asyncRendererOf(view)->asyncPageRenderer();
        QCOMPARE(cachedPages(renderer), view->visiblePages());
        QVERIFY(isRed(fixture.grab().pixelColor(redMarkCentre(view, 0))));

        // A completed pass keeps exactly its own pages.
        view->setScrollOffset(QPointF(0.0, 2.0 * (PageHeight + 10.0)));
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(view) && cachedPages(renderer) == view->visiblePages(), 30000);
        QVERIFY(!view->visiblePages().contains(0));

        // A partial pass adds to the running group and leaves the cache alone.
        const quint64 group = renderer->currentJobGroup();
        const QList<QRectF> strip{QRectF(0.0, 0.0, 500.0, 20.0)};
        view->requestRepaint(false, true, &strip);
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(view), 30000);
        QCOMPARE(renderer->currentJobGroup(), group);
        QCOMPARE(cachedPages(renderer), view->visiblePages());

        // Turning the view empties the cache.
        view->signalViewChange(ZoPDFViewChange::RotationChanged);
        QVERIFY(cacheOf(renderer).isEmpty());
    }

    void closingAViewDuringARender_data()
    {
        QTest::addColumn<int>("workerState");
        QTest::newRow("rendering") << int(ZoPDFAsyncPageRenderThread::StateRendering);
        QTest::newRow("handing over") << int(ZoPDFAsyncPageRenderThread::StateHandingOver);
    }

    void closingAViewDuringARender()
    {
        QFETCH(int, workerState);
        QFile file(slowPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto fixture = std::make_unique<ViewFixture>(file.readAll(), QSize(800, 600));
        QVERIFY(fixture->isLoaded());
        ZoPDFDocumentSingleView *view = fixture->view;
        view->setViewMode(1);
        view->setZoom(SlowZoom);
        QTRY_VERIFY(asyncRendererOf(view) && asyncRendererOf(view)->asyncPageRenderer()->jobCount() > 0);
        QPointer<ZoPDFAsyncPageRenderThread> thread = asyncRendererOf(view)->asyncPageRenderer()->renderThread();
        QVERIFY(thread);

        if (workerState == ZoPDFAsyncPageRenderThread::StateRendering) {
            QTRY_COMPARE_WITH_TIMEOUT(int(thread->state()), workerState, 60000);
        } else {
            // No events from here on: the worker's hand-over cannot be taken until the close.
            QVERIFY(waitWithoutEvents([&] { return thread->state() == workerState; }, 120'000));
        }
        fixture.reset();
        // The thread object is deleted only once its thread has ended.
        QVERIFY(!thread);
    }

    void failedJobsKeepTheCachedImageAndRenderAgain()
    {
        ViewFixture fixture(3, QSize(500, 600));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(view), 30000);
        ZoPDFAsyncPageRenderer *renderer = asyncRendererOf(view)->asyncPageRenderer();
        QVERIFY(hasCachedImageAtZoom(renderer, 0, 1.0));

        {
            ZoPDFRenderSuspender suspender;
            view->setZoom(1.25);
            QTRY_VERIFY_WITH_TIMEOUT(isSettled(view), 30000);
            // A second pass while the first one's jobs came back empty: the page still shows
            // its old image, stretched to the new zoom.
            view->requestRepaint(true, true);
            QTRY_VERIFY_WITH_TIMEOUT(isSettled(view), 30000);
            QVERIFY(hasCachedImageAtZoom(renderer, 0, 1.0));
            QVERIFY(!hasCachedImageAtZoom(renderer, 0, 1.25));
            QVERIFY(isRed(fixture.grab().pixelColor(redMarkCentre(view, 0))));
        }
        // The end of the suspension brings the page at the new zoom.
        QTRY_VERIFY_WITH_TIMEOUT(hasCachedImageAtZoom(renderer, 0, 1.25) && isSettled(view), 30000);
        QVERIFY(!hasCachedImageAtZoom(renderer, 0, 1.0));
        QVERIFY(isRed(fixture.grab().pixelColor(redMarkCentre(view, 0))));
    }

    void aSuspensionThatEndsBeforeTheHandOverStillRendersAgain()
    {
        ViewFixture fixture(2, QSize(400, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(view), 30000);
        ZoPDFAsyncPageRenderer *renderer = asyncRendererOf(view)->asyncPageRenderer();
        ZoPDFAsyncPageRenderThread *thread = renderer->renderThread();
        {
            ZoPDFRenderSuspender suspender;
            view->setZoom(1.5);
            view->repaint();
            // The job failed and waits in its hand-over when the suspension ends.
            QVERIFY(waitWithoutEvents(
                [&] { return thread->state() == ZoPDFAsyncPageRenderThread::StateHandingOver; }, 60000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(hasCachedImageAtZoom(renderer, 0, 1.5) && isSettled(view), 30000);
    }

    void theEngineLockHolderIsKnown()
    {
        ZoPDFLibrary *library = ZoPDFLibrary::instance();
        QVERIFY(!library->isEngineLockHeldByCurrentThread());
        {
            QMutexLocker outer(library->engineMutex());
            QMutexLocker inner(library->engineMutex());
            QVERIFY(library->isEngineLockHeldByCurrentThread());
        }
        QVERIFY(!library->isEngineLockHeldByCurrentThread());
        std::atomic<bool> held{false};
        std::atomic<bool> release{false};
        std::thread other([&] {
            QMutexLocker locker(library->engineMutex());
            held = true;
            while (!release)
                QThread::msleep(1);
        });
        QVERIFY(waitWithoutEvents([&] { return bool(held); }, 10000));
        QVERIFY(!library->isEngineLockHeldByCurrentThread());
        release = true;
        other.join();
    }

    void aStopEndsWhileAnotherThreadHoldsTheEngineLock()
    {
        ViewFixture fixture(2, QSize(400, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(view), 30000);
        ZoPDFAsyncPageRenderThread *thread = asyncRendererOf(view)->asyncPageRenderer()->renderThread();

        // Another thread keeps the engine lock until the stop returned, or gives up.
        std::atomic<bool> held{false};
        std::atomic<bool> release{false};
        std::atomic<bool> gaveUp{false};
        std::thread holder([&] {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            held = true;
            QElapsedTimer timer;
            timer.start();
            while (!release) {
                if (timer.elapsed() > 30000) {
                    gaveUp = true;
                    return;
                }
                QThread::msleep(1);
            }
        });
        QVERIFY(waitWithoutEvents([&] { return bool(held); }, 10000));
        // Queued straight away: a paint reads the page geometry, which needs the lock too.
        RenderJob job = wholePageJob(1, 1.0);
        job.useCache = false;
        asyncRendererOf(view)->asyncPageRenderer()->queueRenderJobs({job}, true);
        QVERIFY(waitWithoutEvents([&] { return thread->state() == ZoPDFAsyncPageRenderThread::StateRendering; },
                                  10000));
        view->stopRendering();
        const bool stoppedFirst = !gaveUp;
        release = true;
        holder.join();
        QVERIFY(stoppedFirst);
        QVERIFY(!view->renderer());
    }

    void theRendererIsNotSwitchedWhileThisThreadHoldsTheEngineLock()
    {
        ViewFixture fixture(2, QSize(400, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(view), 30000);
        zoSetFallbackSettingValue(QStringLiteral("view/render_async"), false);
        {
            // As in a modal box opened by an engine call.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            view->requestRepaint(true, true);
            view->repaint();
            QVERIFY(asyncRendererOf(view));
        }
        view->repaint();
        QVERIFY(qobject_cast<ZoPDFViewImmediateRenderer *>(view->renderer()));
        QVERIFY(isRed(fixture.grab().pixelColor(redMarkCentre(view, 0))));
    }

#ifdef QT_NO_DEBUG
    // Debug builds assert instead: the caller broke the rule. Without the assertion the stop
    // must still end, as the worker gives its wait for the lock up.
    void aStopByTheLockHolderEndsInReleaseBuilds()
    {
        ViewFixture fixture(2, QSize(400, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        QTRY_VERIFY_WITH_TIMEOUT(isSettled(view), 30000);
        ZoPDFAsyncPageRenderThread *thread = asyncRendererOf(view)->asyncPageRenderer()->renderThread();
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        view->requestRepaint(true, true);
        view->repaint();
        QVERIFY(waitWithoutEvents([&] { return thread->state() == ZoPDFAsyncPageRenderThread::StateRendering; },
                                  10000));
        QTest::ignoreMessage(QtWarningMsg,
                             "ZoPDFAsyncPageRenderer: render thread stopped while holding the engine lock");
        view->stopRendering();
        QVERIFY(!view->renderer());
    }
#endif
};

QTEST_MAIN(TstZoPDFViewAsyncRenderer)
#include "tst_zopdfviewasyncrenderer.moc"

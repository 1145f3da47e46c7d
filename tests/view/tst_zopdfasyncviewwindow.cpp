// A document on a real X server drawn by the view's worker thread: once every job is in,
// the window's pixels are exactly those the immediate renderer gives for the same view.
#include "tests/support/zotestdrawings.h"
#include "tests/support/zotestscreen.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfasyncpagerenderer.h"
#include "view/zopdfviewasyncrenderer.h"
#include "view/zopdfviewimmediaterenderer.h"

#include <QGuiApplication>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// Compares what the X server shows for one view drawn twice: first by the immediate renderer,
// whose picture becomes the reference, then by the asynchronous one in the same window. Each data
// row sets document, view mode, zoom and scroll offset once, and the switch between renderers
// leaves them alone. The order matters, since the reference has to be grabbed before asynchronous
// rendering is turned on. The pixel count is 0 for equal pictures and -1 for different sizes, so a
// size mismatch fails the comparison with 0 as well.
int differingPixels(const QImage &p_a, const QImage &p_b)
{
    if (p_a.size() != p_b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < p_a.height(); ++y) {
        for (int x = 0; x < p_a.width(); ++x) {
            if (p_a.pixel(x, y) != p_b.pixel(x, y))
                ++count;
        }
    }
    return count;
}

} // namespace

class TstZoPDFAsyncViewWindow : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs under Xvfb");
    }

    void settledViewEqualsTheImmediateView_data()
    {
        QTest::addColumn<bool>("heavy");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("scroll");
        QTest::newRow("one page") << false << 0 << 1.0 << QPointF();
        QTest::newRow("continuous, between pages") << false << 1 << 1.0 << QPointF(0.0, 290.0);
        QTest::newRow("two columns, zoomed") << false << 3 << 1.5 << QPointF(40.0, 500.0);
        QTest::newRow("heavy pages, continuous") << true << 1 << 0.75 << QPointF(0.0, 700.0);
        QTest::newRow("heavy pages, zoomed in") << true << 0 << 2.5 << QPointF(300.0, 400.0);
    }

    void settledViewEqualsTheImmediateView()
    {
        QFETCH(bool, heavy);
        QFETCH(int, mode);
        QFETCH(double, zoom);
        QFETCH(QPointF, scroll);

        setAsyncRendering(false);
        const QByteArray pdf = heavy ? ZoTestDrawings::heavyDocument(4, 8000) : markedPagesPdf(4);
        ViewFixture fixture(pdf, QSize(640, 480));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(mode);
        view->setZoom(zoom);
        view->setScrollOffset(scroll);
        QWidget *window = fixture.documentView.get();
        QTRY_VERIFY(qobject_cast<ZoPDFViewImmediateRenderer *>(view->renderer()) && view->renderer()->isUpToDate());
        // Two grabs alike: the server shows the finished paint.
        QImage reference;
        // The comma expression stores one grab and compares it with a second, so when the wait
        // succeeds, reference holds a picture that stayed the same over two grabs.
        QTRY_VERIFY_WITH_TIMEOUT((reference = ZoTest::grabWindow(window), reference == ZoTest::grabWindow(window)), 20000);

        // The same view, now drawn by its worker from an empty cache.
        setAsyncRendering(true);
        view->update();
        // The cast gives null until the view has switched renderers, so the pointer is fetched
        // after this wait.
        QTRY_VERIFY(qobject_cast<ZoPDFViewAsyncRenderer *>(view->renderer()));
        auto *renderer = qobject_cast<ZoPDFViewAsyncRenderer *>(view->renderer());
        QTRY_VERIFY_WITH_TIMEOUT(renderer->isUpToDate() && renderer->asyncPageRenderer()->jobCount() == 0, 60000);
        // The last hand-over's repaint may still be on its way to the server.
        QImage pixels;
        // At most 100 tries 100 ms apart, about 10 seconds plus the grabs; without a match the
        // last grab is left for the comparison below.
        for (int attempt = 0; attempt < 100; ++attempt) {
            pixels = ZoTest::grabWindow(window);
            if (pixels == reference)
                break;
            QTest::qWait(100);
        }
        QCOMPARE(differingPixels(pixels, reference), 0);
        // The lock is held just for the look into the cache and released before QVERIFY, which
        // returns from the test on failure and would leave it locked.
        renderer->asyncPageRenderer()->lockResultCache();
        const bool rendered = !renderer->asyncPageRenderer()->resultCache().isEmpty();
        renderer->asyncPageRenderer()->unlockResultCache();
        // Equal pixels alone would not show that the worker drew them; a cache that is no longer
        // empty shows that results arrived.
        QVERIFY(rendered);
        // The row "one page" is kept as asyncview-one_page.png.
        QString name = QStringLiteral("asyncview-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
        ZoTest::saveShot(pixels, name.replace(' ', '_'));
    }
};

QTEST_MAIN(TstZoPDFAsyncViewWindow)
#include "tst_zopdfasyncviewwindow.moc"

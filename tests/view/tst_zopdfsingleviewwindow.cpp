// A document on a real X server: a window with a single view on a generated document
// shows page 1, with the page's marks where the layout puts them in the pixels the server
// holds.
#include "tests/support/zotestscreen.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfviewrenderer.h"

#include <QGuiApplication>
#include <QtTest>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

class TstZoPDFSingleViewWindow : public QObject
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

    void theFirstPageShowsItsMarks()
    {
        ViewFixture fixture(3, QSize(600, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        QTRY_VERIFY(view->renderer() && view->renderer()->isUpToDate());
        QCOMPARE(view->actualPageNr(), 0);
        QCOMPARE(view->visiblePages(), QList<int>({0}));

        QImage pixels;
        const auto pointOnWindow = [&](const QPointF &p_userPoint) {
            int page = 0;
            const QPointF inView = view->mapPoint(p_userPoint, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
            return view->mapTo(fixture.documentView.get(), inView.toPoint());
        };
        const QPointF half(MarkSize / 2.0, MarkSize / 2.0);
        const QPoint red = pointOnWindow(RedMarkLowerLeft + half);
        const QPoint blue = pointOnWindow(BlueMarkLowerLeft + half);
        const QPoint paper = pointOnWindow(QPointF(PageWidth / 2.0, PageHeight / 2.0));
        // The page's top-left corner on screen: the margin outside it is the background.
        const QPoint corner = pointOnWindow(QPointF(0.0, PageHeight));
        QTRY_VERIFY_WITH_TIMEOUT((pixels = ZoTest::grabWindow(fixture.documentView.get()), isRed(pixels.pixelColor(red))),
                                 10000);
        ZoTest::saveShot(pixels, QStringLiteral("singleview.png"));

        QVERIFY(isBlue(pixels.pixelColor(blue)));
        QVERIFY(isWhite(pixels.pixelColor(paper)));
        QVERIFY(isBackground(pixels.pixelColor(corner - QPoint(3, 3))));
        QVERIFY(isWhite(pixels.pixelColor(corner + QPoint(3, 3))));
        // The marks' extent on screen is their size at the view's scale.
        const QRect redBounds = ZoTest::pixelBounds(pixels, [](QRgb p_pixel) { return isRed(QColor(p_pixel)); });
        QVERIFY(qAbs(redBounds.width() - MarkSize * view->viewScale()) <= 1.0);
        QVERIFY(redBounds.contains(red));
    }
};

QTEST_MAIN(TstZoPDFSingleViewWindow)
#include "tst_zopdfsingleviewwindow.moc"

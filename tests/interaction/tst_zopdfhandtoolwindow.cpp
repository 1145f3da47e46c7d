// The hand tool on a real X server: a left drag carries the page's marks with the pointer,
// the closed hand shows while dragging and the open hand after; the right button never pans.
#include "interaction/tools/zopdfhandtool.h"
#include "interaction/zopdfinteractioncreator.h"
#include "tests/support/zotestscreen.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"
#include "view/zopdfviewrenderer.h"

#include <QApplication>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

using namespace ZoViewTest;

namespace {

QRect redMarkOnScreen(const QImage &p_pixels)
{
    return ZoTest::pixelBounds(p_pixels, [](QRgb p_pixel) { return isRed(QColor(p_pixel)); });
}

} // namespace

class TstZoPDFHandToolWindow : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    xcb_connection_t *x = nullptr;
    xcb_window_t root = XCB_NONE;

    void movePointer(const QPoint &p_to)
    {
        xcb_test_fake_input(x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, qint16(p_to.x()), qint16(p_to.y()), 0);
        xcb_flush(x);
        QTest::qWait(15);
    }

    // 1 the left button, 3 the right one.
    void pressButton(int p_button, bool p_press)
    {
        xcb_test_fake_input(x, p_press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, quint8(p_button), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        xcb_flush(x);
        QTest::qWait(30);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY2(QApplication::platformName() == QLatin1String("xcb"), "runs under Xvfb");
        x = xcb_connect(nullptr, nullptr);
        QVERIFY(x && !xcb_connection_has_error(x));
        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(x, &xcb_test_id);
        QVERIFY(xtest && xtest->present);
        root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        ZoPDFInteractionCreator::install();
    }

    void cleanupTestCase()
    {
        ZoPDFInteractionFactory::setCreator({});
        if (x)
            xcb_disconnect(x);
    }

    void dragCarriesThePage()
    {
        ViewFixture fixture(3, QSize(600, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        auto *hand = qobject_cast<ZoPDFHandTool *>(fixture.documentView->toolManager()->activeTool());
        QVERIFY(hand);
        // Three times the size: the page is larger than the view both ways, and the red mark
        // is whole on screen before and after the drag.
        view->setZoom(3.0);
        view->setScrollOffset(QPointF(0.0, 0.0));
        QTRY_VERIFY(view->renderer() && view->renderer()->isUpToDate());
        QWidget *window = fixture.documentView.get();
        QImage pixels;
        QRect before;
        QTRY_VERIFY_WITH_TIMEOUT((pixels = ZoTest::grabWindow(window), before = redMarkOnScreen(pixels),
                                  before.width() > 50 && before.left() > 40 && before.top() > 40),
                                 10000);
        ZoTest::saveShot(pixels, QStringLiteral("handtool-before.png"));
        const QPoint start = view->mapToGlobal(QPoint(300, 250));
        movePointer(start);
        QTRY_COMPARE(view->cursor().shape(), Qt::OpenHandCursor);

        pressButton(1, true);
        QTRY_VERIFY(hand->isPanning());
        QCOMPARE(view->cursor().shape(), Qt::ClosedHandCursor);
        // In steps, as a hand moves.
        for (int step = 1; step <= 6; ++step)
            movePointer(start - QPoint(5 * step, 5 * step));
        QTRY_COMPARE(view->scrollOffset(), QPointF(30.0, 30.0));
        QCOMPARE(view->cursor().shape(), Qt::ClosedHandCursor);
        pressButton(1, false);
        QTRY_VERIFY(!hand->isPanning());
        QCOMPARE(view->cursor().shape(), Qt::OpenHandCursor);

        QRect after;
        QTRY_VERIFY_WITH_TIMEOUT((pixels = ZoTest::grabWindow(window), after = redMarkOnScreen(pixels),
                                  after.size() == before.size() && after != before),
                                 10000);
        ZoTest::saveShot(pixels, QStringLiteral("handtool-dragged.png"));
        QCOMPARE(after.topLeft(), before.topLeft() - QPoint(30, 30));

        // The right button never pans.
        pressButton(3, true);
        for (int step = 1; step <= 6; ++step)
            movePointer(start + QPoint(5 * step, 5 * step));
        QVERIFY(!hand->isPanning());
        pressButton(3, false);
        QCOMPARE(view->scrollOffset(), QPointF(30.0, 30.0));
        // The view's context menu came up on the way.
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        QTest::qWait(100);
        pixels = ZoTest::grabWindow(window);
        QCOMPARE(redMarkOnScreen(pixels), after);
    }
};

QTEST_MAIN(TstZoPDFHandToolWindow)
#include "tst_zopdfhandtoolwindow.moc"

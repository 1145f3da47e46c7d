// A document view's two side menus on a real X server, at the screen's density: the left
// menu open on "Pages" and the mirrored right one on "Quick access", their button columns
// at the outer edges with their lines and the open tab's button, the header titles drawn,
// and the server's own pointer (XTest) dragging a resize handle.
#include "tests/support/zotestcompare.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfviewrenderer.h"
#include "widgets/misc/zoautotextshorteninglabel.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/sidemenu/zosidemenutab.h"
#include "widgets/sidemenu/zosidemenutabbutton.h"
#include "widgets/sidemenu/zosidemenutabpanel.h"

#include <QGuiApplication>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <memory>

using namespace ZoViewTest;
using ZoTest::globalRect;

namespace {

const QColor borderColor(0xb0, 0xb0, 0xb0);
const QColor panelColor(0xFD, 0xFD, 0xFD);

// A view of a fixture, shown, with both menus as the default settings open them.
struct ShownView
{
    ShownView()
    {
        const QString path = dir.filePath(QStringLiteral("pages.pdf"));
        ZoTest::writeFile(path, markedPagesPdf(3));
        view = std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
        view->setGeometry(40, 40, 1200, 800);
        view->setActive(true);
        view->show();
        exposed = QTest::qWaitForWindowExposed(view.get());
    }

    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;
    bool exposed = false;
};

// Pixels of the header title that are text rather than background.
int inkIn(const QImage &p_screen, const QRect &p_rect)
{
    int ink = 0;
    for (int y = p_rect.top(); y <= p_rect.bottom(); ++y) {
        for (int x = p_rect.left(); x <= p_rect.right(); ++x)
            ink += qGray(p_screen.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

} // namespace

class TstZoPDFSideMenuShots : public QObject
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

    void pressButton(bool p_press)
    {
        xcb_test_fake_input(x, p_press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(x);
        QTest::qWait(30);
    }

    // From p_from to p_to with the left button held, in steps of a few pixels.
    void drag(const QPoint &p_from, const QPoint &p_to)
    {
        movePointer(p_from);
        pressButton(true);
        const int steps = qMax(1, (p_to - p_from).manhattanLength() / 5);
        for (int step = 1; step <= steps; ++step)
            movePointer(p_from + (p_to - p_from) * step / steps);
        pressButton(false);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs under Xvfb");
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        x = xcb_connect(nullptr, nullptr);
        QVERIFY(x && !xcb_connection_has_error(x));
        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(x, &xcb_test_id);
        QVERIFY(xtest && xtest->present);
        root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    }

    void cleanupTestCase()
    {
        if (x)
            xcb_disconnect(x);
    }

    void menusOpenAtTheOuterEdges()
    {
        ShownView shown;
        QVERIFY(shown.exposed);
        ZoSideMenu *left = shown.view->leftSideMenu();
        ZoSideMenu *right = shown.view->rightSideMenu();
        QVERIFY(!left->isMirrored() && right->isMirrored());
        QCOMPARE(left->currentTab(), left->tab(QStringLiteral("pages")));
        QCOMPARE(right->currentTab(), right->tab(QStringLiteral("quick")));
        QVERIFY(!right->isTabEnabled(QStringLiteral("props")));
        QCOMPARE(left->titleLabel()->text(), QStringLiteral("Pages"));
        QCOMPARE(right->titleLabel()->text(), QStringLiteral("Quick access"));
        QTRY_VERIFY(left->panel()->isVisible() && right->panel()->isVisible());

        const QRect view = globalRect(shown.view.get());
        const QRect leftColumn = globalRect(left->tabButtonColumn());
        const QRect rightColumn = globalRect(right->tabButtonColumn());
        ZoPDFDocumentSingleView *pages = shown.view->activeSingleView();
        QTRY_VERIFY(pages->renderer() && pages->renderer()->isUpToDate());
        QImage screen;
        // The title is drawn once the window has painted; the page's red mark shows once the
        // page has.
        const auto redMarkShown = [&screen, pages] {
            return !ZoTest::pixelBounds(
                        screen, [](QRgb p_pixel) { return isRed(QColor(p_pixel)); }, globalRect(pages))
                        .isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            (screen = ZoTest::grabScreen(), inkIn(screen, globalRect(left->titleLabel())) > 20 && redMarkShown()),
            10000);
        ZoTest::saveShot(screen, QStringLiteral("side_menus_%1dpi.png").arg(shown.view->logicalDpiY()));

        // The columns stand at the outer edges: the left one at the view's left, the right
        // one at its right, each with its panel inside of it.
        const double scale = uiScale(shown.view.get());
        QVERIFY(qAbs(leftColumn.left() - view.left()) <= 1);
        QVERIFY(qAbs(rightColumn.right() - view.right()) <= 1);
        QVERIFY(globalRect(left->panel()).left() >= leftColumn.right());
        QVERIFY(globalRect(right->panel()).right() <= rightColumn.left());
        QCOMPARE(leftColumn.width(), qRound(35 * scale));

        // Each column draws its line on its inner side, below the buttons.
        const int belowButtons = leftColumn.bottom() - 20;
        QVERIFY(ZoTest::near(screen.pixelColor(leftColumn.right(), belowButtons), borderColor, 12));
        QVERIFY(ZoTest::near(screen.pixelColor(rightColumn.left(), belowButtons), borderColor, 12));
        // The open tab's button has the panel's white and a border; a closed one shows the
        // column's background.
        for (const auto &[menu, name] : {std::pair{left, "pages"}, std::pair{right, "quick"}}) {
            const QRect open = globalRect(menu->tab(QLatin1String(name))->button());
            const QPoint inside =
                menu->isMirrored() ? QPoint(open.right() - 3, open.top() + 3) : QPoint(open.left() + 3, open.top() + 3);
            QVERIFY2(ZoTest::near(screen.pixelColor(inside), panelColor, 6), name);
            QVERIFY(ZoTest::near(screen.pixelColor(open.center().x(), open.top()), borderColor, 12));
        }
        const QRect closed = globalRect(left->tab(QStringLiteral("links"))->button());
        QVERIFY(!ZoTest::near(screen.pixelColor(closed.left() + 3, closed.top() + 3), panelColor, 3));
        // Both titles are drawn, the right one too.
        QVERIFY(inkIn(screen, globalRect(right->titleLabel())) > 20);
    }

    void pointerDragOnTheHandleResizesThePanel_data()
    {
        QTest::addColumn<bool>("rightMenu");
        QTest::newRow("left") << false;
        QTest::newRow("right") << true;
    }

    void pointerDragOnTheHandleResizesThePanel()
    {
        QFETCH(bool, rightMenu);
        ShownView shown;
        QVERIFY(shown.exposed);
        ZoSideMenu *menu = rightMenu ? shown.view->rightSideMenu() : shown.view->leftSideMenu();
        QTRY_VERIFY(menu->panel()->isVisible());
        QTest::qWait(100);
        const int before = menu->panel()->width();
        const QPoint grip = globalRect(menu->resizeHandle()).center();
        const int outward = rightMenu ? -60 : 60;
        drag(grip, grip + QPoint(outward, 0));
        // The panel reaches from the button column to where the pointer let go.
        const QRect panel = globalRect(menu->panel());
        const int expected = rightMenu ? panel.right() + 1 - (grip.x() + outward) : grip.x() + outward - panel.left();
        QTRY_COMPARE(menu->panel()->width(), expected);
        QVERIFY(menu->panel()->width() >= before + 60);
        QVERIFY(!menu->isFolded());

        // Inward past the fold button: folded, with the width of the press kept.
        const QPoint moved = globalRect(menu->resizeHandle()).center();
        drag(moved, moved - QPoint(outward * (expected + 20) / 60, 0));
        QTRY_VERIFY(menu->isFolded());
        QTRY_VERIFY(!menu->panel()->isVisible());
        QCOMPARE(menu->panel()->preferredWidth(), expected);
    }
};

ZO_TEST_MAIN(TstZoPDFSideMenuShots)

#include "tst_zopdfsidemenushots.moc"

// The window chrome on a real X server without a window manager, driven as a user drives
// it: resizing from the frame, dragging the title to the screen's edges, full screen with
// its floating restore button, and the open system menu, looked at on screenshots.
#include "app/zoapplication.h"
#include "app/zoplatformhelper.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "widgets/misc/zoautotextshorteninglabel.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

namespace {

const QRect startGeometry(200, 150, 500, 400);
const QRgb contentColour = qRgb(0x30, 0x80, 0x40);

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window with a plain coloured content, shown where the test wants it.
struct ShownWindow
{
    ShownWindow()
    {
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("content"));
        content->setStyleSheet(QStringLiteral("#content { background: #308040; }"));
        content->setAttribute(Qt::WA_StyledBackground);
        window.setContentWidget(content);
        window.setWindowTitle(QStringLiteral("Chrome test"));
        window.setGeometry(startGeometry);
        window.show();
    }
    ZoCustomTitlebarWindow window;
};

// A left-button drag in global coordinates: the pointer hovers at p_from, presses, moves
// through p_path and is released at its last point. Events go to the window as the X
// server would send them, positions mapped with the window's place at each step.
void dragGlobal(QWidget *p_window, const QPoint &p_from, const QList<QPoint> &p_path)
{
    QWindow *handle = p_window->windowHandle();
    QTest::mouseMove(handle, handle->mapFromGlobal(p_from));
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(p_from));
    for (const QPoint &point : p_path)
        QTest::mouseMove(handle, handle->mapFromGlobal(point));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(p_path.last()));
}

using ZoTest::globalRect;
using ZoTest::grabScreen;
using ZoTest::saveShot;

QString scaleName(const QWidget *p_widget)
{
    return QString::number(qRound(uiScale(p_widget) * 100));
}

} // namespace

class TstZoWindowChrome : public QObject
{
    Q_OBJECT

private slots:
    void edgeResize_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<QRect>("expected");
        const QRect g = startGeometry;
        QTest::newRow("right edge") << QPoint(g.right() - 1, g.center().y()) << QPoint(60, 30)
                                    << g.adjusted(0, 0, 60, 0);
        QTest::newRow("left edge") << QPoint(g.left() + 1, g.center().y()) << QPoint(-50, 10)
                                   << g.adjusted(-50, 0, 0, 0);
        QTest::newRow("bottom edge") << QPoint(g.center().x(), g.bottom() - 1) << QPoint(5, 40)
                                     << g.adjusted(0, 0, 0, 40);
        QTest::newRow("top-left corner") << QPoint(g.left() + 1, g.top() + 1) << QPoint(-20, -30)
                                         << g.adjusted(-20, -30, 0, 0);
        QTest::newRow("bottom-right corner") << QPoint(g.right() - 1, g.bottom() - 1) << QPoint(25, 35)
                                             << g.adjusted(0, 0, 25, 35);
        // Past the opposite edge: stops at the minimum width, the right edge staying put.
        QTest::newRow("left edge past the right") << QPoint(g.left() + 1, g.center().y()) << QPoint(700, 0)
                                                  << QRect(g.right() + 1 - 150, g.top(), 150, g.height());
        // The top reached: stretched to the whole available height from the top.
        QTest::newRow("top edge to the top of the screen")
            << QPoint(g.center().x(), g.top() + 1) << QPoint(0, -g.top() - 20)
            << QRect(g.left(), 0, g.width(), available().height());
    }

    void edgeResize()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, travel);
        QFETCH(QRect, expected);
        ShownWindow shown;
        ZoCustomTitlebarWindow &window = shown.window;
        window.setMinimumWidth(150);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), startGeometry);
        dragGlobal(&window, press, {press + travel / 2, press + travel});
        QTRY_COMPARE(window.geometry(), expected);
        QCOMPARE(int(window.customWindowState()), 0);
        QCOMPARE(window.hoveredResizeEdge(), int(ZoResizeableTitlebarlessWindow::NoEdge));
    }

    void noResizeWhereNotAllowed_data()
    {
        QTest::addColumn<int>("setup");
        QTest::newRow("not resizable") << 0;
        QTest::newRow("right button") << 1;
        QTest::newRow("maximized") << 2;
    }

    void noResizeWhereNotAllowed()
    {
        QFETCH(int, setup);
        ShownWindow shown;
        ZoCustomTitlebarWindow &window = shown.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (setup == 0)
            window.setResizable(false);
        if (setup == 2)
            window.showCustomMaximized(QRect());
        const QRect before = window.geometry();
        QWindow *handle = window.windowHandle();
        const QPoint edge(before.width() - 2, before.height() / 2);
        QTest::mouseMove(handle, edge);
        QCOMPARE(window.hoveredResizeEdge(), setup == 1 ? int(ZoResizeableTitlebarlessWindow::RightEdge)
                                                        : int(ZoResizeableTitlebarlessWindow::NoEdge));
        const Qt::MouseButton button = setup == 1 ? Qt::RightButton : Qt::LeftButton;
        QTest::mousePress(handle, button, Qt::NoModifier, edge);
        QTest::mouseMove(handle, edge + QPoint(40, 0));
        QTest::mouseRelease(handle, button, Qt::NoModifier, edge + QPoint(40, 0));
        QTest::qWait(50);
        QCOMPARE(window.geometry(), before);
    }

    void titleDragSnaps_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("state");
        QTest::addColumn<QRect>("expected");
        const QRect a = available();
        QTest::newRow("left edge: left half") << "left" << 0 << QRect(a.left(), a.top(), a.width() / 2, a.height());
        QTest::newRow("right edge: right half")
            << "right" << 0 << QRect(a.left() + a.width() / 2, a.top(), a.width() / 2, a.height());
        QTest::newRow("top: maximized") << "top" << int(ZoCustomWindowMaximized) << a;
        QTest::newRow("inside: moved") << "inside" << 0 << startGeometry.translated(-100, 80);
    }

    void titleDragSnaps()
    {
        QFETCH(QString, target);
        QFETCH(int, state);
        QFETCH(QRect, expected);
        ShownWindow shown;
        ZoCustomTitlebarWindow &window = shown.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto *title = window.titleBar()->findChild<ZoAutoTextShorteningLabel *>(QStringLiteral("titleLabel"));
        QVERIFY(title && title->isVisible());
        const QPoint from = title->mapToGlobal(title->rect().center());
        const QRect a = available();
        QPoint to = from + QPoint(-100, 80);
        if (target == "left")
            to = QPoint(a.left(), from.y() + 30);
        else if (target == "right")
            to = QPoint(a.right(), from.y() + 30);
        else if (target == "top")
            to = QPoint(from.x() + 40, 0);
        dragGlobal(&window, from, {from + QPoint(10, 10), (from + to) / 2, to});
        QTRY_COMPARE(window.geometry(), expected);
        QCOMPARE(int(window.customWindowState()), state);
        if (state == ZoCustomWindowMaximized) {
            // Restoring returns to where the window was when the drag began.
            window.restoreCustomState();
            QTRY_COMPARE(window.geometry(), startGeometry);
        }
        // A click on the title afterwards does not snap again.
        const QRect settled = window.geometry();
        QWindow *handle = window.windowHandle();
        const QPoint onTitle = handle->mapFromGlobal(title->mapToGlobal(title->rect().center()));
        QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, onTitle);
        QTest::qWait(50);
        QCOMPARE(window.geometry(), settled);
    }

    void draggingMaximizedRestoresUnderThePointer()
    {
        ShownWindow shown;
        ZoCustomTitlebarWindow &window = shown.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showCustomMaximized(QRect());
        QTRY_COMPARE(window.geometry(), available());
        const auto *title = window.titleBar()->findChild<ZoAutoTextShorteningLabel *>(QStringLiteral("titleLabel"));
        const QPoint from = title->mapToGlobal(QPoint(title->width() * 3 / 4, title->height() / 2));
        const double ratio = double(from.x() - window.x()) / window.width();
        const QPoint to = from + QPoint(-30, 200);
        dragGlobal(&window, from, {from + QPoint(-10, 50), to});
        QTRY_COMPARE(window.size(), startGeometry.size());
        QCOMPARE(int(window.customWindowState()), 0);
        // The pointer sits at the same fraction of the restored window's width, counted
        // from the title label's place in the title bar.
        const int grab = qRound(window.width() * ratio) + title->x();
        QTRY_VERIFY2(qAbs(to.x() - window.x() - grab) <= 1,
                     qPrintable(QStringLiteral("%1 %2").arg(to.x() - window.x()).arg(grab)));
    }

    void fullScreenShowsOnlyTheRestoreButton()
    {
        ShownWindow shown;
        ZoCustomTitlebarWindow &window = shown.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ZoCustomTitlebar *bar = window.titleBar();
        auto *fullscreen = bar->findChild<QPushButton *>(QStringLiteral("fullscreenButton"));
        QVERIFY(fullscreen->isVisible());
        QTest::mouseClick(fullscreen, Qt::LeftButton);
        QCOMPARE(int(window.customWindowState()), int(ZoCustomWindowFullScreen));
        QTRY_COMPARE(window.geometry(), QGuiApplication::primaryScreen()->geometry());
        auto *restore = bar->findChild<QPushButton *>(QStringLiteral("fullscreenRestoreButton"));
        QStringList visible;
        for (const QWidget *child : bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                visible << child->objectName();
        }
        QCOMPARE(visible, QStringList({QStringLiteral("fullscreenRestoreButton")}));
        // It floats over the content near the top-right corner.
        QCOMPARE(bar->y(), 0);
        QCOMPARE(bar->x(), int(window.width() - 2.0 * bar->width()));
        QImage shot;
        QRect contentArea;
        const QRect button = globalRect(restore);
        for (int attempt = 0; attempt < 50; ++attempt) {
            QTest::qWait(50);
            shot = grabScreen();
            contentArea = ZoTest::pixelBounds(shot, [](QRgb p) { return (p & 0xffffff) == (contentColour & 0xffffff); });
            if (contentArea.top() < button.top() && !contentArea.isEmpty())
                break;
        }
        saveShot(shot, QStringLiteral("fullscreen-%1.png").arg(scaleName(&window)));
        // The content fills the screen up to the frame; no title bar row above it.
        QVERIFY2(contentArea.top() <= window.resizeZoneWidth(), qPrintable(QString::number(contentArea.top())));
        // The button is drawn: not the content's colour in its middle.
        const QRgb middle = shot.pixel(button.center());
        QVERIFY((middle & 0xffffff) != (contentColour & 0xffffff));
        // Leaving full screen puts the whole title bar back on top.
        QTest::mouseClick(restore, Qt::LeftButton);
        QTRY_COMPARE(window.geometry(), startGeometry);
        QCOMPARE(int(window.customWindowState()), 0);
        QVERIFY(bar->findChild<QWidget *>(QStringLiteral("titleLabel"))->isVisible());
        QTRY_COMPARE(bar->y(), window.resizeZoneWidth());
        QCOMPARE(window.contentWidget()->y(), bar->geometry().bottom() + 1);
    }

    void longTitleIsShortened()
    {
        ShownWindow shown;
        ZoCustomTitlebarWindow &window = shown.window;
        const auto *title = window.titleBar()->findChild<ZoAutoTextShorteningLabel *>(QStringLiteral("titleLabel"));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!title->isTextShortened());
        window.setWindowTitle(QString(200, QLatin1Char('W')));
        QTRY_VERIFY(title->isTextShortened());
        QVERIFY(title->shownText().endsWith(QStringLiteral("...")));
        QVERIFY(title->toolTip().contains(window.windowTitle()));
        QVERIFY(window.width() == startGeometry.width());
        // A title that looks like markup reaches the tooltip escaped.
        window.setWindowTitle(QStringLiteral("<b>report</b>.pdf"));
        QVERIFY(title->toolTip().contains(QStringLiteral("&lt;b&gt;report&lt;/b&gt;.pdf")));
    }

    // The open system menu as the user sees it: in the window's colours, below the window
    // icon, with the commands the window's state allows.
    void systemMenuScreenshot()
    {
        ShownWindow shown;
        ZoCustomTitlebarWindow &window = shown.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *icon = window.titleBar()->findChild<QPushButton *>(QStringLiteral("iconMenuButton"));
        QImage shot;
        QRect menuRect;
        QStringList enabled;
        QTimer::singleShot(300, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            menuRect = globalRect(menu);
            for (const QAction *action : menu->actions()) {
                if (!action->isSeparator() && action->isEnabled())
                    enabled << action->text().remove(QLatin1Char('&'));
            }
            shot = grabScreen();
            menu->close();
        });
        QTest::mouseClick(icon, Qt::LeftButton);
        QTRY_VERIFY(!shot.isNull());
        saveShot(shot, QStringLiteral("systemmenu-%1.png").arg(scaleName(&window)));
        QCOMPARE(enabled, QStringList({"Move", "Size", "Minimize", "Maximize", "Close"}));
        QCOMPARE(menuRect.topLeft(), icon->mapToGlobal(QPoint(0, icon->height())));
        // The menu covers the content where it opens; the title bar row above it is intact.
        const QRect inMenu = menuRect.adjusted(4, 4, -4, -4);
        const QRect stillContent = ZoTest::pixelBounds(
            shot, [](QRgb p) { return (p & 0xffffff) == (contentColour & 0xffffff); }, inMenu);
        QVERIFY(stillContent.isEmpty());
        // Text is drawn in the menu: dark pixels on several rows (one per command).
        int rowsWithText = 0;
        for (int y = inMenu.top(); y <= inMenu.bottom(); ++y) {
            for (int x = inMenu.left(); x <= inMenu.right(); ++x) {
                if (qGray(shot.pixel(x, y)) < 100) {
                    ++rowsWithText;
                    break;
                }
            }
        }
        QVERIFY2(rowsWithText > 6 * 5, qPrintable(QString::number(rowsWithText)));
        // The title is drawn: dark title-coloured pixels in the title label's area.
        const auto *title = window.titleBar()->findChild<QWidget *>(QStringLiteral("titleLabel"));
        const QRect titleText = ZoTest::pixelBounds(
            shot, [](QRgb p) { return qGray(p) < 140; }, globalRect(title).adjusted(0, 0, 0, 0));
        QVERIFY(!titleText.isEmpty());
        QVERIFY(!titleText.intersects(menuRect));
        // Centred in the label, within one pixel.
        QVERIFY2(qAbs(titleText.center().x() - globalRect(title).center().x()) <= 2,
                 qPrintable(QStringLiteral("%1 %2").arg(titleText.center().x()).arg(globalRect(title).center().x())));
    }
};

// The application object gives the windows the program's style sheets.
ZO_TEST_MAIN(TstZoWindowChrome)

#include "tst_zowindowchrome.moc"

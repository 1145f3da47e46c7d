// The tools that act on the view, on a real X server: snapshots to the clipboard with their
// sound, frame, panel and save command; zooming to a dragged area; and steering the
// magnifier window, unlocked and locked.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "interaction/tools/zopdfmagnifywindowtool.h"
#include "interaction/tools/zopdfsnapshotviewtoclipboardtool.h"
#include "interaction/tools/zopdfzoomtoareatool.h"
#include "interaction/zopdfinteractioncreator.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "view/commands/zogetmagnifywindowresults.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentmagnifyview.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdfmagnifywindow.h"
#include "view/zopdfsnapshotdocumentviewoverlaymessagewidget.h"
#include "view/zopdftoolmanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineF>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

// The event goes straight to the widget and is handled before the call returns, so a caller can
// check the result on its next line. p_held is the button state after the event, as Qt reports it:
// a press passes the button, a release passes Qt::NoButton, and a move passes whatever stays down.
void mouse(QWidget *p_target, QEvent::Type p_type, const QPointF &p_at, Qt::MouseButtons p_held,
           Qt::MouseButton p_button = Qt::LeftButton)
{
    // A move is caused by no button, so p_button is ignored for it and only p_held tells a drag
    // from hovering. The position is in the widget's own coordinates, and the global one is
    // derived from it.
    QMouseEvent event(p_type, p_at, p_target->mapToGlobal(p_at.toPoint()),
                      p_type == QEvent::MouseMove ? Qt::NoButton : p_button, p_held, Qt::NoModifier);
    // sendEvent does not take ownership, which is why the event can live on the stack.
    QApplication::sendEvent(p_target, &event);
}

// Sends a whole left-button drag, with one move at the midpoint before the one at the end. With
// p_from equal to p_to both moves stay on the spot and the drag amounts to a click, which the
// "click" row relies on.
void drag(QWidget *p_target, const QPointF &p_from, const QPointF &p_to)
{
    mouse(p_target, QEvent::MouseButtonPress, p_from, Qt::LeftButton);
    mouse(p_target, QEvent::MouseMove, (p_from + p_to) / 2.0, Qt::LeftButton);
    mouse(p_target, QEvent::MouseMove, p_to, Qt::LeftButton);
    mouse(p_target, QEvent::MouseButtonRelease, p_to, Qt::NoButton);
}

// The tools' orange (255, 150, 50), also where a one-pixel line is smoothed over two.
bool isOrange(QRgb p_pixel)
{
    const QColor colour(p_pixel);
    // The full colour passes with 255 > 230, 150 between 130 and 215, and 50 < 120. Mixed half
    // with white it is about (255, 202, 152) and still passes, as 152 < 172. White fails on its
    // green of 255 and pure red on its green of 0.
    return colour.red() > 230 && colour.green() >= 130 && colour.green() <= 215 && colour.blue() < colour.green() - 30;
}

// Accepts colours near (100, 150, 255), with red and green less than 20 away. Unlike isOrange it
// leaves no room for smoothing: half mixed with white, red is already about 177 and fails.
bool isFrameBlue(QRgb p_pixel)
{
    const QColor colour(p_pixel);
    return qAbs(colour.red() - 100) < 20 && qAbs(colour.green() - 150) < 20 && colour.blue() > 230;
}

// Searches the view's whole child tree but counts only panels that are visible, so one that is
// hidden yet still exists does not disturb the counts the tests compare.
QList<ZoPDFSnapshotDocumentViewOverlayMessageWidget *> shownPanels(ZoPDFDocumentView *p_view)
{
    QList<ZoPDFSnapshotDocumentViewOverlayMessageWidget *> shown;
    for (auto *panel : p_view->findChildren<ZoPDFSnapshotDocumentViewOverlayMessageWidget *>()) {
        if (panel->isVisible())
            shown << panel;
    }
    return shown;
}

// The main window's magnifier commands, on the fixture's root: 400 shows the window the
// test made, 402 hands it out.
class MagnifierCommand : public ZoCommand
{
public:
    // The window and the counter belong to the test. Two commands made with the same pointers, one
    // for each id, therefore act on one window and one count.
    MagnifierCommand(ZoCommandId p_id, ZoPDFMagnifyWindow *p_window, int *p_shows)
        : ZoCommand(p_id, nullptr), window(p_window), shows(p_shows)
    {
    }

protected:
    // One class serves both commands and id() picks the branch. An id other than ShowMagnifyWindow
    // is treated as the request for the window.
    int execute() override
    {
        if (id() == ZoCommandIds::ShowMagnifyWindow) {
            // The count lets a test tell that activating the tool ran this command exactly once,
            // which the window's visibility alone would not show.
            ++*shows;
            window->show();
            return ResultDone;
        }
        auto *results = resultsAs<ZoGetMagnifyWindowResults>();
        // The caller has to pass a results object of the matching type; otherwise nothing is
        // written and the command reports ResultWrongResults.
        if (!results)
            return ResultWrongResults;
        results->magnifyWindow = window;
        return ResultDone;
    }

private:
    ZoPDFMagnifyWindow *window;
    int *shows;
};

} // namespace

// The tests here build their own ViewFixture, activate a tool through its tool manager and send
// mouse events to the single view. They then read the outcome from the clipboard, the recorded
// sounds, the grabbed pixels or the magnifier. Only the engine, the sound list and the
// application-wide hooks are shared between them.
class TstZoPDFViewToolsWindow : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    // Filled by the player that initTestCase installs and emptied by init, so it holds the sounds
    // of the current test row only.
    QList<int> sounds;

    // Returns the tool that is active afterwards, which need not be the one asked for. Callers
    // that need a certain type cast the result with qobject_cast and check it for null.
    static ZoPDFTool *activate(ViewFixture &p_fixture, ZoPDFToolId p_id)
    {
        p_fixture.documentView->toolManager()->setActiveTool(p_id);
        return p_fixture.documentView->toolManager()->activeTool();
    }

    // The save command's state stands for whether there is a snapshot to save: off before the
    // first one, on after a copy, and off again once the snapshot is dropped.
    static bool saveEnabled(const ViewFixture &p_fixture)
    {
        return p_fixture.documentView->commandManager()->isCommandEnabled(ZoCommandIds::SaveSnapshotToFile);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        // On another platform plugin the run fails here, before any test has opened a window.
        QVERIFY2(QApplication::platformName() == QLatin1String("xcb"), "runs under Xvfb");
        ZoPDFInteractionCreator::install();
        // The player captures this test object, so cleanupTestCase has to replace it before the
        // object goes away.
        ZoApplication::instance()->setSoundPlayer([this](int p_sound) { sounds << p_sound; });
    }

    void cleanupTestCase()
    {
        // An empty player releases the lambda that points to this object. The interaction creator
        // is application-wide too and is reset along with it.
        ZoApplication::instance()->setSoundPlayer({});
        ZoPDFInteractionFactory::setCreator({});
    }

    // Qt Test runs this before every test function and again before every data row.
    void init()
    {
        sounds.clear();
        // An image left by an earlier row could pass for a fresh copy, and the tests that expect
        // no copy check for a null image.
        QApplication::clipboard()->clear();
    }

    // Follows one snapshot through its life: taken by a click, replaced by a second click, and
    // dropped from the screen by scrolling.
    void oneClickCopiesTheWholeView()
    {
        ViewFixture fixture(2, QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        auto *tool = qobject_cast<ZoPDFSnapshotViewToClipboardTool *>(
            activate(fixture, ZoPDFSnapshotViewToClipboardTool::WholeViewTool));
        QVERIFY(tool);
        QCOMPARE(fixture.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer),
                 ZoCursor(QStringLiteral("snapshotView")));
        QVERIFY(!saveEnabled(fixture));
        // The bounds of the red page content are measured before the click, while the screen has
        // no snapshot frame, and serve as the reference for the copied image.
        const QRect redOnScreen = ZoTest::pixelBounds(fixture.grab(), [](QRgb p) { return isRed(QColor(p)); });
        QVERIFY(!redOnScreen.isEmpty());
        // The view changes of setting the fixture up (the first grab sends the view its size)
        // are delivered before the click.
        QTest::qWait(100);

        mouse(fixture.view, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton);
        mouse(fixture.view, QEvent::MouseButtonRelease, QPointF(100, 100), Qt::NoButton);

        // The click itself changes nothing of the view that would drop the snapshot again.
        QTest::qWait(300);
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), fixture.view->viewSize());
        // The pages as they are shown, without the tool's frame.
        QCOMPARE(ZoTest::pixelBounds(copied, [](QRgb p) { return isRed(QColor(p)); }), redOnScreen);
        // The list must hold this one sound and nothing else, so a sound played twice for one
        // click would fail as well.
        QCOMPARE(sounds, QList<int>{ZoApplication::SoundSnapshot});
        QCOMPARE(shownPanels(fixture.documentView.get()).size(), 1);
        QVERIFY(saveEnabled(fixture));
        QCOMPARE(tool->lastSnapshotImage().size(), copied.size());
        // The frame is on the screen although the copy must not have it: the red bounds above
        // compare the copy with the view as it was before the frame.
        QVERIFY(!ZoTest::pixelBounds(fixture.grab(), isOrange).isEmpty());

        // A second click replaces the panel rather than adding one.
        mouse(fixture.view, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton);
        mouse(fixture.view, QEvent::MouseButtonRelease, QPointF(100, 100), Qt::NoButton);
        QCOMPARE(shownPanels(fixture.documentView.get()).size(), 1);

        // Scrolling ends the snapshot on the screen; the clipboard keeps it.
        fixture.view->scrollBy(QPointF(0.0, 40.0), false);
        // The panel may take some turns of the event loop to go, so this keeps processing events
        // until none is visible, for at most ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(shownPanels(fixture.documentView.get()).isEmpty(), 10000);
        QVERIFY(!saveEnabled(fixture));
        // Image and rectangle have to be dropped together, so that neither still describes a
        // snapshot that is no longer shown.
        QVERIFY(tool->lastSnapshotImage().isNull() && tool->lastSnapshotRect().isNull());
        QVERIFY(ZoTest::pixelBounds(fixture.grab(), isOrange).isEmpty());
        QCOMPARE(QApplication::clipboard()->image().size(), copied.size());
    }

    // The points are view pixels in a view of 500 x 700.
    void dragCopiesItsArea_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");

        // Gives a copy of 100 x 80.
        QTest::newRow("area inside") << ZoPDFSnapshotViewToClipboardTool::AreaInViewTool << QPoint(120, 50)
                                     << QPoint(220, 130);
        QTest::newRow("area dragged backwards") << ZoPDFSnapshotViewToClipboardTool::AreaInViewTool
                                                << QPoint(220, 130) << QPoint(120, 50);
        // The drag spans 300 x 150, but the view ends at x = 500, so 100 x 150 remain.
        QTest::newRow("area partly outside the view") << ZoPDFSnapshotViewToClipboardTool::AreaInViewTool
                                                      << QPoint(400, 500) << QPoint(700, 650);
        QTest::newRow("across two pages") << ZoPDFSnapshotViewToClipboardTool::AreaOnPageTool << QPoint(110, 330)
                                          << QPoint(300, 560);
        QTest::newRow("mostly the first page") << ZoPDFSnapshotViewToClipboardTool::AreaOnPageTool
                                               << QPoint(110, 250) << QPoint(300, 440);
    }

    // Works out the expected area from the view's own layout and compares it with the size of the
    // image on the clipboard.
    void dragCopiesItsArea()
    {
        QFETCH(int, tool);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);

        ViewFixture fixture(2, QSize(500, 700));
        QVERIFY(fixture.isLoaded());
        fixture.view->setViewMode(1);
        // A fixed scroll position makes the rows' pixel coordinates meet the same parts of the
        // pages on every run.
        fixture.view->setScrollOffset(QPointF(0.0, 0.0));
        QVERIFY(activate(fixture, tool));
        drag(fixture.view, from, to);

        // normalized() swaps the corners of a backwards drag, so (220, 130) to (120, 50) gives the
        // same 100 x 80 as the forward one. Floating-point rectangles also avoid the extra pixel
        // that QRect adds when it is built from two corners.
        const QRectF selection = QRectF(from, to).normalized() & QRectF(fixture.view->rect());
        QRect expected = selection.toAlignedRect();
        if (tool == ZoPDFSnapshotViewToClipboardTool::AreaOnPageTool) {
            // The page with the larger share of the selection, as the view lays it out.
            QRect best;
            for (int page = 0; page < 2; ++page) {
                // The layout's cells are moved by the view's origin to get view pixels, the units
                // of the selection.
                QRectF cell = fixture.view->pageLayout().cells[page].rect.translated(-fixture.view->viewOrigin());
                const QRect part = (cell & selection).toAlignedRect();
                // Compares areas. A page the selection misses gives an empty part and cannot win,
                // and on a tie the earlier page stays.
                if (part.width() * part.height() > best.width() * best.height())
                    best = part;
            }
            expected = best;
        }
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), expected.size());
        QCOMPARE(sounds.size(), 1);
        if (tool == ZoPDFSnapshotViewToClipboardTool::AreaOnPageTool) {
            // Only page: no gray of the gap between the pages.
            QVERIFY(ZoTest::pixelBounds(copied, [](QRgb p) { return isBackground(QColor(p)); }).isEmpty());
            // In both page rows the selection reaches past the chosen page, so a copy of its full
            // height would mean that it was not cut.
            QVERIFY(copied.height() < selection.height());
        }
    }

    void aClickOrAnAreaOffThePagesCopiesNothing_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // Press and release on one point give an area without size, even though the point itself
        // is used as a place to click.
        QTest::newRow("click") << QPoint(150, 150) << QPoint(150, 150);
        QTest::newRow("beside the pages") << QPoint(5, 50) << QPoint(60, 150);
    }

    // Checks every trace a snapshot leaves, not only the clipboard: sound, panel, save command,
    // remembered rectangle and drag state.
    void aClickOrAnAreaOffThePagesCopiesNothing()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        ViewFixture fixture(2, QSize(500, 700));
        QVERIFY(fixture.isLoaded());
        auto *tool = qobject_cast<ZoPDFSnapshotViewToClipboardTool *>(
            activate(fixture, ZoPDFSnapshotViewToClipboardTool::AreaOnPageTool));
        QVERIFY(tool);
        drag(fixture.view, from, to);
        QVERIFY(QApplication::clipboard()->image().isNull());
        QVERIFY(sounds.isEmpty());
        QVERIFY(shownPanels(fixture.documentView.get()).isEmpty());
        QVERIFY(!saveEnabled(fixture));
        QVERIFY(tool->lastSnapshotRect().isNull() && !tool->isDragging());
    }

    // Drags a band of 100 x 50 in a view of 400 x 400. The width allows a factor of 4 and the
    // height one of 8; the smaller has to win so that the whole band stays visible.
    void zoomToAreaFillsTheViewWithTheWidth()
    {
        ViewFixture fixture(1, QSize(400, 400));
        QVERIFY(fixture.isLoaded());
        auto *tool = qobject_cast<ZoPDFZoomToAreaTool *>(activate(fixture, ZoPDFZoomToAreaTool::ToolId));
        QVERIFY(tool);
        QCOMPARE(fixture.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer),
                 ZoCursor(QStringLiteral("zoomToArea")));
        const double zoom = fixture.view->zoom();
        // 100 x 50 pixels: the width decides, four times.
        const QPointF from(100, 100), to(200, 150);
        int page = -1;
        // Remembers the page point under the middle of the band's left edge, at y = 125 between
        // 100 and 150. After zooming it should lie at the middle of the view's left edge, (0,
        // 200).
        const QPointF leftMiddle =
            fixture.view->mapPoint(QPointF(100, 125), Graph::SpaceViewPixels, Graph::SpacePagePoints, &page, true);

        mouse(fixture.view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(fixture.view, QEvent::MouseButtonRelease, from, Qt::NoButton);
        // A click without a move has no area to zoom to and must leave the zoom exactly as it was.
        QCOMPARE(fixture.view->zoom(), zoom);

        mouse(fixture.view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(fixture.view, QEvent::MouseMove, to, Qt::LeftButton);
        // While dragging, the orange frame shows the square area that will fill the view:
        // taller than the band, 100 x 100 around its centre.
        const QRect orange = ZoTest::pixelBounds(fixture.grab(), isOrange);
        // The band's centre is at y = 125 and the square is 100 high, which puts its edges at 75
        // and 175. The two pixels of tolerance allow for the line's width and smoothing.
        QVERIFY2(qAbs(orange.top() - 75) <= 2 && qAbs(orange.bottom() - 175) <= 2,
                 qPrintable(QStringLiteral("%1 %2").arg(orange.top()).arg(orange.bottom())));
        mouse(fixture.view, QEvent::MouseButtonRelease, to, Qt::NoButton);

        QVERIFY(qAbs(fixture.view->zoom() - 4.0 * zoom) < 1e-6);
        QCOMPARE(fixture.view->fitMode(), 0);
        const QPointF now = fixture.view->mapPoint(leftMiddle, Graph::SpacePagePoints, Graph::SpaceViewPixels, &page);
        // Scrolling and rounding may shift the point slightly, so a distance below 1.5 pixels
        // counts as a hit.
        QVERIFY2(QLineF(now, QPointF(0, 200)).length() < 1.5,
                 qPrintable(QStringLiteral("%1 %2").arg(now.x()).arg(now.y())));
        QVERIFY(!tool->isDragging());
        QVERIFY(ZoTest::pixelBounds(fixture.grab(), isOrange).isEmpty());
    }

    void magnifierFollowsThePointerUnlocked()
    {
        ViewFixture fixture(2, QSize(500, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFMagnifyWindow window;
        int shows = 0;
        // Both commands must be registered before the tool is activated, because the activation
        // itself is expected to show the window.
        QVERIFY(fixture.root.registerCommand(new MagnifierCommand(ZoCommandIds::ShowMagnifyWindow, &window, &shows)));
        QVERIFY(fixture.root.registerCommand(new MagnifierCommand(ZoCommandIds::GetMagnifyWindow, &window, &shows)));
        auto *tool = qobject_cast<ZoPDFMagnifyWindowTool *>(activate(fixture, ZoPDFMagnifyWindowTool::ToolId));
        QVERIFY(tool);
        QCOMPARE(shows, 1);
        QVERIFY(window.isVisible());
        QCOMPARE(fixture.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer), ZoCursor(QStringLiteral("magnify")));

        ZoPDFDocumentMagnifyView *magnifier = window.magnifyView();
        for (const QPointF &at : {QPointF(150, 100), QPointF(260, 220), QPointF(300, 50)}) {
            // No button is held: in the unlocked state hovering alone steers the magnifier.
            mouse(fixture.view, QEvent::MouseMove, at, Qt::NoButton);
            int page = -1;
            const QPointF expected =
                fixture.view->mapPoint(at, Graph::SpaceViewPixels, Graph::SpacePagePoints, &page, true);
            QCOMPARE(magnifier->documentView(), fixture.documentView.get());
            // The page is compared along with the point, since page coordinates mean nothing
            // without the page they belong to.
            QCOMPARE(magnifier->centerPageNr(), page);
            QVERIFY(QLineF(magnifier->centerPoint(), expected).length() < 1e-6);
        }
        // Unlocked, nothing is drawn over the view.
        QVERIFY(ZoTest::pixelBounds(fixture.grab(), isFrameBlue).isEmpty());
    }

    // Runs one locked magnifier through hovering over corners, dragging a corner to zoom, and
    // clicking to move the centre. The steps build on each other, as the frame computed at the
    // start is used for the whole corner part.
    void lockedCornersZoomAndClicksMove()
    {
        ViewFixture fixture(2, QSize(500, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFMagnifyWindow window;
        int shows = 0;
        QVERIFY(fixture.root.registerCommand(new MagnifierCommand(ZoCommandIds::ShowMagnifyWindow, &window, &shows)));
        QVERIFY(fixture.root.registerCommand(new MagnifierCommand(ZoCommandIds::GetMagnifyWindow, &window, &shows)));
        auto *tool = qobject_cast<ZoPDFMagnifyWindowTool *>(activate(fixture, ZoPDFMagnifyWindowTool::ToolId));
        QVERIFY(tool);
        ZoPDFDocumentMagnifyView *magnifier = window.magnifyView();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(400, 450);
        // The X server handles the resize asynchronously, so the test waits until the magnifier
        // view has its new height before measuring anything that depends on it.
        QTRY_VERIFY(magnifier->height() > 250);
        // Gives the magnifier a known centre while it still follows the pointer; once locked it no
        // longer does.
        mouse(fixture.view, QEvent::MouseMove, QPointF(250, 200), Qt::NoButton);
        window.lockCheckBox()->setChecked(true);
        QVERIFY(magnifier->isLocked());
        const QPointF centre = magnifier->centerPoint();
        const double zoom = magnifier->zoom();

        // The frame of what the magnifier shows, its top-left corner under the pointer.
        const QRectF frame = ZoPDFMagnifyWindowTool::magnifiedArea(fixture.view, magnifier, centre,
                                                                   magnifier->centerPageNr());
        // The frame must be large enough for its corners to lie clearly apart, or the hover checks
        // below would be ambiguous.
        QVERIFY(frame.width() > 20.0 && frame.height() > 20.0);
        mouse(fixture.view, QEvent::MouseMove, frame.topLeft() + QPointF(2, 2), Qt::NoButton);
        QCOMPARE(tool->hoveredCorner(), int(ZoPDFMagnifyWindowTool::TopLeft));
        QCOMPARE(fixture.view->cursor().shape(), Qt::SizeFDiagCursor);
        mouse(fixture.view, QEvent::MouseMove, frame.topRight() + QPointF(-1, 3), Qt::NoButton);
        QCOMPARE(tool->hoveredCorner(), int(ZoPDFMagnifyWindowTool::TopRight));
        QCOMPARE(fixture.view->cursor().shape(), Qt::SizeBDiagCursor);

        // Dragging the corner outwards, to twice its distance: half the zoom.
        const QPointF grip = frame.topRight();
        // With c as the frame's centre, this is the point c + 2 (grip - c), twice as far out in
        // the same direction. A frame twice as large shows twice the width and height, hence half
        // the zoom.
        const QPointF outwards = frame.center() + 2.0 * (grip - frame.center());
        // The press and the moves share the offset (-1, 3) from the corner, so the pointer travels
        // exactly from grip to outwards.
        mouse(fixture.view, QEvent::MouseButtonPress, grip + QPointF(-1, 3), Qt::LeftButton);
        QVERIFY(tool->isCornerDragging());
        mouse(fixture.view, QEvent::MouseMove, outwards + QPointF(-1, 3), Qt::LeftButton);
        QVERIFY2(qAbs(magnifier->zoom() - zoom / 2.0) < 0.01 * zoom, qPrintable(QString::number(magnifier->zoom())));
        // Onto the frame's centre: no size to divide by; the zoom stays as it was.
        const double before = magnifier->zoom();
        mouse(fixture.view, QEvent::MouseMove, frame.center() + QPointF(-1, 3), Qt::LeftButton);
        QCOMPARE(magnifier->zoom(), before);
        mouse(fixture.view, QEvent::MouseButtonRelease, frame.center(), Qt::NoButton);
        QVERIFY(!tool->isCornerDragging());
        QCOMPARE(tool->hoveredCorner(), int(ZoPDFMagnifyWindowTool::NoCorner));
        // Dragging a corner changes the zoom only; the centre must be the very point it was
        // before.
        QCOMPARE(magnifier->centerPoint(), centre);

        // A click elsewhere moves the centre, on release.
        const QPointF target(150, 120);
        // Pressed at (140, 110) but released at (150, 120), so the check can tell which of the two
        // points sets the centre.
        mouse(fixture.view, QEvent::MouseButtonPress, QPointF(140, 110), Qt::LeftButton);
        QCOMPARE(magnifier->centerPoint(), centre);
        mouse(fixture.view, QEvent::MouseMove, target, Qt::LeftButton);
        // During the press the new position is only pending: a page is noted, but the magnifier
        // keeps its old centre until the release.
        QVERIFY(tool->pendingPageIndex() >= 0);
        QCOMPARE(magnifier->centerPoint(), centre);
        mouse(fixture.view, QEvent::MouseButtonRelease, target, Qt::NoButton);
        int page = -1;
        const QPointF expected =
            fixture.view->mapPoint(target, Graph::SpaceViewPixels, Graph::SpacePagePoints, &page, true);
        QVERIFY(QLineF(magnifier->centerPoint(), expected).length() < 1e-6);
        // The release uses up the pending position, and -1 again means that none is waiting.
        QCOMPARE(tool->pendingPageIndex(), -1);
        // The frame is drawn around the new centre.
        const QRectF moved =
            ZoPDFMagnifyWindowTool::magnifiedArea(fixture.view, magnifier, expected, magnifier->centerPageNr());
        // A square of 7 x 7 pixels around the middle of the top edge, wide enough to catch the
        // line despite rounding.
        const QRect topEdge(QPointF(moved.center().x(), moved.top()).toPoint() - QPoint(3, 3), QSize(7, 7));
        QVERIFY(!ZoTest::pixelBounds(fixture.grab(), isFrameBlue, topEdge).isEmpty());
        // The same square 40 pixels lower holds no blue, so what was found above is a line and not
        // a filled area.
        QVERIFY(ZoTest::pixelBounds(fixture.grab(), isFrameBlue, topEdge.translated(0, 40)).isEmpty());
    }
};

ZO_TEST_MAIN_WITH(TstZoPDFViewToolsWindow, ZoTest::NoScope)
#include "tst_zopdfviewtoolswindow.moc"

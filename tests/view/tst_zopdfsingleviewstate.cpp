// What a single view keeps besides its pages: the view history with its resting delay and
// its bound, the cursor layers, snapshots, the text-selection tool bar and the drop band.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandids.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfpagetext.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdftool.h"
#include "view/zopdftoolmanager.h"
#include "view/zopdfviewhistory.h"

#include <QDir>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

// Fills in the vertical offset alone and leaves the other fields at their defaults, so a test can
// tell entries apart by their y value.
ZoPDFViewHistoryEntry entryAt(double p_y)
{
    ZoPDFViewHistoryEntry entry;
    entry.scrollOffset = QPointF(0.0, p_y);
    return entry;
}

// Delivers the view's pending changes now, without running the event loop, so that no
// other timer can fire in between.
void deliver(ZoPDFDocumentSingleView *p_view)
{
    // Calling the timeout handler directly does what the timer's expiry would do; posted events
    // and other timers wait until a test next runs the event loop with qWait or a QTRY macro.
    p_view->onViewChangedTimerTimeout();
}

// A text selection tool as the view sees one.
class SelectingTool : public ZoPDFTool
{
public:
    // The id 7 has to differ from those of other tools in the same manager, since tools are
    // activated by id.
    SelectingTool() : ZoPDFTool(7) {}
    bool isTextSelectTool() const override { return true; }
};

// A page with one line of text, "HHHH" in 40-point Helvetica, its baseline at y = 300.
QByteArray textPagePdf()
{
    // Helvetica is one of the standard PDF fonts, so no font file is embedded. An H is 0.722 em
    // wide, so four of them at 40 points take about 115 units: the line runs from x = 20 to about
    // 135 and from y = 300 to about 329.
    ZoTestPdfBuilder builder;
    builder.addPage("/MediaBox [0 0 300 400] /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
                    "/BaseFont /Helvetica >> >> >>",
                    "BT /F1 40 Tf 20 300 Td (HHHH) Tj ET");
    return builder.build();
}

// Pixels of the view inside a rectangle of page 0's user space whose one colour channel
// stands out from another by more than 30: the tint of a painted mark over white paper.
int tintedPixels(const ZoPDFDocumentSingleView *p_view, const QImage &p_image, const QRectF &p_userRect,
                 bool p_blue)
{
    // Names page 0 as the page whose user space the two corners are given in.
    int page = 0;
    const QPointF a = p_view->mapPoint(p_userRect.topLeft(), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
    const QPointF b =
        p_view->mapPoint(p_userRect.bottomRight(), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
    // User space has y going up and view pixels have it going down, so the mapped corners can come
    // out in either order and are normalized. Rounding outward keeps the partly covered edge
    // pixels, and the intersection keeps pixelColor inside the image. A rectangle wholly outside
    // the image leaves an empty loop and a count of 0.
    const QRect rect = QRectF(a, b).normalized().toAlignedRect().intersected(p_image.rect());
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor colour = p_image.pixelColor(x, y);
            // The difference is signed, so a red mark never counts as blue or the other way round.
            // White, black and gray have equal channels, give 0 and are not counted, so plain
            // black text adds nothing.
            if ((p_blue ? colour.blue() - colour.red() : colour.red() - colour.blue()) > 30)
                ++count;
        }
    }
    return count;
}

} // namespace

// QtTest runs the private slots in the order they are declared and calls a slot once for each row
// of its _data partner. Slots that need a view build a ViewFixture of their own, so scroll
// offsets, tools and history do not carry over between tests; the engine is the only thing they
// share.
class TstZoPDFSingleViewState : public QObject
{
    Q_OBJECT

private:
    // As a member it is started before the first slot runs and ends only with the test object,
    // after the last fixture is gone.
    ZoPdfTest::EngineScope engine;

private slots:
    // When initTestCase fails, QtTest runs none of the other tests, so they may take a started
    // engine for granted.
    void initTestCase() { QVERIFY(engine.started); }

    void historyListKeepsItsBoundAndDropsTheWayForward()
    {
        ZoPDFViewHistory history;
        // An empty history has no current entry: its index is -1 and a step reports false instead
        // of moving.
        QCOMPARE(history.currentIndex(), -1);
        QVERIFY(!history.step(true));
        for (int i = 0; i < ZoPDFViewHistory::Capacity + 1; ++i)
            history.add(entryAt(i));
        // The loop adds one entry more than fits, with y from 0 to Capacity. The entry with y = 0
        // is dropped, so the first left has y = 1 and the newest, which is current, has y =
        // Capacity.
        QCOMPARE(history.size(), ZoPDFViewHistory::Capacity);
        QCOMPARE(history.entry(0).scrollOffset.y(), 1.0);
        QCOMPARE(history.current()->scrollOffset.y(), double(ZoPDFViewHistory::Capacity));
        QVERIFY(!history.canStepForward());

        // The argument true means back. Two steps from the last index, Capacity - 1, lead to
        // Capacity - 3 and leave two entries ahead.
        QVERIFY(history.step(true));
        QVERIFY(history.step(true));
        QVERIFY(history.canStepForward());
        history.add(entryAt(-1));
        // Adding removes the two entries ahead, which leaves Capacity - 2, and then appends the
        // new one, which makes Capacity - 1.
        QCOMPARE(history.size(), ZoPDFViewHistory::Capacity - 1);
        QCOMPARE(history.current()->scrollOffset.y(), -1.0);
        QVERIFY(!history.canStepForward());
    }

    // Changes delivered in quick succession make one entry, 500 ms after the last; a resize
    // makes none.
    void historyRecordsWhereTheViewCameToRest()
    {
        ViewFixture fixture(5, QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        fixture.view->setViewMode(1);
        // Loading and changing the mode may leave an entry still to be recorded. Waiting past the
        // delay lets it arrive before the size is taken, so that it is not counted as one made by
        // the scrolling below.
        QTest::qWait(ZoPDFDocumentSingleView::HistoryAddDelayMs + 300);
        ZoPDFDocumentSingleView *view = fixture.view;
        const int before = view->viewHistory().size();

        for (int step = 1; step <= 5; ++step) {
            view->setScrollOffset(QPointF(0.0, 100.0 * step));
            // Delivering by hand makes five separate changes without running the event loop;
            // otherwise they could be gathered into a single one and the test would not show that
            // later changes put the entry off.
            deliver(view);
        }
        // No event loop has run since the first scroll, so the history timer cannot have fired
        // yet.
        QCOMPARE(view->viewHistory().size(), before);
        QTRY_COMPARE(view->viewHistory().size(), before + 1);
        QCOMPARE(view->viewHistory().current()->scrollOffset, view->scrollOffset());
        // QTRY_COMPARE stops as soon as the size fits. This further wait shows that no second
        // entry follows for the earlier scrolls.
        QTest::qWait(ZoPDFDocumentSingleView::HistoryAddDelayMs + 300);
        QCOMPARE(view->viewHistory().size(), before + 1);

        fixture.documentView->resize(380, 320);
        QTRY_COMPARE(view->viewSize(), QSize(380, 320));
        // That nothing is recorded can only be shown by waiting out the full delay; a QTRY macro
        // would pass at once, before an unwanted entry had time to appear.
        QTest::qWait(ZoPDFDocumentSingleView::HistoryAddDelayMs + 300);
        QCOMPARE(view->viewHistory().size(), before + 1);
    }

    void historyStepsAndCommands()
    {
        ViewFixture fixture(5, QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        fixture.view->setViewMode(1);
        ZoPDFDocumentSingleView *view = fixture.view;
        ZoCommandManager *commands = view->commandManager();
        // The view already has one entry for where it starts, and a step back needs an entry
        // before the current one, so both commands are disabled.
        QCOMPARE(view->viewHistory().size(), 1);
        QVERIFY(!commands->isCommandEnabled(ZoCommandIds::HistoryBack));
        QVERIFY(!commands->isCommandEnabled(ZoCommandIds::HistoryForward));
        // A fresh view has nowhere to step back to.
        const QPointF first = view->scrollOffset();
        // Running the command with nowhere to go still reports ResultDone and leaves the view
        // where it is.
        QCOMPARE(fixture.root.executeCommand(ZoCommandIds::HistoryBack), int(ZoCommand::ResultDone));
        QCOMPARE(view->scrollOffset(), first);

        view->setScrollOffset(QPointF(0.0, 300.0));
        // Records at once instead of after the delay. With the starting entry the history becomes
        // first, 300, 600, with index 2 current.
        view->addViewHistoryEntry();
        view->setScrollOffset(QPointF(0.0, 600.0));
        view->addViewHistoryEntry();
        QVERIFY(commands->isCommandEnabled(ZoCommandIds::HistoryBack));
        QVERIFY(!commands->isCommandEnabled(ZoCommandIds::HistoryForward));

        // The command goes from index 2 to index 1. The direct calls below then go back to index
        // 0, where Back is disabled, and forward to index 1 again.
        QCOMPARE(fixture.root.executeCommand(ZoCommandIds::HistoryBack), int(ZoCommand::ResultDone));
        QCOMPARE(view->scrollOffset(), QPointF(0.0, 300.0));
        QVERIFY(commands->isCommandEnabled(ZoCommandIds::HistoryForward));
        view->stepViewHistory(true);
        QCOMPARE(view->scrollOffset(), first);
        QVERIFY(!commands->isCommandEnabled(ZoCommandIds::HistoryBack));
        view->stepViewHistory(false);
        QCOMPARE(view->scrollOffset(), QPointF(0.0, 300.0));

        // A history step is not itself recorded.
        QTest::qWait(ZoPDFDocumentSingleView::HistoryAddDelayMs + 300);
        // Had the restored scroll offsets been recorded like ordinary scrolling, the size would
        // have changed or the index moved to the end. Index 1 is still current, so the entry at
        // 600 is still ahead.
        QCOMPARE(view->viewHistory().size(), 3);
        QCOMPARE(view->viewHistory().currentIndex(), 1);

        // A new step after going back drops the way forward.
        view->setScrollOffset(QPointF(0.0, 900.0));
        // The size is 3 both before and after the new entry: 600 is dropped and 900 takes its
        // place. This line can therefore pass at once, and it is the next one that waits for the
        // entry to be recorded.
        QTRY_COMPARE(view->viewHistory().size(), 3);
        QTRY_COMPARE(view->viewHistory().current()->scrollOffset.y(), 900.0);
        QVERIFY(!commands->isCommandEnabled(ZoCommandIds::HistoryForward));
        // Only what lay ahead is dropped; the entry the view had stepped back to stays in front of
        // the new one.
        QCOMPARE(view->viewHistory().entry(1).scrollOffset.y(), 300.0);

        // A relayout skips exactly one entry.
        view->setNextHistoryEntrySkipped(true);
        // This call uses up the skip and adds nothing, so the next call records again.
        view->addViewHistoryEntry();
        QCOMPARE(view->viewHistory().size(), 3);
        view->addViewHistoryEntry();
        QCOMPARE(view->viewHistory().size(), 4);
    }

    void historyDropsTheOldestBeyondItsBound()
    {
        ViewFixture fixture(5, QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        fixture.view->setViewMode(1);
        ZoPDFDocumentSingleView *view = fixture.view;
        // The starting entry and Capacity more make one too many, so the starting one is dropped
        // and the first left is that of offset 1. The loop does not run the event loop, so no
        // delayed entry gets in between.
        for (int i = 1; i <= ZoPDFViewHistory::Capacity; ++i) {
            view->setScrollOffset(QPointF(0.0, double(i)));
            view->addViewHistoryEntry();
        }
        QCOMPARE(view->viewHistory().size(), ZoPDFViewHistory::Capacity);
        QCOMPARE(view->viewHistory().entry(0).scrollOffset.y(), 1.0);
        QCOMPARE(view->viewHistory().current()->scrollOffset.y(), double(ZoPDFViewHistory::Capacity));
    }

    void cursorLayers_data()
    {
        // The layers are numbered from the bottom: 0 view, 1 tool, 2 interactable, 3 form field, 4
        // pop-up. The highest one set is shown, except that 2 and 3 are passed over without the
        // hand tool: with 1 and 3 set and another tool active, 1 is shown. A result of -1 means
        // that no layer has a cursor.
        QTest::addColumn<QList<int>>("setLayers");
        QTest::addColumn<bool>("handTool");
        QTest::addColumn<int>("shown");
        QTest::newRow("nothing set") << QList<int>() << true << -1;
        QTest::newRow("view only") << QList<int>({0}) << false << 0;
        QTest::newRow("tool over view") << QList<int>({0, 1}) << false << 1;
        QTest::newRow("form field without the hand tool") << QList<int>({1, 3}) << false << 1;
        QTest::newRow("interactable without the hand tool") << QList<int>({0, 2}) << false << 0;
        QTest::newRow("form field with the hand tool") << QList<int>({1, 2, 3}) << true << 3;
        QTest::newRow("interactable with the hand tool") << QList<int>({1, 2}) << true << 2;
        QTest::newRow("pop-up always") << QList<int>({1, 3, 4}) << false << 4;
        QTest::newRow("pop-up with the hand tool") << QList<int>({2, 3, 4}) << true << 4;
    }

    void cursorLayers()
    {
        QFETCH(QList<int>, setLayers);
        QFETCH(bool, handTool);
        QFETCH(int, shown);
        // Each layer has a shape of its own, so the shown one can be told apart.
        const Qt::CursorShape shapes[] = {Qt::CrossCursor, Qt::IBeamCursor, Qt::PointingHandCursor,
                                          Qt::WaitCursor, Qt::SizeAllCursor};
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        ZoPDFToolManager *tools = fixture.documentView->toolManager();
        QVERIFY(tools->addTool(new ZoPDFTool(ZoPDFTool::HandTool)));
        QVERIFY(tools->addTool(new ZoPDFTool(7)));
        // The view is not told whether the hand tool is in use; it has to find out from the active
        // tool, while the bare ZoPDFCursorLayers gets it as an argument below.
        tools->setActiveTool(handTool ? ZoPDFTool::HandTool : 7);

        // The same layers are set on a bare object and on the view, so that a failure tells a
        // wrong choice of layer from a wrong cursor on the widget.
        ZoPDFCursorLayers layers;
        for (int layer : setLayers) {
            layers.set(layer, ZoCursor(shapes[layer]));
            fixture.view->setCursorLayer(layer, ZoCursor(shapes[layer]));
        }
        QCOMPARE(layers.shownLayer(handTool), shown);
        QCOMPARE(fixture.view->cursor().shape(), shown < 0 ? Qt::ArrowCursor : shapes[shown]);

        // Cleared layers give way to the ones below.
        for (int layer : setLayers)
            fixture.view->setCursorLayer(layer, ZoCursor());
        // A default ZoCursor empties a layer. With all the set layers emptied the view is back at
        // the arrow, as in the row where nothing was set.
        QCOMPARE(fixture.view->cursor().shape(), Qt::ArrowCursor);
    }

    // Interactables and form fields count only under the hand tool, so switching tools shows
    // another layer's cursor without any layer being set again.
    void cursorFollowsTheActiveTool()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        ZoPDFToolManager *tools = fixture.documentView->toolManager();
        QVERIFY(tools->addTool(new ZoPDFTool(ZoPDFTool::HandTool)));
        QVERIFY(tools->addTool(new ZoPDFTool(7)));
        tools->setActiveTool(7);
        fixture.view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, ZoCursor(Qt::IBeamCursor));
        fixture.view->setCursorLayer(ZoPDFCursorLayers::InteractableLayer, ZoCursor(Qt::PointingHandCursor));
        // The interactable layer lies above the tool layer, but tool 7 is not the hand tool, so
        // the I-beam shows through.
        QCOMPARE(fixture.view->cursor().shape(), Qt::IBeamCursor);
        tools->setActiveTool(ZoPDFTool::HandTool);
        QCOMPARE(fixture.view->cursor().shape(), Qt::PointingHandCursor);
        tools->setActiveTool(7);
        QCOMPARE(fixture.view->cursor().shape(), Qt::IBeamCursor);
    }

    // Mode 3 lays the pages out in rows side by side; a selection over the gap between two
    // pages belongs to neither.
    void snapshotRectangles()
    {
        ViewFixture fixture(3, QSize(800, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(3);
        QTRY_VERIFY(view->visiblePages().size() >= 2);
        const ZoPDFPageLayout &layout = view->pageLayout();
        // The cells' rectangles are in layout coordinates; subtracting the view's origin turns
        // them into the view pixels that snapshotRect works in.
        const QPointF origin = view->viewOrigin();
        const QRectF left = layout.cells[0].rect.translated(-origin);
        const QRectF right = layout.cells[1].rect.translated(-origin);
        // The cases below need a real gap between the pages, so this fails early if the layout
        // puts them edge to edge.
        QVERIFY(right.left() > left.right());

        // Mode 0 takes the whole view and needs no selection. Mode 1 cuts the selection to the
        // view: from -50 to 50 on both axes leaves 0 to 50. A selection outside the view, an
        // unknown mode such as 5 and a selection without width all give an empty rectangle.
        QCOMPARE(view->snapshotRect(0, QRectF()), QRect(0, 0, 800, 500));
        QCOMPARE(view->snapshotRect(1, QRectF(-50, -50, 100, 100)), QRect(0, 0, 50, 50));
        QCOMPARE(view->snapshotRect(1, QRectF(900, 10, 20, 20)), QRect());
        QCOMPARE(view->snapshotRect(5, QRectF(10, 10, 20, 20)), QRect());
        QCOMPARE(view->snapshotRect(1, QRectF(10, 10, 0, 20)), QRect());

        // Mostly on the right page: the part on the right page.
        const double y = left.top() + 50.0;
        // The selection starts 20 pixels inside the left page, crosses the gap and ends 60 pixels
        // inside the right page: 20 + gap + 60 is the gap plus 80. The right page has the larger
        // share, so mode 2 cuts the selection to that page.
        const QRectF acrossMostlyRight(left.right() - 20.0, y, (right.left() - left.right()) + 80.0, 40.0);
        const QRect expected = acrossMostlyRight.intersected(right).toAlignedRect();
        QCOMPARE(view->snapshotRect(2, acrossMostlyRight), expected);
        // Drawn from the other corner, the same.
        const QRectF reversed(acrossMostlyRight.bottomRight(), acrossMostlyRight.topLeft());
        // Swapping the corners gives a QRectF with negative width and height, as dragging up and
        // to the left does, so it has to be normalized before it is compared with the pages.
        QCOMPARE(view->snapshotRect(2, reversed), expected);
        // Only the gap between the pages: nothing.
        const QRectF gap(left.right() + 1.0, y, right.left() - left.right() - 2.0, 40.0);
        // The strip keeps one pixel away from each page, so the gap must be wider than 2 for
        // anything to be left of it.
        QVERIFY(gap.width() > 0.0);
        QCOMPARE(view->snapshotRect(2, gap), QRect());

        const QImage image = view->snapshotImage(2, acrossMostlyRight);
        QCOMPARE(image.size(), expected.size());
        // An empty rectangle gives a null image, which is how a caller can tell that there was
        // nothing to take.
        QVERIFY(view->snapshotImage(2, gap).isNull());
        QCOMPARE(view->snapshotImage(0, QRectF()).size(), QSize(800, 500));
    }

    void snapshotImageShowsThePage()
    {
        ViewFixture fixture(1, QSize(500, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        int page = 0;
        // Adding the mark's size to y gives its upper left corner, since y goes up in user space.
        // In view pixels that is the corner with the smallest x and y, as QRectF needs, and the
        // view scale turns the mark's size into pixels.
        const QPointF redCorner = view->mapPoint(RedMarkLowerLeft + QPointF(0.0, MarkSize), Graph::SpacePDFUserSpace,
                                                 Graph::SpaceViewPixels, &page);
        const QRectF mark(redCorner, QSizeF(MarkSize, MarkSize) * view->viewScale());
        // Taking 4 pixels off each side keeps the mark's blended edges out of the picture, so the
        // middle pixel is plain red.
        const QImage image = view->snapshotImage(1, mark.adjusted(4, 4, -4, -4));
        QVERIFY(!image.isNull());
        QVERIFY(isRed(image.pixelColor(image.width() / 2, image.height() / 2)));
    }

    // The default buttons setting (449) gives Highlight, Copy text and Add bookmark.
    void toolbarHoldsTheChosenCommands()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        // Not made before it is first shown or asked for.
        QVERIFY(!fixture.view->findChild<QToolBar *>());
        QToolBar *bar = fixture.view->textSelectToolbar();
        QVERIFY(bar);
        // A second request returns the same bar instead of making another. The view is its parent
        // and so deletes it.
        QCOMPARE(fixture.view->textSelectToolbar(), bar);
        QCOMPARE(bar->parentWidget(), fixture.view);
        QCOMPARE(bar->iconSize(), QSize(24, 24));
        QStringList texts;
        for (QAction *action : bar->actions())
            texts << action->text();
        QCOMPARE(texts, QStringList({QStringLiteral("Highlight"), QStringLiteral("Copy text"),
                                     QStringLiteral("Add bookmark")}));
        QVERIFY(bar->actions().first()->toolTip().contains(QStringLiteral("Highlight the selected text.")));
        // Asking for the bar makes it without showing it; that takes setTextSelectToolbarRequested
        // and an anchor on a visible page.
        QVERIFY(bar->isHidden());
    }

    void toolbarFollowsItsAnchor()
    {
        ViewFixture fixture(3, QSize(800, 300));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        const QPointF anchor(10.0, 200.0);

        view->setTextSelectToolbarAnchor(0, anchor);
        // An anchor alone does not make the bar; it is kept until the bar is requested.
        QVERIFY(!view->findChild<QToolBar *>());
        // The first request to show it makes it.
        view->setTextSelectToolbarRequested(true);
        QToolBar *bar = view->findChild<QToolBar *>();
        QVERIFY(bar);
        QCOMPARE(view->textSelectToolbar(), bar);
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->actions().size(), 3);
        int page = 0;
        const QPointF at = view->mapPoint(anchor, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
        // QRect's bottom is the last row inside, one less than top plus height: a bar at top 100
        // with height 30 has its bottom at 129. Adding 1 gives the lower edge, which rests on the
        // anchor, with the mapped point cut to whole pixels.
        QCOMPARE(bar->geometry().bottomLeft() + QPoint(0, 1), QPoint(int(at.x()), int(at.y())));

        // Near the right and top edges it stays inside the view.
        view->setTextSelectToolbarAnchor(0, QPointF(299.0, 399.0));
        QVERIFY(bar->geometry().right() < view->width());
        QVERIFY(bar->geometry().top() >= 0);

        // Its page scrolled out of view: hidden, and back when the page returns.
        view->setScrollOffset(QPointF(0.0, 2000.0));
        // Called directly so that the list of visible pages can be checked on the next line
        // without running the event loop.
        view->updateActualPageNr();
        QVERIFY(!view->visiblePages().contains(0));
        QTRY_VERIFY(bar->isHidden());
        view->setScrollOffset(QPointF(0.0, 0.0));
        // The request stays in force while the page is out of view, so scrolling back is enough to
        // show the bar again.
        QTRY_VERIFY(!bar->isHidden());

        view->setTextSelectToolbarRequested(false);
        QVERIFY(bar->isHidden());
        QVERIFY(!view->isTextSelectToolbarRequested());
    }

    // The selection shows only while a text selection tool works in this view; search hits
    // show whatever the tool.
    void textMarksArePaintedOverThePages_data()
    {
        // The selection needs both conditions, so each of the last two rows takes away just one of
        // them.
        QTest::addColumn<bool>("selectingTool");
        QTest::addColumn<bool>("toolInThisView");
        QTest::addColumn<bool>("selectionShown");
        QTest::newRow("text selection tool in this view") << true << true << true;
        QTest::newRow("text selection tool in another view") << true << false << false;
        QTest::newRow("another tool") << false << true << false;
    }

    void textMarksArePaintedOverThePages()
    {
        QFETCH(bool, selectingTool);
        QFETCH(bool, toolInThisView);
        QFETCH(bool, selectionShown);
        ViewFixture fixture(textPagePdf(), QSize(400, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        ZoPDFTool *tool = selectingTool ? new SelectingTool : new ZoPDFTool(2);
        QVERIFY(fixture.documentView->toolManager()->addTool(tool));
        fixture.documentView->toolManager()->setActiveTool(tool->id());
        // A tool added after the view was activated has not been told of it yet.
        if (toolInThisView)
            tool->activateSingleView(view);
        // getPage hands out a weak reference. Holding a strong one keeps this page object, with
        // the selection and search hits set on it below, alive until the test ends.
        const QSharedPointer<ZoPDFPage> page = view->pdfDocument()->getPage(0, true).toStrongRef();
        QVERIFY(page && page->text());
        // The corners are given top first in user space, and the rectangle reaches a little above
        // and below the letters, so marks drawn around the glyphs fall inside it.
        const QRectF line(QPointF(20.0, 335.0), QPointF(130.0, 295.0));
        // Shows that the page has no blue tint of its own, so whatever is counted later comes from
        // the selection.
        QCOMPARE(tintedPixels(view, fixture.grab(), line, true), 0);

        page->selectAllText();
        // The selection is made on the page and not through the view, so the view is asked to
        // repaint before it is grabbed.
        view->requestRepaint(true, true);
        const QImage withSelection = fixture.grab();
        // The rectangle covers 110 by 40 units, so at a scale near 1 the limit of 500 pixels is a
        // small part of it: enough to rule out stray pixels without depending on the exact shape
        // of the mark.
        QCOMPARE(tintedPixels(view, withSelection, line, true) > 500, selectionShown);
        // Saves a picture to look at only if the environment variable names a folder; nothing is
        // checked here.
        if (selectionShown && !qEnvironmentVariableIsEmpty("ZO_SCREENSHOT_DIR")) {
            view->setTextSelectToolbarAnchor(0, QPointF(20.0, 345.0));
            view->setTextSelectToolbarRequested(true);
            fixture.grab().save(QDir(qEnvironmentVariable("ZO_SCREENSHOT_DIR")).filePath(QStringLiteral("selection.png")));
            // The bar is a child of the view and would show up in the next grab, so it is hidden
            // again first.
            view->setTextSelectToolbarRequested(false);
        }

        // Clearing the selection first leaves the search hit as the only mark, and its tint is
        // counted as red over blue.
        page->clearTextSelection();
        page->text()->setSearchHit(0, 3);
        view->requestRepaint(true, true);
        QVERIFY(tintedPixels(view, fixture.grab(), line, false) > 500);
    }

    void dropBandIsPaintedWhereItIs_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::newRow("vertical") << true;
        QTest::newRow("horizontal") << false;
    }

    void dropBandIsPaintedWhereItIs()
    {
        QFETCH(bool, vertical);
        ViewFixture fixture(1, QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        ZoPDFSplitDropBand band;
        // For a vertical band the position is an x coordinate, for a horizontal one a y
        // coordinate.
        band.shown = true;
        band.vertical = vertical;
        band.position = 150;
        fixture.view->setSplitDropBand(band);
        const QImage image = fixture.grab();
        // The dense pattern leaves every other pixel of the band as it was; count the gray ones.
        auto grayInBand = [&](int p_offset) {
            int count = 0;
            for (int i = 0; i < 40; ++i) {
                // The offset goes across the band and i along it, so the same counting serves both
                // directions.
                const QPoint point = vertical ? QPoint(150 + p_offset, 20 + i) : QPoint(20 + i, 150 + p_offset);
                if (image.pixelColor(point) == QColor(Qt::darkGray))
                    ++count;
            }
            return count;
        };
        // About half of the 40 sampled pixels should be gray, so 15 leaves some room below 20.
        // Offsets -5 and 4 lie inside the band, -7 and 6 outside; -6 and 5 are not tested, which
        // leaves the edges one pixel of play.
        QVERIFY(grayInBand(-5) >= 15);
        QVERIFY(grayInBand(4) >= 15);
        QCOMPARE(grayInBand(-7), 0);
        QCOMPARE(grayInBand(6), 0);

        fixture.view->setSplitDropBand(ZoPDFSplitDropBand());
        const QImage cleared = fixture.grab();
        QVERIFY(cleared.pixelColor(vertical ? QPoint(150, 30) : QPoint(30, 150)) != QColor(Qt::darkGray));
    }
};

// Creates the QApplication before the test object, so the widgets and the engine member find it
// running. The .moc file has to be included because the Q_OBJECT class is declared in a source
// file.
QTEST_MAIN(TstZoPDFSingleViewState)
#include "tst_zopdfsingleviewstate.moc"

// What changes what a single view shows: zoom about a point and to a rectangle, the fit
// modes and their guard against oscillation, view modes and rotation, going to pages and
// destinations, the view's position as a destination, making a rectangle visible and
// restoring a remembered view state.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandids.h"
#include "app/zogeometry.h"
#include "pdf/zopdfannotationtextsearchstate.h"
#include "pdf/zopdfdestination.h"
#include "pdf/zopdfdocumenttextsearchstate.h"
#include "tests/support/zotestcompare.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfdocumentsingleviewbase.h"

#include <QSignalSpy>
#include <QVector>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

using ZoTest::near;

// NaN is unequal even to itself, so entries set to this value have to be tested with std::isnan; a
// comparison with == would take every absent coordinate for a present one.
const double Absent = std::numeric_limits<double>::quiet_NaN();

// The tests that work out offsets use this value, while the data tables of the fit modes and
// destinations have a gap of 10 px built into their numbers. With another setting those tables
// have to be recalculated.
double pageGapSetting()
{
    return zoSettingValue(QStringLiteral("view/page_gap")).toDouble();
}

// Maps through the view's present zoom, scroll offset and rotation, so a result holds only until
// one of them changes. Tests therefore call it again after each action instead of reusing an
// earlier point.
QPointF userToView(const ZoPDFDocumentSingleView *p_view, int p_page, const QPointF &p_userPoint)
{
    // mapPoint takes the page by pointer, and user space means nothing without a page, so a local
    // copy of the index is handed over.
    int page = p_page;
    return p_view->mapPoint(p_userPoint, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
}

QString pointText(const QPointF &p_point)
{
    return QStringLiteral("(%1, %2)").arg(p_point.x()).arg(p_point.y());
}

// User space has y pointing up, so adding half the size to both coordinates moves right and up
// into the mark. A lower left corner of (20, 340) with a size of 40 gives (40, 360).
QPointF markCentre(const QPointF &p_lowerLeft)
{
    return p_lowerLeft + QPointF(MarkSize / 2.0, MarkSize / 2.0);
}

// Sends one wheel turn with Ctrl held. The angle is in Qt's eighths of a degree, so 120 is one
// notch of a usual wheel and the sign gives the direction; the pixel delta stays null.
void sendCtrlWheel(QWidget *p_view, const QPointF &p_position, int p_angle)
{
    QWheelEvent event(p_position, p_view->mapToGlobal(p_position.toPoint()), QPoint(), QPoint(0, p_angle),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns and does not take ownership, so the event may live on
    // the stack and callers can check the zoom straight afterwards.
    QCoreApplication::sendEvent(p_view, &event);
}

// Parameters in the destination's own order (left, top, right, bottom, zoom); NaN where
// one is absent.
ZoPDFDestination destination(int p_page, int p_type, const QVector<double> &p_values)
{
    // The destination starts without parameters and gets just the ones that are numbers, so that
    // its hasLeft(), hasTop() and hasZoom() can tell absent from 0. For example {NaN, 300, NaN,
    // NaN, NaN} sets the top alone, and an empty list, as used for Fit, sets nothing.
    ZoPDFDestination result(p_page, p_type, {});
    // A list may be shorter than the parameter count, which leaves the rest absent; values beyond
    // the count are dropped.
    for (int i = 0; i < p_values.size() && i < ZoPDFDestination::ParameterCount; ++i) {
        if (!std::isnan(p_values[i]))
            result.set(ZoPDFDestination::Parameter(i), p_values[i]);
    }
    return result;
}

// Three pages whose crop box starts away from the origin, optionally turned by the page's
// own rotation: 300 x 400 points of box, media box larger.
QByteArray offsetBoxPdf(int p_rotation)
{
    ZoTestPdfBuilder builder;
    // The crop box runs from x 50 to 350 and y 100 to 500. Because its origin is not 0, code that
    // takes user coordinates for distances from the page's edge gives wrong results on these
    // pages.
    const QByteArray entries = "/MediaBox [0 0 400 600] /CropBox [50 100 350 500] /Rotate "
                               + QByteArray::number(p_rotation);
    // With three pages, page 1 has a neighbour on both sides, so a test can scroll a little above
    // or below it. The 40 point square lies inside the crop box.
    for (int i = 0; i < 3; ++i)
        builder.addPage(entries, "1 0 0 rg 70 420 40 40 re f");
    return builder.build();
}

// The tests use the result without a check, so the id has to be one that the view's own command
// manager knows.
ZoCommand *command(ZoPDFDocumentSingleView *p_view, int p_id)
{
    return p_view->commandManager()->findCommand(p_id);
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to supply the
// rows for its namesake. Each test builds its own ViewFixture, so no zoom, page or scroll offset
// passes from one test or row to the next; the engine is the one thing they share.
class TstZoPDFSingleViewNavigation : public QObject
{
    Q_OBJECT

private:
    // As a member it is constructed before the first slot runs and destroyed after the last one,
    // so every fixture lives within its lifetime.
    ZoPdfTest::EngineScope engine;

private slots:
    // Runs before the tests; when it fails, Qt Test does not go on to the test functions, which
    // could not load a document without the engine.
    void initTestCase() { QVERIFY(engine.started); }

    // Columns are the view mode, the rotation in quarter turns and whether the pointer starts
    // between two pages. Six modes by four rotations give 24 rows, and the two gap rows make 26.
    void ctrlWheelKeepsThePointUnderThePointer_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("inGap");
        for (int mode = 0; mode <= 5; ++mode) {
            for (int rotation = 0; rotation <= 3; ++rotation)
                QTest::addRow("mode %d, %d quarter turns", mode, rotation) << mode << rotation << false;
        }
        QTest::newRow("continuous, in the gap below a page") << 1 << 0 << true;
        QTest::newRow("multi page, in the gap below a page") << 3 << 1 << true;
    }

    // Remembers which point of a page lies under the pointer, turns the wheel, and maps the same
    // page point back to the view: it has to come out where the pointer still is.
    void ctrlWheelKeepsThePointUnderThePointer()
    {
        QFETCH(int, mode);
        QFETCH(int, rotation);
        QFETCH(bool, inGap);
        ViewFixture fixture(6);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(mode);
        view->setRotation(rotation);
        // At zoom 2 a page of 300 x 400 points measures 600 x 800 px, or 800 x 600 when turned,
        // against a view of 500 x 300 px.
        view->zoomAtPoint(ZoPDFDocumentSingleViewBase::ZoomToValue, 2.0, nullptr, false);
        // Pages larger than the view on both axes: nothing is centred or clamped.
        view->goToPage(2, 2, true, false, false);
        view->scrollBy(QPointF(120.0, 150.0), false);

        // Deliberately away from the view's centre at (250, 150). A zoom from 2 to 3 about the
        // centre would carry this point to about (145, 90) and fail the comparison below.
        QPointF pointer(180.0, 110.0);
        if (inGap) {
            const ZoPDFPageLayoutCell &cell = view->pageLayout().cells[2];
            const QPointF gapPoint(cell.rect.left() + 100.0, cell.rect.bottom() + pageGapSetting() / 2.0);
            // Asks for a scroll offset that brings the middle of the gap to (100, 150) in the
            // view.
            view->setScrollOffset(gapPoint - QPointF(100.0, 150.0));
            // The pointer is mapped back from the layout instead of being assumed at (100, 150),
            // so it lies in the gap whatever offset the view ends up with.
            pointer = view->mapPoint(gapPoint, Graph::SpaceLayoutPixels, Graph::SpaceViewPixels);
            // Makes sure that no page lies under the pointer; otherwise the row would just repeat
            // the ordinary case.
            QCOMPARE(view->pageAt(pointer), -1);
        }
        // In and out again; each turn keeps the point of the page nearest to the pointer.
        for (int angle : {120, -120}) {
            // Filled in by the first mapPoint call, whose last argument makes it settle for the
            // nearest page when the point is on none. The second call then reads the index, so
            // both mappings refer to the same page.
            int page = -1;
            const QPointF cellPoint =
                view->mapPoint(pointer, Graph::SpaceViewPixels, Graph::SpaceCellUnits, &page, true);
            QVERIFY(page >= 0);
            sendCtrlWheel(view, pointer, angle);
            // One notch is one zoom step: 2 goes up to 3, and the opposite notch comes back to
            // exactly 2.
            QCOMPARE(view->zoom(), angle > 0 ? 3.0 : 2.0);
            const QPointF after = view->mapPoint(cellPoint, Graph::SpaceCellUnits, Graph::SpaceViewPixels, &page);
            QVERIFY2(near(after, pointer, 0.01), qPrintable(pointText(after)));
        }
    }

    void zoomingWithoutPagesChangesNothing()
    {
        // No addPage call, so the document has zero pages.
        ZoTestPdfBuilder builder;
        ViewFixture fixture(builder.build(), QSize(500, 300));
        if (!fixture.isLoaded())
            QSKIP("the engine does not open a document without pages");
        ZoPDFDocumentSingleView *view = fixture.view;
        QSignalSpy spy(view, &ZoPDFDocumentSingleViewBase::sViewChanged);
        // Lets signals that are still due from building the view arrive, so that after the clear
        // the spy holds just those caused by the three calls below.
        QTest::qWait(20);
        spy.clear();
        view->zoomAtPoint(ZoPDFDocumentSingleViewBase::ZoomInStep, 0.0, nullptr, false);
        view->zoomToRect(QRectF(10.0, 10.0, 50.0, 50.0));
        view->goToPage(4, 0, true, false, true);
        QCOMPARE(view->zoom(), 1.0);
        // Without pages the page number stays 0, so 0 does not prove that there is a page 0.
        QCOMPARE(view->actualPageNr(), 0);
        // View changes are reported after control returns to the event loop, so an immediate check
        // of the spy would pass even if a signal were on its way.
        QTest::qWait(20);
        QVERIFY(spy.isEmpty());
    }

    // The mark of 40 x 40 points would allow a zoom of 500 / 40 = 12.5 by width and 300 / 40 = 7.5
    // by height. The smaller one has to win, or part of the rectangle would fall outside the view.
    void zoomToARectangleFillsTheView()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        // Starts from an active fit to the page width, at zoom 480 / 300 = 1.6, so that the end of
        // the test can show that zooming to a rectangle switches the fit off.
        view->setFitMode(2);
        // The red mark of page 1, 40 x 40 points: its height fills the 300 px high view.
        const QPointF a = userToView(view, 1, RedMarkLowerLeft);
        // This is the upper right corner. View y points down, so b.y() is smaller than a.y() and
        // the rectangle built from the two has a negative height, which zoomToRect has to cope
        // with.
        const QPointF b = userToView(view, 1, RedMarkLowerLeft + QPointF(MarkSize, MarkSize));
        const double zoomBefore = view->zoom();
        view->zoomToRect(QRectF(a, b));
        // The same result reached in two ways: at zoom 1.6 the mark is 64 px high, and 1.6 * 300 /
        // 64 is 7.5, as is 300 / 40 in the next check.
        QVERIFY(qFuzzyCompare(view->zoom(), zoomBefore * 300.0 / std::abs(b.y() - a.y())));
        QVERIFY(qFuzzyCompare(view->zoom(), 300.0 / MarkSize));
        const QPointF centre = userToView(view, 1, markCentre(RedMarkLowerLeft));
        QVERIFY2(near(centre, QPointF(250.0, 150.0), 0.5), qPrintable(pointText(centre)));
        QCOMPARE(view->actualPageNr(), 1);
        QCOMPARE(view->fitMode(), 0);
        QVERIFY(!command(view, ZoCommandIds::FitWidth)->isChecked());
    }

    // In the fit column 1 is the whole page, 2 the page width and 3 the page height. The gap is
    // taken off on both sides before dividing, so a view 500 px wide gives (500 - 20) / 300 = 1.6.
    void fitModesFollowTheViewSize_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("fit");
        QTest::addColumn<QSize>("resized");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("expectedAfterResize");
        // 300 x 400 point pages, a 10 px page gap, two columns in the multi-page modes.
        QTest::newRow("page width, continuous") << 1 << 2 << QSize(800, 300) << 480.0 / 300 << 780.0 / 300;
        QTest::newRow("page width, one page") << 0 << 2 << QSize(380, 300) << 480.0 / 300 << 360.0 / 300;
        // The whole page takes the smaller of the two fits: 280 / 400 = 0.7 by height against 480
        // / 300 = 1.6 by width. After the resize it is 1.45 against 1.6, so the height still
        // decides.
        QTest::newRow("whole page") << 0 << 1 << QSize(500, 600) << 280.0 / 400 << 580.0 / 400;
        QTest::newRow("page height") << 1 << 3 << QSize(500, 500) << 280.0 / 400 << 480.0 / 400;
        // Two columns have three gaps, at the left, between them and at the right: (500 - 30) /
        // 600 before the resize and (800 - 30) / 600 after it.
        QTest::newRow("page width, two columns") << 2 << 2 << QSize(800, 300) << 470.0 / 600 << 770.0 / 600;
        QTest::newRow("page width, two columns, continuous") << 3 << 2 << QSize(800, 300) << 470.0 / 600
                                                             << 770.0 / 600;
    }

    // Checks the zoom at once after choosing the fit, then after a resize, and last that a zoom
    // command breaks the tie between view size and zoom.
    void fitModesFollowTheViewSize()
    {
        QFETCH(int, mode);
        QFETCH(int, fit);
        QFETCH(QSize, resized);
        QFETCH(double, expected);
        QFETCH(double, expectedAfterResize);
        ViewFixture fixture(4);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(mode);
        view->setFitMode(fit);
        QVERIFY(isEqualRounded(view->zoom(), expected, 5));
        QVERIFY(command(view, ZoCommandIds::fit(fit))->isChecked());
        fixture.documentView->resize(resized);
        // The new size reaches the view through events, so the check is repeated until the zoom
        // has followed or the time is up.
        QTRY_VERIFY(isEqualRounded(view->zoom(), expectedAfterResize, 5));
        QCOMPARE(view->fitMode(), fit);

        // A zoom command ends the fit: a resize then leaves the zoom alone.
        QCOMPARE(fixture.root.executeCommand(ZoCommandIds::ZoomIn), int(ZoCommand::ResultDone));
        QCOMPARE(view->fitMode(), 0);
        QVERIFY(!command(view, ZoCommandIds::fit(fit))->isChecked());
        const double zoomed = view->zoom();
        fixture.documentView->resize(QSize(500, 300));
        // The size is awaited first because the zoom is expected not to move: comparing it
        // straight after resize() could pass before the view had seen its new size.
        QTRY_COMPARE(view->viewSize(), QSize(500, 300));
        QCOMPARE(view->zoom(), zoomed);
    }

    // A view whose width changes every time the zoom does, between two values (a scroll
    // bar showing and hiding), stops following the fit within the guard's bound; one that
    // only grows never trips the guard.
    void alternatingFitZoomsStopWithinTheBound()
    {
        ViewFixture fixture(4);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->setFitMode(2);
        // Counts the resizes that the zoom still followed before the guard held it.
        int followed = 0;
        bool stopped = false;
        for (int i = 0; i < 30 && !stopped; ++i) {
            const double before = view->zoom();
            // Starts with 480 because the view is already 500 px wide. The zoom to follow then
            // alternates between 460 / 300 and 480 / 300, so each pass asks for a different value
            // and an unchanged zoom can only mean that the guard has stepped in.
            fixture.documentView->resize(QSize(i % 2 ? 500 : 480, 300));
            QTRY_COMPARE(view->viewSize().width(), i % 2 ? 500 : 480);
            if (isEqualRounded(view->zoom(), before, 5))
                stopped = true;
            else
                ++followed;
        }
        QVERIFY(stopped);
        QVERIFY2(followed <= ZoPDFDocumentSingleView::FitZoomHistoryLength, qPrintable(QString::number(followed)));
        // The guard holds the zoom but leaves the fit mode on, which is why the growing widths
        // below are followed again without choosing the fit anew.
        QCOMPARE(view->fitMode(), 2);

        // Each width is larger than all before it, so no zoom comes back. The expected zoom is the
        // width less two gaps of 10 px over 300 points: 520 px gives 500 / 300.
        for (int i = 0; i < 30; ++i) {
            fixture.documentView->resize(QSize(520 + 10 * i, 300));
            QTRY_COMPARE(view->viewSize().width(), 520 + 10 * i);
            QVERIFY(isEqualRounded(view->zoom(), (500.0 + 10 * i) / 300.0, 5));
        }
    }

    // In the how column 0 is first, 1 previous, 2 the page given in the page column, 3 next, 4
    // last, 5 previous row and 6 next row. The page column matters for 2 alone and is 0 elsewhere,
    // apart from the rows that use 2. Pages count from 0.
    void goToPage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("expected");
        QTest::newRow("page 7 of 5 is the last") << 1 << 0 << 2 << 7 << 4;
        QTest::newRow("a page below 0 is the first") << 1 << 3 << 2 << -3 << 0;
        QTest::newRow("previous on the first") << 1 << 0 << 1 << 0 << 0;
        QTest::newRow("next on the last") << 0 << 4 << 3 << 0 << 4;
        QTest::newRow("first") << 1 << 3 << 0 << 0 << 0;
        QTest::newRow("previous") << 1 << 3 << 1 << 0 << 2;
        QTest::newRow("next") << 0 << 3 << 3 << 0 << 4;
        QTest::newRow("last") << 0 << 1 << 4 << 0 << 4;
        QTest::newRow("next row, one page per row") << 0 << 1 << 6 << 0 << 2;
        QTest::newRow("previous row, one page per row") << 1 << 1 << 5 << 0 << 0;
        // In cover mode the first page has a row to itself, so five pages form the rows 0, 1 2 and
        // 3 4. A step by row lands on the first page of the target row: from 1 to 3, and from 4
        // back to 1.
        QTest::newRow("next row, cover mode") << 4 << 1 << 6 << 0 << 3;
        QTest::newRow("next row from the cover") << 4 << 0 << 6 << 0 << 1;
        QTest::newRow("previous row, cover mode") << 4 << 4 << 5 << 0 << 1;
        QTest::newRow("previous row to the cover") << 4 << 2 << 5 << 0 << 0;
        // There is no row after 3 4, so the request ends on the last page instead of staying on 3.
        QTest::newRow("next row from the last row") << 4 << 3 << 6 << 0 << 4;
        // Without a cover the rows are 0 1, 2 3 and 4, so the next row after page 1 starts with 2.
        QTest::newRow("next row, two columns, continuous") << 3 << 1 << 6 << 0 << 2;
        QTest::newRow("previous row, two columns") << 2 << 3 << 5 << 0 << 0;
    }

    void goToPage()
    {
        QFETCH(int, mode);
        QFETCH(int, start);
        QFETCH(int, how);
        QFETCH(int, page);
        QFETCH(int, expected);
        ViewFixture fixture(5);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(mode);
        // Goes to the start page by number and checks it, so that a failure here is not mistaken
        // for one of the step under test.
        view->goToPage(2, start, true, false, false);
        QCOMPARE(view->actualPageNr(), start);

        view->goToPage(how, page, true, false, true);
        QCOMPARE(view->actualPageNr(), expected);
        // The command carries the page number and count for whatever displays them, so both have
        // to be up to date as soon as goToPage returns.
        const QVariantHash data = command(view, ZoCommandIds::JumpToPage)->customData();
        QCOMPARE(data.value(QStringLiteral("page_nr")), QVariant(expected));
        QCOMPARE(data.value(QStringLiteral("page_count")), QVariant(5));
        ZoCommandManager *manager = view->commandManager();
        // The commands that lead back are off on page 0 and those that lead on are off on page 4,
        // the last of five.
        QCOMPARE(manager->isCommandEnabled(ZoCommandIds::JumpToFirstPage), expected > 0);
        QCOMPARE(manager->isCommandEnabled(ZoCommandIds::JumpToPreviousPage), expected > 0);
        QCOMPARE(manager->isCommandEnabled(ZoCommandIds::JumpToNextPage), expected < 4);
        QCOMPARE(manager->isCommandEnabled(ZoCommandIds::JumpToLastPage), expected < 4);
        // Aligned to the top: the page's cell with its gap starts at the view's top.
        const double gap = pageGapSetting();
        const QRectF cell = view->pageLayout().cells[expected].rect;
        // The view is 300 px high, so the total height less 300 is the furthest it can scroll;
        // near the end of the layout that limit applies instead of the page's own top.
        const double expectedTop = std::min(cell.top() - gap, view->pageLayout().totalSize.height() - 300.0);
        QCOMPARE(view->scrollOffset().y(), expectedTop);
    }

    // A search goes on from where it stood only while the user stays on the page.
    void anotherActualPageRestartsTheSearches()
    {
        ViewFixture fixture(5);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        ZoPDFDocument *document = view->pdfDocument();
        view->setViewMode(1);
        // Sets both kinds of search state. It is called twice because the first change of page
        // clears them and the second half needs them valid again.
        const auto startSearches = [document]() {
            document->setDocumentTextSearchState(ZoPDFDocumentTextSearchState(QStringLiteral("mark"), 0, 0));
            document->setAnnotationTextSearchState(
                ZoPDFAnnotationTextSearchState(QStringLiteral("note"), nullptr, nullptr, nullptr, 0, 0));
        };
        startSearches();
        QVERIFY(document->documentTextSearchState().isValid());
        QVERIFY(document->annotationTextSearchState().isValid());
        // Going to page 0 while already on it is no change of page, so the searches survive; the
        // step to the next page below ends them.
        view->goToPage(2, 0, true, false, false);
        QVERIFY(document->documentTextSearchState().isValid());
        view->goToPage(3, 0, true, false, false);
        QVERIFY(!document->documentTextSearchState().isValid());
        QVERIFY(!document->annotationTextSearchState().isValid());

        startSearches();
        // Here the page changes because the view scrolls to a rectangle on page 4, not through
        // goToPage, and the searches have to end all the same.
        view->ensureVisible(view->pageLayout().cells[4].rect);
        QCOMPARE(view->actualPageNr(), 4);
        QVERIFY(!document->documentTextSearchState().isValid());
        QVERIFY(!document->annotationTextSearchState().isValid());
    }

    // goToPage is called without alignment to the top and with the offset to be kept. What that
    // means depends on whether the layout shows all rows in one scroll range or one row at a time.
    void goToPageKeepsTheOffsetWithinTheNewRow()
    {
        ViewFixture fixture(5);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->zoomAtPoint(ZoPDFDocumentSingleViewBase::ZoomToValue, 2.0, nullptr, false);
        view->setScrollOffset(QPointF(60.0, 200.0));
        // Continuous: the offset stays where it is.
        view->goToPage(3, 0, false, true, false);
        QCOMPARE(view->actualPageNr(), 1);
        QCOMPARE(view->scrollOffset(), QPointF(60.0, 200.0));
        // One page per row: clamped into the new row.
        view->setViewMode(0);
        view->goToPage(2, 3, false, true, false);
        const double gap = pageGapSetting();
        // The kept offset lies far above row 3, so clamping brings it to the nearest end of that
        // row, its top less the gap.
        QCOMPARE(view->scrollOffset().y(), view->pageLayout().cells[3].rect.top() - gap);
    }

    // Each row names the user space point to look up after the jump and where in the view it
    // should be. At zoom 0.7 a page is just 210 px wide and is centred in the 500 px view, so
    // those rows leave x unchecked.
    void goToDestination_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<double>("expectedZoom");
        QTest::addColumn<QPointF>("userPoint");
        QTest::addColumn<QPointF>("expectedViewPoint");
        // Page 2 of five 300 x 400 point pages, continuous, 500 x 300 view, gap 10, zoom 2
        // before. A NaN coordinate of the expected point is not checked (the view clamps
        // or centres on that axis).
        const double n = Absent;
        QTest::newRow("XYZ left, top and zoom") << int(ZoPDFDestination::ViewXYZ)
                                                << QVector<double>{50, 300, n, n, 3} << 3.0 << QPointF(50, 300)
                                                << QPointF(0, 0);
        QTest::newRow("XYZ top only: PDF x 0 at the left edge")
            << int(ZoPDFDestination::ViewXYZ) << QVector<double>{n, 300, n, n, n} << 2.0 << QPointF(0, 300)
            << QPointF(0, 0);
        // With neither coordinate given, the upper left corner of the page is used, which in user
        // space is (0, 400) on a page 400 points high.
        QTest::newRow("XYZ without left and top: the page's corner")
            << int(ZoPDFDestination::ViewXYZ) << QVector<double>{n, n, n, n, n} << 2.0 << QPointF(0, 400)
            << QPointF(0, 0);
        QTest::newRow("XYZ zoom 0 keeps the zoom") << int(ZoPDFDestination::ViewXYZ)
                                                   << QVector<double>{40, 200, n, n, 0} << 2.0 << QPointF(40, 200)
                                                   << QPointF(0, 0);
        QTest::newRow("Fit") << int(ZoPDFDestination::ViewFit) << QVector<double>{} << 280.0 / 400 << QPointF(0, 400)
                             << QPointF(n, 0);
        QTest::newRow("FitB") << int(ZoPDFDestination::ViewFitB) << QVector<double>{} << 280.0 / 400
                              << QPointF(0, 400) << QPointF(n, 0);
        QTest::newRow("FitH") << int(ZoPDFDestination::ViewFitH) << QVector<double>{n, 250, n, n, n} << 480.0 / 300
                              << QPointF(0, 250) << QPointF(n, 0);
        QTest::newRow("FitBH") << int(ZoPDFDestination::ViewFitBH) << QVector<double>{n, 250, n, n, n}
                               << 480.0 / 300 << QPointF(0, 250) << QPointF(n, 0);
        // FitV fits the height, so the zoom is 280 / 400. Its left coordinate cannot be brought to
        // the view's edge because the whole width already fits.
        QTest::newRow("FitV") << int(ZoPDFDestination::ViewFitV) << QVector<double>{100, n, n, n, n} << 280.0 / 400
                              << QPointF(100, 400) << QPointF(n, 0);
        QTest::newRow("FitBV") << int(ZoPDFDestination::ViewFitBV) << QVector<double>{100, n, n, n, n}
                               << 280.0 / 400 << QPointF(100, 400) << QPointF(n, 0);
        // The rectangle is 40 points square, so the height decides: 300 / 40 = 7.5, with its
        // centre in the middle of the view.
        QTest::newRow("FitR: the red mark fills the view")
            << int(ZoPDFDestination::ViewFitR) << QVector<double>{20, 380, 60, 340, n} << 300.0 / MarkSize
            << markCentre(RedMarkLowerLeft) << QPointF(250, 150);
        // An incomplete rectangle gives no zoom, so 2 stays. The page is then shown with its gap,
        // which puts its corner at (10, 10) and not at (0, 0) as for XYZ.
        QTest::newRow("FitR without its bottom only turns the page")
            << int(ZoPDFDestination::ViewFitR) << QVector<double>{20, 380, 60, n, n} << 2.0 << QPointF(0, 400)
            << QPointF(10, 10);
    }

    // Starts from page 0 at zoom 2, so a kept zoom can be told from the default of 1 and from each
    // zoom that the rows expect to be set.
    void goToDestination()
    {
        QFETCH(int, type);
        QFETCH(QVector<double>, values);
        QFETCH(double, expectedZoom);
        QFETCH(QPointF, userPoint);
        QFETCH(QPointF, expectedViewPoint);
        ViewFixture fixture(5);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->zoomAtPoint(ZoPDFDocumentSingleViewBase::ZoomToValue, 2.0, nullptr, false);

        view->goToDestination(destination(2, type, values));
        QCOMPARE(view->actualPageNr(), 2);
        QVERIFY2(isEqualRounded(view->zoom(), expectedZoom, 5), qPrintable(QString::number(view->zoom())));
        // The fit types set a zoom once; they do not switch a fit mode on.
        QCOMPARE(view->fitMode(), 0);
        // Mapped after the jump, with the new zoom and offset. Half a pixel of tolerance is left
        // on each axis that is checked.
        const QPointF at = userToView(view, 2, userPoint);
        if (!std::isnan(expectedViewPoint.x()))
            QVERIFY2(std::abs(at.x() - expectedViewPoint.x()) < 0.5, qPrintable(pointText(at)));
        if (!std::isnan(expectedViewPoint.y()))
            QVERIFY2(std::abs(at.y() - expectedViewPoint.y()) < 0.5, qPrintable(pointText(at)));
    }

    void destinationsOutsideTheDocumentAreIgnored()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        // Starts on the middle page, so falling back to the first or the last page would show as
        // well.
        view->goToPage(2, 1, true, false, false);
        const QPointF offset = view->scrollOffset();
        // Page 3 is the first index past the end of three pages. The zoom of 2 in this destination
        // shows that an ignored destination must not even change the zoom.
        view->goToDestination(destination(3, ZoPDFDestination::ViewXYZ, {0, 0, 0, 0, 2}));
        view->goToDestination(ZoPDFDestination(-1, ZoPDFDestination::ViewFit, {}));
        view->goToDestination(ZoPDFDestination());
        QCOMPARE(view->actualPageNr(), 1);
        QCOMPARE(view->scrollOffset(), offset);
        QCOMPARE(view->zoom(), 1.0);
    }

    // The top used to be clamped to 0 .. the displayed page height: a box that starts
    // above 0 lost its upper part, and a page turned by a quarter the wrong range.
    void currentDestinationClampsToTheBox_data()
    {
        // At zoom 1 a pixel is a point, and the box reaches from y 100 to 500. An offset of 150
        // gives 500 - 150 = 350, while -5 would give 505 and 405 would give 95, which are limited
        // to 500 and 100.
        QTest::addColumn<double>("offsetIntoGap");
        QTest::addColumn<double>("expectedTop");
        QTest::newRow("above the page: the box's top") << -5.0 << 500.0;
        QTest::newRow("below the page: the box's bottom") << 405.0 << 100.0;
        QTest::newRow("inside the page") << 150.0 << 350.0;
    }

    void currentDestinationClampsToTheBox()
    {
        QFETCH(double, offsetIntoGap);
        QFETCH(double, expectedTop);
        ViewFixture fixture(offsetBoxPdf(0), QSize(500, 300));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->setScrollOffset(QPointF(0.0, view->pageLayout().cells[1].rect.top() + offsetIntoGap));
        // Names the page explicitly, since with an offset of -5 or 405 the view's top edge lies in
        // a gap and not on page 1.
        view->setActualPageNr(1);
        const ZoPDFDestination where = view->currentDestination();
        QVERIFY(where.isValid());
        QCOMPARE(where.pageIndex(), 1);
        QCOMPARE(where.viewType(), int(ZoPDFDestination::ViewXYZ));
        QVERIFY(where.hasTop());
        // The position is described by its top alone. Left and zoom stay absent rather than 0, so
        // returning to it does not impose a zoom.
        QVERIFY(!where.hasLeft());
        QVERIFY(!where.hasZoom());
        QCOMPARE(where.top(), expectedTop);
    }

    void currentDestinationOfATurnedPageWithAnOffsetBoxRoundTrips()
    {
        ViewFixture fixture(offsetBoxPdf(90), QSize(500, 300));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        // Turned, the page is 400 x 300 points, so 1600 px wide at zoom 4. That leaves enough
        // range in a 500 px view for the horizontal offset of 1000 used below.
        view->zoomAtPoint(ZoPDFDocumentSingleViewBase::ZoomToValue, 4.0, nullptr, false);
        // Turned a quarter, the box's y axis runs along the displayed page's width: 1000 px
        // of scroll is (1000 - gap) / 4 = 247.5 points from the left edge, so y 347.5.
        const QRectF cell = view->pageLayout().cells[1].rect;
        view->setScrollOffset(QPointF(1000.0, cell.top() + 100.0));
        view->setActualPageNr(1);
        const ZoPDFDestination where = view->currentDestination();
        QCOMPARE(where.pageIndex(), 1);
        QVERIFY(std::abs(where.top() - (100.0 + (1000.0 - cell.left()) / 4.0)) < 1e-9);

        // Leaves for another page first, so that the return is the work of goToDestination and not
        // of a view that never moved.
        view->goToPage(0, 0, true, false, false);
        QCOMPARE(view->actualPageNr(), 0);
        view->goToDestination(where);
        QCOMPARE(view->actualPageNr(), 1);
        // Just the horizontal offset is compared, because on this page the destination's top is
        // measured across the view and says nothing about the vertical position.
        QVERIFY2(std::abs(view->scrollOffset().x() - 1000.0) < 1e-6, qPrintable(pointText(view->scrollOffset())));
        const ZoPDFDestination again = view->currentDestination();
        QCOMPARE(again.pageIndex(), 1);
        QVERIFY(std::abs(again.top() - where.top()) < 1e-6);
    }

    // The expected offsets for a view 300 px high: 950 - 300 = 650 when the rectangle is below,
    // 300 when it is above, and 700 - 150 = 550 for the centre of the tall one.
    void ensureVisible_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("expectedY");
        // The view shows layout y 500 .. 800.
        QTest::newRow("below: bottom edges meet") << QRectF(20, 900, 50, 50) << 650.0;
        QTest::newRow("above: top edges meet") << QRectF(20, 300, 50, 50) << 300.0;
        QTest::newRow("inside: no move") << QRectF(20, 600, 50, 50) << 500.0;
        QTest::newRow("taller than the view: centred") << QRectF(20, 400, 50, 600) << 550.0;
        // The same area as the first row, given from its lower right corner with negative sizes,
        // so the result has to be the same 650.
        QTest::newRow("given upside down") << QRectF(70, 950, -50, -50) << 650.0;
    }

    void ensureVisible()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, expectedY);
        ViewFixture fixture(5);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->setScrollOffset(QPointF(0.0, 500.0));
        view->ensureVisible(rect);
        QCOMPARE(view->scrollOffset().y(), expectedY);
        // After the move the actual page has to be the one nearest to the middle of the view, also
        // in the row where nothing moves.
        QCOMPARE(view->actualPageNr(), view->nearestPageAt(QPointF(250.0, 150.0)));
    }

    void rotationKeepsTheRelativePagePointCentred()
    {
        ViewFixture fixture(4);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->zoomAtPoint(ZoPDFDocumentSingleViewBase::ZoomToValue, 2.0, nullptr, false);
        view->setScrollOffset(QPointF(80.0, 1000.0));
        const QPointF centre(250.0, 150.0);
        int page = -1;
        const QPointF relative = view->mapPoint(centre, Graph::SpaceViewPixels, Graph::SpaceNormalisedPage, &page, true);
        QSignalSpy spy(view, &ZoPDFDocumentSingleViewBase::sViewChanged);
        // Four quarter turns lead back to rotation 0. The point is compared with the centre after
        // each one, so drift that adds up over the turns would show too.
        for (int turn = 1; turn <= 4; ++turn) {
            view->rotateBy(false);
            QCOMPARE(view->rotation(), turn % 4);
            // mapPoint gets a copy by pointer, so the page found at the start stays the reference
            // for each turn.
            int samePage = page;
            const QPointF at = view->mapPoint(relative, Graph::SpaceNormalisedPage, Graph::SpaceViewPixels, &samePage);
            QVERIFY2(near(at, centre, 0.5), qPrintable(pointText(at)));
        }
        QTRY_VERIFY(!spy.isEmpty());
        QVERIFY(spy.last().at(0).value<ZoPDFViewChangeCauses>().testFlag(ZoPDFViewChange::RotationChanged));
        // The argument true turns the other way, so rotation 0 becomes 3.
        view->rotateBy(true);
        QCOMPARE(view->rotation(), 3);
        view->setRotation(-1);
        QCOMPARE(view->rotation(), 3);
        // Rotations wrap by four quarter turns: 6 becomes 2, and -1 above corresponds to 3.
        view->setRotation(6);
        QCOMPARE(view->rotation(), 2);
    }

    void viewModeKeepsThePagePointCentred_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("continuous to one page") << 1 << 0;
        QTest::newRow("continuous to two columns") << 1 << 3;
        QTest::newRow("two columns to cover") << 3 << 5;
        QTest::newRow("cover to one page") << 4 << 0;
    }

    // Takes the page point in the middle of the view before the switch and looks for it there
    // afterwards. The page index is needed with it, because the same page sits elsewhere in the
    // new layout.
    void viewModeKeepsThePagePointCentred()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        ViewFixture fixture(6);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(from);
        view->zoomAtPoint(ZoPDFDocumentSingleViewBase::ZoomToValue, 2.0, nullptr, false);
        view->goToPage(2, 3, true, false, false);
        // Moves away from the page's aligned top, so that merely going to the top of the same page
        // in the new mode would not pass.
        view->scrollBy(QPointF(100.0, 200.0), false);
        const QPointF centre(250.0, 150.0);
        int page = -1;
        const QPointF point = view->mapPoint(centre, Graph::SpaceViewPixels, Graph::SpaceCellUnits, &page, true);
        view->setViewMode(to);
        QVERIFY(command(view, ZoCommandIds::viewMode(to))->isChecked());
        // The mode commands exclude each other: choosing one has to uncheck the one before.
        QVERIFY(!command(view, ZoCommandIds::viewMode(from))->isChecked());
        int samePage = page;
        const QPointF at = view->mapPoint(point, Graph::SpaceCellUnits, Graph::SpaceViewPixels, &samePage);
        QVERIFY2(near(at, centre, 0.5), qPrintable(pointText(at)));
    }

    void relayoutKeepsTheCentreAndSkipsAHistoryEntry()
    {
        ViewFixture fixture(4);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->setScrollOffset(QPointF(0.0, 700.0));
        const QPointF centre(250.0, 150.0);
        int page = -1;
        const QPointF point = view->mapPoint(centre, Graph::SpaceViewPixels, Graph::SpaceCellUnits, &page, true);
        QSignalSpy spy(view, &ZoPDFDocumentSingleViewBase::sViewChanged);
        // Clears what the setup above still had to report, so that the count of 1 below belongs to
        // relayout() alone.
        QTest::qWait(20);
        spy.clear();
        // The flag has to be off beforehand, or finding it on afterwards would not show that
        // relayout() had set it.
        QVERIFY(!view->isNextHistoryEntrySkipped());
        view->relayout();
        QVERIFY(view->isNextHistoryEntrySkipped());
        int samePage = page;
        QVERIFY(near(view->mapPoint(point, Graph::SpaceCellUnits, Graph::SpaceViewPixels, &samePage), centre, 0.5));
        QTRY_COMPARE(spy.count(), 1);
        // The mode itself is still 1; relayout reports this cause because the pages are laid out
        // anew.
        QVERIFY(spy.at(0).at(0).value<ZoPDFViewChangeCauses>().testFlag(ZoPDFViewChange::ViewModeChanged));
    }

    // Restoring used to set zoom, mode, rotation, offset and page with only HistoryStepped
    // recorded: the page listeners never heard of the new page, and renderers that keep
    // pixels by cause kept those of the old zoom.
    void restoringAViewStateRecordsWhatChanged()
    {
        ViewFixture fixture(5);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->setRotation(1);
        view->zoomAtPoint(ZoPDFDocumentSingleViewBase::ZoomToValue, 1.5, nullptr, false);
        view->goToPage(2, 3, true, false, false);
        // Remembers mode 1, rotation 1, zoom 1.5 and page 3, with an image of the view to compare
        // against at the end.
        const ZoPDFViewHistoryEntry remembered = view->viewState();
        const QImage expected = fixture.grab();
        QCOMPARE(remembered.actualPage, 3);

        // Each remembered property now gets a different value. One left equal would give the
        // restore nothing to change, and its cause could be missing from the signal.
        view->setRotation(0);
        view->setViewMode(0);
        view->zoomAtPoint(ZoPDFDocumentSingleViewBase::ZoomToValue, 1.0, nullptr, false);
        view->goToPage(0, 0, true, false, false);
        // Draws the view in the changed state, so that the final image comparison also catches
        // pixels kept from this zoom and rotation.
        fixture.grab();
        QSignalSpy changes(view, &ZoPDFDocumentSingleViewBase::sViewChanged);
        QSignalSpy pages(view, &ZoPDFDocumentSingleViewBase::sActualPageNrChanged);
        QTest::qWait(20);
        changes.clear();
        pages.clear();

        view->applyViewState(remembered);
        // All changes of one restore arrive together in a single signal, which is why the causes
        // are tested as flags of one value.
        QTRY_COMPARE(changes.count(), 1);
        const ZoPDFViewChangeCauses causes = changes.at(0).at(0).value<ZoPDFViewChangeCauses>();
        for (ZoPDFViewChange::Cause cause :
             {ZoPDFViewChange::HistoryStepped, ZoPDFViewChange::ZoomChanged, ZoPDFViewChange::ViewModeChanged,
              ZoPDFViewChange::RotationChanged, ZoPDFViewChange::ActualPageChanged, ZoPDFViewChange::ScrollChanged})
            QVERIFY2(causes.testFlag(cause), qPrintable(QString::number(int(cause))));
        // The page signal comes once and carries the old page, 0, and then the new one, 3.
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.at(0).at(0).toInt(), 0);
        QCOMPARE(pages.at(0).at(1).toInt(), 3);
        QCOMPARE(view->zoom(), 1.5);
        QCOMPARE(view->rotation(), 1);
        QCOMPARE(view->scrollOffset(), remembered.scrollOffset);
        // The commands have to follow the restored state too: the checked view mode, the page
        // number and the zoom they carry.
        QVERIFY(command(view, ZoCommandIds::viewMode(1))->isChecked());
        QCOMPARE(command(view, ZoCommandIds::JumpToPage)->customData().value(QStringLiteral("page_nr")), QVariant(3));
        QCOMPARE(command(view, ZoCommandIds::ZoomTo)->customData().value(QStringLiteral("scale")), QVariant(1.5));
        QCOMPARE(fixture.grab(), expected);
    }
};

// Supplies main() with an application object and runs the class. The moc file is included after it
// because a class with Q_OBJECT declared in a source file needs its generated code in the same
// translation unit.
QTEST_MAIN(TstZoPDFSingleViewNavigation)
#include "tst_zopdfsingleviewnavigation.moc"

// Coordinate spaces of a single view: where known points land, which page a conversion
// finds, the centring of the canvas, and round trips through every space.
#include "tests/support/zotestcompare.h"
#include "tests/view/zotestsingleview.h"

#include <QtTest>

#include <cmath>

namespace {

using ZoTest::near;

using Graph = ZoPDFDocSingleViewTransformGraph;

// What offscreen and Xvfb report (100 DPI), as a factor over points.
const double kDpiFactor = 100.0 / 72.0;

// The zoom steps a view offers, smallest to largest.
const double kZoomSteps[] = {0.01, 0.02, 0.04, 0.0625, 0.125, 0.25, 0.33, 0.5, 0.667, 0.75, 1, 1.25,
                             1.5,  1.75, 2,    3,      4,     6,    8,    10,  20,    40,   60, 80};

// Twelve significant digits keep apart points that differ far behind the decimal point. With the
// six digits arg() uses by default, a failure could print two equal-looking points.
QString text(const QPointF &p_point)
{
    return QStringLiteral("(%1, %2)").arg(p_point.x(), 0, 'g', 12).arg(p_point.y(), 0, 'g', 12);
}

// Both arguments are copied first, so a mapPoint() call passed in runs once although its result is
// used twice. A failing QVERIFY2 returns from the enclosing function, so the macro belongs
// directly in a test function returning void. The do-while makes it a single statement that takes
// a semicolon.
#define COMPARE_POINT(actual, expected)                                                                     \
    do {                                                                                                    \
        const QPointF a_ = (actual);                                                                        \
        const QPointF e_ = (expected);                                                                      \
        QVERIFY2(near(a_, e_), qPrintable(text(a_) + QStringLiteral(" != ") + text(e_)));                   \
    } while (false)

// A box's corners in clockwise order as an upright page shows them: top-left, top-right,
// bottom-right, bottom-left (user space is y up, so the top is the larger y).
QPointF boxCorner(const QRectF &p_box, int p_index)
{
    // QRectF calls its larger y bottom(), so the names look upside down here: for the box (30, 40,
    // 270 x 460), index 0 gives (30, 500), the corner an upright page shows at its top left. The
    // index must not be negative, because -2 % 4 stays -2 in C++ and would fall into the default
    // case.
    switch (p_index % 4) {
    case 0:
        return QPointF(p_box.left(), p_box.bottom());
    case 1:
        return QPointF(p_box.right(), p_box.bottom());
    case 2:
        return QPointF(p_box.right(), p_box.top());
    default:
        return QPointF(p_box.left(), p_box.top());
    }
}

// Layout pixels have y pointing down, so Qt's corner names hold as they are. The clockwise order
// is the same as in boxCorner(), which lets a test compare the two by index and express a rotation
// as a shift of that index.
QPointF rectCorner(const QRectF &p_rect, int p_index)
{
    switch (p_index % 4) {
    case 0:
        return p_rect.topLeft();
    case 1:
        return p_rect.topRight();
    case 2:
        return p_rect.bottomRight();
    default:
        return p_rect.bottomLeft();
    }
}

} // namespace

// Each test fills in the fields of a ZoTestSingleView, calls refresh() and then converts points
// through mapPoint(), with expected values worked out by hand or from the page layout. After
// changing a field, call refresh() again before mapping. A slot ending in _data supplies the rows
// for the slot of the same name, which Qt Test runs once per row with a new view.
class TestZoPDFDocSingleViewTransformGraph : public QObject
{
    Q_OBJECT

private slots:
    void sameSpaceLeavesPointAndPage();
    void pathsFollowTheChainOfSpaces();
    void addedEdgeShortensPaths();
    void cellCornersReachPageBoxCorners_data();
    void cellCornersReachPageBoxCorners();
    void pageOriginInRotatedView_data();
    void pageOriginInRotatedView();
    void rotatedPageOriginIsBoxBottomLeft();
    void mirroredUserSpace();
    void normalisedAndUnitSpaces();
    void pointBetweenPagesFindsNearerPage_data();
    void pointBetweenPagesFindsNearerPage();
    void pageIndexLimits();
    void mapVectorFollowsRotations_data();
    void mapVectorFollowsRotations();
    void continuousCanvasIsCentred();
    void centringOff();
    void nonContinuousRowIsCentred();
    void pageLookupFromViewPoints_data();
    void pageLookupFromViewPoints();
    void roundTripThroughEverySpace_data();
    void roundTripThroughEverySpace();
};

void TestZoPDFDocSingleViewTransformGraph::sameSpaceLeavesPointAndPage()
{
    ZoTestSingleView view;
    view.geometries << zoTestPage(200, 300) << zoTestPage(200, 300);
    view.viewMode = 1;
    view.scroll = QPointF(17, 230);
    view.refresh();

    for (int space = 0; space < Graph::SpaceCount; ++space) {
        // The view has two pages, so 5 names none of them. It must come back unchanged even though
        // the last argument asks for a page lookup: with equal spaces there is no step to take and
        // so nothing that could find a page.
        int page = 5;
        COMPARE_POINT(view.mapPoint(QPointF(3.5, -7.25), space, space, &page, true), QPointF(3.5, -7.25));
        QCOMPARE(page, 5);
    }
}

void TestZoPDFDocSingleViewTransformGraph::pathsFollowTheChainOfSpaces()
{
    const Graph &graph = Graph::instance();
    // This is the main chain, from view pixels (0) to PDF user space (13). The numbers are the
    // values of the space constants, so renumbering the spaces means changing these lists too.
    const QVector<int> viewToUser{0, 1, 2, 5, 8, 9, 11, 13};
    QCOMPARE(graph.pathSpaces(0, 13), viewToUser);
    QVector<int> userToView = viewToUser;
    std::reverse(userToView.begin(), userToView.end());
    QCOMPARE(graph.pathSpaces(13, 0), userToView);
    // Spaces off the main chain are reached by branching from it. From 14 the path joins the chain
    // at 13, follows it back to 2 and leaves it there for 3 and 4; from 7 it goes through 6 and
    // joins at 5.
    QCOMPARE(graph.pathSpaces(14, 4), (QVector<int>{14, 13, 11, 9, 8, 5, 2, 3, 4}));
    QCOMPARE(graph.pathSpaces(7, 12), (QVector<int>{7, 6, 5, 8, 9, 11, 12}));

    // Every pair is connected, both ways along the same spaces.
    for (int from = 0; from < Graph::SpaceCount; ++from) {
        for (int to = 0; to < Graph::SpaceCount; ++to) {
            const QVector<int> path = graph.pathSpaces(from, to);
            QVERIFY(!path.isEmpty());
            QCOMPARE(path.first(), from);
            QCOMPARE(path.last(), to);
            // Equal paths in both directions mean that a conversion and its inverse pass through
            // the same intermediate spaces, which the round trips further down build on.
            QVector<int> back = graph.pathSpaces(to, from);
            std::reverse(back.begin(), back.end());
            QCOMPARE(path, back);
        }
    }
    // Numbers outside 0 to SpaceCount - 1 give an empty path instead of an out-of-range access.
    // SpaceCount itself is the first invalid number at the upper end.
    QVERIFY(graph.pathSpaces(-1, 3).isEmpty());
    QVERIFY(graph.pathSpaces(0, Graph::SpaceCount).isEmpty());
}

void TestZoPDFDocSingleViewTransformGraph::addedEdgeShortensPaths()
{
    ZoTestSingleView view;
    view.geometries << zoTestPage(200, 300);
    view.refresh();

    // A graph of its own, since the other tests share the one behind instance(). It starts out
    // with the standard edges and their paths: the eight-space route from 0 to 13 is there before
    // anything is computed here.
    Graph graph;
    // The shift by 1000 matches no real conversion, so a result of 1001 for x = 1 can only have
    // come through this edge.
    graph.addEdge(0, 13, [](const QPointF &p, int *, bool) { return p + QPointF(1000, 0); });
    // An edge from a space to itself must have no effect. If it were followed, the point (1, 2)
    // converted from 4 to 4 below would come back as (2, 4).
    graph.addEdge(4, 4, [](const QPointF &p, int *, bool) { return p * 2; });
    // Adding an edge does not touch the stored paths, so the old route of eight spaces still
    // holds. The new edge counts once computeTransformPaths() has run.
    QCOMPARE(graph.pathSpaces(0, 13).size(), 8);
    graph.computeTransformPaths();

    QCOMPARE(graph.pathSpaces(0, 13), (QVector<int>{0, 13}));
    COMPARE_POINT(graph.transformPoint(&view, QPointF(1, 2), 0, 13, nullptr, false), QPointF(1001, 2));
    COMPARE_POINT(graph.transformPoint(&view, QPointF(1, 2), 4, 4, nullptr, false), QPointF(1, 2));
    // Other pairs profit as well: stepping back to 0 and over the new edge takes three steps,
    // where the chain 1, 2, 5, 8, 9, 11, 13, 14 takes seven.
    QCOMPARE(graph.pathSpaces(1, 14), (QVector<int>{1, 0, 13, 14}));
    // Without a view nothing is known to convert with.
    COMPARE_POINT(graph.transformPoint(nullptr, QPointF(1, 2), 0, 13, nullptr, false), QPointF(1, 2));
}

void TestZoPDFDocSingleViewTransformGraph::cellCornersReachPageBoxCorners_data()
{
    QTest::addColumn<int>("viewRotation");
    QTest::addColumn<int>("pageRotation");
    // All sixteen pairs are needed because the two rotations add up: view 1 with page 2 must look
    // like view 3 with page 0, and sums of 4 and more must wrap round.
    for (int r = 0; r < 4; ++r) {
        for (int q = 0; q < 4; ++q)
            QTest::addRow("view %d, page %d", r, q) << r << q;
    }
}

void TestZoPDFDocSingleViewTransformGraph::cellCornersReachPageBoxCorners()
{
    // The page on screen is the upright box turned clockwise by the page's own rotation
    // and then by the view's. After k quarter turns, the corner shown at clockwise
    // position j is the upright corner at position j - k.
    QFETCH(int, viewRotation);
    QFETCH(int, pageRotation);

    // In user space this box runs from (30, 40) to (300, 500). Its origin is not zero and its
    // sides differ, so a forgotten offset or a width taken for a height shows up.
    const QRectF box(30, 40, 270, 460);
    ZoTestSingleView view;
    // The page under test comes second, behind one of another size. A conversion that fell back to
    // page 0 would then give a wrong corner.
    view.geometries << zoTestPage(200, 200) << zoTestPage(box, pageRotation);
    view.viewMode = 3;
    view.viewRotation = viewRotation;
    view.zoom = 1.5;
    view.dpiFactor = kDpiFactor;
    view.scroll = QPointF(40, 25);
    view.refresh();

    const QRectF cell = view.pageLayout().cells[1].rect;
    // With view 1 and page 2 there are three turns. The cell's top-left corner, position 0, then
    // shows the box corner (0 - 3 + 4) % 4 = 1, its top right at (300, 500).
    const int turns = (viewRotation + pageRotation) % 4;
    for (int corner = 0; corner < 4; ++corner) {
        // The index starts as -1 and the last argument is true, so the conversion has to find the
        // page from the point and write it back. A corner lies on the very edge of the cell and
        // must still count as page 1.
        int page = -1;
        const QPointF user = view.mapPoint(rectCorner(cell, corner), Graph::SpaceLayoutPixels,
                                           Graph::SpacePDFUserSpace, &page, true);
        QCOMPARE(page, 1);
        COMPARE_POINT(user, boxCorner(box, (corner - turns + 4) % 4));
    }
    // Here the caller names the page and no lookup is asked for. The centre stays in place under
    // any rotation, so the expected point, (165, 270), does not depend on the row.
    int page = 1;
    COMPARE_POINT(view.mapPoint(cell.center(), Graph::SpaceLayoutPixels, Graph::SpacePDFUserSpace, &page),
                  box.center());
}

void TestZoPDFDocSingleViewTransformGraph::pageOriginInRotatedView_data()
{
    QTest::addColumn<int>("viewRotation");
    QTest::addColumn<QPointF>("cellCorner"); // as fractions of the cell's width and height

    // The page's own top-left corner travels clockwise round the cell, one corner per quarter turn
    // of the view. The fractions are scaled by the cell's size, which for an odd number of turns
    // is 500 points across and 300 down.
    QTest::newRow("0") << 0 << QPointF(0, 0);
    QTest::newRow("1: the cell's top-right corner") << 1 << QPointF(1, 0);
    QTest::newRow("2") << 2 << QPointF(1, 1);
    QTest::newRow("3") << 3 << QPointF(0, 1);
}

void TestZoPDFDocSingleViewTransformGraph::pageOriginInRotatedView()
{
    QFETCH(int, viewRotation);
    QFETCH(QPointF, cellCorner);

    ZoTestSingleView view;
    view.geometries << zoTestPage(300, 500);
    view.viewRotation = viewRotation;
    view.dpiFactor = kDpiFactor;
    view.zoom = 2;
    view.refresh();

    const QSizeF cell = view.pageLayout().cells[0].rect.size();
    COMPARE_POINT(view.mapPoint(QPointF(0, 0), Graph::SpacePagePoints, Graph::SpaceCellPixels),
                  QPointF(cellCorner.x() * cell.width(), cellCorner.y() * cell.height()));
}

void TestZoPDFDocSingleViewTransformGraph::rotatedPageOriginIsBoxBottomLeft()
{
    ZoTestSingleView view;
    view.geometries << zoTestPage(QRectF(0, 0, 612, 792), 1);
    view.refresh();
    // The geometry stores the size as displayed: a quarter turn swaps the box's 612 x 792. Page
    // points are measured in this turned size.
    QCOMPARE(view.geometries[0].size, QSizeF(792, 612));

    // Flipping y uses the displayed height, 612, and not the box's 792, because this space still
    // has the page's turned orientation. The rotation is undone on the way to user space, where
    // the same corner becomes (0, 0).
    COMPARE_POINT(view.mapPoint(QPointF(0, 0), Graph::SpacePagePoints, Graph::SpacePagePointsYUp),
                  QPointF(0, 612));
    COMPARE_POINT(view.mapPoint(QPointF(0, 0), Graph::SpacePagePoints, Graph::SpacePDFUserSpace), QPointF(0, 0));
    // The displayed bottom-right corner is the box's top-right one.
    COMPARE_POINT(view.mapPoint(QPointF(792, 612), Graph::SpacePagePoints, Graph::SpacePDFUserSpace),
                  QPointF(612, 792));
}

void TestZoPDFDocSingleViewTransformGraph::mirroredUserSpace()
{
    // The box spans y from 100 to 892, so the mirror maps y to 100 + 892 - y. For example 456.5
    // becomes 535.5.
    const QRectF box(15, 100, 612, 792);
    ZoTestSingleView view;
    view.geometries << zoTestPage(box, 3);
    view.refresh();

    // The box's bottom edge becomes its top edge and the other way round; x stays.
    COMPARE_POINT(view.mapPoint(QPointF(20, 100), Graph::SpacePDFUserSpace, Graph::SpaceMirroredPDFUserSpace),
                  QPointF(20, 892));
    COMPARE_POINT(view.mapPoint(QPointF(300, 892), Graph::SpacePDFUserSpace, Graph::SpaceMirroredPDFUserSpace),
                  QPointF(300, 100));
    // Mirroring twice must give the starting point back. The third point lies outside the box on
    // both axes and checks that nothing is clamped: its y of 2000 becomes -1008 in between.
    for (const QPointF &start : {QPointF(20, 100), QPointF(123.25, 456.5), QPointF(-40, 2000)}) {
        const QPointF mirrored = view.mapPoint(start, Graph::SpacePDFUserSpace, Graph::SpaceMirroredPDFUserSpace);
        COMPARE_POINT(view.mapPoint(mirrored, Graph::SpaceMirroredPDFUserSpace, Graph::SpacePDFUserSpace), start);
    }
    // The displayed top-left corner of a page turned three quarters is the box's
    // top-right corner, which the mirror puts at the box's bottom.
    COMPARE_POINT(view.mapPoint(QPointF(0, 0), Graph::SpacePagePoints, Graph::SpaceMirroredPDFUserSpace),
                  QPointF(627, 100));
}

void TestZoPDFDocSingleViewTransformGraph::normalisedAndUnitSpaces()
{
    ZoTestSingleView view;
    view.geometries << zoTestPage(200, 200) << zoTestPage(QRectF(10, 20, 300, 400));
    view.viewMode = 3;
    view.dpiFactor = kDpiFactor;
    view.zoom = 1.5;
    view.scroll = QPointF(12, 34);
    view.refresh();
    // Pixels per point: 100 / 72 * 1.5, about 2.083. Page 1 is therefore 625 pixels wide and about
    // 833.3 high.
    const double s = kDpiFactor * 1.5;
    const ZoPDFPageLayout &layout = view.pageLayout();
    const QRectF cell = layout.cells[1].rect;
    // No call in this test asks for a lookup, so this index decides which page the cell and page
    // spaces refer to. The conversions between whole-layout spaces are called without it.
    int page = 1;

    // The far corner of the whole canvas, gaps included. Normalised layout coordinates are
    // fractions of this size, each axis on its own.
    const QPointF canvasEnd(layout.totalSize.width(), layout.totalSize.height());
    COMPARE_POINT(view.mapPoint(canvasEnd, Graph::SpaceLayoutPixels, Graph::SpaceNormalisedLayout),
                  QPointF(1, 1));
    COMPARE_POINT(view.mapPoint(QPointF(0.5, 0.25), Graph::SpaceNormalisedLayout, Graph::SpaceLayoutPixels),
                  QPointF(canvasEnd.x() / 2, canvasEnd.y() / 4));
    COMPARE_POINT(view.mapPoint(QPointF(10 * s, 20 * s), Graph::SpaceLayoutPixels, Graph::SpaceLayoutUnits),
                  QPointF(10, 20));

    // Three spaces describe the same corner of the cell: pixels in the layout, (1, 1) as a
    // fraction of the cell, and 300 x 400 in units free of zoom and DPI. The view is not rotated
    // here, so cell and page directions agree.
    COMPARE_POINT(view.mapPoint(cell.bottomRight(), Graph::SpaceLayoutPixels, Graph::SpaceNormalisedCell, &page),
                  QPointF(1, 1));
    COMPARE_POINT(view.mapPoint(cell.bottomRight(), Graph::SpaceLayoutPixels, Graph::SpaceCellUnits, &page),
                  QPointF(300, 400));
    COMPARE_POINT(view.mapPoint(QPointF(0.5, 0.5), Graph::SpaceNormalisedCell, Graph::SpaceLayoutPixels, &page),
                  cell.center());

    COMPARE_POINT(view.mapPoint(QPointF(300, 400), Graph::SpacePagePoints, Graph::SpacePagePixels, &page),
                  QPointF(300 * s, 400 * s));
    COMPARE_POINT(view.mapPoint(QPointF(300, 400), Graph::SpacePagePoints, Graph::SpaceNormalisedPage, &page),
                  QPointF(1, 1));
    COMPARE_POINT(view.mapPoint(QPointF(300, 400), Graph::SpacePagePoints, Graph::SpacePagePointsYUp, &page),
                  QPointF(300, 0));
    // The point is a quarter across and a quarter down. Counting y from the bottom edge turns the
    // second fraction into 1 - 100 / 400 = 0.75.
    COMPARE_POINT(view.mapPoint(QPointF(75, 100), Graph::SpacePagePoints, Graph::SpaceNormalisedPageYUp, &page),
                  QPointF(0.25, 0.75));
    // The fractions are scaled by the box and moved to its origin: 10 + 0.25 * 300 = 85 and 20 +
    // 0.75 * 400 = 320.
    COMPARE_POINT(view.mapPoint(QPointF(0.25, 0.75), Graph::SpaceNormalisedPageYUp, Graph::SpacePDFUserSpace,
                                &page),
                  QPointF(85, 320));
}

void TestZoPDFDocSingleViewTransformGraph::pointBetweenPagesFindsNearerPage_data()
{
    QTest::addColumn<double>("gapY"); // position in the 10-pixel gap below page 0
    QTest::addColumn<int>("page");

    // The middle of the gap, 5 pixels below page 0, decides. The rows stay clear of it on both
    // sides, so the tie itself is not pinned down.
    QTest::newRow("just below page 0") << 2.0 << 0;
    QTest::newRow("just above page 1") << 8.0 << 1;
}

void TestZoPDFDocSingleViewTransformGraph::pointBetweenPagesFindsNearerPage()
{
    QFETCH(double, gapY);
    QFETCH(int, page);

    ZoTestSingleView view;
    view.geometries << zoTestPage(300, 400) << zoTestPage(300, 400) << zoTestPage(300, 400);
    view.viewMode = 1;
    view.dpiFactor = kDpiFactor;
    view.scroll = QPointF(0, 200);
    view.refresh();
    const ZoPDFPageLayout &layout = view.pageLayout();
    const QPointF layoutPoint(layout.cells[0].rect.center().x(), layout.cells[0].rect.bottom() + gapY);
    // The position is known in layout pixels, but a lookup starts from the view. Going through the
    // view's scroll and centring first makes the test cover the way a mouse position would take.
    const QPointF viewPoint = view.mapPoint(layoutPoint, Graph::SpaceLayoutPixels, Graph::SpaceViewPixels);

    int found = -1;
    const QPointF onPage = view.mapPoint(viewPoint, Graph::SpaceViewPixels, Graph::SpacePagePoints, &found, true);
    QCOMPARE(found, page);
    QCOMPARE(view.nearestPageAt(viewPoint), page);
    // pageAt() wants the point on a page, so the gap gives -1, while nearestPageAt() and the
    // lookup in mapPoint() settle for the closest page.
    QCOMPARE(view.pageAt(viewPoint), -1);
    QVERIFY(onPage.x() > 0 && onPage.x() < 300);
    const double s = kDpiFactor;
    // The point keeps its distance from the chosen page instead of being moved onto it. Two pixels
    // below page 0 is y = 400 + 2 / 1.389 = 401.44 points, and two pixels above page 1 is y =
    // -1.44.
    if (page == 0)
        QCOMPARE(onPage.y(), 400 + gapY / s);
    else
        QCOMPARE(onPage.y(), (gapY - 10) / s);
}

void TestZoPDFDocSingleViewTransformGraph::pageIndexLimits()
{
    // A view without pages has no canvas or page size to divide by. The result must still be
    // finite, and the lookup must leave -1 instead of inventing a page.
    ZoTestSingleView empty;
    empty.refresh();
    int found = -1;
    const QPointF result = empty.mapPoint(QPointF(30, 40), Graph::SpaceViewPixels, Graph::SpacePDFUserSpace,
                                          &found, true);
    QCOMPARE(found, -1);
    QVERIFY(std::isfinite(result.x()) && std::isfinite(result.y()));
    QCOMPARE(empty.pageAt(QPointF(30, 40)), -1);
    QCOMPARE(empty.nearestPageAt(QPointF(30, 40)), -1);

    ZoTestSingleView view;
    view.geometries << zoTestPage(100, 100) << zoTestPage(200, 200) << zoTestPage(QRectF(5, 5, 300, 300), 1);
    view.viewMode = 1;
    view.refresh();
    const auto cells = view.pageLayout().cells;
    const QPointF point(20, 30);

    // Only the way out of layout pixels takes the last page for an index past the end;
    // it does not write the index back.
    int page = 7;
    COMPARE_POINT(view.mapPoint(point, Graph::SpaceLayoutPixels, Graph::SpaceCellPixels, &page),
                  point - cells[2].rect.topLeft());
    QCOMPARE(page, 7);
    // A negative index is not treated like one past the end: no cell is subtracted and the point
    // comes back as it went in.
    page = -1;
    COMPARE_POINT(view.mapPoint(point, Graph::SpaceLayoutPixels, Graph::SpaceCellPixels, &page), point);

    // Elsewhere an index that names no page leaves the point alone.
    for (int bad : {-3, 3, 100}) {
        page = bad;
        COMPARE_POINT(view.mapPoint(point, Graph::SpaceCellPixels, Graph::SpaceLayoutPixels, &page), point);
        COMPARE_POINT(view.mapPoint(point, Graph::SpacePagePointsYUp, Graph::SpacePDFUserSpace, &page), point);
        COMPARE_POINT(view.mapPoint(point, Graph::SpaceNormalisedPage, Graph::SpacePagePoints, &page), point);
        QCOMPARE(page, bad);
    }

    // Without a reference the conversion is about page 0.
    page = 0;
    COMPARE_POINT(view.mapPoint(point, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace),
                  view.mapPoint(point, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace, &page));
    // The counterpart to the comparison above: page 2 has to give another result, otherwise
    // equality with page 0 would prove nothing about the default.
    page = 2;
    QVERIFY(!near(view.mapPoint(point, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace),
                  view.mapPoint(point, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace, &page)));

    // Unknown spaces have no path.
    COMPARE_POINT(view.mapPoint(point, -1, Graph::SpacePDFUserSpace), point);
    COMPARE_POINT(view.mapPoint(point, Graph::SpaceViewPixels, 15), point);
}

void TestZoPDFDocSingleViewTransformGraph::mapVectorFollowsRotations_data()
{
    QTest::addColumn<int>("viewRotation");
    QTest::addColumn<int>("pageRotation");
    for (int r = 0; r < 4; ++r) {
        for (int q = 0; q < 4; ++q)
            QTest::addRow("view %d, page %d", r, q) << r << q;
    }
}

void TestZoPDFDocSingleViewTransformGraph::mapVectorFollowsRotations()
{
    // A step along user space's x axis points right on an upright page, and each
    // clockwise quarter turn of page or view turns it on with the page: down, left, up.
    QFETCH(int, viewRotation);
    QFETCH(int, pageRotation);

    ZoTestSingleView view;
    // The box's origin, like the scroll offset set below, is away from zero on purpose. A vector
    // is a difference of two points, so such shifts must cancel out and leave only rotation and
    // scale.
    view.geometries << zoTestPage(QRectF(-30, 50, 400, 600), pageRotation);
    view.viewRotation = viewRotation;
    view.dpiFactor = kDpiFactor;
    view.zoom = 0.75;
    view.scroll = QPointF(5, 9);
    view.refresh();
    const double s = kDpiFactor * 0.75;
    // Indexed by clockwise quarter turns: right, down, left, up. View pixels have y pointing down,
    // so (0, 1) is a step down the screen.
    const QVector2D onScreen[] = {QVector2D(1, 0), QVector2D(0, 1), QVector2D(-1, 0), QVector2D(0, -1)};
    const int turns = (viewRotation + pageRotation) % 4;

    int page = 0;
    const QVector2D alongX = view.mapVector(QVector2D(10, 0), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
    const QVector2D alongY = view.mapVector(QVector2D(0, 10), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
    // Adding 3 modulo 4 goes one turn back without a negative index. With three turns in all, x
    // points up (index 3) and y points left (index 2); both are 10 * 1.0417, about 10.42 pixels
    // long.
    const QVector2D expectedX = onScreen[turns] * float(10 * s);
    // User space's y axis points up, a quarter turn before x.
    const QVector2D expectedY = onScreen[(turns + 3) % 4] * float(10 * s);
    // QVector2D holds floats, so the result is compared with a tolerance suited to them instead of
    // the point comparison used for doubles.
    QVERIFY2((alongX - expectedX).length() < 1e-4f, qPrintable(text(alongX.toPointF())));
    QVERIFY2((alongY - expectedY).length() < 1e-4f, qPrintable(text(alongY.toPointF())));
}

void TestZoPDFDocSingleViewTransformGraph::continuousCanvasIsCentred()
{
    for (int mode : {1, 3, 5}) {
        ZoTestSingleView view;
        view.geometries << zoTestPage(100, 100);
        view.viewMode = mode;
        view.viewSize = QSizeF(800, 600);
        view.refresh();
        const QSizeF canvas = view.pageLayout().totalSize;
        // A precondition of the test: if the canvas did not fit the view on both axes, there would
        // be no centring to check and the scroll offset would matter.
        QVERIFY(canvas.width() < 800 && canvas.height() < 600);
        // Half of the space left over on each axis. In mode 1 the page and its gaps make a canvas
        // of 120 x 120, which puts the origin at (340, 240).
        const QPointF centredOrigin((800 - canvas.width()) / 2, (600 - canvas.height()) / 2);
        const QPointF pageOnScreen = view.mapPoint(QPointF(0, 0), Graph::SpacePagePoints, Graph::SpaceViewPixels);

        COMPARE_POINT(view.mapPoint(QPointF(0, 0), Graph::SpaceLayoutPixels, Graph::SpaceViewPixels),
                      centredOrigin);
        // Scrolling along an axis where the canvas is smaller than the view moves nothing.
        view.scroll = QPointF(50, -20);
        view.refresh();
        COMPARE_POINT(view.mapPoint(QPointF(0, 0), Graph::SpacePagePoints, Graph::SpaceViewPixels), pageOnScreen);
    }

    // A canvas taller than the view stays centred across but scrolls down.
    ZoTestSingleView tall;
    tall.geometries << zoTestPage(100, 100) << zoTestPage(100, 100) << zoTestPage(100, 100);
    tall.viewMode = 1;
    tall.zoom = 2;
    tall.viewSize = QSizeF(800, 300);
    tall.refresh();
    const QPointF before = tall.mapPoint(QPointF(0, 0), Graph::SpacePagePoints, Graph::SpaceViewPixels);
    // The two axes are treated separately. The canvas is narrower than 800 pixels, so the 70
    // across is ignored, but it is higher than 300, so the 120 down moves the page up by that
    // much.
    tall.scroll = QPointF(70, 120);
    tall.refresh();
    COMPARE_POINT(tall.mapPoint(QPointF(0, 0), Graph::SpacePagePoints, Graph::SpaceViewPixels),
                  before - QPointF(0, 120));
}

void TestZoPDFDocSingleViewTransformGraph::centringOff()
{
    ZoTestSingleView view;
    view.geometries << zoTestPage(100, 100);
    view.viewMode = 1;
    view.centringEnabled = false;
    view.scroll = QPointF(-15, 25);
    view.refresh();
    // With centring switched off the view position is simply the layout position minus the scroll
    // offset, even for a negative one: 0 - (-15) = 15 and 0 - 25 = -25.
    COMPARE_POINT(view.centringOffset(), QPointF(0, 0));
    COMPARE_POINT(view.mapPoint(QPointF(0, 0), Graph::SpaceLayoutPixels, Graph::SpaceViewPixels), QPointF(15, -25));
}

void TestZoPDFDocSingleViewTransformGraph::nonContinuousRowIsCentred()
{
    // Two columns, three 100 x 100 pages, gap 10: the canvas is 230 wide; row 0 holds
    // pages 0 and 1 (content 10..220), row 1 page 2 alone (content 65..165 at y 120).
    ZoTestSingleView view;
    view.geometries << zoTestPage(100, 100) << zoTestPage(100, 100) << zoTestPage(100, 100);
    view.viewMode = 2;
    view.viewSize = QSizeF(800, 600);
    // In a mode that shows one row at a time, the current page picks the row to centre. Page 1 is
    // the second page of row 0, so the row counts and not the page alone.
    view.actualPage = 1;
    view.refresh();
    // The shown row with one gap around it fills the middle of the view.
    COMPARE_POINT(view.mapPoint(QPointF(0, 0), Graph::SpaceLayoutPixels, Graph::SpaceViewPixels),
                  QPointF((800 - 230) / 2.0, (600 - 120) / 2.0));

    // Row 1 with its gaps starts at (65 - 10, 120 - 10) = (55, 110) and measures 120 x 120. That
    // corner has to land at (340, 240), and since the row fits the view on both axes, the scroll
    // offset has no influence.
    view.actualPage = 2;
    view.scroll = QPointF(33, 44);
    view.refresh();
    COMPARE_POINT(view.mapPoint(QPointF(55, 110), Graph::SpaceLayoutPixels, Graph::SpaceViewPixels),
                  QPointF((800 - 120) / 2.0, (600 - 120) / 2.0));

    // A row taller than the view is not centred vertically: the scroll offset shows it.
    view.viewSize = QSizeF(800, 100);
    view.refresh();
    COMPARE_POINT(view.mapPoint(QPointF(55, 110), Graph::SpaceLayoutPixels, Graph::SpaceViewPixels),
                  QPointF((800 - 120) / 2.0, 110 - 44));

    // With no page shown there is nothing to centre.
    COMPARE_POINT(Graph::computeCentringOffset(true, 2, view.pageLayout(), QSizeF(800, 600), QPointF(33, 44), -1, 10),
                  QPointF(0, 0));
    // The layout has three pages, so index 3 is just past the end and is handled like -1, here
    // with view mode 0.
    COMPARE_POINT(Graph::computeCentringOffset(true, 0, view.pageLayout(), QSizeF(800, 600), QPointF(33, 44), 3, 10),
                  QPointF(0, 0));
}

void TestZoPDFDocSingleViewTransformGraph::pageLookupFromViewPoints_data()
{
    QTest::addColumn<QPointF>("layoutPoint");
    QTest::addColumn<int>("pageAt");
    QTest::addColumn<int>("nearestPageAt");

    // Three 100 x 100 pages one below the other with a gap of 10 (cells at y 10, 120, 230).
    QTest::newRow("on page 1") << QPointF(50, 150) << 1 << 1;
    // The gap runs from y 110 to 120, so 112 is 2 pixels from page 0 and 8 from page 1.
    QTest::newRow("in the gap, nearer page 0") << QPointF(50, 112) << -1 << 0;
    // Left of everything, but level with page 2, which covers y 230 to 330. The nearest page is
    // found from outside the canvas too.
    QTest::newRow("beside the canvas") << QPointF(-200, 260) << -1 << 2;
    // Page 2 ends at (110, 330); half a pixel inside that corner must still be on the page.
    QTest::newRow("on the last page's corner pixel") << QPointF(109.5, 329.5) << 2 << 2;
}

void TestZoPDFDocSingleViewTransformGraph::pageLookupFromViewPoints()
{
    QFETCH(QPointF, layoutPoint);
    QFETCH(int, pageAt);
    QFETCH(int, nearestPageAt);

    ZoTestSingleView view;
    view.geometries << zoTestPage(100, 100) << zoTestPage(100, 100) << zoTestPage(100, 100);
    view.viewMode = 1;
    view.viewSize = QSizeF(800, 600);
    view.refresh();
    // The canvas (120 x 340) is centred in the view.
    const QPointF viewPoint = layoutPoint + QPointF(340, 130);
    QCOMPARE(view.pageAt(viewPoint), pageAt);
    QCOMPARE(view.nearestPageAt(viewPoint), nearestPageAt);
    // This lookup takes layout pixels, so it gets the point without the centring shift added for
    // the two above.
    QCOMPARE(view.nearestPageInLayout(layoutPoint), nearestPageAt);
}

void TestZoPDFDocSingleViewTransformGraph::roundTripThroughEverySpace_data()
{
    QTest::addColumn<int>("viewMode");
    for (int mode = 0; mode <= 5; ++mode)
        QTest::addRow("mode %d", mode) << mode;
}

void TestZoPDFDocSingleViewTransformGraph::roundTripThroughEverySpace()
{
    QFETCH(int, viewMode);

    ZoTestSingleView view;
    // Every own rotation, boxes away from the origin (also below it), mixed sizes.
    view.geometries << zoTestPage(QRectF(-20, 15, 612, 792), 0) << zoTestPage(QRectF(100, -50, 300, 500), 1)
                    << zoTestPage(QRectF(0, 0, 842, 595), 2) << zoTestPage(QRectF(33.3, 44.4, 200, 210), 3)
                    << zoTestPage(QRectF(7, 9, 595, 842), 1);
    view.viewMode = viewMode;
    view.columns = 2;
    view.viewSize = QSizeF(1024, 768);
    // Page 2 lies in the middle of the document, so the modes that show a single row display one
    // that does not start at the layout's origin.
    view.actualPage = 2;

    int checked = 0;
    for (int rotation = 0; rotation < 4; ++rotation) {
        for (double zoom : kZoomSteps) {
            for (double factor : {kDpiFactor, 2.0}) {
                view.viewRotation = rotation;
                view.zoom = zoom;
                view.dpiFactor = factor;
                view.scroll = QPointF(0, 0);
                // The canvas size depends on the rotation, zoom and factor just set, so the layout
                // has to be brought up to date before the scroll offset is derived from it. The
                // second refresh() then takes in that offset.
                view.refresh();
                // Scroll somewhere into the middle of the canvas.
                const QSizeF canvas = view.pageLayout().totalSize;
                view.scroll = QPointF(canvas.width() / 3, canvas.height() / 2);
                view.refresh();

                // The points at (-40, 900) and thereabouts need not be visible: this one is left
                // of and below the 1024 x 768 view, and a conversion must be reversible there as
                // well.
                QVector<QPointF> viewPoints{QPointF(0, 0), QPointF(512.25, 384.5), QPointF(-40, 900),
                                            QPointF(1023, 1)};
                for (const ZoPDFPageLayoutCell &cell : view.pageLayout().cells) {
                    // The third point lies just beyond the cell's corner, off the page, so the
                    // page has to come from the nearest-page lookup.
                    for (const QPointF &layoutPoint : {cell.rect.topLeft(), cell.rect.center(),
                                                       cell.rect.bottomRight() + QPointF(3, 4)}) {
                        viewPoints << view.mapPoint(layoutPoint, Graph::SpaceLayoutPixels, Graph::SpaceViewPixels);
                    }
                }

                for (const QPointF &start : viewPoints) {
                    // One data row runs through 4 * 24 * 2 = 192 view states, so the message has
                    // to name the state and the point that failed.
                    const QString where = QStringLiteral("rotation %1, zoom %2, factor %3, point %4")
                                              .arg(rotation)
                                              .arg(zoom)
                                              .arg(factor)
                                              .arg(text(start));
                    // The page is looked up once per starting point and then reused for all
                    // further conversions. User space coordinates do not say which page they
                    // belong to, so the way back needs the same index.
                    int page = -1;
                    const QPointF user = view.mapPoint(start, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace,
                                                       &page, true);
                    QVERIFY2(page >= 0 && page < view.geometries.size(), qPrintable(where));
                    const QPointF back = view.mapPoint(user, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
                    QVERIFY2(near(back, start), qPrintable(where + QStringLiteral(": ") + text(back)));

                    for (int space = 0; space < Graph::SpaceCount; ++space) {
                        // No lookup is requested here, so both directions stay on the page found
                        // above. Otherwise a point in a gap might be assigned to different pages
                        // on the way there and back.
                        const QPointF there = view.mapPoint(start, Graph::SpaceViewPixels, space, &page);
                        const QPointF again = view.mapPoint(there, space, Graph::SpaceViewPixels, &page);
                        QVERIFY2(near(again, start), qPrintable(where + QStringLiteral(", space %1").arg(space)));
                        ++checked;
                    }
                }
            }
        }
    }
    // The checks sit inside nested loops. Without this count the test would also pass if the loops
    // had nothing to run over.
    QVERIFY(checked > 0);
}

// The tests only calculate, so a core application without any windowing platform is enough.
QTEST_GUILESS_MAIN(TestZoPDFDocSingleViewTransformGraph)
#include "tst_zopdfdocsingleviewtransformgraph.moc"

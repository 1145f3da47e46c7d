// Page layout of a single view: grid shapes of the view modes, placement of pages on the
// canvas, canvas size, and the page-cell lookup.
#include "pdf/zopdfpagegeometry.h"
#include "app/zogeometry.h"
#include "view/zopdfpagelayout.h"

#include <QtTest>

#include <cmath>
#include <functional>

namespace {

const double kA4Width = 595.0;
const double kA4Height = 842.0;
// What offscreen and Xvfb report (100 DPI), as a factor over points.
const double kDpiFactor = 100.0 / 72.0;

ZoPDFPageGeometry page(double p_width, double p_height)
{
    ZoPDFPageGeometry geometry;
    geometry.size = QSizeF(p_width, p_height);
    geometry.box = QRectF(0.0, 0.0, p_width, p_height);
    return geometry;
}

ZoPDFPageGeometryTable pages(int p_count, double p_width = kA4Width, double p_height = kA4Height)
{
    return ZoPDFPageGeometryTable(p_count, page(p_width, p_height));
}

// The grid as text: rows split by '|', positions by ',', '-' for an empty position.
QString gridText(const ZoPDFPageLayout &p_layout)
{
    QStringList rows;
    for (const QVector<int> &row : p_layout.grid) {
        QStringList positions;
        for (int index : row)
            positions << (index < 0 ? QStringLiteral("-") : QString::number(index));
        rows << positions.join(',');
    }
    return rows.join('|');
}

bool contains(const QRectF &p_outer, const QRectF &p_inner, double p_tolerance = 1e-9)
{
    return p_inner.left() >= p_outer.left() - p_tolerance && p_inner.top() >= p_outer.top() - p_tolerance
           && p_inner.right() <= p_outer.right() + p_tolerance
           && p_inner.bottom() <= p_outer.bottom() + p_tolerance;
}

// Tables whose runs of equal pages begin and end at every place in a row: runs longer and
// shorter than a row, a single odd page, pages that differ by the least amount, alternating
// sizes, and pages alike but turned.
ZoPDFPageGeometryTable tableOfRuns(const QString &p_name)
{
    ZoPDFPageGeometryTable table;
    ZoPDFPageGeometry turned = page(595, 842);
    turned.rotation = 1;
    if (p_name == QLatin1String("one run")) {
        table.append(page(595, 842), 41);
    } else if (p_name == QLatin1String("mixed runs")) {
        table.append(page(595, 842), 7);
        table.append(page(842, 595), 5);
        table << page(300, 300);
        table.append(page(595, 842), 9);
        table.append(page(595, 600), 2);
        table.append(page(595.0 + 1e-13, 842), 3);
        table.append(turned, 4);
        table.append(page(100, 900), 10);
        table << page(595, 842);
    } else if (p_name == QLatin1String("alternating")) {
        for (int i = 0; i < 24; ++i)
            table << (i % 2 ? page(842, 595) : page(595, 842));
    } else if (p_name == QLatin1String("long run after odd pages")) {
        table << page(400, 600) << page(700, 100);
        table.append(page(595, 842), 30);
        table << page(400, 600);
    }
    return table;
}

// The layout worked out page by page and row by row, as plainly as it is described: every
// row as high as its tallest page and stacked one gap apart, continuous modes in columns as
// wide as their widest page, other modes with the row's own pages centred side by side,
// even columns leaning right, pages centred on their row's height.
struct PageByPageLayout
{
    QVector<QRectF> cells;
    QVector<QRectF> rowRects;
    QVector<QRectF> contentRects;
    QVector<double> columnWidths;
    QSizeF totalSize;

    PageByPageLayout(const ZoPDFPageGeometryTable &p_table, int p_mode, int p_rotation, double p_scale, int p_columns,
                     double p_gap)
    {
        const int cover = (p_mode == 4 || p_mode == 5) ? 1 : 0;
        const int columns = (p_mode == 0 || p_mode == 1) ? 1 : p_columns;
        const int count = p_table.size();
        const int rowCount = (count + cover + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
            QSizeF size = p_table.at(i).size * p_scale;
            if (p_rotation % 2)
                size.transpose();
            cells << QRectF(QPointF(0, 0), size);
        }
        auto pagesOf = [&](int p_row) {
            QList<int> list;
            for (int c = 0; c < columns; ++c) {
                const int index = p_row * columns + c - cover;
                if (index >= 0 && index < count)
                    list << index;
            }
            return list;
        };
        columnWidths.fill(0.0, columns);
        for (int i = 0; i < count; ++i)
            columnWidths[(i + cover) % columns] = std::max(columnWidths[(i + cover) % columns], cells[i].width());
        double columnWidthSum = 0.0;
        for (double width : qAsConst(columnWidths))
            columnWidthSum += width;
        QVector<double> heights;
        QVector<double> ownWidths;
        double contentWidth = 0.0;
        double y = p_gap;
        for (int r = 0; r < rowCount; ++r) {
            double height = 0.0, ownWidth = 0.0;
            const QList<int> list = pagesOf(r);
            for (int index : list) {
                height = std::max(height, cells[index].height());
                ownWidth += cells[index].width();
            }
            const double gaps = list.size() >= 2 ? p_gap * (list.size() - 1) : 0.0;
            heights << height;
            ownWidths << ownWidth + gaps;
            contentWidth = std::max(contentWidth, columnWidthSum + gaps);
            rowRects << QRectF(p_gap, y, columnWidthSum + gaps, height);
            y += height + p_gap;
        }
        // In the continuous modes a column may be taller than the rows stacked.
        double contentHeight = rowCount > 0 ? y - p_gap - p_gap : 0.0;
        for (int c = 0; c < columns; ++c) {
            double height = 0.0;
            int pagesInColumn = 0;
            for (int r = 0; r < rowCount; ++r) {
                const int index = r * columns + c - cover;
                if (index >= 0 && index < count) {
                    height += heights[r];
                    ++pagesInColumn;
                }
            }
            contentHeight = std::max(contentHeight, height + (pagesInColumn >= 2 ? p_gap * (pagesInColumn - 1) : 0.0));
        }
        totalSize = QSizeF(contentWidth + 2 * p_gap, contentHeight + 2 * p_gap);
        for (int r = 0; r < rowCount; ++r) {
            contentRects << QRectF(totalSize.width() / 2 - ownWidths[r] / 2, rowRects[r].top(), ownWidths[r], heights[r]);
            double runningX = totalSize.width() / 2 - ownWidths[r] / 2;
            for (int index : pagesOf(r)) {
                const int c = (index + cover) % columns;
                double slotLeft = runningX, slotWidth = cells[index].width();
                if (ZoPDFPageLayout::isContinuousViewMode(p_mode)) {
                    slotLeft = p_gap;
                    for (int k = 0; k < c; ++k)
                        slotLeft += columnWidths[k] + p_gap;
                    slotWidth = columnWidths[c];
                }
                runningX += cells[index].width() + p_gap;
                const double left = c % 2 == 0 ? slotLeft + slotWidth - cells[index].width() : slotLeft;
                cells[index].moveTo(left, rowRects[r].top() + heights[r] / 2 - cells[index].height() / 2);
            }
        }
    }
};

bool near(const QRectF &p_a, const QRectF &p_b)
{
    const double tolerance = 1e-6;
    return qAbs(p_a.left() - p_b.left()) < tolerance && qAbs(p_a.top() - p_b.top()) < tolerance &&
           qAbs(p_a.width() - p_b.width()) < tolerance && qAbs(p_a.height() - p_b.height()) < tolerance;
}

} // namespace

class TestZoPDFPageLayout : public QObject
{
    Q_OBJECT

private slots:
    void pageBoxFromEdges_data();
    void pageBoxFromEdges();
    void emptyLayout_data();
    void emptyLayout();
    void gridShape_data();
    void gridShape();
    void viewRotationTransposesCells_data();
    void viewRotationTransposesCells();
    void nonContinuousRowsAreCentred();
    void singleColumnContinuousAlignsRight();
    void facingPagesMeetAtTheGutter();
    void canvasWithoutFullRowEndsAtRightmostPage();
    void columnHeightCountsOnlyItsRows();
    void rowsCentrePagesVertically();
    void canvasHoldsEveryPage_data();
    void canvasHoldsEveryPage();
    void nearestPageInLayout_data();
    void nearestPageInLayout();
    void pageAtLayoutPoint_data();
    void pageAtLayoutPoint();
    void runsAgreeWithLayingOutEveryPage_data();
    void runsAgreeWithLayingOutEveryPage();
    void lookupsAgreeWithVisitingEveryCell_data();
    void lookupsAgreeWithVisitingEveryCell();
    void millionPagesReachTheLastPage_data();
    void millionPagesReachTheLastPage();
    void geometryTableRuns();
};

void TestZoPDFPageLayout::pageBoxFromEdges_data()
{
    QTest::addColumn<QRectF>("edges"); // left, top, right, bottom packed as x, y, width, height
    QTest::addColumn<QRectF>("box");

    QTest::newRow("top above bottom") << QRectF(10, 20, 110, 220) << QRectF(10, 20, 100, 200);
    QTest::newRow("y-up edges") << QRectF(0, 792, 612, 0) << QRectF(0, 0, 612, 792);
    QTest::newRow("right before left") << QRectF(110, 20, 10, 220) << QRectF(10, 20, 100, 200);
    QTest::newRow("negative origin") << QRectF(-50, 300, 250, -100) << QRectF(-50, -100, 300, 400);
    QTest::newRow("empty") << QRectF(0, 0, 0, 0) << QRectF(0, 0, 0, 0);
}

void TestZoPDFPageLayout::pageBoxFromEdges()
{
    QFETCH(QRectF, edges);
    QFETCH(QRectF, box);
    QCOMPARE(ZoPDFPageGeometry::boxFromEdges(edges.x(), edges.y(), edges.width(), edges.height()), box);
}

void TestZoPDFPageLayout::emptyLayout_data()
{
    QTest::addColumn<int>("viewMode");
    QTest::addColumn<QString>("grid");

    QTest::newRow("single page") << 0 << "";
    QTest::newRow("floating") << 1 << "";
    QTest::newRow("multi page") << 2 << "";
    QTest::newRow("floating multi page") << 3 << "";
    QTest::newRow("multi page & cover") << 4 << "-,-,-";
    QTest::newRow("floating multi page & cover") << 5 << "-,-,-";
}

void TestZoPDFPageLayout::emptyLayout()
{
    QFETCH(int, viewMode);
    QFETCH(QString, grid);

    const ZoPDFPageLayout fresh;
    QCOMPARE(fresh.pageCount, 0);
    QCOMPARE(fresh.rowCount, 0);
    QCOMPARE(fresh.columnCount, 0);
    QCOMPARE(fresh.tallestRowHeight, 0.0);
    QCOMPARE(fresh.totalSize, QSizeF(0, 0));
    QVERIFY(fresh.cells.isEmpty() && fresh.grid.isEmpty() && fresh.rows.isEmpty() && fresh.columns.isEmpty());

    // No table at all is the empty layout, also over a layout that had pages.
    ZoPDFPageLayout layout;
    const ZoPDFPageGeometryTable three = pages(3);
    layout.compute(&three, viewMode, 0, 1.0, 3, 10.0);
    layout.compute(nullptr, viewMode, 0, 1.0, 3, 10.0);
    QCOMPARE(layout.totalSize, QSizeF(0, 0));
    QCOMPARE(layout.columnCount, 0);
    QVERIFY(layout.cells.isEmpty() && layout.grid.isEmpty());

    // A document without pages keeps its margins, and the cover modes their cover row.
    const ZoPDFPageGeometryTable none;
    layout.compute(&none, viewMode, 0, 1.0, 3, 10.0);
    QCOMPARE(layout.pageCount, 0);
    QVERIFY(layout.cells.isEmpty());
    QCOMPARE(gridText(layout), grid);
    QCOMPARE(layout.rowCount, layout.grid.size());
    QCOMPARE(layout.totalSize, QSizeF(20, 20));
    QCOMPARE(layout.tallestRowHeight, 0.0);
    QCOMPARE(layout.nearestPageInLayout(QPointF(5, 5), 0.0), -1);
    QCOMPARE(layout.pageAtLayoutPoint(QPointF(5, 5), 0.0), -1);
    QCOMPARE(layout.pageCentredNearest(5.0), -1);
}

void TestZoPDFPageLayout::gridShape_data()
{
    QTest::addColumn<int>("viewMode");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("grid");

    QTest::newRow("cover, 5 pages, 2 columns") << 4 << 5 << 2 << "-,0|1,2|3,4";
    QTest::newRow("floating cover, 5 pages, 2 columns") << 5 << 5 << 2 << "-,0|1,2|3,4";
    QTest::newRow("cover, 1 page") << 4 << 1 << 2 << "-,0";
    QTest::newRow("cover, 2 pages, 3 columns") << 4 << 2 << 3 << "-,0,1";
    QTest::newRow("cover, 4 pages, 2 columns") << 5 << 4 << 2 << "-,0|1,2|3,-";
    QTest::newRow("multi page, 3 pages, 2 columns") << 2 << 3 << 2 << "0,1|2,-";
    QTest::newRow("floating multi page, 7 pages, 3 columns") << 3 << 7 << 3 << "0,1,2|3,4,5|6,-,-";
    QTest::newRow("multi page, fewer pages than columns") << 2 << 2 << 4 << "0,1,-,-";
    QTest::newRow("single page ignores the column setting") << 0 << 3 << 4 << "0|1|2";
    QTest::newRow("floating ignores the column setting") << 1 << 2 << 3 << "0|1";
}

void TestZoPDFPageLayout::gridShape()
{
    QFETCH(int, viewMode);
    QFETCH(int, pageCount);
    QFETCH(int, columns);
    QFETCH(QString, grid);

    const ZoPDFPageGeometryTable table = pages(pageCount);
    ZoPDFPageLayout layout;
    layout.compute(&table, viewMode, 0, kDpiFactor, columns, 10.0);

    QCOMPARE(gridText(layout), grid);
    QCOMPARE(layout.pageCount, pageCount);
    QCOMPARE(layout.rowCount, layout.grid.size());
    QCOMPARE(layout.rows.size(), layout.rowCount);
    QCOMPARE(layout.columns.size(), layout.columnCount);
    QCOMPARE(layout.columnCount, layout.grid.value(0).size());

    // Cells know their position, and rows and columns count the pages they hold.
    QVector<int> columnPages(layout.columnCount, 0);
    for (int r = 0; r < layout.rowCount; ++r) {
        int rowPages = 0;
        for (int c = 0; c < layout.columnCount; ++c) {
            const int index = layout.pageIndexAt(r, c);
            QCOMPARE(index, layout.grid[r][c]);
            if (index < 0)
                continue;
            const ZoPDFPageLayoutCell cell = layout.cells[index];
            QCOMPARE(cell.pageIndex, index);
            QCOMPARE(cell.row, r);
            QCOMPARE(cell.column, c);
            ++rowPages;
            ++columnPages[c];
        }
        QCOMPARE(layout.rows[r].pageCount, rowPages);
    }
    for (int c = 0; c < layout.columnCount; ++c)
        QCOMPARE(layout.columns[c].pageCount, columnPages[c]);
    QCOMPARE(layout.pageIndexAt(-1, 0), -1);
    QCOMPARE(layout.pageIndexAt(0, layout.columnCount), -1);
    QCOMPARE(layout.pageIndexAt(layout.rowCount, 0), -1);
}

void TestZoPDFPageLayout::viewRotationTransposesCells_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("transposed");

    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2") << 2 << false;
    QTest::newRow("3") << 3 << true;
}

void TestZoPDFPageLayout::viewRotationTransposesCells()
{
    QFETCH(int, rotation);
    QFETCH(bool, transposed);

    const double scale = kDpiFactor * 1.5;
    const ZoPDFPageGeometryTable table = pages(2);
    ZoPDFPageLayout layout;
    layout.compute(&table, 3, rotation, scale, 2, 10.0);

    const QSizeF portrait(kA4Width * scale, kA4Height * scale);
    const QSizeF expected = transposed ? portrait.transposed() : portrait;
    for (const ZoPDFPageLayoutCell &cell : layout.cells) {
        QCOMPARE(cell.rect.width(), expected.width());
        QCOMPARE(cell.rect.height(), expected.height());
    }
    // The gap is in layout pixels and does not scale with the pages.
    QCOMPARE(layout.totalSize, QSizeF(2 * expected.width() + 30.0, expected.height() + 20.0));
    QCOMPARE(layout.tallestRowHeight, expected.height());
}

void TestZoPDFPageLayout::nonContinuousRowsAreCentred()
{
    // Three pages in two columns, the last one alone in its row.
    ZoPDFPageGeometryTable table;
    table << page(300, 400) << page(500, 400) << page(200, 300);
    ZoPDFPageLayout layout;
    layout.compute(&table, 2, 0, 1.0, 2, 10.0);

    QCOMPARE(gridText(layout), QStringLiteral("0,1|2,-"));
    QCOMPARE(layout.totalSize, QSizeF(300 + 500 + 10 + 20, 400 + 300 + 10 + 20));

    // The full row: both pages side by side, one gap apart, the pair centred.
    const QRectF first = layout.cells[0].rect;
    const QRectF second = layout.cells[1].rect;
    QCOMPARE(second.left() - first.right(), 10.0);
    QCOMPARE(layout.rows[0].contentRect, QRectF(10, 10, 810, 400));
    QCOMPARE(first.left(), 10.0);

    // The lone page is centred on the canvas by its row's content rectangle.
    const QRectF lone = layout.cells[2].rect;
    QCOMPARE(layout.rows[1].contentRect.width(), 200.0);
    QCOMPARE(layout.rows[1].contentRect.center().x(), layout.totalSize.width() / 2);
    QCOMPARE(lone, QRectF(layout.totalSize.width() / 2 - 100, 420, 200, 300));
    // The row band still spans all columns.
    QCOMPARE(layout.rows[1].rowRect, QRectF(10, 420, 800, 300));
}

void TestZoPDFPageLayout::singleColumnContinuousAlignsRight()
{
    ZoPDFPageGeometryTable table;
    table << page(kA4Width, kA4Height) << page(kA4Height, kA4Width);
    ZoPDFPageLayout layout;
    layout.compute(&table, 1, 0, kDpiFactor, 2, 10.0);

    const QRectF a4 = layout.cells[0].rect;
    const QRectF wide = layout.cells[1].rect;
    QCOMPARE(a4.right(), wide.right());
    QVERIFY(a4.left() > wide.left());
    QCOMPARE(wide.left(), 10.0);
    QCOMPARE(layout.columns[0].rect.width(), wide.width());
    QCOMPARE(a4.top(), 10.0);
    QCOMPARE(wide.top(), a4.bottom() + 10.0);
}

void TestZoPDFPageLayout::facingPagesMeetAtTheGutter()
{
    // Narrow and wide pages alternate, so the columns are as wide as their widest page.
    ZoPDFPageGeometryTable table;
    table << page(200, 300) << page(400, 300) << page(300, 300) << page(250, 300);
    ZoPDFPageLayout layout;
    layout.compute(&table, 3, 0, 1.0, 2, 10.0);

    const QRectF left = layout.columns[0].rect;
    const QRectF right = layout.columns[1].rect;
    QCOMPARE(left, QRectF(10, 10, 300, 610));
    QCOMPARE(right, QRectF(320, 10, 400, 610));
    for (int index : {0, 2})
        QCOMPARE(layout.cells[index].rect.right(), left.right());
    for (int index : {1, 3})
        QCOMPARE(layout.cells[index].rect.left(), right.left());
    QCOMPARE(layout.totalSize, QSizeF(730, 630));
}

void TestZoPDFPageLayout::canvasWithoutFullRowEndsAtRightmostPage()
{
    // Two pages behind a cover: (empty, 0), (1, empty). No row holds two pages, so no gap
    // is counted between the columns and the page in the right column ends on the edge.
    ZoPDFPageGeometryTable table;
    table << page(300, 400) << page(200, 400);
    ZoPDFPageLayout layout;
    layout.compute(&table, 5, 0, 1.0, 2, 10.0);

    QCOMPARE(gridText(layout), QStringLiteral("-,0|1,-"));
    QCOMPARE(layout.totalSize.width(), 200.0 + 300.0 + 20.0);
    QCOMPARE(layout.cells[0].rect.right(), layout.totalSize.width());
    QCOMPARE(layout.cells[1].rect.right(), layout.columns[0].rect.right());
    // Neither column holds a page in both rows, yet the canvas holds both rows.
    QCOMPARE(layout.totalSize.height(), 400.0 + 400.0 + 10.0 + 20.0);
    QCOMPARE(layout.cells[1].rect.bottom(), layout.totalSize.height() - 10.0);
}

void TestZoPDFPageLayout::columnHeightCountsOnlyItsRows()
{
    ZoPDFPageGeometryTable table;
    table << page(100, 300) << page(100, 200) << page(100, 500);
    ZoPDFPageLayout layout;
    layout.compute(&table, 3, 0, 1.0, 2, 10.0);

    QCOMPARE(layout.rows[0].rowRect.height(), 300.0);
    QCOMPARE(layout.rows[1].rowRect.height(), 500.0);
    QCOMPARE(layout.columns[0].rect.height(), 300.0 + 500.0 + 10.0);
    QCOMPARE(layout.columns[1].rect.height(), 300.0);
    QCOMPARE(layout.columns[1].pageCount, 1);
    QCOMPARE(layout.totalSize.height(), 810.0 + 20.0);
}

void TestZoPDFPageLayout::rowsCentrePagesVertically()
{
    ZoPDFPageGeometryTable table;
    table << page(100, 300) << page(100, 200) << page(100, 150);
    ZoPDFPageLayout layout;
    layout.compute(&table, 2, 0, 2.0, 2, 5.0);

    QCOMPARE(layout.tallestRowHeight, 600.0);
    QCOMPARE(layout.cells[0].rect.top(), 5.0);
    QCOMPARE(layout.cells[1].rect.top(), 5.0 + (600.0 - 400.0) / 2);
    QCOMPARE(layout.cells[2].rect.top(), 5.0 + 600.0 + 5.0);
    QCOMPARE(layout.rows[1].rowRect.height(), 300.0);
}

void TestZoPDFPageLayout::canvasHoldsEveryPage_data()
{
    QTest::addColumn<int>("viewMode");
    for (int mode = 0; mode <= 5; ++mode)
        QTest::addRow("mode %d", mode) << mode;
}

void TestZoPDFPageLayout::canvasHoldsEveryPage()
{
    // Whatever the mode, page count and columns, every page and row must lie on the
    // canvas with the gap as margin below the last row, or it cannot be scrolled to.
    QFETCH(int, viewMode);
    const double gap = 10.0;
    for (int count = 0; count <= 7; ++count) {
        for (int columns = 2; columns <= 4; ++columns) {
            for (int rotation = 0; rotation <= 1; ++rotation) {
                ZoPDFPageGeometryTable table;
                for (int i = 0; i < count; ++i)
                    table << page(300 + 50 * (i % 3), 400 + 70 * (i % 2));
                ZoPDFPageLayout layout;
                layout.compute(&table, viewMode, rotation, kDpiFactor, columns, gap);

                const QString where = QStringLiteral("%1 pages, %2 columns, rotation %3")
                                          .arg(count)
                                          .arg(columns)
                                          .arg(rotation);
                const QRectF canvas(QPointF(0, 0), layout.totalSize);
                // Without a full row the rightmost page may end on the canvas edge.
                const QRectF inner = canvas.adjusted(gap, gap, 0, -gap);
                for (const ZoPDFPageLayoutCell &cell : layout.cells)
                    QVERIFY2(contains(inner, cell.rect), qPrintable(where));
                if (layout.rowCount > 0) {
                    QVERIFY2(qAbs(layout.rows.last().rowRect.bottom() + gap - canvas.bottom()) < 1e-9,
                             qPrintable(where));
                }
            }
        }
    }
}

void TestZoPDFPageLayout::nearestPageInLayout_data()
{
    QTest::addColumn<double>("gap");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("scrollY");
    QTest::addColumn<int>("page");

    // Three 100 x 100 pages one below the other. With a gap of 10 the cells start at
    // y = 10, 120 and 230 and the canvas is 340 high; the vertical scroll position picks
    // the cell where the search starts (0 -> 0, 120 -> 1, 300 -> 2).
    QTest::newRow("inside") << 10.0 << QPointF(50, 150) << 0.0 << 1;
    QTest::newRow("inside, search starts elsewhere") << 10.0 << QPointF(50, 260) << 0.0 << 2;
    QTest::newRow("gap, nearer the upper page") << 10.0 << QPointF(50, 112) << 120.0 << 0;
    QTest::newRow("gap, nearer the lower page") << 10.0 << QPointF(50, 118) << 0.0 << 1;
    QTest::newRow("gap tie, search from the top") << 10.0 << QPointF(50, 115) << 0.0 << 0;
    QTest::newRow("gap tie, search from the middle") << 10.0 << QPointF(50, 115) << 120.0 << 1;
    QTest::newRow("gap tie, search from the bottom") << 10.0 << QPointF(50, 115) << 300.0 << 1;
    QTest::newRow("on a border, found after a nearer start") << 10.0 << QPointF(50, 110) << 120.0 << 0;
    QTest::newRow("left of the canvas") << 10.0 << QPointF(-100, 150) << 0.0 << 1;
    QTest::newRow("below every page") << 10.0 << QPointF(50, 1000) << 0.0 << 2;
    QTest::newRow("huge scroll position") << 10.0 << QPointF(50, 150) << 1e300 << 1;
    QTest::newRow("huge negative scroll position") << 10.0 << QPointF(50, 150) << -1e300 << 1;
    // Without a gap two cells share a border; the point lies in both, and the one visited
    // first is taken at once.
    QTest::newRow("shared border, search from the top") << 0.0 << QPointF(50, 100) << 0.0 << 0;
    QTest::newRow("shared border, search from the middle") << 0.0 << QPointF(50, 100) << 100.0 << 1;
}

void TestZoPDFPageLayout::nearestPageInLayout()
{
    QFETCH(double, gap);
    QFETCH(QPointF, point);
    QFETCH(double, scrollY);
    QFETCH(int, page);

    const ZoPDFPageGeometryTable table = pages(3, 100, 100);
    ZoPDFPageLayout layout;
    layout.compute(&table, 1, 0, 1.0, 2, gap);
    QCOMPARE(layout.nearestPageInLayout(point, scrollY), page);
}

void TestZoPDFPageLayout::pageAtLayoutPoint_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("scrollY");
    QTest::addColumn<int>("page");

    // The same three pages (gap 10). A point hits a page when the pixel square whose
    // top-left corner it is overlaps the page.
    QTest::newRow("inside") << QPointF(50, 150) << 0.0 << 1;
    QTest::newRow("inside, search starts elsewhere") << QPointF(50, 260) << 0.0 << 2;
    QTest::newRow("in the gap") << QPointF(50, 115) << 120.0 << -1;
    QTest::newRow("half a pixel above a page") << QPointF(50, 119.5) << 0.0 << 1;
    QTest::newRow("on the bottom edge of a page") << QPointF(50, 110) << 0.0 << -1;
    QTest::newRow("left of the canvas") << QPointF(-50, 50) << 0.0 << -1;
}

void TestZoPDFPageLayout::pageAtLayoutPoint()
{
    QFETCH(QPointF, point);
    QFETCH(double, scrollY);
    QFETCH(int, page);

    const ZoPDFPageGeometryTable table = pages(3, 100, 100);
    ZoPDFPageLayout layout;
    layout.compute(&table, 1, 0, 1.0, 2, 10.0);
    QCOMPARE(layout.pageAtLayoutPoint(point, scrollY), page);
}

// Rows alike are kept as one run; every cell, row and size must be what laying out every page
// one by one gives, wherever the runs of equal pages begin and end.
void TestZoPDFPageLayout::runsAgreeWithLayingOutEveryPage_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("viewMode");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("columns");
    for (const char *table : {"one run", "mixed runs", "alternating", "long run after odd pages"}) {
        for (int mode = 0; mode <= 5; ++mode) {
            for (int columns : {2, 3}) {
                if (columns == 3 && mode < 2)
                    continue;
                QTest::addRow("%s, mode %d, %d columns", table, mode, columns) << table << mode << 0 << columns;
            }
            QTest::addRow("%s, mode %d, turned", table, mode) << table << mode << 1 << 2;
        }
    }
}

void TestZoPDFPageLayout::runsAgreeWithLayingOutEveryPage()
{
    QFETCH(QString, table);
    QFETCH(int, viewMode);
    QFETCH(int, rotation);
    QFETCH(int, columns);
    const ZoPDFPageGeometryTable geometries = tableOfRuns(table);
    const double scale = kDpiFactor * 0.7;
    ZoPDFPageLayout layout;
    layout.compute(&geometries, viewMode, rotation, scale, columns, 10.0);
    const PageByPageLayout expected(geometries, viewMode, rotation, scale, columns, 10.0);

    QCOMPARE(layout.cells.size(), expected.cells.size());
    for (int i = 0; i < layout.cells.size(); ++i)
        QVERIFY2(near(layout.cells[i].rect, expected.cells[i]), qPrintable(QStringLiteral("page %1").arg(i)));
    QCOMPARE(layout.rows.size(), expected.rowRects.size());
    double tallest = 0.0;
    for (int r = 0; r < layout.rows.size(); ++r) {
        QVERIFY2(near(layout.rows[r].rowRect, expected.rowRects[r]), qPrintable(QStringLiteral("row %1").arg(r)));
        QVERIFY2(near(layout.rows[r].contentRect, expected.contentRects[r]), qPrintable(QStringLiteral("row %1").arg(r)));
        tallest = std::max(tallest, expected.rowRects[r].height());
    }
    QCOMPARE(layout.tallestRowHeight, tallest);
    QCOMPARE(layout.columns.size(), expected.columnWidths.size());
    for (int c = 0; c < layout.columns.size(); ++c)
        QCOMPARE(layout.columns[c].rect.width(), expected.columnWidths[c]);
    QVERIFY(qAbs(layout.totalSize.width() - expected.totalSize.width()) < 1e-6);
    QVERIFY(qAbs(layout.totalSize.height() - expected.totalSize.height()) < 1e-6);
}

// The lookups stop visiting where the row bands leave their reach; they must find what a
// visit of every cell in the same order finds, gaps, ties and points off the canvas included.
void TestZoPDFPageLayout::lookupsAgreeWithVisitingEveryCell_data()
{
    QTest::addColumn<int>("viewMode");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("runs");
    for (int mode = 0; mode <= 5; ++mode) {
        QTest::addRow("mode %d", mode) << mode << 0 << false;
        QTest::addRow("mode %d turned", mode) << mode << 1 << false;
        QTest::addRow("mode %d, runs of equal pages", mode) << mode << 0 << true;
    }
}

void TestZoPDFPageLayout::lookupsAgreeWithVisitingEveryCell()
{
    QFETCH(int, viewMode);
    QFETCH(int, rotation);
    QFETCH(bool, runs);
    ZoPDFPageGeometryTable table;
    const QList<QSizeF> sizes = {{595, 842}, {842, 595}, {300, 300}, {595, 842}, {100, 900}, {595, 842}, {700, 200}};
    for (int i = 0; i < 23; ++i)
        table << page(sizes.at(i % sizes.size()).width(), sizes.at(i % sizes.size()).height());
    if (runs)
        table = tableOfRuns(QStringLiteral("mixed runs"));
    ZoPDFPageLayout layout;
    layout.compute(&table, viewMode, rotation, 0.5, 3, 10.0);
    const int n = layout.cells.size();

    // Visit order d, d, d + 1, d - 1, ... from the start index the scroll offset gives.
    auto visitAll = [&](double p_scrollY, const std::function<bool(int)> &p_visit) {
        const double height = layout.totalSize.height();
        double start = height > 0.0 ? std::round(p_scrollY / height * n) : 0.0;
        start = qBound(0.0, start, double(n - 1));
        for (int k = 0; k < n; ++k) {
            const int up = int(start) + k;
            if (up < n && p_visit(up))
                return;
            const int down = int(start) - k;
            if (down >= 0 && p_visit(down))
                return;
        }
    };
    const QSizeF canvas = layout.totalSize;
    for (double scrollY : {0.0, canvas.height() / 3.0, canvas.height()}) {
        for (double y = -40.0; y <= canvas.height() + 40.0; y += 7.3) {
            for (double x = -40.0; x <= canvas.width() + 40.0; x += canvas.width() / 9.0) {
                const QPointF point(x, y);
                int nearest = -1;
                double best = 0.0;
                visitAll(scrollY, [&](int p_index) {
                    const double distance = pointToRectDistance(point, layout.cells[p_index].rect);
                    if (distance <= 0.0) {
                        nearest = p_index;
                        return true;
                    }
                    if (nearest < 0 || distance < best) {
                        nearest = p_index;
                        best = distance;
                    }
                    return false;
                });
                int hit = -1;
                visitAll(scrollY, [&](int p_index) {
                    if (layout.cells[p_index].rect.intersects(QRectF(point, QSizeF(1.0, 1.0)))) {
                        hit = p_index;
                        return true;
                    }
                    return false;
                });
                const QString where = QStringLiteral("point (%1, %2), scroll %3").arg(x).arg(y).arg(scrollY);
                QVERIFY2(layout.nearestPageInLayout(point, scrollY) == nearest, qPrintable(where));
                QVERIFY2(layout.pageAtLayoutPoint(point, scrollY) == hit, qPrintable(where));
            }
        }
        // The page centred nearest to a height: the first with the least distance.
        for (double y = -40.0; y <= canvas.height() + 40.0; y += 3.1) {
            int nearest = -1;
            double best = 0.0;
            for (const ZoPDFPageLayoutCell &cell : layout.cells) {
                const double distance = qAbs(cell.rect.center().y() - y);
                if (nearest < 0 || distance < best - 1e-9) {
                    nearest = cell.pageIndex;
                    best = distance;
                }
            }
            QVERIFY2(layout.pageCentredNearest(y) == nearest, qPrintable(QStringLiteral("height %1").arg(y)));
        }
        // The pages a view rectangle meets, in page order.
        const QRectF view(0.0, scrollY - 300.0, canvas.width() / 2.0, 500.0);
        QList<int> met;
        for (const ZoPDFPageLayoutCell &cell : layout.cells) {
            if (cell.rect.intersects(view))
                met << cell.pageIndex;
        }
        QCOMPARE(layout.pagesIntersecting(view), met);
    }
}

// A million pages: the table holds one run, the layout one rectangle a page, and the end of
// the canvas, its last page and the lookups there agree.
void TestZoPDFPageLayout::millionPagesReachTheLastPage_data()
{
    QTest::addColumn<int>("viewMode");
    QTest::newRow("floating") << 1;
    QTest::newRow("floating multi page and cover") << 5;
    QTest::newRow("single page") << 0;
}

void TestZoPDFPageLayout::millionPagesReachTheLastPage()
{
    QFETCH(int, viewMode);
    const int count = 1000000;
    ZoPDFPageGeometryTable table(count - 1, page(kA4Width, kA4Height));
    table << page(kA4Height, kA4Width);
    QCOMPARE(table.size(), count);
    QCOMPARE(table.runCount(), 2);
    ZoPDFPageLayout layout;
    layout.compute(&table, viewMode, 0, kDpiFactor, 2, 10.0);
    QCOMPARE(layout.cells.size(), count);

    const ZoPDFPageLayoutCell last = layout.cells[count - 1];
    QCOMPARE(last.pageIndex, count - 1);
    QCOMPARE(last.row, layout.rowCount - 1);
    QCOMPARE(layout.pageIndexAt(last.row, last.column), count - 1);
    QCOMPARE(last.rect.size(), QSizeF(kA4Height, kA4Width) * kDpiFactor);
    // The last row ends one gap above the canvas's bottom, so scrolling to the end shows it.
    QCOMPARE(layout.rows.last().rowRect.bottom() + 10.0, layout.totalSize.height());
    QVERIFY(last.rect.bottom() <= layout.rows.last().rowRect.bottom());
    QVERIFY(last.rect.top() > layout.cells[count - 2].rect.top() || last.row == layout.cells[count - 2].row);

    const double bottom = layout.totalSize.height();
    const QRectF view(0.0, bottom - 600.0, layout.totalSize.width(), 600.0);
    QVERIFY(layout.pagesIntersecting(view).contains(count - 1));
    QCOMPARE(layout.nearestPageInLayout(QPointF(last.rect.center().x(), bottom - 1.0), bottom), count - 1);
    QCOMPARE(layout.nearestPageInLayout(last.rect.center(), 0.0), count - 1);
    QCOMPARE(layout.pageAtLayoutPoint(last.rect.center(), 0.0), count - 1);
    QCOMPARE(layout.pageAtLayoutPoint(layout.cells[0].rect.center(), bottom), 0);
}

void TestZoPDFPageLayout::geometryTableRuns()
{
    ZoPDFPageGeometryTable table;
    QVERIFY(table.isEmpty());
    ZoPDFPageGeometry turned = page(842, 595);
    turned.rotation = 1;
    // Sizes that QSizeF's fuzzy comparison would call equal stay apart.
    const ZoPDFPageGeometry almost = page(595.0 + 1e-13, 842);
    table << page(595, 842) << page(595, 842) << turned << almost;
    table.append(page(595, 842), 3);
    table.append(turned, 0);
    QCOMPARE(table.size(), 7);
    QCOMPARE(table.runCount(), 4);
    const QList<double> widths = {595, 595, 842, 595.0 + 1e-13, 595, 595, 595};
    for (int i = 0; i < table.size(); ++i) {
        QVERIFY(table.at(i).size.width() == widths.at(i));
        QCOMPARE(table.at(i).rotation, i == 2 ? 1 : 0);
    }
    QCOMPARE(table.last().size, QSizeF(595, 842));
    table.clear();
    QCOMPARE(table.size(), 0);
    QCOMPARE(table.runCount(), 0);
}

QTEST_GUILESS_MAIN(TestZoPDFPageLayout)
#include "tst_zopdfpagelayout.moc"

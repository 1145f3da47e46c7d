// Page layout of a single view and the page-cell lookup on it.
#include "view/zopdfpagelayout.h"

#include "app/zogeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

ZoPDFPageLayout::ZoPDFPageLayout()
    : totalSize(0.0, 0.0)
{
}

bool ZoPDFPageLayout::isContinuousViewMode(int p_viewMode)
{
    return p_viewMode == 1 || p_viewMode == 3 || p_viewMode == 5;
}

const ZoPDFPageLayoutRowRun &ZoPDFPageLayoutRuns::runOfRow(int p_row) const
{
    const auto run = std::upper_bound(runs.cbegin(), runs.cend(), p_row,
                                      [](int p_at, const ZoPDFPageLayoutRowRun &p_run) { return p_at < p_run.firstRow; });
    Q_ASSERT(run != runs.cbegin());
    return *(run - 1);
}

QRectF ZoPDFPageLayoutCellSource::rect(int p_index) const
{
    const int position = p_index + cover;
    const int row = position / columnCount;
    const ZoPDFPageLayoutRowRun &run = rows.runOfRow(row);
    const QRectF rect = rows.rowRects.at(run.cellOffset + position % columnCount - run.firstColumn);
    return rect.translated(0.0, rows.rowTop(run, row));
}

ZoPDFPageLayoutCell ZoPDFPageLayoutCellSource::item(int p_index) const
{
    ZoPDFPageLayoutCell cell;
    cell.pageIndex = p_index;
    cell.row = (p_index + cover) / columnCount;
    cell.column = (p_index + cover) % columnCount;
    cell.rect = rect(p_index);
    return cell;
}

ZoPDFPageLayoutRow ZoPDFPageLayoutRowSource::item(int p_index) const
{
    const ZoPDFPageLayoutRowRun &run = rows.runOfRow(p_index);
    const double top = rows.rowTop(run, p_index);
    ZoPDFPageLayoutRow row;
    row.pageCount = run.pageCount;
    const double width = columnWidthSum + (run.pageCount >= 2 ? rows.gap * (run.pageCount - 1) : 0.0);
    row.rowRect = QRectF(rows.gap, top, width, run.height);
    row.contentRect = QRectF(canvasWidth / 2.0 - run.ownWidth / 2.0, top, run.ownWidth, run.height);
    return row;
}

int ZoPDFPageLayoutGridSource::at(int p_row, int p_column) const
{
    if (p_row < 0 || p_row >= rowCount || p_column < 0 || p_column >= columnCount)
        return -1;
    const qint64 t = qint64(p_row) * columnCount + p_column - cover;
    return (t >= 0 && t < pageCount) ? int(t) : -1;
}

QVector<int> ZoPDFPageLayoutGridSource::item(int p_row) const
{
    QVector<int> row(columnCount, -1);
    for (int c = 0; c < columnCount; ++c)
        row[c] = at(p_row, c);
    return row;
}

void ZoPDFPageLayout::compute(const ZoPDFPageGeometryTable *p_geometries, int p_viewMode, int p_rotation,
                              double p_scale, int p_columns, double p_gap)
{
    *this = ZoPDFPageLayout();
    if (!p_geometries)
        return;

    const int cover = (p_viewMode == 4 || p_viewMode == 5) ? 1 : 0;
    const bool continuous = isContinuousViewMode(p_viewMode);
    // A column count below 1 would divide by zero below; the setting never goes below 2.
    columnCount = (p_viewMode == 0 || p_viewMode == 1) ? 1 : std::max(1, p_columns);
    const bool transpose = p_rotation == 1 || p_rotation == 3;

    pageCount = p_geometries->size();
    rowCount = int((qint64(pageCount) + cover + columnCount - 1) / columnCount);
    grid.source = {rowCount, columnCount, cover, pageCount};
    // Each row's pages are the indexes from its first position on, fewer in the first row
    // with a cover cell and in the last row.
    auto rowPages = [&](int p_row, int *p_first, int *p_last) {
        const qint64 start = qint64(p_row) * columnCount - cover;
        *p_first = int(std::max<qint64>(start, 0));
        *p_last = int(std::min<qint64>(start + columnCount, pageCount)) - 1;
    };
    auto cellSize = [&](int p_index) {
        QSizeF size = p_geometries->at(p_index).size;
        if (transpose)
            size.transpose();
        return size * p_scale;
    };

    // The rows in runs of rows alike. A full row whose pages all lie in one run of equal
    // table entries is alike every full row after it within that run, so a run of equal
    // pages costs one row's work; any row alike the run before it joins that run.
    QVector<ZoPDFPageLayoutRowRun> runs;
    QVector<QRectF> rects;
    QVector<QSizeF> sizes;
    for (int r = 0; r < rowCount;) {
        int first = 0, last = -1;
        rowPages(r, &first, &last);
        const int count = last - first + 1;
        int alikeRows = 1;
        if (count == columnCount) {
            const int end = p_geometries->runEnd(first);
            if (last < end)
                alikeRows += (end - 1 - last) / columnCount;
        }
        sizes.clear();
        double height = 0.0;
        double ownWidth = 0.0;
        for (int index = first; index <= last; ++index) {
            const QSizeF size = cellSize(index);
            sizes << size;
            height = std::max(height, size.height());
            ownWidth += size.width();
        }
        if (count >= 2)
            ownWidth += p_gap * (count - 1);
        const int firstColumn = count > 0 ? (first + cover) % columnCount : 0;

        if (!runs.isEmpty()) {
            ZoPDFPageLayoutRowRun &previous = runs.last();
            bool alike = previous.pageCount == count && previous.firstColumn == firstColumn;
            for (int k = 0; alike && k < count; ++k) {
                const QRectF &rect = rects.at(previous.cellOffset + k);
                alike = rect.width() == sizes.at(k).width() && rect.height() == sizes.at(k).height();
            }
            if (alike) {
                previous.rowCount += alikeRows;
                r += alikeRows;
                continue;
            }
        }
        ZoPDFPageLayoutRowRun run;
        run.firstRow = r;
        run.rowCount = alikeRows;
        run.pageCount = count;
        run.firstColumn = firstColumn;
        run.cellOffset = rects.size();
        run.height = height;
        run.ownWidth = ownWidth;
        for (const QSizeF &size : qAsConst(sizes))
            rects << QRectF(QPointF(0.0, 0.0), size);
        runs << run;
        tallestRowHeight = std::max(tallestRowHeight, height);
        r += alikeRows;
    }

    columns.resize(columnCount);
    QVector<double> columnWidths(columnCount, 0.0);
    QVector<double> columnHeights(columnCount, 0.0);
    double stackedHeight = 0.0;
    for (const ZoPDFPageLayoutRowRun &run : qAsConst(runs)) {
        for (int k = 0; k < run.pageCount; ++k) {
            const int c = run.firstColumn + k;
            columns[c].pageCount += run.rowCount;
            columnWidths[c] = std::max(columnWidths[c], rects.at(run.cellOffset + k).width());
            columnHeights[c] += run.rowCount * run.height;
        }
        stackedHeight += run.rowCount * run.height;
    }
    double contentHeight = 0.0;
    double columnWidthSum = 0.0;
    for (int c = 0; c < columnCount; ++c) {
        ZoPDFPageLayoutColumn &column = columns[c];
        double height = columnHeights.at(c);
        if (column.pageCount >= 2)
            height += p_gap * (column.pageCount - 1);
        column.rect.setSize(QSizeF(columnWidths.at(c), height));
        contentHeight = std::max(contentHeight, height);
        columnWidthSum += columnWidths.at(c);
    }
    // Rows are stacked with one gap between them, so the canvas must hold all of them.
    // The tallest column alone falls a row short in the cover modes when no column holds
    // a page in every row (an even page count with two columns): the last row would lie
    // below the canvas and could not be scrolled to.
    if (rowCount >= 2)
        stackedHeight += p_gap * (rowCount - 1);
    contentHeight = std::max(contentHeight, stackedHeight);

    double contentWidth = 0.0;
    for (const ZoPDFPageLayoutRowRun &run : qAsConst(runs)) {
        double rowWidth = columnWidthSum;
        if (run.pageCount >= 2)
            rowWidth += p_gap * (run.pageCount - 1);
        contentWidth = std::max(contentWidth, rowWidth);
    }

    totalSize = QSizeF(contentWidth + 2.0 * p_gap, contentHeight + 2.0 * p_gap);

    double y = p_gap;
    for (ZoPDFPageLayoutRowRun &run : runs) {
        run.top = y;
        y += run.rowCount * (run.height + p_gap);
    }

    double x = p_gap;
    for (ZoPDFPageLayoutColumn &column : columns) {
        column.rect.moveTo(x, p_gap);
        x += column.rect.width() + p_gap;
    }

    // Each run's page rectangles for any of its rows, their tops measured from the row's.
    for (const ZoPDFPageLayoutRowRun &run : qAsConst(runs)) {
        double runningX = totalSize.width() / 2.0 - run.ownWidth / 2.0;
        for (int k = 0; k < run.pageCount; ++k) {
            const int c = run.firstColumn + k;
            QRectF &rect = rects[run.cellOffset + k];
            double slotLeft;
            double slotWidth;
            if (continuous) {
                slotLeft = columns[c].rect.left();
                slotWidth = columns[c].rect.width();
            } else {
                slotLeft = runningX;
                slotWidth = rect.width();
                runningX += rect.width() + p_gap;
            }
            // Even columns lean right and odd ones left, so facing pages meet at the gutter.
            const double left = (c % 2 == 0) ? slotLeft + slotWidth - rect.width() : slotLeft;
            rect.moveTo(left, run.height / 2.0 - rect.height() / 2.0);
        }
    }

    ZoPDFPageLayoutRuns shared;
    shared.runs = runs;
    shared.rowRects = rects;
    shared.gap = p_gap;
    cells.source.rows = shared;
    cells.source.pageCount = pageCount;
    cells.source.cover = cover;
    cells.source.columnCount = columnCount;
    rows.source.rows = shared;
    rows.source.rowCount = rowCount;
    rows.source.columnWidthSum = columnWidthSum;
    rows.source.canvasWidth = totalSize.width();
}

int ZoPDFPageLayout::pageIndexAt(int p_row, int p_column) const
{
    return grid.source.at(p_row, p_column);
}

int ZoPDFPageLayout::searchStartIndex(double p_scrollY) const
{
    const int n = cells.size();
    if (n == 0)
        return 0;
    double start = 0.0;
    if (totalSize.height() > 0.0)
        start = std::round(p_scrollY / totalSize.height() * n);
    // Clamped as a double: a wild scroll value must not overflow the conversion to int.
    if (!(start >= 0.0))
        start = 0.0;
    start = std::min(start, double(n - 1));
    return int(start);
}

double ZoPDFPageLayout::rowTopOf(int p_index) const
{
    const int row = (p_index + cells.source.cover) / columnCount;
    const ZoPDFPageLayoutRuns &runs = rows.source.rows;
    return runs.rowTop(runs.runOfRow(row), row);
}

double ZoPDFPageLayout::rowBottomOf(int p_index) const
{
    const int row = (p_index + cells.source.cover) / columnCount;
    const ZoPDFPageLayoutRuns &runs = rows.source.rows;
    const ZoPDFPageLayoutRowRun &run = runs.runOfRow(row);
    return runs.rowTop(run, row) + run.height;
}

template <typename Before>
int ZoPDFPageLayout::firstRowNotBefore(int p_from, Before p_before) const
{
    // Rows follow one another down the canvas, so the rows before lie at the start.
    int low = p_from;
    int high = rowCount;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (p_before(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

double ZoPDFPageLayout::rowMiddle(int p_row) const
{
    const ZoPDFPageLayoutRuns &runs = rows.source.rows;
    const ZoPDFPageLayoutRowRun &run = runs.runOfRow(p_row);
    return runs.rowTop(run, p_row) + run.height / 2.0;
}

int ZoPDFPageLayout::firstRowReaching(double p_y) const
{
    const ZoPDFPageLayoutRuns &runs = rows.source.rows;
    return firstRowNotBefore(0, [&](int p_row) {
        const ZoPDFPageLayoutRowRun &run = runs.runOfRow(p_row);
        return runs.rowTop(run, p_row) + run.height < p_y;
    });
}

int ZoPDFPageLayout::pageCentredNearest(double p_y) const
{
    if (pageCount == 0)
        return -1;
    // A row before the first page's holds the cover cell alone.
    const int firstRow = cells.source.cover / columnCount;
    int row = firstRowNotBefore(firstRow, [&](int p_row) { return rowMiddle(p_row) < p_y; });
    if (row == rowCount)
        row = rowCount - 1;
    else if (row > firstRow && !(std::abs(rowMiddle(row - 1) - p_y) > std::abs(rowMiddle(row) - p_y)))
        --row;
    return int(std::max<qint64>(qint64(row) * columnCount - cells.source.cover, 0));
}

// Rows are stacked top to bottom in page order, and a cell lies within its row's band, so
// once the band of a visited cell lies beyond what the visit can still use, so do the
// bands of every cell further in that direction: the visit ends there on that side.
template <typename Visit, typename PastAbove, typename PastBelow>
void ZoPDFPageLayout::visitFromStart(double p_scrollY, Visit p_visit, PastAbove p_pastUp, PastBelow p_pastDown) const
{
    const int n = cells.size();
    const int start = searchStartIndex(p_scrollY);
    bool upOpen = true;
    bool downOpen = true;
    for (int k = 0; k < n && (upOpen || downOpen); ++k) {
        const int up = start + k;
        if (upOpen && up < n) {
            if (p_pastUp(up))
                upOpen = false;
            else if (p_visit(up))
                return;
        }
        const int down = start - k;
        if (downOpen && down >= 0) {
            if (p_pastDown(down))
                downOpen = false;
            else if (p_visit(down))
                return;
        }
        if (up >= n - 1 && down <= 0)
            return;
    }
}

int ZoPDFPageLayout::nearestPageInLayout(const QPointF &p_layoutPoint, double p_scrollY) const
{
    int best = -1;
    double bestDistance = 0.0;
    const double y = p_layoutPoint.y();
    visitFromStart(
        p_scrollY,
        [&](int p_index) {
            const double distance = pointToRectDistance(p_layoutPoint, cells.source.rect(p_index));
            if (distance <= 0.0) {
                best = p_index;
                return true;
            }
            if (best < 0 || distance < bestDistance) {
                best = p_index;
                bestDistance = distance;
            }
            return false;
        },
        [&](int p_index) { return best >= 0 && rowTopOf(p_index) - y > bestDistance; },
        [&](int p_index) { return best >= 0 && y - rowBottomOf(p_index) > bestDistance; });
    return best;
}

int ZoPDFPageLayout::pageAtLayoutPoint(const QPointF &p_layoutPoint, double p_scrollY) const
{
    const QRectF probe(p_layoutPoint, QSizeF(1.0, 1.0));
    int found = -1;
    visitFromStart(
        p_scrollY,
        [&](int p_index) {
            if (cells.source.rect(p_index).intersects(probe)) {
                found = p_index;
                return true;
            }
            return false;
        },
        [&](int p_index) { return rowTopOf(p_index) > probe.bottom(); },
        [&](int p_index) { return rowBottomOf(p_index) < probe.top(); });
    return found;
}

QList<int> ZoPDFPageLayout::pagesIntersecting(const QRectF &p_rect) const
{
    QList<int> pages;
    const ZoPDFPageLayoutRuns &runs = rows.source.rows;
    // The walk starts at the first row that may meet the rectangle and ends at the first
    // row below it.
    for (int r = firstRowReaching(p_rect.top()); r < rowCount; ++r) {
        if (runs.rowTop(runs.runOfRow(r), r) > p_rect.bottom())
            break;
        for (int c = 0; c < columnCount; ++c) {
            const int index = grid.source.at(r, c);
            if (index >= 0 && cells.source.rect(index).intersects(p_rect))
                pages << index;
        }
    }
    return pages;
}

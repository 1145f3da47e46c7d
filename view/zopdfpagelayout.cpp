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

ZoPDFPageLayoutCell ZoPDFPageLayoutCellSource::item(int p_index) const
{
    ZoPDFPageLayoutCell cell;
    cell.pageIndex = p_index;
    cell.row = (p_index + cover) / columnCount;
    cell.column = (p_index + cover) % columnCount;
    cell.rect = rects.at(p_index);
    return cell;
}

ZoPDFPageLayoutRow ZoPDFPageLayoutRowSource::item(int p_index) const
{
    const Record &record = records.at(p_index);
    ZoPDFPageLayoutRow row;
    row.pageCount = record.pageCount;
    const double width = columnWidthSum + (record.pageCount >= 2 ? gap * (record.pageCount - 1) : 0.0);
    row.rowRect = QRectF(gap, record.top, width, record.height);
    row.contentRect =
        QRectF(canvasWidth / 2.0 - record.ownWidth / 2.0, record.top, record.ownWidth, record.height);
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
    // The per-page tables keep their memory from one computation to the next: a zoom step
    // recomputes a document of a million pages, and fresh tables would be allocated and
    // cleared each time. Every entry is written below.
    QVector<QRectF> rects;
    rects.swap(cells.source.rects);
    QVector<ZoPDFPageLayoutRowSource::Record> records;
    records.swap(rows.source.records);
    *this = ZoPDFPageLayout();
    if (!p_geometries)
        return;

    const int cover = (p_viewMode == 4 || p_viewMode == 5) ? 1 : 0;
    const bool continuous = isContinuousViewMode(p_viewMode);
    // A column count below 1 would divide by zero below; the setting never goes below 2.
    columnCount = (p_viewMode == 0 || p_viewMode == 1) ? 1 : std::max(1, p_columns);
    const bool transpose = p_rotation == 1 || p_rotation == 3;

    pageCount = p_geometries->size();
    cells.source.cover = cover;
    cells.source.columnCount = columnCount;
    rects.resize(pageCount);
    for (int i = 0; i < pageCount; ++i) {
        QSizeF size = p_geometries->at(i).size;
        if (transpose)
            size.transpose();
        rects[i] = QRectF(QPointF(0.0, 0.0), size * p_scale);
    }

    rowCount = int(std::ceil(double(pageCount + cover) / double(columnCount)));
    grid.source = {rowCount, columnCount, cover, pageCount};
    // Each row's pages are the indexes from its first position on, fewer in the first row
    // with a cover cell and in the last row.
    auto rowPages = [&](int p_row, int *p_first, int *p_last) {
        const qint64 start = qint64(p_row) * columnCount - cover;
        *p_first = int(std::max<qint64>(start, 0));
        *p_last = int(std::min<qint64>(start + columnCount, pageCount)) - 1;
    };

    records.resize(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        ZoPDFPageLayoutRowSource::Record &row = records[r];
        row = ZoPDFPageLayoutRowSource::Record();
        int first = 0, last = -1;
        rowPages(r, &first, &last);
        double height = 0.0;
        double ownWidth = 0.0;
        for (int index = first; index <= last; ++index) {
            ++row.pageCount;
            height = std::max(height, rects.at(index).height());
            ownWidth += rects.at(index).width();
        }
        if (row.pageCount >= 2)
            ownWidth += p_gap * (row.pageCount - 1);
        row.height = height;
        row.ownWidth = ownWidth;
        tallestRowHeight = std::max(tallestRowHeight, height);
    }

    columns.resize(columnCount);
    QVector<double> columnWidths(columnCount, 0.0);
    QVector<double> columnHeights(columnCount, 0.0);
    for (int r = 0; r < rowCount; ++r) {
        int first = 0, last = -1;
        rowPages(r, &first, &last);
        for (int index = first; index <= last; ++index) {
            const int c = (index + cover) % columnCount;
            ++columns[c].pageCount;
            columnWidths[c] = std::max(columnWidths[c], rects.at(index).width());
            columnHeights[c] += records.at(r).height;
        }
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
    double stackedHeight = 0.0;
    for (const ZoPDFPageLayoutRowSource::Record &row : qAsConst(records))
        stackedHeight += row.height;
    if (rowCount >= 2)
        stackedHeight += p_gap * (rowCount - 1);
    contentHeight = std::max(contentHeight, stackedHeight);

    double contentWidth = 0.0;
    for (const ZoPDFPageLayoutRowSource::Record &row : qAsConst(records)) {
        double rowWidth = columnWidthSum;
        if (row.pageCount >= 2)
            rowWidth += p_gap * (row.pageCount - 1);
        contentWidth = std::max(contentWidth, rowWidth);
    }

    totalSize = QSizeF(contentWidth + 2.0 * p_gap, contentHeight + 2.0 * p_gap);
    rows.source.gap = p_gap;
    rows.source.columnWidthSum = columnWidthSum;
    rows.source.canvasWidth = totalSize.width();

    double y = p_gap;
    for (ZoPDFPageLayoutRowSource::Record &row : records) {
        row.top = y;
        y += row.height + p_gap;
    }

    double x = p_gap;
    for (ZoPDFPageLayoutColumn &column : columns) {
        column.rect.moveTo(x, p_gap);
        x += column.rect.width() + p_gap;
    }

    for (int r = 0; r < rowCount; ++r) {
        const ZoPDFPageLayoutRowSource::Record &row = records.at(r);
        double runningX = totalSize.width() / 2.0 - row.ownWidth / 2.0;
        int first = 0, last = -1;
        rowPages(r, &first, &last);
        for (int index = first; index <= last; ++index) {
            const int c = (index + cover) % columnCount;
            QRectF &rect = rects[index];
            const double slotTop = row.top;
            const double slotHeight = row.height;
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
            const double top = slotTop + slotHeight / 2.0 - rect.height() / 2.0;
            rect.moveTo(left, top);
        }
    }
    cells.source.rects.swap(rects);
    rows.source.records.swap(records);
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
    return rows.source.records.at((p_index + cells.source.cover) / columnCount).top;
}

double ZoPDFPageLayout::rowBottomOf(int p_index) const
{
    const ZoPDFPageLayoutRowSource::Record &row = rows.source.records.at((p_index + cells.source.cover) / columnCount);
    return row.top + row.height;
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
            const double distance = pointToRectDistance(p_layoutPoint, cells.source.rects.at(p_index));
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
            if (cells.source.rects.at(p_index).intersects(probe)) {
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
    const QVector<ZoPDFPageLayoutRowSource::Record> &records = rows.source.records;
    // Row bands follow one another down the canvas: the first row that may meet the
    // rectangle is found by halving, and the walk ends at the first row below it.
    auto row = std::lower_bound(records.cbegin(), records.cend(), p_rect.top(),
                                [](const ZoPDFPageLayoutRowSource::Record &p_row, double p_top) {
                                    return p_row.top + p_row.height < p_top;
                                });
    for (; row != records.cend() && row->top <= p_rect.bottom(); ++row) {
        const int r = int(row - records.cbegin());
        for (int c = 0; c < columnCount; ++c) {
            const int index = grid.source.at(r, c);
            if (index >= 0 && cells.source.rects.at(index).intersects(p_rect))
                pages << index;
        }
    }
    return pages;
}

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
    cells.resize(pageCount);
    for (int i = 0; i < pageCount; ++i) {
        QSizeF size = p_geometries->at(i).size;
        if (transpose)
            size.transpose();
        cells[i].pageIndex = i;
        cells[i].rect = QRectF(QPointF(0.0, 0.0), size * p_scale);
    }

    rowCount = int(std::ceil(double(pageCount + cover) / double(columnCount)));
    grid.fill(QVector<int>(columnCount, -1), rowCount);
    int t = -cover;
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c, ++t) {
            if (t < 0 || t >= pageCount)
                continue;
            grid[r][c] = t;
            cells[t].row = r;
            cells[t].column = c;
        }
    }

    rows.resize(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        ZoPDFPageLayoutRow &row = rows[r];
        double height = 0.0;
        for (int index : grid[r]) {
            if (index < 0)
                continue;
            ++row.pageCount;
            height = std::max(height, cells[index].rect.height());
        }
        row.rowRect.setHeight(height);
        row.contentRect.setHeight(height);
        tallestRowHeight = std::max(tallestRowHeight, height);
    }

    columns.resize(columnCount);
    double contentHeight = 0.0;
    double columnWidthSum = 0.0;
    for (int c = 0; c < columnCount; ++c) {
        ZoPDFPageLayoutColumn &column = columns[c];
        double width = 0.0;
        double height = 0.0;
        for (int r = 0; r < rowCount; ++r) {
            const int index = grid[r][c];
            if (index < 0)
                continue;
            ++column.pageCount;
            width = std::max(width, cells[index].rect.width());
            height += rows[r].rowRect.height();
        }
        if (column.pageCount >= 2)
            height += p_gap * (column.pageCount - 1);
        column.rect.setSize(QSizeF(width, height));
        contentHeight = std::max(contentHeight, height);
        columnWidthSum += width;
    }
    // Rows are stacked with one gap between them, so the canvas must hold all of them.
    // The tallest column alone falls a row short in the cover modes when no column holds
    // a page in every row (an even page count with two columns): the last row would lie
    // below the canvas and could not be scrolled to.
    double stackedHeight = 0.0;
    for (const ZoPDFPageLayoutRow &row : rows)
        stackedHeight += row.rowRect.height();
    if (rowCount >= 2)
        stackedHeight += p_gap * (rowCount - 1);
    contentHeight = std::max(contentHeight, stackedHeight);

    double contentWidth = 0.0;
    for (int r = 0; r < rowCount; ++r) {
        ZoPDFPageLayoutRow &row = rows[r];
        double ownWidth = 0.0;
        for (int index : grid[r]) {
            if (index >= 0)
                ownWidth += cells[index].rect.width();
        }
        double rowWidth = columnWidthSum;
        if (row.pageCount >= 2) {
            rowWidth += p_gap * (row.pageCount - 1);
            ownWidth += p_gap * (row.pageCount - 1);
        }
        row.rowRect.setWidth(rowWidth);
        row.contentRect.setWidth(ownWidth);
        contentWidth = std::max(contentWidth, rowWidth);
    }

    totalSize = QSizeF(contentWidth + 2.0 * p_gap, contentHeight + 2.0 * p_gap);

    double y = p_gap;
    for (ZoPDFPageLayoutRow &row : rows) {
        row.rowRect.moveTo(p_gap, y);
        row.contentRect.moveTo(totalSize.width() / 2.0 - row.contentRect.width() / 2.0, y);
        y += row.rowRect.height() + p_gap;
    }

    double x = p_gap;
    for (ZoPDFPageLayoutColumn &column : columns) {
        column.rect.moveTo(x, p_gap);
        x += column.rect.width() + p_gap;
    }

    for (int r = 0; r < rowCount; ++r) {
        const ZoPDFPageLayoutRow &row = rows[r];
        double runningX = row.contentRect.left();
        for (int c = 0; c < columnCount; ++c) {
            const int index = grid[r][c];
            if (index < 0)
                continue;
            QRectF &rect = cells[index].rect;
            const double slotTop = row.rowRect.top();
            const double slotHeight = row.rowRect.height();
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
}

const ZoPDFPageLayoutCell *ZoPDFPageLayout::cellAt(int p_row, int p_column) const
{
    if (p_row < 0 || p_row >= grid.size() || p_column < 0 || p_column >= grid[p_row].size())
        return nullptr;
    const int index = grid[p_row][p_column];
    return (index >= 0 && index < cells.size()) ? &cells[index] : nullptr;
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

template <typename Visit>
void ZoPDFPageLayout::visitFromStart(double p_scrollY, Visit p_visit) const
{
    const int n = cells.size();
    const int start = searchStartIndex(p_scrollY);
    for (int k = 0; k < n; ++k) {
        const int up = start + k;
        if (up < n && p_visit(up))
            return;
        const int down = start - k;
        if (down >= 0 && p_visit(down))
            return;
    }
}

int ZoPDFPageLayout::nearestPageInLayout(const QPointF &p_layoutPoint, double p_scrollY) const
{
    int best = -1;
    double bestDistance = 0.0;
    visitFromStart(p_scrollY, [&](int p_index) {
        const double distance = pointToRectDistance(p_layoutPoint, cells[p_index].rect);
        if (distance <= 0.0) {
            best = p_index;
            return true;
        }
        if (best < 0 || distance < bestDistance) {
            best = p_index;
            bestDistance = distance;
        }
        return false;
    });
    return best;
}

int ZoPDFPageLayout::pageAtLayoutPoint(const QPointF &p_layoutPoint, double p_scrollY) const
{
    const QRectF probe(p_layoutPoint, QSizeF(1.0, 1.0));
    int found = -1;
    visitFromStart(p_scrollY, [&](int p_index) {
        if (cells[p_index].rect.intersects(probe)) {
            found = p_index;
            return true;
        }
        return false;
    });
    return found;
}

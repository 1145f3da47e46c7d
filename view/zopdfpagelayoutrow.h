// One row of a view's page grid.
#pragma once

#include <QRectF>

struct ZoPDFPageLayoutRow
{
    // Pages in this row (empty grid positions do not count).
    int pageCount = 0;
    // The full band of the row, as wide as all columns together.
    QRectF rowRect;
    // The row's own pages packed side by side, centred horizontally on the canvas.
    QRectF contentRect;
};

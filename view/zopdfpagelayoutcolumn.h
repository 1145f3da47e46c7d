// One column of a view's page grid.
#pragma once

#include <QRectF>

struct ZoPDFPageLayoutColumn
{
    // Rows in which this column holds a page.
    int pageCount = 0;
    // The column's band; its height counts only the rows that hold a page in it.
    QRectF rect;
};

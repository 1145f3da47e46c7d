// One page's place on a view's layout canvas.
#pragma once

#include <QRectF>

struct ZoPDFPageLayoutCell
{
    int pageIndex = -1;
    int row = -1;
    int column = -1;
    // The page's rectangle on the canvas, in layout pixels.
    QRectF rect;
};

// One end of a text selection as the text selection tool keeps it: the same point in the
// single view's pixels, in layout space and on its page, with the character position there.
#pragma once

#include <QPointF>

struct ZoPDFTextSelectPoint
{
    // Widget pixels of the single view.
    QPointF viewPos;
    // Layout pixels of the single view.
    QPointF layoutPos;
    // PDF user space of the page, y up.
    QPointF pagePos;
    // -1: no page.
    int pageIndex = -1;
    // A character index plus where in the character (below .5 its left half); -1.0: none.
    double charPos = -1.0;
};

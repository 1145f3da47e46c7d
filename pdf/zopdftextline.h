// One line of a page's text: its characters and the quadrilaterals that follow the line's
// direction, so that turned text is selected and drawn along its own baseline.
#pragma once

#include <QPolygonF>
#include <QRectF>

struct ZoPDFTextLine
{
    int first = 0;
    int last = -1;
    // Radians, clockwise in page space, of the character that opened the line.
    double angle = 0.0;
    QRectF bounds;
    // Points 0 and 3 are the left edge, points 0 and 1 the edge along the text.
    QPolygonF lineQuad;
    // Strips one page diagonal wide beside the line, for hits next to a line's ends.
    QPolygonF leftMarginQuad;
    QRectF leftMarginBounds;
    QPolygonF rightMarginQuad;
    QRectF rightMarginBounds;
};

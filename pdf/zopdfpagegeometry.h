// What a document knows of one page's shape without loading it: the displayed size, the
// page's own rotation and its page box. Views lay their pages out from a table of these.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QVector>

class ZoPDFDocument;

struct ZoPDFPageGeometry
{
    // Width and height in points as the page is displayed (its own rotation applied).
    QSizeF size;
    // The page's own rotation in quarter turns clockwise, 0 to 3.
    int rotation = 0;
    // The page box in PDF user space, normalised (x, y are the smaller edges).
    QRectF box;

    // The page box from the edges the engine reports (left, top, right, bottom). Engines
    // report boxes with either vertical edge first, so the result is normalised.
    static QRectF boxFromEdges(double p_left, double p_top, double p_right, double p_bottom);
};

using ZoPDFPageGeometryTable = QVector<ZoPDFPageGeometry>;

// Empties the table; with a document, gives it one entry per page from the document's
// per-page size, rotation and box queries (which do not load pages; read for all pages in
// one pass where the document can). A query that fails leaves its entry's fields at zero.
void loadPageGeometries(ZoPDFPageGeometryTable &p_table, ZoPDFDocument *p_document);

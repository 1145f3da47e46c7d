// The page box normalisation of the per-page geometry record and the table of a document.
#include "pdf/zopdfpagegeometry.h"

#include "pdf/zopdfdocument.h"

QRectF ZoPDFPageGeometry::boxFromEdges(double p_left, double p_top, double p_right, double p_bottom)
{
    return QRectF(p_left, p_top, p_right - p_left, p_bottom - p_top).normalized();
}

void loadPageGeometries(ZoPDFPageGeometryTable &p_table, ZoPDFDocument *p_document)
{
    p_table.clear();
    if (!p_document || p_document->readPageGeometries(&p_table))
        return;
    const int count = p_document->pageCount();
    p_table.resize(count);
    for (int i = 0; i < count; ++i) {
        ZoPDFPageGeometry &entry = p_table[i];
        double width = 0.0, height = 0.0;
        if (p_document->pageSize(i, &width, &height))
            entry.size = QSizeF(width, height);
        int rotation = 0;
        if (p_document->pageRotation(i, &rotation))
            entry.rotation = rotation;
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
        if (p_document->pageBox(i, &left, &top, &right, &bottom))
            entry.box = ZoPDFPageGeometry::boxFromEdges(left, top, right, bottom);
    }
}

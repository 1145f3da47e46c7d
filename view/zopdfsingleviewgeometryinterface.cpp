// Conversion and lookup operations shared by every single view.
#include "view/zopdfsingleviewgeometryinterface.h"

#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfpagelayout.h"

// Builds conversions and page lookups on the accessors each single view implements. Points go
// through the shared transform graph, and vectors are made from two converted points. The lookups
// first bring a view point into layout pixels, then ask the page layout, passing the vertical
// scroll offset as the hint where to start.
QPointF ZoPDFSingleViewGeometryInterface::mapPoint(const QPointF &p_point, int p_fromSpace, int p_toSpace,
                                                   int *p_pageIdx, bool p_findPage) const
{
    return ZoPDFDocSingleViewTransformGraph::instance().transformPoint(this, p_point, p_fromSpace, p_toSpace,
                                                                       p_pageIdx, p_findPage);
}

QVector2D ZoPDFSingleViewGeometryInterface::mapVector(const QVector2D &p_vector, int p_fromSpace, int p_toSpace,
                                                      int *p_pageIdx, bool p_findPage) const
{
    // Subtracting the converted origin cancels any shift: if (0, 0) maps to (10, 20) and (3, 0) to
    // (16, 20), the vector (3, 0) becomes (6, 0).
    const QPointF origin = mapPoint(QPointF(0.0, 0.0), p_fromSpace, p_toSpace, p_pageIdx, p_findPage);
    const QPointF end = mapPoint(p_vector.toPointF(), p_fromSpace, p_toSpace, p_pageIdx, p_findPage);
    return QVector2D(end - origin);
}

int ZoPDFSingleViewGeometryInterface::nearestPageInLayout(const QPointF &p_layoutPoint) const
{
    return pageLayout().nearestPageInLayout(p_layoutPoint, scrollOffset().y());
}

int ZoPDFSingleViewGeometryInterface::pageAt(const QPointF &p_viewPoint) const
{
    const QPointF layoutPoint = mapPoint(p_viewPoint, ZoPDFDocSingleViewTransformGraph::SpaceViewPixels,
                                         ZoPDFDocSingleViewTransformGraph::SpaceLayoutPixels);
    // Well clear of every page this gives -1, whereas nearestPageAt still returns the closest one.
    return pageLayout().pageAtLayoutPoint(layoutPoint, scrollOffset().y());
}

int ZoPDFSingleViewGeometryInterface::nearestPageAt(const QPointF &p_viewPoint) const
{
    const QPointF layoutPoint = mapPoint(p_viewPoint, ZoPDFDocSingleViewTransformGraph::SpaceViewPixels,
                                         ZoPDFDocSingleViewTransformGraph::SpaceLayoutPixels);
    return nearestPageInLayout(layoutPoint);
}

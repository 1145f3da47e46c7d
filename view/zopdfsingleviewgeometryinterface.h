// What the coordinate conversions and page lookups need of a single view: its layout, the
// page geometry of its document, its offsets, scale and rotation. Single views implement
// it; the conversion and lookup operations are built on it once, here.
#pragma once

#include "pdf/zopdfpagegeometry.h"

#include <QPointF>
#include <QVector2D>

class ZoPDFPageLayout;

class ZoPDFSingleViewGeometryInterface
{
public:
    virtual ~ZoPDFSingleViewGeometryInterface() = default;

    // The view's layout, brought up to date first when it is stale.
    virtual const ZoPDFPageLayout &pageLayout() const = 0;
    // The document's page geometry table (empty without a document).
    virtual const ZoPDFPageGeometryTable &pageGeometries() const = 0;
    // Offset from view pixels to centred view pixels, brought up to date first when stale.
    virtual QPointF centringOffset() const = 0;
    // The layout-pixel position shown at the centred view's top-left corner.
    virtual QPointF scrollOffset() const = 0;
    // View rotation in quarter turns clockwise, 0 to 3.
    virtual int rotation() const = 0;
    // Layout pixels per point: the application's DPI factor times the view's zoom.
    virtual double viewScale() const = 0;

    // Converts a point between two coordinate spaces (numbered as in
    // ZoPDFDocSingleViewTransformGraph::Space). Conversions about a page read the page
    // index from p_pageIdx (page 0 without one); with p_findPage a conversion out of layout
    // pixels takes the page nearest to the point instead and stores it into p_pageIdx.
    QPointF mapPoint(const QPointF &p_point, int p_fromSpace, int p_toSpace, int *p_pageIdx = nullptr,
                     bool p_findPage = false) const;
    // Converts a vector as the difference of the converted (0, 0) and end point.
    QVector2D mapVector(const QVector2D &p_vector, int p_fromSpace, int p_toSpace, int *p_pageIdx = nullptr,
                        bool p_findPage = false) const;

    // Page-cell lookup, starting at the page the vertical scroll position points at.
    int nearestPageInLayout(const QPointF &p_layoutPoint) const;
    int pageAt(const QPointF &p_viewPoint) const;
    int nearestPageAt(const QPointF &p_viewPoint) const;
};

// The coordinate spaces of a single view, from widget pixels down to the PDF file's own
// coordinates, and the conversion of a point between any two of them along the shortest
// chain of neighbouring spaces.
#pragma once

#include "pdf/zopdfpagegeometry.h"
#include "view/zopdfpagelayoutcell.h"

#include <QPointF>
#include <QSizeF>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class ZoPDFPageLayout;
class ZoPDFSingleViewGeometryInterface;

class ZoPDFDocSingleViewTransformGraph
{
public:
    // s below is the view scale (DPI factor times zoom); "page" is the page the conversion
    // is about.
    enum Space
    {
        SpaceViewPixels = 0,        // widget pixels, y down
        SpaceCentredViewPixels = 1, // view pixels plus the centring offset
        SpaceLayoutPixels = 2,      // the layout canvas, y down
        SpaceLayoutUnits = 3,       // layout pixels / s
        SpaceNormalisedLayout = 4,  // the canvas as 0 .. 1
        SpaceCellPixels = 5,        // layout pixels from the page cell's top-left corner
        SpaceCellUnits = 6,         // cell pixels / s
        SpaceNormalisedCell = 7,    // the cell as 0 .. 1
        SpacePagePixels = 8,        // cell pixels with the view rotation undone
        SpacePagePoints = 9,        // page pixels / s: from the displayed page's top-left, y down
        SpaceNormalisedPage = 10,   // page points / page size
        SpacePagePointsYUp = 11,    // from the displayed page's bottom-left, y up
        SpaceNormalisedPageYUp = 12,
        SpacePDFUserSpace = 13,     // page rotation undone, offset by the page box, y up
        SpaceMirroredPDFUserSpace = 14, // y mirrored inside the page box (form mouse calls)
        SpaceCount = 15
    };

    // Converts a point of one space into its neighbour. p_pageIdx is the page the
    // conversion is about (page 0 when null); p_findPage lets the edge out of layout pixels
    // choose the page itself.
    using Transform = std::function<QPointF(const QPointF &p_point, int *p_pageIdx, bool p_findPage)>;

    struct Edge
    {
        int weight = 0;
        Transform transform;
    };

    ZoPDFDocSingleViewTransformGraph();
    ZoPDFDocSingleViewTransformGraph(const ZoPDFDocSingleViewTransformGraph &) = delete;
    ZoPDFDocSingleViewTransformGraph &operator=(const ZoPDFDocSingleViewTransformGraph &) = delete;

    // The program's one graph, shared by all single views (GUI thread only).
    static ZoPDFDocSingleViewTransformGraph &instance();

    // Registers (or replaces) the edge between two different spaces with weight 1.
    void addEdge(int p_from, int p_to, const Transform &p_transform);
    // Recomputes the chain of edges between every pair of spaces.
    void computeTransformPaths();

    // Converts p_point from one space to another for the given view. Converting to the same
    // space returns the point and leaves the page index alone; a pair without a path, an
    // unknown space or a null view returns the point unchanged.
    QPointF transformPoint(const ZoPDFSingleViewGeometryInterface *p_view, const QPointF &p_point,
                           int p_fromSpace, int p_toSpace, int *p_pageIdx, bool p_findPage);

    // The spaces a conversion passes through, both ends included; empty without a path.
    QVector<int> pathSpaces(int p_fromSpace, int p_toSpace) const;

    // The offset from view pixels to centred view pixels. Continuous modes centre the
    // whole canvas on each axis where it is smaller than the view; the other modes centre
    // the row of the first visible page, widened by the page gap (-1: none visible).
    static QPointF computeCentringOffset(bool p_centringEnabled, int p_viewMode, const ZoPDFPageLayout &p_layout,
                                         const QSizeF &p_viewSize, const QPointF &p_scrollOffset,
                                         int p_firstVisiblePage, double p_pageGap);

private:
    std::optional<ZoPDFPageGeometry> pageGeometry(const int *p_pageIdx) const;
    std::optional<ZoPDFPageLayoutCell> pageCell(int p_pageIdx) const;
    void addEdges();

    std::unique_ptr<Edge> edges[SpaceCount][SpaceCount];
    QVector<const Edge *> paths[SpaceCount][SpaceCount];
    QVector<int> pathNodes[SpaceCount][SpaceCount];
    // The view whose state the transforms read; set for each conversion.
    const ZoPDFSingleViewGeometryInterface *currentView = nullptr;
};

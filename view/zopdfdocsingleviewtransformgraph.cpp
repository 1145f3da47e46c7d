// The edges between neighbouring coordinate spaces and the precomputed paths through them.
#include "view/zopdfdocsingleviewtransformgraph.h"

#include "pdf/zopdfpagegeometry.h"
#include "view/zopdfpagelayout.h"
#include "view/zopdfsingleviewgeometryinterface.h"

#include <algorithm>

namespace {

// Converts points between fifteen coordinate spaces by chaining small steps between neighbours.
// The constructor registers the steps as edges and then works out the shortest chain for each pair
// of spaces, so a conversion merely walks a stored list. The edges hold no view data:
// transformPoint sets currentView, and the lambdas ask that view for scale, scroll, layout and
// rotation as they run. The chains point into the edge table, so a changed edge needs
// computeTransformPaths before the next conversion. Rotations are reduced to 0 .. 3 quarter turns
// first, with -1 becoming 3.
int quarterTurns(int p_rotation)
{
    return ((p_rotation % 4) + 4) % 4;
}

bool isSpace(int p_space)
{
    return p_space >= 0 && p_space < ZoPDFDocSingleViewTransformGraph::SpaceCount;
}

// Rotations in a y-down frame whose unrotated size is p_w x p_h.
QPointF rotateYDownToZero(const QPointF &p_point, int p_rotation, double p_w, double p_h)
{
    const double x = p_point.x();
    const double y = p_point.y();
    // p_w and p_h are the size before rotation, in all four helpers. With 600 x 800 and one turn,
    // the rotated point (780, 10) goes back to (10, 800 - 780) = (10, 20).
    switch (quarterTurns(p_rotation)) {
    case 1:
        return QPointF(y, p_h - x);
    case 2:
        return QPointF(p_w - x, p_h - y);
    case 3:
        return QPointF(p_w - y, x);
    default:
        return p_point;
    }
}

// The inverse of rotateYDownToZero for the same rotation and size: with 600 x 800 and one turn,
// (10, 20) becomes (800 - 20, 10) = (780, 10).
QPointF rotateYDownFromZero(const QPointF &p_point, int p_rotation, double p_w, double p_h)
{
    const double x = p_point.x();
    const double y = p_point.y();
    switch (quarterTurns(p_rotation)) {
    case 1:
        return QPointF(p_h - y, x);
    case 2:
        return QPointF(p_w - x, p_h - y);
    case 3:
        return QPointF(y, p_w - x);
    default:
        return p_point;
    }
}

// Rotations in a y-up frame whose unrotated size is p_w x p_h.
QPointF rotateYUpToZero(const QPointF &p_point, int p_rotation, double p_w, double p_h)
{
    const double x = p_point.x();
    const double y = p_point.y();
    switch (quarterTurns(p_rotation)) {
    case 1:
        return QPointF(p_w - y, x);
    case 2:
        return QPointF(p_w - x, p_h - y);
    case 3:
        return QPointF(y, p_h - x);
    default:
        return p_point;
    }
}

// The inverse of rotateYUpToZero. The formulas differ from the y-down pair because the origin is
// the bottom-left corner: with 600 x 800 and one turn, (10, 20) becomes (20, 600 - 10) = (20,
// 590).
QPointF rotateYUpFromZero(const QPointF &p_point, int p_rotation, double p_w, double p_h)
{
    const double x = p_point.x();
    const double y = p_point.y();
    switch (quarterTurns(p_rotation)) {
    case 1:
        return QPointF(y, p_w - x);
    case 2:
        return QPointF(p_w - x, p_h - y);
    case 3:
        return QPointF(p_h - y, x);
    default:
        return p_point;
    }
}

} // namespace

ZoPDFDocSingleViewTransformGraph::ZoPDFDocSingleViewTransformGraph()
{
    // The diagonal gets weight 0. Chains from a space to itself contain no edge, so this function
    // does not run in conversions.
    const Transform identity = [](const QPointF &p_point, int *, bool) { return p_point; };
    for (int i = 0; i < SpaceCount; ++i)
        edges[i][i].reset(new Edge{0, identity});
    addEdges();
    computeTransformPaths();
}

ZoPDFDocSingleViewTransformGraph &ZoPDFDocSingleViewTransformGraph::instance()
{
    // Built on the first call. Later calls share the same currentView, so conversions must not
    // overlap between threads.
    static ZoPDFDocSingleViewTransformGraph graph;
    return graph;
}

// Needs currentView to be set. A null index means page 0, while an index outside the table gives
// nullopt, which the edges answer by returning their point unchanged.
std::optional<ZoPDFPageGeometry> ZoPDFDocSingleViewTransformGraph::pageGeometry(const int *p_pageIdx) const
{
    const int page = p_pageIdx ? *p_pageIdx : 0;
    const ZoPDFPageGeometryTable &table = currentView->pageGeometries();
    if (page < 0 || page >= table.size())
        return std::nullopt;
    return table.at(page);
}

std::optional<ZoPDFPageLayoutCell> ZoPDFDocSingleViewTransformGraph::pageCell(int p_pageIdx) const
{
    const ZoPDFPageLayout &layout = currentView->pageLayout();
    if (p_pageIdx < 0 || p_pageIdx >= layout.cells.size())
        return std::nullopt;
    return layout.cells[p_pageIdx];
}

// Every transform reads the current view only while a conversion runs. A page index that
// names no page is a caller's error; the transforms about a page then return the point
// unchanged rather than read outside the tables.
void ZoPDFDocSingleViewTransformGraph::addEdges()
{
    // Asks for the scale at conversion time, so a zoom change needs no rebuilt graph. The edges
    // capture this lambda by value because the local variable is gone when they run.
    auto scale = [this]() { return currentView->viewScale(); };

    addEdge(SpaceViewPixels, SpaceCentredViewPixels,
            [this](const QPointF &p, int *, bool) { return p + currentView->centringOffset(); });
    addEdge(SpaceCentredViewPixels, SpaceViewPixels,
            [this](const QPointF &p, int *, bool) { return p - currentView->centringOffset(); });
    addEdge(SpaceCentredViewPixels, SpaceLayoutPixels,
            [this](const QPointF &p, int *, bool) { return p + currentView->scrollOffset(); });
    addEdge(SpaceLayoutPixels, SpaceCentredViewPixels,
            [this](const QPointF &p, int *, bool) { return p - currentView->scrollOffset(); });

    // One pair of functions serves layout, cell and page alike, since pixels and units share their
    // origin in all three. The scale must not be zero.
    const Transform divideByScale = [scale](const QPointF &p, int *, bool) { return p / scale(); };
    const Transform multiplyByScale = [scale](const QPointF &p, int *, bool) { return p * scale(); };
    addEdge(SpaceLayoutPixels, SpaceLayoutUnits, divideByScale);
    addEdge(SpaceCellPixels, SpaceCellUnits, divideByScale);
    addEdge(SpacePagePixels, SpacePagePoints, divideByScale);
    addEdge(SpaceLayoutUnits, SpaceLayoutPixels, multiplyByScale);
    addEdge(SpaceCellUnits, SpaceCellPixels, multiplyByScale);
    addEdge(SpacePagePoints, SpacePagePixels, multiplyByScale);

    // The canvas size is in pixels, so the units are scaled back up before dividing. At scale 2 on
    // a canvas 1200 wide, x = 300 gives 600 / 1200 = 0.5.
    addEdge(SpaceLayoutUnits, SpaceNormalisedLayout, [this, scale](const QPointF &p, int *, bool) {
        const QSizeF total = currentView->pageLayout().totalSize;
        const double s = scale();
        return QPointF(p.x() * s / total.width(), p.y() * s / total.height());
    });
    addEdge(SpaceNormalisedLayout, SpaceLayoutUnits, [this, scale](const QPointF &p, int *, bool) {
        const QSizeF total = currentView->pageLayout().totalSize;
        const double s = scale();
        return QPointF(total.width() * p.x() / s, total.height() * p.y() / s);
    });

    // The one link from the layout spaces to the cell and page spaces, and therefore the place
    // where a page can be searched for. The page found is written through p_pageIdx because the
    // later edges of the same chain read it there; with a null pointer they would use page 0.
    addEdge(SpaceLayoutPixels, SpaceCellPixels, [this](const QPointF &p, int *p_pageIdx, bool p_findPage) {
        int page = 0;
        if (p_findPage) {
            page = currentView->nearestPageInLayout(p);
            if (p_pageIdx)
                *p_pageIdx = page;
        } else if (p_pageIdx) {
            page = *p_pageIdx;
        }
        // A negative index, such as a search without a result, leaves the point in layout pixels.
        if (page < 0)
            return p;
        // The one edge that tolerates an index past the end: it takes the last page.
        const std::optional<ZoPDFPageLayoutCell> cell = pageCell(std::min(page, currentView->pageLayout().cells.size() - 1));
        // In an empty layout the clamped index is -1, which pageCell rejects, so the point comes
        // back unchanged.
        return cell ? p - cell->rect.topLeft() : p;
    });
    addEdge(SpaceCellPixels, SpaceLayoutPixels, [this](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageLayoutCell> cell = pageCell(p_pageIdx ? *p_pageIdx : 0);
        return cell ? p + cell->rect.topLeft() : p;
    });

    // Cell rectangles are in pixels, as the canvas is: at scale 2 in a cell 400 wide, x = 100
    // gives 200 / 400 = 0.5.
    addEdge(SpaceCellUnits, SpaceNormalisedCell, [this, scale](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageLayoutCell> cell = pageCell(p_pageIdx ? *p_pageIdx : 0);
        if (!cell)
            return p;
        const double s = scale();
        return QPointF(p.x() * s / cell->rect.width(), p.y() * s / cell->rect.height());
    });
    addEdge(SpaceNormalisedCell, SpaceCellUnits, [this, scale](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageLayoutCell> cell = pageCell(p_pageIdx ? *p_pageIdx : 0);
        if (!cell)
            return p;
        const double s = scale();
        return QPointF(cell->rect.width() * p.x() / s, cell->rect.height() * p.y() / s);
    });

    // Undoes the view's rotation, not the page's own. The size passed is the page size before the
    // view rotation, times the scale, because the point is still in pixels.
    addEdge(SpaceCellPixels, SpacePagePixels, [this, scale](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageGeometry> geometry = pageGeometry(p_pageIdx);
        if (!geometry)
            return p;
        const double s = scale();
        return rotateYDownToZero(p, currentView->rotation(), geometry->size.width() * s,
                                 geometry->size.height() * s);
    });
    addEdge(SpacePagePixels, SpaceCellPixels, [this, scale](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageGeometry> geometry = pageGeometry(p_pageIdx);
        if (!geometry)
            return p;
        const double s = scale();
        return rotateYDownFromZero(p, currentView->rotation(), geometry->size.width() * s,
                                   geometry->size.height() * s);
    });

    // Dividing by the size does not depend on the direction of y, so the y-down and y-up pairs
    // share these functions.
    const Transform divideBySize = [this](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageGeometry> geometry = pageGeometry(p_pageIdx);
        return geometry ? QPointF(p.x() / geometry->size.width(), p.y() / geometry->size.height()) : p;
    };
    const Transform multiplyBySize = [this](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageGeometry> geometry = pageGeometry(p_pageIdx);
        return geometry ? QPointF(geometry->size.width() * p.x(), geometry->size.height() * p.y()) : p;
    };
    addEdge(SpacePagePoints, SpaceNormalisedPage, divideBySize);
    addEdge(SpacePagePointsYUp, SpaceNormalisedPageYUp, divideBySize);
    addEdge(SpaceNormalisedPage, SpacePagePoints, multiplyBySize);
    addEdge(SpaceNormalisedPageYUp, SpacePagePointsYUp, multiplyBySize);

    // Its own inverse, so it is registered both ways: on a page 800 high, y = 100 becomes 700 and
    // 700 becomes 100.
    const Transform flipInPage = [this](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageGeometry> geometry = pageGeometry(p_pageIdx);
        return geometry ? QPointF(p.x(), geometry->size.height() - p.y()) : p;
    };
    addEdge(SpacePagePoints, SpacePagePointsYUp, flipInPage);
    addEdge(SpacePagePointsYUp, SpacePagePoints, flipInPage);

    addEdge(SpacePagePointsYUp, SpacePDFUserSpace, [this](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageGeometry> geometry = pageGeometry(p_pageIdx);
        if (!geometry)
            return p;
        const QRectF &box = geometry->box;
        // The rotation works from a zero origin, so the box origin is added afterwards. topLeft()
        // is simply the box's x and y, which in this y-up frame is the lower corner.
        return rotateYUpToZero(p, geometry->rotation, box.width(), box.height()) + box.topLeft();
    });
    addEdge(SpacePDFUserSpace, SpacePagePointsYUp, [this](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageGeometry> geometry = pageGeometry(p_pageIdx);
        if (!geometry)
            return p;
        const QRectF &box = geometry->box;
        // The reverse order of the opposite edge: the box origin has to go before the point is
        // rotated.
        return rotateYUpFromZero(p - box.topLeft(), geometry->rotation, box.width(), box.height());
    });

    // Mirrors about the box's middle height and is its own inverse. With box y = 10 and height
    // 100, y = 30 becomes 20 + 100 - 30 = 90, so 20 above the bottom turns into 20 below the top.
    const Transform mirrorInBox = [this](const QPointF &p, int *p_pageIdx, bool) {
        const std::optional<ZoPDFPageGeometry> geometry = pageGeometry(p_pageIdx);
        if (!geometry)
            return p;
        const QRectF &box = geometry->box;
        return QPointF(p.x(), 2.0 * box.y() + box.height() - p.y());
    };
    addEdge(SpacePDFUserSpace, SpaceMirroredPDFUserSpace, mirrorInBox);
    addEdge(SpaceMirroredPDFUserSpace, SpacePDFUserSpace, mirrorInBox);
}

// A self-edge or an unknown space is ignored without notice. Replacing an edge destroys the old
// one, to which stored chains may still point, so computeTransformPaths must run before the next
// conversion.
void ZoPDFDocSingleViewTransformGraph::addEdge(int p_from, int p_to, const Transform &p_transform)
{
    if (p_from == p_to || !isSpace(p_from) || !isSpace(p_to))
        return;
    edges[p_from][p_to].reset(new Edge{1, p_transform});
}

// Floyd-Warshall over all pairs. dist holds the chain length, with -1 for no connection, and next
// holds the first space to step to on the way.
void ZoPDFDocSingleViewTransformGraph::computeTransformPaths()
{
    int dist[SpaceCount][SpaceCount];
    int next[SpaceCount][SpaceCount];
    for (int i = 0; i < SpaceCount; ++i) {
        for (int j = 0; j < SpaceCount; ++j) {
            const Edge *edge = edges[i][j].get();
            dist[i][j] = edge ? edge->weight : -1;
            next[i][j] = edge ? j : -1;
        }
        dist[i][i] = 0;
        next[i][i] = i;
    }
    // The intermediate space k has to be the outermost loop: each round builds on the best chains
    // through the spaces before it.
    for (int k = 0; k < SpaceCount; ++k) {
        for (int i = 0; i < SpaceCount; ++i) {
            for (int j = 0; j < SpaceCount; ++j) {
                // The tests against -1 come first, or a missing link would count as a negative
                // length. On a tie the chain found earlier stays.
                if (dist[i][k] >= 0 && dist[k][j] >= 0
                    && (dist[i][j] < 0 || dist[i][k] + dist[k][j] < dist[i][j])) {
                    dist[i][j] = dist[i][k] + dist[k][j];
                    // The way to j now starts like the way to k, so its first step is copied.
                    next[i][j] = next[i][k];
                }
            }
        }
    }
    for (int i = 0; i < SpaceCount; ++i) {
        for (int j = 0; j < SpaceCount; ++j) {
            QVector<const Edge *> &path = paths[i][j];
            QVector<int> &nodes = pathNodes[i][j];
            path.clear();
            nodes.clear();
            // Without a connection both lists stay empty, so transformPoint applies nothing and
            // pathSpaces returns an empty list.
            if (next[i][j] < 0)
                continue;
            nodes.append(i);
            int at = i;
            // Follows the first steps until j is reached. View pixels to PDF user space gives the
            // spaces 0, 1, 2, 5, 8, 9, 11, 13: eight nodes but seven edges.
            while (at != j) {
                const int step = next[at][j];
                path.append(edges[at][step].get());
                nodes.append(step);
                at = step;
            }
        }
    }
}

QPointF ZoPDFDocSingleViewTransformGraph::transformPoint(const ZoPDFSingleViewGeometryInterface *p_view,
                                                         const QPointF &p_point, int p_fromSpace, int p_toSpace,
                                                         int *p_pageIdx, bool p_findPage)
{
    // Returns before currentView or the page index is touched.
    if (p_fromSpace == p_toSpace || !isSpace(p_fromSpace) || !isSpace(p_toSpace) || !p_view)
        return p_point;
    currentView = p_view;
    QPointF point = p_point;
    // The order matters: each edge takes the previous one's result, and a page chosen on the way
    // applies to the edges after it.
    for (const Edge *edge : paths[p_fromSpace][p_toSpace])
        point = edge->transform(point, p_pageIdx, p_findPage);
    return point;
}

QVector<int> ZoPDFDocSingleViewTransformGraph::pathSpaces(int p_fromSpace, int p_toSpace) const
{
    if (!isSpace(p_fromSpace) || !isSpace(p_toSpace))
        return {};
    return pathNodes[p_fromSpace][p_toSpace];
}

// The result is added to view pixels, so centring gives a negative offset: a canvas 600 wide in a
// view 1000 wide, unscrolled, gets 0 - (500 - 300) = -200, and widget x = 200 falls on canvas x =
// 0.
QPointF ZoPDFDocSingleViewTransformGraph::computeCentringOffset(bool p_centringEnabled, int p_viewMode,
                                                               const ZoPDFPageLayout &p_layout,
                                                               const QSizeF &p_viewSize,
                                                               const QPointF &p_scrollOffset,
                                                               int p_firstVisiblePage, double p_pageGap)
{
    QPointF offset(0.0, 0.0);
    if (!p_centringEnabled)
        return offset;

    QRectF area;
    if (ZoPDFPageLayout::isContinuousViewMode(p_viewMode)) {
        // The canvas origin stays the reference, so the scroll offset is cancelled out.
        area = QRectF(QPointF(0.0, 0.0), p_layout.totalSize);
    } else {
        if (p_firstVisiblePage < 0 || p_firstVisiblePage >= p_layout.cells.size())
            return offset;
        const int row = p_layout.cells[p_firstVisiblePage].row;
        if (row < 0 || row >= p_layout.rows.size())
            return offset;
        // The gap widens the row on all four sides, so it counts towards whether the row is
        // smaller than the view.
        area = p_layout.rows[row].contentRect.adjusted(-p_pageGap, -p_pageGap, p_pageGap, p_pageGap);
    }
    // The axes are decided separately. Where the area fills or exceeds the view the offset stays 0
    // and scrolling alone places it; otherwise the scroll offset is subtracted because the next
    // edge adds it again.
    if (area.width() < p_viewSize.width())
        offset.setX(area.left() - (p_viewSize.width() / 2.0 - area.width() / 2.0) - p_scrollOffset.x());
    if (area.height() < p_viewSize.height())
        offset.setY(area.top() - (p_viewSize.height() / 2.0 - area.height() / 2.0) - p_scrollOffset.y());
    return offset;
}

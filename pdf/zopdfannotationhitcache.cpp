// Hit geometry read once per page and document state.
#include "pdf/zopdfannotationhitcache.h"

#include <QPolygonF>

#include <cmath>
#include <vector>

namespace {

// Finds the annotation under a point on a page from geometry kept between calls. annotationAt gets
// the page's list from shapes, which serves it from m_pages while document and change stamp stay
// the same, and otherwise fills it by passing the page's annotations through read. The list is
// then walked from its end, and hits applies the rule of each shape's subtype. read and hits share
// nothing but the Shape: read decides what can be picked and which geometry is stored, and hits
// makes no engine call.
bool fuzzyEqual(const QPointF &p_a, const QPointF &p_b)
{
    // qFuzzyCompare is relative, so next to 0 it would accept only an exact match. Shifted by 1, 0
    // and 1e-13 compare as equal.
    return qFuzzyCompare(p_a.x() + 1.0, p_b.x() + 1.0) && qFuzzyCompare(p_a.y() + 1.0, p_b.y() + 1.0);
}

// Within m/2 of the segment, measured perpendicular to it; nothing beyond its ends.
bool bandTest(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b, double p_m)
{
    if (p_m <= 0)
        return false;
    // Coinciding ends leave no direction to measure along, and exactly equal ones would make the
    // division below one by zero. The segment counts as a single point then.
    if (fuzzyEqual(p_a, p_b))
        return fuzzyEqual(p_p, p_a);
    const QPointF d = p_b - p_a;
    const double t = QPointF::dotProduct(p_p - p_a, d) / QPointF::dotProduct(d, d);
    // t is where the perpendicular from the point meets the line, 0 at p_a and 1 at p_b. For (0,0)
    // to (10,0) and m = 4, (5,2) is hit at distance 2, while (11,0) gives t = 1.1 and is refused.
    if (t < 0 || t > 1)
        return false;
    const QPointF nearest = p_a + t * d;
    return std::hypot(p_p.x() - nearest.x(), p_p.y() - nearest.y()) <= p_m / 2;
}

// Within m/2 of the segment, its ends included.
bool capsuleTest(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b, double p_m)
{
    if (p_m / 2 <= 0)
        return false;
    const QPointF d = p_b - p_a;
    const double lengthSquared = QPointF::dotProduct(d, d);
    // Two equal points give t = 0, so such a segment is tested as a disc of radius m/2 around the
    // point.
    double t = lengthSquared > 0 ? QPointF::dotProduct(p_p - p_a, d) / lengthSquared : 0.0;
    // Clamping makes the nearer end the nearest point for anything beyond it, which rounds the
    // ends: with (0,0) to (10,0) and m = 4, (11,0) is measured from (10,0) and hit.
    t = qBound(0.0, t, 1.0);
    const QPointF nearest = p_a + t * d;
    return std::hypot(p_p.x() - nearest.x(), p_p.y() - nearest.y()) <= p_m / 2;
}

bool ellipseTest(const QPointF &p_p, const QRectF &p_rect)
{
    const double rx = p_rect.width() / 2;
    const double ry = p_rect.height() / 2;
    // Also keeps the divisions by rx and ry below from dividing by zero.
    if (rx <= 0 || ry <= 0)
        return false;
    const QPointF c = p_rect.center();
    const double dx = p_p.x() - c.x();
    const double dy = p_p.y() - c.y();
    // In a 20 by 10 rectangle at the origin, (16,8) gives 0.36 + 0.36 = 0.72 and is inside; (18,9)
    // gives 0.64 + 0.64 = 1.28 and is outside, although the rectangle contains it.
    return dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1;
}

bool validRect(const QRectF &p_rect)
{
    return p_rect.width() > 0 && p_rect.height() > 0;
}

// A positive p_by shrinks every side, a negative one grows it. Shrinking by more than half the
// size gives a negative width or height, so callers ask validRect before they use the result.
QRectF inset(const QRectF &p_rect, double p_by)
{
    return p_rect.adjusted(p_by, p_by, -p_by, -p_by);
}

bool quadContains(const FS_QUADPOINTSF &p_quad, const QPointF &p_point)
{
    // Points 4, 3, 1, 2 go round the quadrilateral the way text markups store them.
    const QPolygonF polygon({QPointF(p_quad.x4, p_quad.y4), QPointF(p_quad.x3, p_quad.y3),
                             QPointF(p_quad.x1, p_quad.y1), QPointF(p_quad.x2, p_quad.y2)});
    // The bounding box turns most distant points away before the polygon is walked. A
    // quadrilateral without width or height is never hit, as QRectF contains no point then.
    return polygon.boundingRect().contains(p_point) && polygon.containsPoint(p_point, Qt::OddEvenFill);
}

QPointF point(const FS_POINTF &p_point)
{
    return QPointF(p_point.x, p_point.y);
}

} // namespace

bool ZoPDFAnnotationHitCache::read(FPDF_ZOANNOTATION p_annotation, Shape &p_shape)
{
    const int subtype = FPDFZoAnnot_GetSubtype(p_annotation);
    const bool comment = FPDFZoAnnot_IsCommentSubtype(subtype) != 0;
    // A reply that is a state annotation passes here; for text annotations the state test further
    // down stops it.
    if (comment && FPDFZoAnnot_IsReply(p_annotation) && !FPDFZoAnnot_IsStateAnnot(p_annotation))
        return false;
    if (comment && FPDFZoAnnot_IsGroupMember(p_annotation))
        return false;
    if (subtype == FPDF_ANNOT_TEXT && FPDFZoAnnot_IsStateAnnot(p_annotation))
        return false;
    // The list of subtypes that can be picked. A subtype added here also needs a case in hits,
    // whose default refuses it, and one in the switch below if it has geometry beyond its
    // rectangle.
    switch (subtype) {
    case FPDF_ANNOT_TEXT:
    case FPDF_ANNOT_STAMP:
    case FPDF_ANNOT_LINE:
    case FPDF_ANNOT_SQUARE:
    case FPDF_ANNOT_CIRCLE:
    case FPDF_ANNOT_POLYGON:
    case FPDF_ANNOT_POLYLINE:
    case FPDF_ANNOT_INK:
    case FPDF_ANNOT_HIGHLIGHT:
    case FPDF_ANNOT_UNDERLINE:
    case FPDF_ANNOT_SQUIGGLY:
    case FPDF_ANNOT_STRIKEOUT:
    case FPDF_ANNOT_LINK:
        break;
    default:
        // Pop-ups, widgets and the rest are never picked.
        return false;
    }
    FS_RECTF stored;
    if (!FPDFZoAnnot_GetRect(p_annotation, &stored))
        return false;
    p_shape.annotation = p_annotation;
    p_shape.subtype = subtype;
    // Page coordinates grow upwards, so bottom - top is negative: left 10, top 50, right 30,
    // bottom 20 gives height -30, normalized to y 20 and height 30. validRect and ellipseTest need
    // positive sizes.
    p_shape.rect = QRectF(stored.left, stored.top, stored.right - stored.left, stored.bottom - stored.top).normalized();
    p_shape.width = FPDFZoAnnot_GetBorderWidth(p_annotation);
    // Only whether a colour exists matters; the components are read into these and dropped.
    unsigned r = 0, g = 0, b = 0;
    int a = 0;
    p_shape.stroked =
        FPDFZoAnnot_GetColor(p_annotation, FPDFZOANNOT_COLORTYPE_COLOR, &r, &g, &b, &a) && p_shape.width > 0;
    p_shape.filled = FPDFZoAnnot_GetColor(p_annotation, FPDFZOANNOT_COLORTYPE_INTERIOR, &r, &g, &b, &a) != 0;

    switch (subtype) {
    case FPDF_ANNOT_LINE: {
        FS_POINTF start, end;
        // points stays empty when the line has no stroke or cannot be read; hits asks for exactly
        // two points before it uses them.
        if (p_shape.stroked && FPDFZoAnnot_GetLine(p_annotation, &start, &end))
            p_shape.points = {point(start), point(end)};
        break;
    }
    case FPDF_ANNOT_POLYGON:
    case FPDF_ANNOT_POLYLINE: {
        // Read without asking for a stroke, unlike lines and ink, because a filled polygon can be
        // hit inside. If the vertices cannot be read the shape is still kept, but without points
        // it is never hit.
        const int count = FPDFZoAnnot_CountVertices(p_annotation);
        if (count <= 0)
            break;
        std::vector<FS_POINTF> points(static_cast<size_t>(count));
        if (!FPDFZoAnnot_GetVertices(p_annotation, points.data()))
            break;
        p_shape.points.reserve(count);
        for (const FS_POINTF &vertex : points)
            p_shape.points.append(point(vertex));
        break;
    }
    case FPDF_ANNOT_INK: {
        if (!p_shape.stroked)
            break;
        const int strokes = FPDFZoAnnot_CountInkStrokes(p_annotation);
        for (int s = 0; s < strokes; ++s) {
            const int count = FPDFZoAnnot_CountInkStrokePoints(p_annotation, s);
            if (count <= 0)
                continue;
            std::vector<FS_POINTF> points(static_cast<size_t>(count));
            // An unreadable stroke is left out alone; the others stay pickable.
            if (!FPDFZoAnnot_GetInkStrokePoints(p_annotation, s, points.data()))
                continue;
            QVector<QPointF> stroke;
            stroke.reserve(count);
            for (const FS_POINTF &each : points)
                stroke.append(point(each));
            p_shape.strokes.append(stroke);
        }
        break;
    }
    case FPDF_ANNOT_HIGHLIGHT:
    case FPDF_ANNOT_UNDERLINE:
    case FPDF_ANNOT_SQUIGGLY:
    case FPDF_ANNOT_STRIKEOUT:
    case FPDF_ANNOT_LINK: {
        // The claimed count is kept apart from quads.size(), so that hits can tell a link without
        // quadrilaterals, which falls back to its rectangle, from one whose quadrilaterals could
        // not be read, which does not.
        p_shape.quadCount = FPDFZoAnnot_CountQuadPoints(p_annotation);
        for (int i = 0; i < p_shape.quadCount; ++i) {
            FS_QUADPOINTSF quad;
            if (FPDFZoAnnot_GetQuadPoints(p_annotation, i, &quad))
                p_shape.quads.append(quad);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

bool ZoPDFAnnotationHitCache::hits(const Shape &p_shape, const QPointF &p_point, float p_tolerance)
{
    const QRectF &rect = p_shape.rect;
    const double w = p_shape.width;
    const bool stroked = p_shape.stroked;
    const bool filled = p_shape.filled;
    // The larger of border width and tolerance is the full width of the band: width 1 with
    // tolerance 6 gives 6, or 3 to either side, and width 10 stays 10.
    const double m = w > p_tolerance ? w : double(p_tolerance);
    const bool inRect = rect.contains(p_point);

    switch (p_shape.subtype) {
    case FPDF_ANNOT_TEXT:
    case FPDF_ANNOT_STAMP:
        return inRect;
    case FPDF_ANNOT_LINE:
        return stroked && p_shape.points.size() == 2 &&
               bandTest(p_point, p_shape.points.at(0), p_shape.points.at(1), m);
    case FPDF_ANNOT_SQUARE:
    case FPDF_ANNOT_CIRCLE: {
        const bool square = p_shape.subtype == FPDF_ANNOT_SQUARE;
        if (filled && (square ? inRect : ellipseTest(p_point, rect)))
            return true;
        if (!stroked)
            return false;
        // The ring is m wide and centred w/2 inside the rectangle's edge, the middle of a border
        // drawn within it. With w = 2 and m = 6, outer grows by 2 and inner shrinks by 4; with m =
        // w, outer is the rectangle itself.
        const QRectF outer = inset(rect, w / 2 - m / 2);
        const QRectF inner = inset(rect, w / 2 + m / 2);
        if (!validRect(outer))
            return false;
        // A shape smaller than its border and the tolerance has no hole left: all of it
        // counts as the ring, or it could never be picked.
        if (square)
            return outer.contains(p_point) && !(validRect(inner) && inner.contains(p_point));
        return ellipseTest(p_point, outer) && !(validRect(inner) && ellipseTest(p_point, inner));
    }
    case FPDF_ANNOT_POLYGON:
    case FPDF_ANNOT_POLYLINE: {
        const bool polygon = p_shape.subtype == FPDF_ANNOT_POLYGON;
        // A fill counts only for polygons; a polyline without a stroke cannot be hit.
        if (!stroked && !(polygon && filled))
            return false;
        const QVector<QPointF> &points = p_shape.points;
        if (points.isEmpty())
            return false;
        if (polygon && filled && QPolygonF(points).containsPoint(p_point, Qt::WindingFill))
            return true;
        if (!stroked)
            return false;
        for (int i = 0; i + 1 < points.size(); ++i) {
            if (bandTest(p_point, points.at(i), points.at(i + 1), m))
                return true;
        }
        // A polygon is drawn closed: its last edge runs back to the first vertex.
        return polygon && points.size() > 2 && bandTest(p_point, points.last(), points.first(), m);
    }
    case FPDF_ANNOT_INK: {
        if (!stroked)
            return false;
        for (const QVector<QPointF> &stroke : p_shape.strokes) {
            // Capsules rather than bands: their round ends cover the joints between the short
            // segments of a stroke.
            for (int j = 0; j + 1 < stroke.size(); ++j) {
                if (capsuleTest(p_point, stroke.at(j), stroke.at(j + 1), m))
                    return true;
            }
        }
        return false;
    }
    case FPDF_ANNOT_HIGHLIGHT:
    case FPDF_ANNOT_UNDERLINE:
    case FPDF_ANNOT_SQUIGGLY:
    case FPDF_ANNOT_STRIKEOUT:
    case FPDF_ANNOT_LINK: {
        if (p_shape.quadCount <= 0)
            return p_shape.subtype == FPDF_ANNOT_LINK && inRect;
        for (const FS_QUADPOINTSF &quad : p_shape.quads) {
            if (quadContains(quad, p_point))
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

FPDF_ZOANNOTATION ZoPDFAnnotationHitCache::annotationAt(FPDF_DOCUMENT p_document, int p_page, const QPointF &p_point,
                                                        double p_tolerance)
{
    if (!p_document)
        return nullptr;
    const float tolerance = static_cast<float>(p_tolerance);
    const QVector<Shape> &pageShapes = shapes(p_document, p_page);
    // Later annotations lie above earlier ones, so the first hit from the end is the topmost.
    for (int i = pageShapes.size() - 1; i >= 0; --i) {
        if (hits(pageShapes.at(i), p_point, tolerance))
            return pageShapes.at(i).annotation;
    }
    return nullptr;
}

void ZoPDFAnnotationHitCache::clear()
{
    m_document = nullptr;
    m_stamp = 0;
    m_pages.clear();
}

// The reference points into m_pages and holds only until the next call of shapes or clear.
const QVector<ZoPDFAnnotationHitCache::Shape> &ZoPDFAnnotationHitCache::shapes(FPDF_DOCUMENT p_document, int p_page)
{
    // The stamp changes with every edit of any page or annotation of the document and is
    // never reused, not even by a document opened later at the same address.
    const unsigned long long stamp = FPDFZoAnnot_ChangeStamp(p_document);
    // Checked before the lookup, since the cached shapes hold annotation handles that must not
    // outlive the state they were read from.
    if (p_document != m_document || stamp != m_stamp) {
        clear();
        m_document = p_document;
        m_stamp = stamp;
    }
    auto found = m_pages.constFind(p_page);
    if (found != m_pages.constEnd())
        return found.value();
    // The whole cache goes, not one page: the seventeenth page starts it afresh. This has to come
    // before the reference below is taken, which clearing would leave dangling.
    if (m_pages.size() >= MaximumPages)
        m_pages.clear();
    // Creates the entry even if nothing gets appended, so a page without pickable annotations is
    // not read again on each call.
    QVector<Shape> &pageShapes = m_pages[p_page];
    const int count = FPDFZoAnnot_Count(p_document, p_page);
    for (int i = 0; i < count; ++i) {
        FPDF_ZOANNOTATION entry = FPDFZoAnnot_Get(p_document, p_page, i);
        Shape shape;
        if (entry && read(entry, shape))
            pageShapes.append(shape);
    }
    return pageShapes;
}

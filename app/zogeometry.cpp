// Geometry helpers for fitting, margins and hit tests.
#include "app/zogeometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

// Measures distances, fits rectangles and answers hit tests, each by calculation from its
// arguments alone. The segment functions rest on projectionParameter, which gives a point's place
// along a line as t, 0 at A and 1 at B. distancePointToSegment clamps t to the ends, while
// projectsOntoSegment and isPointOnSegmentBand reject a t outside 0 to 1. The reach tests compare
// the resulting distances with a limit, and the proportional fit modes share fitRectScaled.
double pointToRectDistance(const QPointF &p_point, const QRectF &p_rect)
{
    const double x = p_point.x(), y = p_point.y();
    const double left = p_rect.left(), right = p_rect.right(), top = p_rect.top(), bottom = p_rect.bottom();

    if (x >= left && x <= right) {
        if (y >= top && y <= bottom)
            return 0.0;
        if (y < top)
            return top - y;
        if (y > bottom)
            return y - bottom;
    } else if (y >= top && y <= bottom) {
        if (x < left)
            return left - x;
        if (x > right)
            return x - right;
    }
    // Diagonally outside, the nearest point of the rectangle is a corner.
    if (x < left && y < top)
        return pointDistance(p_point, QPointF(left, top));
    if (x > right && y < top)
        return pointDistance(p_point, QPointF(right, top));
    if (x < left && y > bottom)
        return pointDistance(p_point, QPointF(left, bottom));
    if (x > right && y > bottom)
        return pointDistance(p_point, QPointF(right, bottom));
    // Only NaN coordinates get this far, as every comparison with them is false. The largest
    // double keeps them from counting as near.
    return std::numeric_limits<double>::max();
}

static QRectF fitRectScaled(const QRectF &p_source, const QRectF &p_target, bool p_cover, bool p_allowUpscale)
{
    const double x = p_target.x(), y = p_target.y(), w = p_target.width(), h = p_target.height();
    const double sw = p_source.width(), sh = p_source.height();
    // Written as a negation so that NaN is caught along with zero and negative sizes, before the
    // divisions below. The result is an empty rectangle at the target's centre.
    if (!(sw > 0.0) || !(sh > 0.0))
        return QRectF(p_target.center(), QSizeF(0.0, 0.0));

    // First try: fill the target's width, or keep the source's width when enlarging is not allowed
    // and the target is wider.
    double d = (p_allowUpscale || w < sw) ? w : sw;
    double e = d / sw * sh;
    // Height takes over when the first try is too tall to fit inside or too low to cover. A 200 x
    // 100 source in a 100 x 100 target first gives 100 x 50: inside keeps it, cover changes it to
    // 200 x 100. Without upscaling a small source keeps its own size even for cover.
    if (p_cover ? h >= e : h < e) {
        e = (p_allowUpscale || h < sh) ? h : sh;
        d = e / sh * sw;
    }
    return QRectF(x + w / 2.0 - d / 2.0, y + h / 2.0 - e / 2.0, d, e);
}

QRectF fitRect(const QRectF &p_source, const QRectF &p_target, int p_mode, bool p_allowUpscale)
{
    switch (p_mode) {
    case ZoFitTarget:
        return p_target;
    case ZoFitInside:
        return fitRectScaled(p_source, p_target, false, p_allowUpscale);
    case ZoFitCover:
        return fitRectScaled(p_source, p_target, true, p_allowUpscale);
    case ZoFitBetween: {
        const QRectF inside = fitRectScaled(p_source, p_target, false, p_allowUpscale);
        const QRectF cover = fitRectScaled(p_source, p_target, true, p_allowUpscale);
        // The mean of both fits: for the 200 x 100 source in a 100 x 100 target, 150 x 75, still
        // centred and in proportion.
        return QRectF((inside.x() + cover.x()) / 2.0, (inside.y() + cover.y()) / 2.0,
                      (inside.width() + cover.width()) / 2.0, (inside.height() + cover.height()) / 2.0);
    }
    // An unknown mode leaves the source where it is.
    default:
        return p_source;
    }
}

QRect fitIntRect(const QRect &p_source, const QRect &p_target, int p_mode, bool p_allowUpscale)
{
    // Rounding happens once, at the end, so that it does not distort the proportions during the
    // fit.
    return fitRect(QRectF(p_source), QRectF(p_target), p_mode, p_allowUpscale).toRect();
}

QMarginsF clampMarginsToSize(const QMarginsF &p_margins, const QSizeF &p_size)
{
    const double width = p_size.width(), height = p_size.height();
    const auto limit = [](double p_value, double p_max) { return std::max(0.0, std::min(p_value, p_max)); };

    double left = limit(p_margins.left(), width);
    // Right and bottom are held as edge positions, not margins, so that edges which cross can be
    // recognised below.
    double right = width - limit(p_margins.right(), width);
    double top = limit(p_margins.top(), height);
    double bottom = height - limit(p_margins.bottom(), height);
    // Margins that overlap meet halfway between the crossed edges. With width 100, left 80 and
    // right 60 the edges are 80 and 40, both become 60, and the margins returned are 60 and 40,
    // which together fill the width exactly.
    if (right < left)
        left = right = (left + right) / 2.0;
    if (bottom < top)
        top = bottom = (top + bottom) / 2.0;
    return QMarginsF(left, top, width - right, height - bottom);
}

double pointDistance(const QPointF &p_p, const QPointF &p_q)
{
    // hypot avoids the overflow or underflow that squaring very large or very small differences
    // could cause.
    return std::hypot(p_q.x() - p_p.x(), p_q.y() - p_p.y());
}

// The parameter t of P's projection onto the line A + t (B - A). Single precision matches
// the page-text layer's own arithmetic; a segment too short or too long for floats is
// measured in double precision instead, since floats would give 0/0 or inf/inf there.
// False when the segment has no length at all.
static bool projectionParameter(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b, double &p_t)
{
    // t is AP·AB / AB·AB. For A (0, 0), B (10, 0) and P (4, 3) that is 40 / 100 = 0.4.
    const QPointF ap = p_p - p_a, ab = p_b - p_a;
    const float numerator = float(ap.x()) * float(ab.x()) + float(ap.y()) * float(ab.y());
    const float denominator = float(ab.x()) * float(ab.x()) + float(ab.y()) * float(ab.y());
    const float t = numerator / denominator;
    if (denominator > 0.0f && std::isfinite(t)) {
        p_t = t;
        return true;
    }
    const double exactDenominator = QPointF::dotProduct(ab, ab);
    const double exactT = QPointF::dotProduct(ap, ab) / exactDenominator;
    // p_t is left untouched on failure, so callers must not rely on it then.
    if (!(exactDenominator > 0.0) || !std::isfinite(exactT))
        return false;
    p_t = exactT;
    return true;
}

double distancePointToSegment(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b, QPointF *p_nearest)
{
    QPointF nearest = p_a;
    double t = 0.0;
    // The clamp turns the distance to the line into the distance to the segment: for A (0, 0), B
    // (10, 0) and P (14, 3), t is 1.4, the nearest point is B and the distance 5. QPointF compares
    // with a tolerance, so ends that nearly coincide count as one point, and nearest stays A.
    if (!(p_a == p_b) && projectionParameter(p_p, p_a, p_b, t))
        nearest = p_a + std::clamp(t, 0.0, 1.0) * (p_b - p_a);
    if (p_nearest)
        *p_nearest = nearest;
    return pointDistance(p_p, nearest);
}

bool projectsOntoSegment(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b)
{
    double t = 0.0;
    // Both ends belong to the segment.
    return projectionParameter(p_p, p_a, p_b, t) && t >= 0.0 && t <= 1.0;
}

double distanceSegmentToSegment(const QPointF &p_a1, const QPointF &p_a2, const QPointF &p_b1, const QPointF &p_b2,
                                QPointF *p_nearestOnA, QPointF *p_nearestOnB)
{
    // A segment without length has no direction to intersect, so those cases are reduced to point
    // distances first.
    const bool aDegenerate = p_a1 == p_a2, bDegenerate = p_b1 == p_b2;
    QPointF onA, onB;
    double distance = 0.0;

    if (aDegenerate && bDegenerate) {
        onA = p_a1;
        onB = p_b1;
        distance = pointDistance(p_a1, p_b1);
    } else if (aDegenerate) {
        onA = p_a1;
        distance = distancePointToSegment(p_a1, p_b1, p_b2, &onB);
    } else if (bDegenerate) {
        onB = p_b1;
        distance = distancePointToSegment(p_b1, p_a1, p_a2, &onA);
    } else {
        QPointF crossing;
        // QLineF intersects the endless lines and also reports crossings beyond the ends, so the
        // crossing must be checked against both segments. Parallel lines give NoIntersection and
        // go on to the end tests.
        const auto kind = QLineF(p_a1, p_a2).intersects(QLineF(p_b1, p_b2), &crossing);
        if (kind != QLineF::NoIntersection && projectsOntoSegment(crossing, p_a1, p_a2)
            && projectsOntoSegment(crossing, p_b1, p_b2)) {
            onA = onB = crossing;
            distance = 0.0;
        } else {
            QPointF nearest;
            // When two segments do not cross, an end of one of them is always among the nearest
            // points, so four end tests are enough. For A (0, 0)-(10, 0) and B (4, 3)-(4, 8) the
            // lines cross at (4, 0), outside B; the third test then finds distance 3 between (4,
            // 0) and (4, 3).
            distance = distancePointToSegment(p_a1, p_b1, p_b2, &nearest);
            onA = p_a1;
            onB = nearest;
            double candidate = distancePointToSegment(p_a2, p_b1, p_b2, &nearest);
            // Distance, onA and onB must change together, or the points would not belong to the
            // distance. On a tie the earlier pair stays.
            if (candidate < distance) {
                distance = candidate;
                onA = p_a2;
                onB = nearest;
            }
            candidate = distancePointToSegment(p_b1, p_a1, p_a2, &nearest);
            if (candidate < distance) {
                distance = candidate;
                onA = nearest;
                onB = p_b1;
            }
            candidate = distancePointToSegment(p_b2, p_a1, p_a2, &nearest);
            if (candidate < distance) {
                distance = candidate;
                onA = nearest;
                onB = p_b2;
            }
        }
    }
    if (p_nearestOnA)
        *p_nearestOnA = onA;
    if (p_nearestOnB)
        *p_nearestOnB = onB;
    return distance;
}

bool segmentsWithinDistance(const QPointF &p_a1, const QPointF &p_a2, double p_reachA, const QPointF &p_b1,
                            const QPointF &p_b2, double p_reachB)
{
    // Each segment is treated as a stroke with round ends, and touching counts. Unlike in
    // pointWithinSegmentReach, a reach of 0 is allowed here.
    return distanceSegmentToSegment(p_a1, p_a2, p_b1, p_b2) <= p_reachA + p_reachB;
}

bool pointWithinSegmentReach(const QPointF &p_a, const QPointF &p_b, double p_reach, const QPointF &p_p,
                             double p_radius)
{
    // Without this test a zero reach could still be hit through the radius alone.
    if (p_reach <= 0.0 || p_radius <= 0.0)
        return false;
    return distancePointToSegment(p_p, p_a, p_b) <= p_reach + p_radius;
}

bool isPointNearSegment(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b, double p_tolerance)
{
    if (p_tolerance <= 0.0)
        return false;
    // The tolerance also extends round the ends, unlike the band in isPointOnSegmentBand.
    return distancePointToSegment(p_p, p_a, p_b) <= p_tolerance;
}

bool isPointOnSegmentBand(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b, double p_width)
{
    if (p_width <= 0.0)
        return false;
    double t = 0.0;
    // Without a direction there is no band, so only the point itself counts, whatever the width.
    if (p_a == p_b || !projectionParameter(p_p, p_a, p_b, t))
        return p_p == p_a;
    // The band is cut off square at the ends: for A (0, 0), B (10, 0) and width 4, (5, 2) is on
    // it, but (11, 0) has t 1.1 and is not.
    if (t < 0.0 || t > 1.0)
        return false;
    return pointDistance(p_p, p_a + t * (p_b - p_a)) <= p_width / 2.0;
}

bool isPointInEllipse(const QPointF &p_p, const QPointF &p_centre, double p_radiusX, double p_radiusY)
{
    if (p_radiusX <= 0.0 || p_radiusY <= 0.0)
        return false;
    const double dx = p_p.x() - p_centre.x(), dy = p_p.y() - p_centre.y();
    // The ellipse equation, with the outline included. For radii 4 and 2 an offset of (2, 1) gives
    // 0.25 + 0.25 = 0.5, which is inside.
    return dx * dx / (p_radiusX * p_radiusX) + dy * dy / (p_radiusY * p_radiusY) <= 1.0;
}

double angleBetweenVectors(const QVector2D &p_u, const QVector2D &p_v)
{
    // Both vectors must have a length, since it is divided by. The result has no direction: it
    // lies between 0 and pi whichever vector comes first.
    const float cosine = QVector2D::dotProduct(p_u, p_v) / (p_u.length() * p_v.length());
    // Rounding can push the cosine of (anti)parallel vectors just past +-1, where acos is
    // not defined: clamp it so that they give 0 and pi.
    return std::acos(std::clamp(double(cosine), -1.0, 1.0));
}

double foldedAngleDifference(double p_a, double p_b)
{
    const double fullTurn = 2.0 * M_PI;
    const auto fold = [fullTurn](double p_angle) {
        // Negative angles are counted back from a full turn, so -0.1 becomes about 6.183. A full
        // negative turn gives 2 pi rather than 0, which the minimum below evens out.
        return p_angle < 0.0 ? fullTurn - std::fmod(-p_angle, fullTurn) : std::fmod(p_angle, fullTurn);
    };
    const double d = std::abs(fold(p_a) - fold(p_b));
    // Takes the shorter way round: 0.1 and -0.1 fold to a difference of about 6.083, and the
    // result is 0.2 rather than that.
    return std::min(d, fullTurn - d);
}

bool isEqualRounded(double p_a, double p_b, int p_decimals)
{
    // floor(x + 0.5) rounds exactly like qRound (halves up, also for negative values) but
    // cannot overflow an int for large values.
    const double scale = p_decimals < 1 ? 1.0 : std::pow(10.0, p_decimals);
    // Compares rounded values and is not a tolerance: with 2 decimals 0.996 and 1.004 both round
    // to 100 and are equal, while 1.004 and 1.006 give 100 and 101 and differ.
    return std::floor(p_a * scale + 0.5) == std::floor(p_b * scale + 0.5);
}

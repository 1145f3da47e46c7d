// Geometry helpers: rectangle fitting and margin clamping for printing and images, and the
// distance and hit tests of comments, tools and the ink eraser. A segment A-B includes its
// end points. Points and rectangles share whatever coordinate space the caller uses.
#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QVector2D>

// 0 inside or on the border, else the distance to the nearest edge or corner; the
// largest finite double when a coordinate is not a number.
double pointToRectDistance(const QPointF &p_point, const QRectF &p_rect);

enum ZoFitMode
{
    ZoFitTarget = 0,
    ZoFitInside = 1,
    ZoFitCover = 2,
    ZoFitBetween = 3 // halfway between inside and cover
};

// The source's aspect ratio scaled into (mode 1) or over (mode 2) the target, centred on
// it; without p_allowUpscale a smaller source keeps its size. Mode 0 gives the target,
// unknown modes the source. A source without area has no aspect ratio: modes 1 to 3 give
// an empty rectangle at the target's centre.
QRectF fitRect(const QRectF &p_source, const QRectF &p_target, int p_mode, bool p_allowUpscale);
QRect fitIntRect(const QRect &p_source, const QRect &p_target, int p_mode, bool p_allowUpscale);

// Every margin kept within 0..size; opposite margins that together exceed the size meet
// in the middle of their overlap.
QMarginsF clampMarginsToSize(const QMarginsF &p_margins, const QSizeF &p_size);

double pointDistance(const QPointF &p_p, const QPointF &p_q);

// Distance from P to segment A-B; the nearest point of the segment goes to p_nearest.
double distancePointToSegment(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b,
                              QPointF *p_nearest = nullptr);

// Whether P's projection onto the line A-B falls between A and B.
bool projectsOntoSegment(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b);

double distanceSegmentToSegment(const QPointF &p_a1, const QPointF &p_a2, const QPointF &p_b1, const QPointF &p_b2,
                                QPointF *p_nearestOnA = nullptr, QPointF *p_nearestOnB = nullptr);

bool segmentsWithinDistance(const QPointF &p_a1, const QPointF &p_a2, double p_reachA, const QPointF &p_b1,
                            const QPointF &p_b2, double p_reachB);

// A stroke of half-width p_reach against a round eraser of p_radius; false when either
// is not positive.
bool pointWithinSegmentReach(const QPointF &p_a, const QPointF &p_b, double p_reach, const QPointF &p_p,
                             double p_radius);

// With round end caps: points a little beyond A or B count.
bool isPointNearSegment(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b, double p_tolerance);

// A band of p_width without end caps: nothing beyond A or B counts.
bool isPointOnSegmentBand(const QPointF &p_p, const QPointF &p_a, const QPointF &p_b, double p_width);

bool isPointInEllipse(const QPointF &p_p, const QPointF &p_centre, double p_radiusX, double p_radiusY);

// In radians, 0..pi.
double angleBetweenVectors(const QVector2D &p_u, const QVector2D &p_v);

// The difference of two angles (radians) the short way round a full turn, 0..pi.
double foldedAngleDifference(double p_a, double p_b);

// Whether both values round to the same number at p_decimals decimals (halves round up,
// so -0.5 rounds to 0). The views compare zooms at 5 decimals and scroll positions at 2.
bool isEqualRounded(double p_a, double p_b, int p_decimals);

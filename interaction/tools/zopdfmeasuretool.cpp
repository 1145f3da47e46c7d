// The measure tools: clicks, the pointer following, results and the dimension drawing.
#include "interaction/tools/zopdfmeasuretool.h"

#include "app/zogeometry.h"
#include "app/zosettingvalue.h"
#include "pdf/zocursor.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

// Measures between two clicked points, as a distance, a distance with its right triangle or a
// rectangle's area. The first press sets the start, moves drag the end along, the second press
// fixes it and a third clears everything. The numbers are worked out in paint, which maps both
// points, computes and stores the results, signals a change and draws shape and labels from the
// same values. Changing the scale therefore just asks for a repaint, and without a drawn
// measurement nothing is recomputed.
const QColor ShapeColour(100, 150, 255, 255);
const QColor AreaFill(100, 150, 255, 50);
const QColor LabelColour(255, 150, 50, 255);

// Distances of a dimension from its segment, in view pixels.
constexpr double ExtensionLength = 30.0;
// Smaller than ExtensionLength, so the extension lines run 5 pixels past the dimension line.
constexpr double DimensionOffset = 25.0;
constexpr double ArrowLength = 6.0;
constexpr double ArrowHalfWidth = 3.0;
constexpr double ArcRadius = 30.0;

// A zero vector comes back as zero instead of being divided by its length; (3, 4) gives (0.6,
// 0.8).
QPointF unitVector(const QPointF &p_vector)
{
    const double length = std::hypot(p_vector.x(), p_vector.y());
    return length > 0.0 ? p_vector / length : QPointF();
}

// The text turned by p_angle degrees about p_at, centred on it horizontally, its baseline
// at p_baselineY in the turned frame.
void drawRotatedText(QPainter *p_painter, const QPointF &p_at, double p_angle, const QString &p_text,
                     double p_baselineY)
{
    const double width = p_painter->fontMetrics().horizontalAdvance(p_text);
    p_painter->save();
    // The origin moves to the point before the turn, so the text rotates about that point and not
    // about the view's corner.
    p_painter->translate(p_at);
    p_painter->rotate(p_angle);
    p_painter->drawText(QPointF(-width / 2.0, p_baselineY), p_text);
    p_painter->restore();
}

// A length label along a segment: extension lines, the dimension line with arrow heads and
// the text above it when the segment is longer than the text is wide.
void drawDimension(QPainter *p_painter, const QPointF &p_a, const QPointF &p_b, double p_side, const QString &p_text)
{
    const QLineF segment(p_a, p_b);
    if (segment.length() <= 0.0)
        return;
    const QPointF u = unitVector(p_b - p_a);
    // Perpendicular to the segment: for one running right on the screen, u is (1, 0) and n is (0,
    // -1), which points up. p_side of 1 takes this side and -1 the opposite one.
    const QPointF n(u.y(), -u.x());
    const QPointF side = p_side * n;
    p_painter->drawLine(p_a, p_a + ExtensionLength * side);
    p_painter->drawLine(p_b, p_b + ExtensionLength * side);
    const QPointF lineA = p_a + DimensionOffset * side;
    const QPointF lineB = p_b + DimensionOffset * side;
    p_painter->drawLine(lineA, lineB);
    p_painter->save();
    p_painter->setBrush(p_painter->pen().color());
    // The tip sits on the extension line and the base lies 6 pixels further in, 3 pixels to either
    // side. The second head mirrors it with the sign of u reversed.
    p_painter->drawPolygon(QPolygonF({lineA, p_a + (DimensionOffset - ArrowHalfWidth) * side + ArrowLength * u,
                                      p_a + (DimensionOffset + ArrowHalfWidth) * side + ArrowLength * u}));
    p_painter->drawPolygon(QPolygonF({lineB, p_b + (DimensionOffset - ArrowHalfWidth) * side - ArrowLength * u,
                                      p_b + (DimensionOffset + ArrowHalfWidth) * side - ArrowLength * u}));
    p_painter->restore();
    // The lines stay even when the text is too wide for the segment.
    if (p_text.isEmpty() || segment.length() <= p_painter->fontMetrics().horizontalAdvance(p_text))
        return;
    // Upright text: a line pointing left reads as the same line pointing right.
    double angle = std::fmod(segment.angle(), 180.0);
    // QLineF counts angles counterclockwise. A line at 135 degrees becomes 315, and the painter,
    // which turns clockwise, gets -315, the same as 45: the text runs down to the right, not
    // upside down.
    if (angle > 90.0)
        angle += 180.0;
    drawRotatedText(p_painter, (lineA + lineB) / 2.0, -angle, p_text, -0.3 * p_painter->fontMetrics().height());
}

// An arc between the directions from the vertex to two points and the angle's text; a
// narrow angle gets its text outside with a leader line.
void drawAngleMark(QPainter *p_painter, const QPointF &p_vertex, const QPointF &p_q, const QPointF &p_r,
                   const QString &p_text)
{
    const double a1 = QLineF(p_vertex, p_q).angle();
    const double a2 = QLineF(p_vertex, p_r).angle();
    // A plain difference is enough here because the caller passes the upper point first: both
    // directions seen from a vertex then lie on the same side of the jump from 360 to 0.
    const double d = std::abs(a1 - a2);
    if (d == 0.0 || d >= 90.0)
        return;
    const QRectF circle(p_vertex.x() - ArcRadius, p_vertex.y() - ArcRadius, 2.0 * ArcRadius, 2.0 * ArcRadius);
    // Qt takes sixteenths of a degree, with a positive span counterclockwise. For a1 = 306.87 and
    // a2 = 270 the arc starts at 4910 and spans -590.
    p_painter->drawArc(circle, qRound(a1 * 16.0), qRound(-(a1 - a2) * 16.0));
    const double middle = (a1 + a2) / 2.0;
    const QPointF b = QLineF::fromPolar(1.0, middle).p2();
    const bool narrow = d < 45.0;
    // From 45 degrees up, the text sits inside the angle, 40 pixels out and so beyond the arc's
    // radius of 30. Below that it goes 20 pixels behind the vertex.
    const QPointF textCentre = p_vertex + (narrow ? -20.0 : 40.0) * b;
    const double height = p_painter->fontMetrics().height();
    // Text runs across the bisector. Folding the middle angle into 0 to 180 keeps the turn between
    // -90 and 90 degrees, so it does not stand on its head.
    drawRotatedText(p_painter, textCentre, 90.0 - std::fmod(middle, 180.0), p_text,
                    height / 2.0 - p_painter->fontMetrics().descent());
    if (!narrow)
        return;
    const QPointF from = p_vertex - 10.0 * b;
    const QPointF to = p_vertex + 20.0 * b;
    p_painter->drawLine(from, to);
    const QColor colour = p_painter->pen().color();
    p_painter->fillRect(QRectF(from - QPointF(2.0, 2.0), QSizeF(4.0, 4.0)), colour);
    p_painter->fillRect(QRectF(to - QPointF(2.0, 2.0), QSizeF(4.0, 4.0)), colour);
}

bool isAxisParallel(const QLineF &p_line)
{
    const double angle = p_line.angle();
    // 360 is listed beside 0 because an angle just below a full turn, such as 359.9999999, rounds
    // to 360.
    for (double axis : {0.0, 90.0, 180.0, 270.0, 360.0}) {
        if (isEqualRounded(angle, axis, 5))
            return true;
    }
    return false;
}

} // namespace

ZoPDFMeasureTool::ZoPDFMeasureTool(Type p_type, ZoPDFDocumentView *p_documentView)
    : ZoPDFTool(toolIdOf(p_type), p_documentView), measureType(p_type)
{
    // Queued signal connections need the type registered to carry the results.
    qRegisterMetaType<ZoPDFMeasureResults>();
}

ZoPDFMeasureTool::~ZoPDFMeasureTool() = default;

void ZoPDFMeasureTool::repaint()
{
    if (ZoPDFDocumentSingleView *view = currentSingleView())
        view->requestRepaint();
}

// Storing default results also signals that the old measurement is gone. It does not repaint;
// callers that need the drawing removed ask for that themselves.
void ZoPDFMeasureTool::reset()
{
    started = false;
    finished = false;
    startPage = -1;
    start = QPointF();
    endPage = -1;
    end = QPointF();
    storeResults(ZoPDFMeasureResults());
}

void ZoPDFMeasureTool::showCross(ZoPDFDocumentSingleView *p_view)
{
    if (p_view)
        p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, ZoCursor(Qt::CrossCursor));
}

void ZoPDFMeasureTool::setScaleConvertActive(bool p_active)
{
    convertActive = p_active;
    repaint();
}

void ZoPDFMeasureTool::setScaleConvertFromValue(double p_value)
{
    // The value is a divisor in convertedLength, so zero, negative and non-finite input is ignored
    // and the previous value stays.
    if (!std::isfinite(p_value) || p_value <= 0.0)
        return;
    fromValue = p_value;
    repaint();
}

void ZoPDFMeasureTool::setScaleConvertFromUnit(ZoLengthUnit p_unit)
{
    fromUnit = p_unit;
    repaint();
}

void ZoPDFMeasureTool::setScaleConvertToValue(double p_value)
{
    toValue = p_value;
    repaint();
}

void ZoPDFMeasureTool::setScaleConvertToUnit(ZoDistanceUnit p_unit)
{
    toUnit = p_unit;
    repaint();
}

void ZoPDFMeasureTool::storeResults(const ZoPDFMeasureResults &p_results)
{
    // paint comes here each time it draws a measurement. Without this test every repaint would
    // signal, and a receiver that repaints the view in response would keep the two going.
    if (p_results == lastResults)
        return;
    lastResults = p_results;
    emit sMeasureResultsChanged(p_results);
}

double ZoPDFMeasureTool::convertedLength(double p_points, ZoLengthUnit p_unit, ZoDistanceUnit *p_resultUnit) const
{
    const double value = convertLength(p_points, ZoLengthUnitPoint, p_unit);
    if (!convertActive) {
        *p_resultUnit = lengthUnitToDistanceUnit(p_unit);
        return value;
    }
    // The "to" unit is a name only: the result counts B units per A units measured.
    *p_resultUnit = toUnit;
    // With 1 cm standing for 2 m, a measured 5 cm gives 5 * 2 / 1 = 10, reported in metres.
    return convertLength(value, p_unit, fromUnit) * toValue / fromValue;
}

// Expects the upper point first. For (0, 0) and (30, 40) the distance is 50 points and the corner
// (0, 40); angle1 at the upper point is 306.87 - 270 = 36.87 degrees and angle2 at the lower one
// 180 - 126.87 = 53.13.
ZoPDFMeasureResults ZoPDFMeasureTool::computeResults(const QPointF &p_upper, const QPointF &p_lower) const
{
    ZoLengthUnit unit = zoSettingValue(QStringLiteral("measure/unit")).toInt();
    // A stored number outside the known units falls back to centimetres.
    if (unit < 0 || unit >= ZoLengthUnitCount)
        unit = ZoLengthUnitCentimetre;
    ZoPDFMeasureResults results;
    results.distance = convertedLength(QLineF(p_upper, p_lower).length(), unit, &results.distanceUnit);
    results.width = convertedLength(std::abs(p_upper.x() - p_lower.x()), unit, &results.widthUnit);
    results.height = convertedLength(std::abs(p_upper.y() - p_lower.y()), unit, &results.heightUnit);
    // Multiplies sides that are already converted, so a scale factor enters twice, as an area
    // needs: lengths doubled give four times the area.
    results.area = results.height * results.width;
    results.areaUnit = results.widthUnit;
    const QPointF corner(p_upper.x(), p_lower.y());
    results.angle1 = std::abs(QLineF(p_upper, p_lower).angle() - QLineF(p_upper, corner).angle());
    results.angle2 = std::abs(QLineF(p_lower, p_upper).angle() - QLineF(p_lower, corner).angle());
    return results;
}

void ZoPDFMeasureTool::onActivated()
{
    showCross(currentSingleView());
}

void ZoPDFMeasureTool::onDeactivated()
{
    reset();
}

void ZoPDFMeasureTool::onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView)
{
    reset();
    if (!isActive())
        return;
    if (p_oldView)
        p_oldView->requestRepaint();
    if (p_newView)
        p_newView->requestRepaint();
    showCross(p_newView);
}

void ZoPDFMeasureTool::enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event)
{
    if (p_event)
        showCross(p_view);
}

void ZoPDFMeasureTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_view != currentSingleView() || p_event->button() != Qt::LeftButton)
        return;
    // The third press just clears; a new measurement starts with the press after it.
    if (started && finished) {
        reset();
    } else {
        int page = -1;
        const QPointF point =
            p_view->mapPoint(QPointF(p_event->pos()), Graph::SpaceViewPixels, Graph::SpacePagePoints, &page, true);
        if (!started) {
            started = true;
            startPage = page;
            start = point;
        } else {
            finished = true;
        }
        // On the first press the end equals the start, and paint draws nothing for two equal
        // points until the pointer moves.
        endPage = page;
        end = point;
    }
    p_view->requestRepaint();
    showCross(p_view);
    p_event->accept();
}

void ZoPDFMeasureTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_view != currentSingleView() || !started || finished)
        return;
    int page = -1;
    QPointF point =
        p_view->mapPoint(QPointF(p_event->pos()), Graph::SpaceViewPixels, Graph::SpacePagePoints, &page, true);
    if (p_event->modifiers() & Qt::ControlModifier) {
        // Snapped on the screen, where the user sees the angle, not on the page.
        int fromPage = startPage;
        const QPointF a = p_view->mapPoint(start, Graph::SpacePagePoints, Graph::SpaceLayoutUnits, &fromPage);
        const QPointF b = p_view->mapPoint(point, Graph::SpacePagePoints, Graph::SpaceLayoutUnits, &page);
        QLineF line(a, b);
        // Rounds to steps of 10 degrees and keeps the length: a line at 47 degrees turns to 50.
        line.setAngle(qRound(line.angle() / 10.0) * 10.0);
        // The turned end may lie on another page than the pointer, so the page is looked up
        // afresh.
        page = -1;
        point = p_view->mapPoint(line.p2(), Graph::SpaceLayoutUnits, Graph::SpacePagePoints, &page, true);
    }
    endPage = page;
    end = point;
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFMeasureTool::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_view || !p_painter || p_view != currentSingleView() || !started)
        return;
    int page = startPage;
    QPointF layoutA = p_view->mapPoint(start, Graph::SpacePagePoints, Graph::SpaceLayoutUnits, &page);
    // Each end is mapped with its own page, as the two clicks may be on different pages; layout
    // units give them a common space.
    page = endPage;
    QPointF layoutB = p_view->mapPoint(end, Graph::SpacePagePoints, Graph::SpaceLayoutUnits, &page);
    if (qFuzzyCompare(layoutA.x(), layoutB.x()) && qFuzzyCompare(layoutA.y(), layoutB.y()))
        return;
    page = startPage;
    QPointF p1 = p_view->mapPoint(start, Graph::SpacePagePoints, Graph::SpaceViewPixels, &page);
    page = endPage;
    QPointF p2 = p_view->mapPoint(end, Graph::SpacePagePoints, Graph::SpaceViewPixels, &page);
    // Puts the upper point first, as computeResults and the angle marks expect. Both pairs are
    // swapped together so that the numbers keep matching the drawing.
    if (p2.y() < p1.y()) {
        std::swap(p1, p2);
        std::swap(layoutA, layoutB);
    }
    // The results come from the layout coordinates, which are taken as points; the view pixels
    // serve the drawing alone.
    const ZoPDFMeasureResults results = computeResults(layoutA, layoutB);
    storeResults(results);

    p_painter->save();
    p_painter->setRenderHint(QPainter::Antialiasing, true);
    // The right angle of the triangle, straight below the upper point at the lower point's height.
    const QPointF corner(p1.x(), p2.y());
    p_painter->setPen(QPen(ShapeColour, 2.0, Qt::SolidLine));
    p_painter->setBrush(Qt::NoBrush);
    if (measureType == Area) {
        // After the swap the points are ordered by y but not by x, so the rectangle can still have
        // a negative width.
        const QRectF rect = QRectF(p1, p2).normalized();
        p_painter->fillRect(rect, AreaFill);
        p_painter->drawRect(rect);
    } else {
        p_painter->drawLine(p1, p2);
        if (measureType == DistanceWithAngles) {
            p_painter->drawLine(p1, corner);
            p_painter->drawLine(corner, p2);
        }
    }

    p_painter->setPen(QPen(LabelColour, 1.0, Qt::SolidLine));
    // Places the distance label away from the corner. With the upper point on the left, the corner
    // is at the lower left and side 1 points to the upper right. The legs take -side, which puts
    // their labels outside the triangle as well.
    const double side = p1.x() > p2.x() ? -1.0 : 1.0;
    if (measureType == Area) {
        const QRectF rect = QRectF(p1, p2).normalized();
        if (rect.height() > 0.0)
            drawDimension(p_painter, p1, corner, -side, results.heightText());
        if (rect.width() > 0.0)
            drawDimension(p_painter, corner, p2, -side, results.widthText());
        const QString area = results.areaText();
        const QRectF textRect = p_painter->fontMetrics().boundingRect(area);
        // The area text is left out when the rectangle is too small to hold it.
        if (textRect.width() <= rect.width() && textRect.height() <= rect.height())
            p_painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, area);
    } else {
        drawDimension(p_painter, p1, p2, side, results.distanceText());
        // On a horizontal or vertical line one leg has no length and the triangle collapses, so
        // the distance label stands alone.
        if (measureType == DistanceWithAngles && !isAxisParallel(QLineF(layoutA, layoutB))) {
            drawDimension(p_painter, p1, corner, -side, results.heightText());
            drawDimension(p_painter, corner, p2, -side, results.widthText());
            drawAngleMark(p_painter, p1, p2, corner, results.angle1Text());
            drawAngleMark(p_painter, p2, p1, corner, results.angle2Text());
        }
    }
    p_painter->restore();
}

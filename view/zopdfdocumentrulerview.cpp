// Ruler scale, labels, ticks and the mouse mark.
#include "view/zopdfdocumentrulerview.h"

#include "app/zoapplication.h"
#include "app/zolengthunit.h"
#include "app/zosettingvalue.h"
#include "app/zotextutils.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// Paints a ruler whose scale follows the zoom and scroll position of a single view. View changes
// and filtered mouse events only schedule a repaint; paintEvent then reads the unit, zoom, origin
// and cursor position afresh, so no geometry is cached between paints. scaleFor picks a label
// distance that suits the zoom, paintScale walks from the origin in both directions, and paintStep
// draws the label and ticks of each step. The corner type is just a framed square and skips all of
// this.
const QColor cornerColour(230, 230, 230);
const QColor mouseMarkColour(100, 150, 255);
constexpr int labelPixelSize = 9;
constexpr int halfStepLabelPixelSize = 8;

} // namespace

ZoPDFDocumentRulerView::ZoPDFDocumentRulerView(QWidget *p_parent, int p_type, ZoPDFDocumentSingleView *p_singleView)
    : QWidget(p_parent), type(p_type), singleView(p_singleView)
{
    switch (type) {
    case HorizontalRuler:
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(Thickness);
        break;
    case VerticalRuler:
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setFixedWidth(Thickness);
        break;
    default:
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFixedSize(Thickness, Thickness);
        break;
    }
    if (p_singleView) {
        connect(p_singleView, &ZoPDFDocumentSingleViewBase::sViewChanged, this,
                &ZoPDFDocumentRulerView::onSingleViewViewChanged);
        // Mouse events over the page go to the single view, not to the ruler, so the ruler has to
        // filter them to follow the mouse.
        p_singleView->installEventFilter(this);
    }
}

ZoPDFDocumentRulerView::~ZoPDFDocumentRulerView() = default;

// Starts from one unit and divides or multiplies by half the subdivisions until a step spans at
// least 3 pixels per tick. At 1 pixel per point, an inch is 72 pixels with 8 ticks: above 48, so
// it shrinks to 0.25 inch or 18 pixels; below 24, so it grows back to 1 inch. Points have 12
// ticks: 1 pixel is below 36, so the step becomes 6 points or 36 pixels.
ZoPDFDocumentRulerView::Scale ZoPDFDocumentRulerView::scaleFor(int p_unit, double p_pixelsPerPoint)
{
    Scale scale;
    scale.subdivisions = (p_unit == ZoLengthUnitPoint || p_unit == ZoLengthUnitPica) ? 12
                         : p_unit == ZoLengthUnitInch                                 ? 8
                                                                                      : 10;
    const int n = scale.subdivisions;
    auto pixels = [p_unit, p_pixelsPerPoint](double p_length) {
        return p_pixelsPerPoint * convertLength(p_length, p_unit, ZoLengthUnitPoint);
    };
    // Without a usable scale there is nothing to measure; the loops below would not end.
    if (!(p_pixelsPerPoint > 0.0) || !std::isfinite(p_pixelsPerPoint) || !(pixels(1.0) > 0.0)) {
        // NaN ends up here too, as the tests are negated comparisons. paintScale draws nothing for
        // a step of 0 pixels.
        scale.stepPixels = 0.0;
        return scale;
    }
    double step = 1.0;
    while (pixels(step) > 6.0 * n)
        step /= n / 2;
    // Runs after the shrinking loop because that one may overshoot. The result may exceed 6 pixels
    // per tick again, and this is the case that leaves room for half-step labels.
    while (pixels(step) < 3.0 * n)
        step *= n / 2;
    scale.step = step;
    scale.stepPixels = pixels(step);
    scale.halfStepLabels = scale.stepPixels > 6.0 * n;
    return scale;
}

QString ZoPDFDocumentRulerView::labelText(double p_value)
{
    return commaNumberText(std::abs(p_value), 4);
}

void ZoPDFDocumentRulerView::onSingleViewViewChanged()
{
    update();
}

// Only notes whether the mouse is inside and passes the event on, so the single view still handles
// it.
bool ZoPDFDocumentRulerView::eventFilter(QObject *p_object, QEvent *p_event)
{
    if (p_object == singleView) {
        switch (p_event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
            mouseInside = true;
            update();
            break;
        case QEvent::Leave:
            mouseInside = false;
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(p_object, p_event);
}

void ZoPDFDocumentRulerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (type == CornerRuler) {
        painter.fillRect(rect(), cornerColour);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, w - 1, h - 1);
        return;
    }

    const int unit = zoSettingValue(QStringLiteral("measure/unit")).toInt();
    const ZoApplication *app = ZoApplication::instance();
    const double zoom = singleView ? singleView->zoom() : 1.0;
    const Scale scale = scaleFor(unit, (app ? app->dpiScaleFactor() : 1.0) * zoom);

    QPointF origin(0.0, 0.0);
    QPointF mouse(-1.0, -1.0);
    if (singleView) {
        const ZoPDFPageLayout &layout = singleView->pageLayout();
        const int page = singleView->actualPageNr();
        QPointF rowCorner(0.0, 0.0);
        // Without a valid page or row the corner stays at (0, 0), and the ruler measures from the
        // layout's own origin.
        if (page >= 0 && page < layout.cells.size()) {
            const int row = layout.cells[page].row;
            if (row >= 0 && row < layout.rows.size()) {
                rowCorner = singleView->isContinuousViewMode() ? layout.rows[row].rowRect.topLeft()
                                                               : layout.rows[row].contentRect.topLeft();
            }
        }
        // Origin and mouse are in the single view's pixels but are drawn in the ruler's own, so
        // the ruler must start level with the view along its axis. Scrolling forward makes the
        // origin negative.
        origin = singleView->mapPoint(rowCorner, ZoPDFDocSingleViewTransformGraph::SpaceLayoutPixels,
                                      ZoPDFDocSingleViewTransformGraph::SpaceViewPixels);
        mouse = QPointF(singleView->mapFromGlobal(QCursor::pos()));
    }

    painter.fillRect(rect(), Qt::white);
    const QPen black(Qt::black);
    painter.setPen(black);
    QFont font = painter.font();
    font.setPixelSize(labelPixelSize);
    painter.setFont(font);

    QPen mark(mouseMarkColour, 2, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    if (type == VerticalRuler) {
        painter.drawLine(QLineF(0, 0, 0, h));
        painter.drawLine(QLineF(w - 1, 0, w - 1, h));
        // The mark goes under the labels and ticks. The black pen must be restored, since
        // paintScale draws with whatever pen is set.
        if (mouseInside) {
            painter.setPen(mark);
            painter.drawLine(QLineF(0, mouse.y(), w, mouse.y()));
            painter.setPen(black);
        }
        paintScale(&painter, scale, origin.y(), h);
    } else {
        painter.drawLine(QLineF(0, 0, w, 0));
        painter.drawLine(QLineF(0, h - 1, w, h - 1));
        if (mouseInside) {
            painter.setPen(mark);
            painter.drawLine(QLineF(mouse.x(), 0, mouse.x(), h));
            painter.setPen(black);
        }
        paintScale(&painter, scale, origin.x(), w);
    }
}

void ZoPDFDocumentRulerView::paintScale(QPainter *p_painter, const Scale &p_scale, double p_origin, double p_length)
{
    const double step = p_scale.stepPixels;
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(p_origin))
        return;
    // Steps that lie wholly outside the ruler draw nothing: start with the last one before
    // the visible part, however far the origin lies (a long document at a high zoom).
    double skipForward = 0.0;
    // With the origin at -1000 and steps of 60 pixels this gives 15, so painting starts at -100.
    // The spare step before the edge lets labels and ticks that reach into the ruler still appear.
    if (p_origin < -step)
        skipForward = std::floor(-p_origin / step) - 1.0;
    // Each position is computed from k rather than summed up, so rounding errors do not pile up
    // along the ruler.
    for (double k = skipForward, position = p_origin + skipForward * step; position < p_length;
         k += 1.0, position = p_origin + k * step)
        paintStep(p_painter, p_scale, position, k * p_scale.step, 1);
    double skipBackward = 0.0;
    if (p_origin > p_length + step)
        skipBackward = std::floor((p_origin - p_length) / step) - 1.0;
    // Mirrors the forward pass with negative values, whose sign labelText drops. When neither pass
    // skips steps, both paint the origin's label, each with the ticks on its own side.
    for (double k = skipBackward, position = p_origin - skipBackward * step; position > 0.0;
         k += 1.0, position = p_origin - k * step)
        paintStep(p_painter, p_scale, position, -k * p_scale.step, -1);
}

// Paints one step from its label up to, but not including, the next one, towards p_direction. A
// step of 1 inch over 72 pixels with 8 ticks has a tick every 9 pixels and its half-step label at
// 36.
void ZoPDFDocumentRulerView::paintStep(QPainter *p_painter, const Scale &p_scale, double p_position, double p_value,
                                       int p_direction)
{
    paintLabel(p_painter, p_position, labelText(p_value));
    if (p_scale.halfStepLabels) {
        const QFont font = p_painter->font();
        QFont small = font;
        small.setPixelSize(halfStepLabelPixelSize);
        p_painter->setFont(small);
        paintLabel(p_painter, p_position + p_direction * p_scale.stepPixels / 2.0,
                   labelText(p_value + p_direction * p_scale.step / 2.0));
        // The next step's main label takes the painter's current font, so the small one must not
        // stay set.
        p_painter->setFont(font);
    }
    const int n = p_scale.subdivisions;
    const double spacing = p_scale.stepPixels / n;
    const double w = width();
    const double h = height();
    for (int i = 0; i < n; ++i) {
        // The tick at the label spans the full thickness, the middle one half and the others a
        // fifth: 20, 10 and 4 pixels on a ruler 20 thick.
        const double fraction = i == 0 ? 1.0 : (i == n / 2 ? 0.5 : 0.2);
        const double at = p_position + p_direction * i * spacing;
        if (type == VerticalRuler)
            p_painter->drawLine(QLineF(w - fraction * w, at, w, at));
        else
            p_painter->drawLine(QLineF(at, h - fraction * h, at, h));
    }
}

void ZoPDFDocumentRulerView::paintLabel(QPainter *p_painter, double p_position, const QString &p_text)
{
    // The text rectangles are only as large as the ruler is thick; without TextDontClip longer
    // numbers would be cut off.
    const int flags = Qt::TextSingleLine | Qt::TextDontClip;
    if (type == VerticalRuler) {
        const double w = width();
        const double textWidth = QFontMetricsF(p_painter->font()).horizontalAdvance(p_text);
        // Turned by -90 degrees, the text reads upwards. Starting it at minus its width puts its
        // end 2 pixels below the tick: a text 30 wide at position 100 runs from 132 up to 102.
        p_painter->translate(2.0, p_position + 2.0);
        p_painter->rotate(-90.0);
        p_painter->drawText(QRectF(-textWidth, 0.0, w, w), flags, p_text);
        // The painter is shared with the ticks and later labels, so both transformations are
        // undone, in reverse order.
        p_painter->rotate(90.0);
        p_painter->translate(-2.0, -(p_position + 2.0));
    } else {
        const double h = height();
        p_painter->drawText(QRectF(p_position + 2.0, 2.0, h, h), flags, p_text);
    }
}

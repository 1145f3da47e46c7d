// The rectangle and ellipse tools.
#include "interaction/tools/zopdfcommentsquareellipsetool.h"

#include "pdf/zocursor.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocumentsingleview.h"

#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>

#include <cmath>

// Keeps two opposite corners of a drag in page space and makes one annotation from the rectangle
// between them on release. Press, move, paint and release share page, start, end and drawing, and
// the square flag alone decides which of the two shapes is previewed and created. The corners stay
// in drag order; they are put in order only where a rectangle is needed, in create() and paint().
// A drag works only after a press that found a page and a visible formatting.
ZoPDFCommentSquareEllipseTool::ZoPDFCommentSquareEllipseTool(ZoPDFDocumentView *p_documentView, bool p_isSquare)
    : ZoPDFCommentTool(p_documentView, p_isSquare ? RectangleTool : EllipseTool), square(p_isSquare)
{
}

ZoPDFCommentSquareEllipseTool::~ZoPDFCommentSquareEllipseTool() = default;

void ZoPDFCommentSquareEllipseTool::reset()
{
    drawing = false;
    page = -1;
    start = end = QPointF();
}

void ZoPDFCommentSquareEllipseTool::applyCursor(ZoPDFDocumentSingleView *p_view)
{
    if (p_view)
        p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, ZoCursor(Qt::CrossCursor));
}

ZoPDFCommentTool::PageAnnotation ZoPDFCommentSquareEllipseTool::annotationInProgress() const
{
    return {nullptr, -1};
}

// Either part is enough: a fill without an outline draws, and so does an outline without a fill.
// An outline needs both a visible colour and a positive width.
bool ZoPDFCommentSquareEllipseTool::draws(const Formatting &p_formatting)
{
    return (p_formatting.stroke.alpha() >= 1 && p_formatting.width > 0) || p_formatting.fill.alpha() >= 1;
}

// Only the coordinate of the longer side changes, and it moves towards the start. From (10, 10) to
// (40, -10) the sides are 30 and -20, so x becomes 10 + 20 and the end (30, -10). A drag straight
// along one axis has a shorter side of 0 and collapses onto the start, which create() turns down.
// Equal sides are left as they are.
QPointF ZoPDFCommentSquareEllipseTool::squaredEnd(const QPointF &p_start, const QPointF &p_end)
{
    const double dx = p_end.x() - p_start.x();
    const double dy = p_end.y() - p_start.y();
    // A drag of no length along an axis counts as going the positive way.
    const auto sign = [](double p_value) { return p_value < 0 ? -1.0 : 1.0; };
    QPointF result = p_end;
    if (std::abs(dx) > std::abs(dy))
        result.setX(p_start.x() + sign(dx) * std::abs(dy));
    else if (std::abs(dx) < std::abs(dy))
        result.setY(p_start.y() + sign(dy) * std::abs(dx));
    return result;
}

void ZoPDFCommentSquareEllipseTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || p_event->button() != Qt::LeftButton || !draws(currentFormatting()))
        return;
    // A press beside the pages leaves drawing false, so the moves and the release that follow are
    // ignored.
    page = p_view->pageAt(p_event->localPos());
    if (page < 0)
        return;
    drawing = true;
    start = end = clampedPagePoint(p_view, page, p_event->localPos());
    p_event->accept();
}

void ZoPDFCommentSquareEllipseTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || !drawing || !(p_event->buttons() & Qt::LeftButton))
        return;
    // Clamping comes before squaring: the sides are measured to the point on the page, and since
    // squaring can only shorten one, no second clamp is needed.
    end = clampedPagePoint(p_view, page, p_event->localPos());
    // The shorter side wins, so the square stays on the page.
    if (p_event->modifiers() & Qt::ShiftModifier)
        end = squaredEnd(start, end);
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFCommentSquareEllipseTool::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || !drawing)
        return;
    const int onPage = page;
    FPDF_ZOANNOTATION made = create();
    // A click without a drag gives null here, and the call is still needed to end the drawing.
    finishDrawing(p_view, made ? QList<PageAnnotation>{{made, onPage}} : QList<PageAnnotation>());
    p_event->accept();
}

FPDF_ZOANNOTATION ZoPDFCommentSquareEllipseTool::create()
{
    FPDF_DOCUMENT document = engineDocument();
    const Formatting formatting = currentFormatting();
    if (!document || start == end || !draws(formatting))
        return nullptr;
    // Covers creation and appearance; it is released on return, before the caller sends its
    // report.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // A drag up or to the left gives negative sides: (50, 80) to (20, 30) spans -30 by -50, which
    // normalized() turns into 30 by 50 from (20, 30).
    FPDF_ZOANNOTATION shape = ZoPDFAnnotationHelper::createSquareOrCircle(
        document, page, square, QRectF(start, end).normalized(), formatting.stroke, formatting.width, formatting.fill,
        formatting.dashes);
    if (shape)
        ZoPDFAnnotationHelper::updateAppearance(document, shape, false);
    return shape;
}

void ZoPDFCommentSquareEllipseTool::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_painter || !isOwnView(p_view) || !drawing || page < 0)
        return;
    const Formatting formatting = currentFormatting();
    // Ordered after mapping, because the change from page to view axes can swap which corner is
    // left or top.
    const QRectF rect = QRectF(viewPoint(p_view, page, start), viewPoint(p_view, page, end)).normalized();
    // No minimum here, since this width also sets the insets below; only the pen is raised to one
    // pixel.
    const double width = viewLength(p_view, page, formatting.width, 0.0);
    p_painter->save();
    p_painter->setRenderHint(QPainter::Antialiasing);
    if (formatting.fill.alpha() > 0) {
        // Inset by the full width, while the outline's centre line is inset by half. With a width
        // of 4 the outline covers the outer 4 pixels and the fill begins right behind it, so a
        // translucent outline does not mix with the fill.
        const QRectF inside = rect.adjusted(width, width, -width, -width);
        p_painter->setPen(Qt::NoPen);
        p_painter->setBrush(formatting.fill);
        if (square)
            p_painter->drawRect(inside);
        else
            p_painter->drawEllipse(inside);
    }
    if (formatting.stroke.alpha() > 0) {
        const QRectF outline = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        p_painter->setPen(
            QPen(QBrush(formatting.stroke), std::max(width, 1.0), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p_painter->setBrush(Qt::NoBrush);
        if (square)
            p_painter->drawRect(outline);
        else
            p_painter->drawEllipse(outline);
    }
    p_painter->restore();
}

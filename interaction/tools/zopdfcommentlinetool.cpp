// The line and arrow tools.
#include "interaction/tools/zopdfcommentlinetool.h"

#include "engine_ext/fpdf_zoannotap.h"
#include "pdf/zocursor.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocumentsingleview.h"

#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QtMath>

#include <cmath>

// Collects a drag as two page-space points and turns them into one annotation on release. A press
// that hits a page sets page, start, end and drawing; moves replace end, and paint() previews the
// same fields in view pixels. The release passes them through create() to the base class's
// finishDrawing(), which resets this state. Moves and releases are ignored until a press has set
// drawing, and since the document is untouched before the release, dropping a drag only means
// clearing fields.
ZoPDFCommentLineTool::ZoPDFCommentLineTool(ZoPDFDocumentView *p_documentView, ZoPDFToolId p_id, int p_startStyle,
                                           int p_endStyle)
    : ZoPDFCommentTool(p_documentView, p_id), startEnding(p_startStyle), endEnding(p_endStyle)
{
}

ZoPDFCommentLineTool::~ZoPDFCommentLineTool() = default;

void ZoPDFCommentLineTool::reset()
{
    drawing = false;
    page = -1;
    start = end = QPointF();
}

void ZoPDFCommentLineTool::applyCursor(ZoPDFDocumentSingleView *p_view)
{
    if (p_view)
        p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, ZoCursor(Qt::CrossCursor));
}

ZoPDFCommentTool::PageAnnotation ZoPDFCommentLineTool::annotationInProgress() const
{
    return {nullptr, -1};
}

QPointF ZoPDFCommentLineTool::snappedEnd(const QPointF &p_start, const QPointF &p_end, const QRectF &p_bounds)
{
    const QPointF v = p_end - p_start;
    const double length = std::hypot(v.x(), v.y());
    // Adding 180 shifts atan2's range to 0..360, so the step runs from 0 to 8; 0 and 8 both point
    // left.
    const int step = qRound((qRadiansToDegrees(std::atan2(v.y(), v.x())) + 180.0) / 45.0);
    const double angle = qDegreesToRadians(step * 45.0 - 180.0);
    const QPointF direction(std::cos(angle), std::sin(angle));
    // The longest part of the snapped line that stays inside: a diagonal end near an edge
    // would otherwise leave the page.
    double reach = length;
    // A cosine or sine that should be zero comes out as a tiny number. Without the tolerance, a
    // vertical line starting exactly on the right edge would get a limit of 0 and collapse.
    const auto limit = [&reach](double p_from, double p_step, double p_low, double p_high) {
        if (p_step > 1e-12)
            reach = std::min(reach, (p_high - p_from) / p_step);
        else if (p_step < -1e-12)
            reach = std::min(reach, (p_low - p_from) / p_step);
    };
    limit(p_start.x(), direction.x(), p_bounds.left(), p_bounds.right());
    limit(p_start.y(), direction.y(), p_bounds.top(), p_bounds.bottom());
    // A start slightly outside the bounds gives a negative limit; the line then shrinks to its
    // start instead of turning round.
    reach = std::max(reach, 0.0);
    return p_start + reach * direction;
}

void ZoPDFCommentLineTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || p_event->button() != Qt::LeftButton)
        return;
    const Formatting formatting = currentFormatting();
    // Written as a negated comparison, so a width that is not a number is refused as well.
    if (formatting.stroke.alpha() < 1 || !(formatting.width > 0))
        return;
    page = p_view->pageAt(p_event->localPos());
    if (page < 0)
        return;
    drawing = true;
    start = end = clampedPagePoint(p_view, page, p_event->localPos());
    p_event->accept();
}

void ZoPDFCommentLineTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || !drawing || !(p_event->buttons() & Qt::LeftButton))
        return;
    // The page stays the one that was pressed, so a drag that leaves it ends on its edge even when
    // the mouse is over another page.
    end = clampedPagePoint(p_view, page, p_event->localPos());
    if (p_event->modifiers() & Qt::ShiftModifier)
        end = snappedEnd(start, end, pageRect(p_view, page));
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFCommentLineTool::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || !drawing)
        return;
    const int onPage = page;
    FPDF_ZOANNOTATION made = create();
    // Runs for a null result too: a click without a drag creates nothing but must still clear the
    // drawing state.
    finishDrawing(p_view, made ? QList<PageAnnotation>{{made, onPage}} : QList<PageAnnotation>());
    p_event->accept();
}

FPDF_ZOANNOTATION ZoPDFCommentLineTool::create()
{
    FPDF_DOCUMENT document = engineDocument();
    const Formatting formatting = currentFormatting();
    // Formatting is read afresh here, so it is tested again and not assumed to be as it was at the
    // press.
    if (!document || start == end || formatting.stroke.alpha() < 1 || !(formatting.width > 0))
        return nullptr;
    // Held until the return, so the caller reports the new line with the lock already released.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    FPDF_ZOANNOTATION line =
        ZoPDFAnnotationHelper::createLine(document, page, start, end, formatting.stroke, formatting.width,
                                          formatting.fill, formatting.dashes, startEnding, endEnding);
    if (!line)
        return nullptr;
    FPDFZoAnnot_SetLine(line, {float(start.x()), float(start.y())}, {float(end.x()), float(end.y())});
    FPDFZoAnnot_RegenerateLineAP(document, line);
    ZoPDFAnnotationHelper::updateAppearance(document, line, false);
    return line;
}

void ZoPDFCommentLineTool::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_painter || !isOwnView(p_view) || !drawing || page < 0)
        return;
    const Formatting formatting = currentFormatting();
    p_painter->save();
    p_painter->setRenderHint(QPainter::Antialiasing);
    // The pen is at least one pixel wide, which keeps a thin line visible when zoomed out. Dashes
    // and line endings are left to the finished annotation.
    p_painter->setPen(QPen(QBrush(formatting.stroke), viewLength(p_view, page, formatting.width, 1.0), Qt::SolidLine,
                           Qt::FlatCap, Qt::BevelJoin));
    p_painter->drawLine(viewPoint(p_view, page, start), viewPoint(p_view, page, end));
    p_painter->restore();
}

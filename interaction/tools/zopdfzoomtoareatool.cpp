// The zoom-to-area tool: the drag, its two frames and the zoom.
#include "interaction/tools/zopdfzoomtoareatool.h"

#include "app/zogeometry.h"
#include "pdf/zocursor.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocumentsingleview.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// Lets the user drag a rectangle over the current single view and zooms that view to it on
// release. A left press starts the drag, moves update its free corner, and paint draws the frames
// from the two stored points, which count only while the drag flag is set. Release, deactivation
// and a change of single view all end the drag through the same reset. Mouse events and paint
// calls for a view other than the current one are ignored.
ZoPDFZoomToAreaTool::ZoPDFZoomToAreaTool(ZoPDFDocumentView *p_documentView) : ZoPDFTool(ToolId, p_documentView) {}

ZoPDFZoomToAreaTool::~ZoPDFZoomToAreaTool() = default;

QRectF ZoPDFZoomToAreaTool::keptArea(const QRectF &p_rect, const QSize &p_viewSize)
{
    const QRectF rect = p_rect.normalized();
    // Written as negated comparisons so that a NaN size is turned away too, before the height is
    // used as a divisor.
    if (!(rect.width() > 0.0) || !(rect.height() > 0.0) || p_viewSize.isEmpty())
        return QRectF();
    // The same factor the single view zooms by.
    const double factor =
        fitRect(rect, QRectF(QPointF(0.0, 0.0), QSizeF(p_viewSize)), ZoFitInside, true).height() / rect.height();
    if (!(factor > 0.0) || !std::isfinite(factor))
        return QRectF();
    // Dividing the view size by the zoom factor gives what stays visible. A 200 x 100 rectangle in
    // an 800 x 600 view fits at factor 4, so the area is 200 x 150.
    QRectF area(QPointF(0.0, 0.0), QSizeF(p_viewSize) / factor);
    area.moveCenter(rect.center());
    return area;
}

void ZoPDFZoomToAreaTool::showCursor(ZoPDFDocumentSingleView *p_view)
{
    if (p_view)
        p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, ZoCursor(QStringLiteral("zoomToArea")));
}

void ZoPDFZoomToAreaTool::endDrag()
{
    dragging = false;
    pressPoint = QPoint();
    currentPoint = QPoint();
}

void ZoPDFZoomToAreaTool::onActivated()
{
    showCursor(currentSingleView());
}

void ZoPDFZoomToAreaTool::onDeactivated()
{
    endDrag();
    if (ZoPDFDocumentSingleView *view = currentSingleView())
        view->requestRepaint();
}

void ZoPDFZoomToAreaTool::onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView)
{
    endDrag();
    if (p_oldView)
        p_oldView->requestRepaint();
    if (isActive())
        showCursor(p_newView);
}

void ZoPDFZoomToAreaTool::enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event)
{
    if (p_event)
        showCursor(p_view);
}

void ZoPDFZoomToAreaTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_view != currentSingleView() || p_event->button() != Qt::LeftButton)
        return;
    dragging = true;
    pressPoint = currentPoint = p_event->pos();
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFZoomToAreaTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    // A move event reports no single button as its cause, so the held buttons are tested instead.
    if (!p_event || !p_view || p_view != currentSingleView() || !dragging || !(p_event->buttons() & Qt::LeftButton))
        return;
    currentPoint = p_event->pos();
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFZoomToAreaTool::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_view != currentSingleView() || !dragging)
        return;
    currentPoint = p_event->pos();
    // Must be taken before endDrag(), which clears both points. A plain click gives an empty
    // rectangle and so no zoom.
    const QRectF rect = QRectF(QPointF(pressPoint), QPointF(currentPoint)).normalized();
    endDrag();
    if (!rect.isEmpty())
        p_view->zoomToRect(rect);
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFZoomToAreaTool::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_view || !p_painter || p_view != currentSingleView() || !dragging)
        return;
    const QRectF band = QRectF(QPointF(pressPoint), QPointF(currentPoint)).normalized();
    p_painter->save();
    p_painter->setBrush(Qt::NoBrush);
    p_painter->setPen(QPen(QColor(100, 150, 255, 255), 2.0, Qt::DotLine));
    p_painter->drawRect(band);
    const QRectF kept = keptArea(band, p_view->viewSize());
    // Null while the band has no area, as just after the press.
    if (!kept.isNull()) {
        p_painter->setPen(QPen(QColor(255, 150, 50, 255), 1.0, Qt::DotLine));
        p_painter->drawRect(kept);
    }
    p_painter->restore();
}

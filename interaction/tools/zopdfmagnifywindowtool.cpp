// The magnifier tool: following the pointer, and the locked frame's clicks and corners.
#include "interaction/tools/zopdfmagnifywindowtool.h"

#include "app/commands/zocommandids.h"
#include "pdf/zocursor.h"
#include "view/commands/zogetmagnifywindowresults.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentmagnifyview.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfmagnifywindow.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

// Steers a magnifier that lives in a window of its own and is looked up by command on each use.
// While the magnifier is unlocked, presses and moves centre it on the pointer. While it is locked,
// hovering records the corner under the pointer, and the next press uses that record to start
// either a corner drag, which changes the zoom, or a pending centre, which the release applies.
// Painting shows the frame, its corner squares and the pending place in the current view, for a
// locked magnifier.
const QColor FrameColour(100, 150, 255, 255);

// Numbers outside the first three cases fall to the bottom left, so callers pass TopLeft to
// BottomLeft and not NoCorner.
QPointF cornerOf(const QRectF &p_rect, int p_corner)
{
    switch (p_corner) {
    case ZoPDFMagnifyWindowTool::TopLeft:
        return p_rect.topLeft();
    case ZoPDFMagnifyWindowTool::TopRight:
        return p_rect.topRight();
    case ZoPDFMagnifyWindowTool::BottomRight:
        return p_rect.bottomRight();
    default:
        return p_rect.bottomLeft();
    }
}

// The square is centred on the corner: for (100, 50) it runs from (96, 46) to (104, 54).
QRectF cornerSquare(const QPointF &p_centre)
{
    const double half = ZoPDFMagnifyWindowTool::CornerSize / 2.0;
    return QRectF(p_centre - QPointF(half, half), QSizeF(ZoPDFMagnifyWindowTool::CornerSize,
                                                         ZoPDFMagnifyWindowTool::CornerSize));
}

} // namespace

ZoPDFMagnifyWindowTool::ZoPDFMagnifyWindowTool(ZoPDFDocumentView *p_documentView) : ZoPDFTool(ToolId, p_documentView)
{
}

ZoPDFMagnifyWindowTool::~ZoPDFMagnifyWindowTool() = default;

// Null without a document view or when the command reports a non-zero result, so callers check
// before each use.
ZoPDFMagnifyWindow *ZoPDFMagnifyWindowTool::magnifyWindow() const
{
    ZoPDFDocumentView *view = documentView();
    if (!view)
        return nullptr;
    ZoGetMagnifyWindowResults results;
    if (view->commandManager()->executeCommand(ZoCommandIds::GetMagnifyWindow, nullptr, &results) != 0)
        return nullptr;
    return results.magnifyWindow;
}

ZoPDFDocumentMagnifyView *ZoPDFMagnifyWindowTool::magnifyView() const
{
    ZoPDFMagnifyWindow *window = magnifyWindow();
    return window ? window->magnifyView() : nullptr;
}

void ZoPDFMagnifyWindowTool::showWindow() const
{
    if (ZoPDFDocumentView *view = documentView())
        view->commandManager()->executeCommand(ZoCommandIds::ShowMagnifyWindow);
}

QRectF ZoPDFMagnifyWindowTool::magnifiedArea(const ZoPDFDocumentSingleView *p_view,
                                             const ZoPDFDocumentMagnifyView *p_magnifier, const QPointF &p_center,
                                             int p_page)
{
    // Written as a negated comparison so that a NaN zoom is refused along with zero and negative
    // ones, before it becomes a divisor.
    if (!p_view || !p_magnifier || p_page < 0 || !(p_magnifier->zoom() > 0.0))
        return QRectF();
    int page = p_page;
    const QPointF centre = p_view->mapPoint(p_center, Graph::SpacePagePoints, Graph::SpaceViewPixels, &page);
    // The magnifier's pixels shrink by the ratio of the two zooms. A magnifier of 400 by 300
    // pixels at zoom 4 over a view at zoom 1 covers 100 by 75 view pixels.
    const double scale = p_view->zoom() / p_magnifier->zoom();
    QRectF area(QPointF(0.0, 0.0), QSizeF(p_magnifier->width() * scale, p_magnifier->height() * scale));
    area.moveCenter(centre);
    return area;
}

QRectF ZoPDFMagnifyWindowTool::currentArea(const ZoPDFDocumentSingleView *p_view,
                                           const ZoPDFDocumentMagnifyView *p_magnifier)
{
    // A centre page of another document view would mean nothing in p_view, so the frame is null
    // then too.
    if (!p_view || !p_magnifier || p_magnifier->centerPageNr() < 0
        || p_magnifier->documentView() != p_view->documentView())
        return QRectF();
    return magnifiedArea(p_view, p_magnifier, p_magnifier->centerPoint(), p_magnifier->centerPageNr());
}

void ZoPDFMagnifyWindowTool::applyCursor(ZoPDFDocumentSingleView *p_view,
                                         const ZoPDFDocumentMagnifyView *p_magnifier) const
{
    if (!p_view || !p_magnifier)
        return;
    p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, p_magnifier->isLocked()
                                                             ? ZoCursor(Qt::ArrowCursor)
                                                             : ZoCursor(QStringLiteral("magnify")));
}

void ZoPDFMagnifyWindowTool::centreOn(ZoPDFDocumentMagnifyView *p_magnifier, ZoPDFDocumentSingleView *p_view,
                                      const QPointF &p_viewPoint)
{
    // Starts at -1 and is filled in by mapPoint. If it stays negative, the magnifier keeps the
    // centre it had.
    int page = -1;
    const QPointF point = p_view->mapPoint(p_viewPoint, Graph::SpaceViewPixels, Graph::SpacePagePoints, &page, true);
    if (page >= 0)
        p_magnifier->setCenter(point, page, p_view->rotation(), p_view->viewMode());
}

// cornerDragStart, pressPoint and pressZoom can keep old values: they are read while
// cornerDragging is set, and the press that sets it fills them first.
void ZoPDFMagnifyWindowTool::resetDrag()
{
    pending = QPointF();
    pendingPage = -1;
    corner = NoCorner;
    cornerCentre = QPointF();
    cornerDragging = false;
}

void ZoPDFMagnifyWindowTool::onActivated()
{
    // Shown first, so that the lookup in the next line can find the window's view.
    showWindow();
    applyCursor(currentSingleView(), magnifyView());
}

void ZoPDFMagnifyWindowTool::onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView,
                                                 ZoPDFDocumentSingleView *p_newView)
{
    // Done even when the tool is inactive, since the pending centre and the hovered corner belong
    // to the view being left.
    resetDrag();
    if (!isActive())
        return;
    // Both views repaint because paint draws in the current view: the frame has to vanish from the
    // old one and appear in the new one.
    if (p_oldView)
        p_oldView->requestRepaint();
    if (p_newView)
        p_newView->requestRepaint();
    applyCursor(p_newView, magnifyView());
}

void ZoPDFMagnifyWindowTool::enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event)
{
    if (p_event)
        applyCursor(p_view, magnifyView());
}

void ZoPDFMagnifyWindowTool::hoverCorners(ZoPDFDocumentSingleView *p_view,
                                          const ZoPDFDocumentMagnifyView *p_magnifier, const QPointF &p_point)
{
    const QRectF area = currentArea(p_view, p_magnifier);
    int hit = NoCorner;
    QPointF hitCentre;
    if (!area.isNull()) {
        // One pixel wide and high, because QRectF does not count an empty rectangle as
        // intersecting anything.
        const QRectF pointer(p_point, QSizeF(1.0, 1.0));
        // Stops at the first hit, so on a tiny frame with overlapping squares the top left wins.
        for (int candidate = TopLeft; candidate <= BottomLeft && hit == NoCorner; ++candidate) {
            if (cornerSquare(cornerOf(area, candidate)).intersects(pointer)) {
                hit = candidate;
                hitCentre = cornerOf(area, candidate);
            }
        }
    }
    // Updated even when the corner is unchanged, since the frame may have moved or changed its
    // size. A press takes this point as the start of the drag.
    cornerCentre = hitCentre;
    if (hit == corner)
        return;
    corner = hit;
    // The corners' cursors belong to the frame, not to the tool, and go with the hover.
    p_view->setCursor(hit == TopLeft || hit == BottomRight   ? Qt::SizeFDiagCursor
                      : hit == TopRight || hit == BottomLeft ? Qt::SizeBDiagCursor
                                                             : Qt::ArrowCursor);
}

void ZoPDFMagnifyWindowTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_event->button() != Qt::LeftButton)
        return;
    ZoPDFDocumentMagnifyView *magnifier = magnifyView();
    if (!magnifier)
        return;
    if (!magnifier->isLocked()) {
        showWindow();
        // The document view is set before the centre, so that the page index refers to the right
        // document.
        magnifier->setDocumentView(documentView());
        centreOn(magnifier, p_view, p_event->localPos());
        p_event->accept();
        return;
    }
    if (p_view != currentSingleView())
        return;
    showWindow();
    // The press makes no hit test of its own and relies on the corner found by the last hover.
    if (corner == NoCorner) {
        int page = -1;
        pending = p_view->mapPoint(p_event->localPos(), Graph::SpaceViewPixels, Graph::SpacePagePoints, &page, true);
        pendingPage = page;
        p_view->requestRepaint();
    } else {
        cornerDragging = true;
        // The drag starts from the corner's centre rather than the pointer, so a press a few
        // pixels off the centre does not make the zoom jump.
        cornerDragStart = cornerCentre;
        pressPoint = p_event->localPos();
        pressZoom = magnifier->zoom();
    }
    p_event->accept();
}

void ZoPDFMagnifyWindowTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view)
        return;
    ZoPDFDocumentMagnifyView *magnifier = magnifyView();
    if (!magnifier)
        return;
    magnifier->setDocumentView(documentView());
    if (!magnifier->isLocked()) {
        centreOn(magnifier, p_view, p_event->localPos());
        p_event->accept();
        return;
    }
    if (p_view != currentSingleView())
        return;
    if (!(p_event->buttons() & Qt::LeftButton)) {
        hoverCorners(p_view, magnifier, p_event->localPos());
        p_event->accept();
        return;
    }
    if (cornerDragging) {
        const QRectF area = currentArea(p_view, magnifier);
        const QPointF moved = cornerDragStart + (p_event->localPos() - pressPoint);
        const double before = QLineF(area.center(), cornerDragStart).length();
        // The zoom varies inversely with the corner's distance from the centre. A corner dragged
        // from 50 to 100 pixels away at zoom 4 gives zoom 2, and the frame doubles to follow it.
        // It starts from the zoom at the press, so successive moves do not add up errors.
        const double now = QLineF(area.center(), moved).length();
        // A corner on the frame's centre stands for no size at all: the zoom stays.
        const double zoom = pressZoom * before / now;
        if (!area.isNull() && before > 0.0 && now > 0.0 && std::isfinite(zoom)) {
            magnifier->changeZoom(ZoPDFDocumentSingleViewBase::ZoomToValue, zoom);
            if (ZoPDFMagnifyWindow *window = magnifyWindow())
                window->updateZoomControls();
        }
    } else {
        // While the button is held, only the pending place follows the pointer; the magnifier
        // itself moves on release.
        int page = -1;
        pending = p_view->mapPoint(p_event->localPos(), Graph::SpaceViewPixels, Graph::SpacePagePoints, &page, true);
        pendingPage = page;
    }
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFMagnifyWindowTool::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_event->button() != Qt::LeftButton)
        return;
    ZoPDFDocumentMagnifyView *magnifier = magnifyView();
    if (!magnifier || !magnifier->isLocked() || p_view != currentSingleView())
        return;
    if (cornerDragging) {
        cornerDragging = false;
        // With the corner cleared, the next hover counts as a change and sets the resize cursor
        // again if the pointer is still on a corner.
        corner = NoCorner;
        p_view->setCursor(Qt::ArrowCursor);
    } else {
        // A release with no page under the pending point leaves the magnifier where it was.
        if (pendingPage >= 0)
            magnifier->setCenter(pending, pendingPage, p_view->rotation(), p_view->viewMode());
        pending = QPointF();
        pendingPage = -1;
    }
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFMagnifyWindowTool::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_view || !p_painter || p_view != currentSingleView())
        return;
    const ZoPDFDocumentMagnifyView *magnifier = magnifyView();
    if (!magnifier || !magnifier->isLocked())
        return;
    p_painter->save();
    p_painter->setBrush(Qt::NoBrush);
    if (pendingPage >= 0) {
        p_painter->setPen(QPen(Qt::darkGray, 1.0, Qt::DotLine));
        p_painter->drawRect(magnifiedArea(p_view, magnifier, pending, pendingPage));
    }
    const QRectF area = currentArea(p_view, magnifier);
    if (!area.isNull()) {
        p_painter->setPen(QPen(FrameColour, 3.0, Qt::SolidLine));
        p_painter->drawRect(area);
        p_painter->setPen(QPen(FrameColour, 2.0, Qt::SolidLine));
        // Set after the frame is drawn, so that the white fills the corner squares and not the
        // area they enclose.
        p_painter->setBrush(Qt::white);
        for (int candidate = TopLeft; candidate <= BottomLeft; ++candidate)
            p_painter->drawRect(cornerSquare(cornerOf(area, candidate)));
    }
    p_painter->restore();
}

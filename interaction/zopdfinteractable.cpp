// The interactable base: state and cursor changes, handle hit test and drags, the selection
// decoration, and the grip layout of rotated rectangles.
#include "interaction/zopdfinteractable.h"

#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVector2D>

#include <algorithm>
#include <cmath>

namespace {

using Graph = ZoPDFDocSingleViewTransformGraph;

// Keeps the selection state, the handle list, the offset of a running move and the cursor request,
// and maps between page space and widget pixels to draw and hit the handles. A left press on a
// handle starts a handle drag, mouse moves reposition that handle, and the release ends the drag;
// each step calls a hook that does nothing here and is meant for subclasses. Moves of the whole
// object run apart from this through prepareMove, startMove, updateMove and finishMove, and while
// one is under way the mouse handlers leave the handles alone.
const QColor CurrentColor(48, 96, 255);
const QColor SelectedOutlineColor(68, 68, 68);
const QColor SelectedHandleColor(221, 221, 221);

bool linksToNext(const ZoPDFInteractableHandle &p_handle)
{
    return p_handle.links & ZoPDFInteractableHandle::LinkToNext;
}

bool linksToPrevious(const ZoPDFInteractableHandle &p_handle)
{
    return p_handle.links & ZoPDFInteractableHandle::LinkToPrevious;
}

} // namespace

ZoPDFInteractable::ZoPDFInteractable(ZoPDFDocumentView *p_documentView, int p_pageIndex)
    : view(p_documentView), page(p_pageIndex)
{
}

ZoPDFInteractable::~ZoPDFInteractable() = default;

// The new state is stored before the hook runs, so state() called from onStateChanged gives the
// new value. Setting the same state again drops p_info unseen.
void ZoPDFInteractable::setState(int p_newState, const QVariant &p_info)
{
    if (p_newState == selectionState)
        return;
    const int old = selectionState;
    selectionState = p_newState;
    onStateChanged(old, p_newState, p_info);
}

void ZoPDFInteractable::setCursor(const ZoCursor &p_cursor)
{
    if (p_cursor == requiredCursor)
        return;
    requiredCursor = p_cursor;
    emit sRequiredCursorChanged(requiredCursor);
}

// With origin (100, 700), width 200 along (1, 0) and height 100 along (0, -1), grip 2 lies at
// (100, 600), grip 4 at (300, 600), grip 6 at (300, 700) and the rotate grip at (200, 710).
QList<ZoPDFInteractableHandle> ZoPDFInteractable::gripPoints(const QPointF &p_origin, const QVector2D &p_widthDirection,
                                                             const QVector2D &p_heightDirection, double p_width,
                                                             double p_height, int p_rectangle)
{
    // Single precision, as the page geometry of the engine is.
    const QVector2D origin(p_origin);
    // Normalising makes the lengths come from p_width and p_height alone. A null direction stays
    // null, which collapses the rectangle along that side.
    const QVector2D a = p_widthDirection.normalized();
    const QVector2D b = p_heightDirection.normalized();
    const float w = float(p_width);
    const float h = float(p_height);
    // The order is a path to be drawn with one line per step: round to the middle of the last
    // edge, out to the rotate grip, back to the edge and on to the origin.
    const QVector2D points[GripCount] = {
        origin,
        origin + b * h / 2.0f,
        origin + b * h,
        origin + b * h + a * w / 2.0f,
        origin + b * h + a * w,
        origin + a * w + b * h / 2.0f,
        origin + a * w,
        origin + a * w / 2.0f,
        origin + a * w / 2.0f - 10.0f * b,
        origin + a * w / 2.0f,
        origin,
    };
    QList<ZoPDFInteractableHandle> grips;
    for (int grip = 0; grip < GripCount; ++grip) {
        ZoPDFInteractableHandle handle;
        handle.pos = points[grip].toPointF();
        // Rectangle 2, grip 8 gets index 2 * 11 + 8 = 30, so dividing by GripCount gives the
        // rectangle and the remainder gives the grip.
        handle.index = p_rectangle * GripCount + grip;
        handle.shape = ZoPDFInteractableHandle::CircleShape;
        const bool corner = grip == 0 || grip == 2 || grip == 4 || grip == 6 || grip == 10;
        handle.size = grip == RotateGrip ? 10.0 : corner ? 8.0 : 6.0;
        handle.hitSize = 10.0;
        // The first grip has no link back and the last none forward, so the grips of several
        // rectangles can share one list without a line joining them.
        handle.links = grip == 0    ? ZoPDFInteractableHandle::LinkToNext
                       : grip == 10 ? ZoPDFInteractableHandle::LinkToPrevious
                                    : ZoPDFInteractableHandle::LinkToPrevious | ZoPDFInteractableHandle::LinkToNext;
        // The last two close the outline's line and are drawn and hit as 7 and 0 already.
        handle.visible = grip < 9;
        handle.hittable = grip < 9;
        // The rotate grip lies outside the rectangle and so may leave the page; clamping would
        // pull it off the pointer there.
        handle.clamp = grip != RotateGrip;
        handle.cursor = ZoCursor(grip == RotateGrip ? QStringLiteral("rotate") : QStringLiteral("interactMove"));
        grips << handle;
    }
    return grips;
}

void ZoPDFInteractable::onStateChanged(int, int, const QVariant &)
{
}

void ZoPDFInteractable::beginHandleDrag(ZoPDFDocumentSingleView *, ZoPDFInteractableHandle &, Qt::KeyboardModifiers)
{
}

void ZoPDFInteractable::moveHandleDrag(ZoPDFDocumentSingleView *, ZoPDFInteractableHandle &, const QPointF &,
                                       const QPointF &, Qt::KeyboardModifiers)
{
}

void ZoPDFInteractable::endHandleDrag(ZoPDFDocumentSingleView *, ZoPDFInteractableHandle &, Qt::KeyboardModifiers)
{
}

bool ZoPDFInteractable::paintsOnHover() const
{
    return false;
}

bool ZoPDFInteractable::isSame(const ZoPDFInteractable *p_other) const
{
    return p_other == this;
}

ZoCursor ZoPDFInteractable::hoverCursor(bool) const
{
    return ZoCursor(QStringLiteral("interact"));
}

QPointF ZoPDFInteractable::pageToView(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint) const
{
    int pageIdx = page;
    return p_view->mapPoint(p_pagePoint, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &pageIdx, false);
}

// A hitSize of 10 reaches 5 pixels each way from the centre. Where squares overlap, the earlier
// handle in the list wins. The move offset is not added, which is why the mouse handlers do not
// call this during a move.
int ZoPDFInteractable::handleAt(ZoPDFDocumentSingleView *p_view, const QPointF &p_point)
{
    for (int i = 0; i < handleList.size(); ++i) {
        ZoPDFInteractableHandle &handle = handleList[i];
        if (!handle.hittable)
            continue;
        handle.viewPos = pageToView(p_view, handle.pos);
        const double half = handle.hitSize / 2.0;
        if (std::abs(p_point.x() - handle.viewPos.x()) <= half && std::abs(p_point.y() - handle.viewPos.y()) <= half)
            return i;
    }
    return -1;
}

void ZoPDFInteractable::endDrag()
{
    handleDrag = false;
    handleIdx = -1;
}

void ZoPDFInteractable::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active)
{
    if (!p_view || !p_painter || !p_active)
        return;
    const bool current = selectionState == Current;
    const QColor outline = current ? CurrentColor : SelectedOutlineColor;
    const QColor fill = current ? CurrentColor : SelectedHandleColor;
    const QPen remembered = p_painter->pen();
    const QBrush rememberedBrush = p_painter->brush();

    if (drawOutline) {
        QPen pen = remembered;
        if (outlineStyle == 0) {
            pen.setBrush(QBrush(Qt::gray, Qt::SolidPattern));
            pen.setDashPattern({1.0, 1.0});
        } else if (outlineStyle == 1) {
            pen = QPen(outline);
        }
        const QRectF bounds = boundingRect();
        // A rectangle with zero or negative width or height counts as empty and gets no frame, so
        // boundingRect has to be normalised.
        if (!bounds.isNull() && !bounds.isEmpty()) {
            const QRectF moved = bounds.translated(offset);
            p_painter->setPen(pen);
            p_painter->setBrush(Qt::NoBrush);
            // Page y grows upwards and widget y downwards, so the mapped corners can come out
            // swapped; normalising puts them in order.
            p_painter->drawRect(
                QRectF(pageToView(p_view, moved.topLeft()), pageToView(p_view, moved.bottomRight())).normalized());
        }
    }

    QPen handlePen = remembered;
    handlePen.setColor(outline);
    p_painter->setPen(handlePen);
    // All view positions are refreshed before any line is drawn, since each line also needs the
    // next handle's. The offset is added for display and pos stays as it was.
    for (ZoPDFInteractableHandle &handle : handleList)
        handle.viewPos = pageToView(p_view, handle.pos + offset);
    if (connectHandles) {
        for (int i = 0; i + 1 < handleList.size(); ++i) {
            // Both ends must agree to a line; one missing flag leaves a gap.
            if (linksToNext(handleList[i]) && linksToPrevious(handleList[i + 1]))
                p_painter->drawLine(handleList[i].viewPos, handleList[i + 1].viewPos);
        }
        if (closeHandles && handleList.size() >= 2 && linksToNext(handleList.last()) &&
            linksToPrevious(handleList.first()))
            p_painter->drawLine(handleList.last().viewPos, handleList.first().viewPos);
    }
    p_painter->setBrush(fill);
    for (const ZoPDFInteractableHandle &handle : qAsConst(handleList)) {
        if (!handle.visible)
            continue;
        const QRectF square(handle.viewPos - QPointF(handle.size / 2.0, handle.size / 2.0),
                            QSizeF(handle.size, handle.size));
        if (handle.shape == ZoPDFInteractableHandle::SquareShape)
            p_painter->drawRect(square);
        else
            p_painter->drawEllipse(square);
    }
    p_painter->setBrush(rememberedBrush);
    p_painter->setPen(remembered);
}

// A press that hits no handle is left unaccepted and changes no drag state.
void ZoPDFInteractable::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, bool p_active)
{
    if (!p_view || !p_event || !p_active || p_event->button() != Qt::LeftButton || handleList.isEmpty() || handleDrag ||
        moving)
        return;
    const int hit = handleAt(p_view, QPointF(p_event->pos()));
    if (hit < 0)
        return;
    handleDrag = true;
    handleIdx = hit;
    // Copied before the hook, which gets the handle by reference and may change its position.
    dragStart = handleList[hit].pos;
    beginHandleDrag(p_view, handleList[hit], p_event->modifiers());
    p_event->accept();
}

void ZoPDFInteractable::mouseDoubleClickEvent(ZoPDFDocumentSingleView *, QMouseEvent *, bool)
{
}

void ZoPDFInteractable::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, bool p_active)
{
    if (!p_view || !p_event || !p_active)
        return;
    if (p_event->buttons() == Qt::NoButton) {
        // During a drag or move the cursor stays as it is, even if an event arrives with no button
        // down.
        if (handleDrag || moving)
            return;
        const int hit = handleAt(p_view, QPointF(p_event->pos()));
        if (hit >= 0) {
            setCursor(handleList[hit].cursor);
            p_event->accept();
        } else {
            setCursor(ZoCursor());
        }
        return;
    }
    if (!(p_event->buttons() & Qt::LeftButton) || !handleDrag || moving)
        return;
    // The list may have been rebuilt shorter since the press; the drag is then dropped without
    // endHandleDrag.
    if (handleIdx < 0 || handleIdx >= handleList.size()) {
        endDrag();
        return;
    }
    ZoPDFInteractableHandle &handle = handleList[handleIdx];
    int pageIdx = page;
    // Going through normalised page space makes the page edges 0 and 1 whatever the page size, so
    // a pointer at x 1.2 holds a clamped handle at 1.0, the edge.
    QPointF normalised = p_view->mapPoint(QPointF(p_event->pos()), Graph::SpaceViewPixels,
                                          Graph::SpaceNormalisedPageYUp, &pageIdx, false);
    if (handle.clamp)
        normalised = QPointF(std::clamp(normalised.x(), 0.0, 1.0), std::clamp(normalised.y(), 0.0, 1.0));
    const QPointF previous = handle.pos;
    // Set again because the first mapping was given a pointer to it.
    pageIdx = page;
    handle.pos = p_view->mapPoint(normalised, Graph::SpaceNormalisedPageYUp, Graph::SpacePDFUserSpace, &pageIdx, false);
    moveHandleDrag(p_view, handle, dragStart, previous, p_event->modifiers());
    p_event->accept();
    p_view->requestRepaint(false, false);
}

void ZoPDFInteractable::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, bool p_active)
{
    if (!p_view || !p_event || !p_active || p_event->button() != Qt::LeftButton || !handleDrag || moving)
        return;
    // The hook runs before endDrag, so draggedHandleIndex still names the handle inside it.
    if (handleIdx >= 0 && handleIdx < handleList.size())
        endHandleDrag(p_view, handleList[handleIdx], p_event->modifiers());
    endDrag();
    p_view->requestRepaint(true, false);
    p_event->accept();
}

void ZoPDFInteractable::tabKeyEvent(ZoPDFDocumentSingleView *, QKeyEvent *, bool)
{
}

void ZoPDFInteractable::keyPressEvent(ZoPDFDocumentSingleView *, QKeyEvent *, bool)
{
}

void ZoPDFInteractable::keyReleaseEvent(ZoPDFDocumentSingleView *, QKeyEvent *, bool)
{
}

void ZoPDFInteractable::prepareMove(ZoPDFDocumentSingleView *, const QPointF &)
{
    if (isMovable())
        offset = QPointF();
}

void ZoPDFInteractable::startMove(ZoPDFDocumentSingleView *, const QPointF &)
{
    if (isMovable())
        moving = true;
}

// The offset is measured from the press point and not added up: press at (100, 200), pointer at
// (130, 180) gives (30, -20), however many events came between.
void ZoPDFInteractable::updateMove(ZoPDFDocumentSingleView *, const QPointF &p_point, const QPointF &p_pressPoint)
{
    if (isMovable())
        offset = p_point - p_pressPoint;
}

// The offset is discarded here and handle positions are not shifted, so an override has to take
// the distance from the two points or read the offset before calling this.
void ZoPDFInteractable::finishMove(ZoPDFDocumentSingleView *, const QPointF &, const QPointF &)
{
    if (!isMovable())
        return;
    moving = false;
    offset = QPointF();
}

void ZoPDFInteractable::activate(ZoPDFDocumentSingleView *)
{
}

void ZoPDFInteractable::changeReported(const ZoReportExtraInfos *)
{
}

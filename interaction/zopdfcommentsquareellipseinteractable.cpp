// Resizing, moving and the outline preview of rectangle and ellipse comments.
#include "interaction/zopdfcommentsquareellipseinteractable.h"

#include "pdf/zopdfactionhelper.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocumentsingleview.h"

#include <QMutexLocker>
#include <QPainter>

#include <cmath>

namespace {

// Four corners at the even indices and four side middles at the odd ones; resized tells the two
// sorts apart by that.
constexpr int HandleCount = 8;

// Zero counts as positive. resized asks just for the sign of the larger of two distances, which is
// never zero.
double sign(double p_value)
{
    return p_value < 0.0 ? -1.0 : 1.0;
}

bool isFinite(const QRectF &p_rect)
{
    return std::isfinite(p_rect.left()) && std::isfinite(p_rect.top()) && std::isfinite(p_rect.width()) &&
           std::isfinite(p_rect.height());
}

// The annotation's Rect, normalised.
bool readRect(FPDF_ZOANNOTATION p_annotation, QRectF &p_rect)
{
    FS_RECTF rect{};
    // The lock is taken here, so callers need not hold it.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    if (!p_annotation || !FPDFZoAnnot_GetRect(p_annotation, &rect))
        return false;
    // The annotation's top is the larger y, while QRectF wants top() to be the smaller one;
    // normalising swaps them. A Rect with bottom 20 and top 40 comes out with top() 20 and
    // bottom() 40.
    p_rect = QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)).normalized();
    return true;
}

} // namespace

ZoPDFCommentSquareEllipseInteractable::ZoPDFCommentSquareEllipseInteractable(ZoPDFDocumentView *p_documentView,
                                                                             FPDF_ZOANNOTATION p_annotation,
                                                                             int p_pageIndex)
    : ZoPDFCommentInteractable(p_documentView, p_annotation, p_pageIndex)
{
    // The eight grips form a closed ring, which traces the rectangle.
    closeHandles = true;
    rebuildHandles();
}

ZoPDFCommentSquareEllipseInteractable::~ZoPDFCommentSquareEllipseInteractable() = default;

void ZoPDFCommentSquareEllipseInteractable::rebuildHandles()
{
    handleList.clear();
    QRectF rect;
    if (readRect(annotation(), rect))
        placeHandles(rect);
}

// The grips go round from the corner with the smaller x and y, so the grip across from i lies four
// places on: 0 faces 4, 1 faces 5. Changing this order would break the cases in resized.
void ZoPDFCommentSquareEllipseInteractable::placeHandles(const QRectF &p_rect)
{
    // y grows upwards: top() is the smaller y.
    const double x0 = p_rect.left(), x1 = p_rect.right(), y0 = p_rect.top(), y1 = p_rect.bottom();
    const double xc = (x0 + x1) / 2.0, yc = (y0 + y1) / 2.0;
    const QPointF points[HandleCount] = {QPointF(x0, y0), QPointF(xc, y0), QPointF(x1, y0), QPointF(x1, yc),
                                         QPointF(x1, y1), QPointF(xc, y1), QPointF(x0, y1), QPointF(x0, yc)};
    // The list is filled once and afterwards just moved, because during a drag the caller holds a
    // reference to one of its elements, which clearing the list would leave dangling.
    if (handleList.size() != HandleCount) {
        handleList.clear();
        for (int i = 0; i < HandleCount; ++i)
            handleList << shapeHandle(points[i], i);
        return;
    }
    for (int i = 0; i < HandleCount; ++i)
        handleList[i].pos = points[i];
}

void ZoPDFCommentSquareEllipseInteractable::beginHandleDrag(ZoPDFDocumentSingleView *,
                                                            ZoPDFInteractableHandle &p_handle, Qt::KeyboardModifiers)
{
    // The fixed point is remembered at the press, since placeHandles moves the grips during the
    // drag: once the pointer has crossed the fixed corner, the grip with the opposite index no
    // longer stands on it.
    const int opposite = oppositeHandleIndex(p_handle.index);
    if (opposite >= 0 && opposite < handleList.size())
        anchor = handleList.at(opposite).pos;
}

// Works on its arguments alone. Take a rectangle from (0, 0) to (100, 50), with grip 4 dragged to
// (150, 60) and the anchor at (0, 0). Without a modifier it becomes 150 by 60. With Ctrl the ratio
// is 2 and the larger distance, 150, is replaced by 60 * 2, giving 120 by 60. With Shift the ratio
// is 1, giving 60 by 60.
QRectF ZoPDFCommentSquareEllipseInteractable::resized(const QRectF &p_rect, int p_grip, const QPointF &p_pos,
                                                      const QPointF &p_anchor, const QPointF &p_dragStart,
                                                      Qt::KeyboardModifiers p_modifiers)
{
    const bool shift = p_modifiers & Qt::ShiftModifier;
    const bool ctrl = p_modifiers & Qt::ControlModifier;
    const bool proportional = shift || ctrl;
    // Shift alone asks for a square; Ctrl, with or without Shift, keeps the rectangle's own width
    // to height.
    const double ratio = shift && !ctrl ? 1.0 : p_rect.width() / p_rect.height();
    // A rectangle of no height or no width has no ratio to keep: the numbers would be
    // infinite or not numbers at all.
    if (proportional && !(std::isfinite(ratio) && ratio > 0.0))
        return p_rect;
    const QPointF &a = p_anchor;
    QPointF p = p_pos;
    QRectF preview;
    switch (p_grip) {
    case 0:
    case 2:
    case 4:
    case 6:
        if (proportional) {
            const double dx = p.x() - a.x();
            const double dy = p.y() - a.y();
            if (std::abs(dx) > std::abs(dy))
                p.setX(a.x() + sign(dx) * std::abs(dy) * ratio);
            else if (std::abs(dx) < std::abs(dy))
                p.setY(a.y() + sign(dy) * std::abs(dx) / ratio);
        }
        // Width or height may be negative here, when the corner was dragged past the anchor; the
        // normalising at the end puts that right.
        preview = QRectF(p, a);
        break;
    case 1:
    case 5:
        // A grip in the middle of a horizontal side moves that side alone, and left and right
        // stay.
        preview = QRectF(QPointF(p_rect.left(), p.y()), QPointF(p_rect.right(), a.y()));
        if (proportional) {
            // The width follows the new height and spreads evenly about the pressed grip. With
            // ratio 2, a height of 60 and the press at x 50, half is 60 and the rectangle runs
            // from -10 to 110.
            const double half = std::abs(p.y() - a.y()) * ratio / 2.0;
            preview.setLeft(p_dragStart.x() - half);
            preview.setRight(p_dragStart.x() + half);
        }
        break;
    case 3:
    case 7:
        // The same for the vertical sides, with the axes exchanged: the height follows from the
        // width, so the ratio divides.
        preview = QRectF(QPointF(p.x(), p_rect.top()), QPointF(a.x(), p_rect.bottom()));
        if (proportional) {
            const double half = std::abs(p.x() - a.x()) / ratio / 2.0;
            preview.setTop(p_dragStart.y() - half);
            preview.setBottom(p_dragStart.y() + half);
        }
        break;
    default:
        return p_rect;
    }
    return preview.normalized();
}

void ZoPDFCommentSquareEllipseInteractable::moveHandleDrag(ZoPDFDocumentSingleView *p_view,
                                                           ZoPDFInteractableHandle &p_handle,
                                                           const QPointF &p_dragStart, const QPointF &,
                                                           Qt::KeyboardModifiers p_modifiers)
{
    if (!engineDocumentOf(p_view))
        return;
    QRectF rect;
    // The document keeps its old Rect until the drag ends, so each step starts from the original
    // rectangle and rounding or changes of the modifiers do not add up.
    if (!readRect(annotation(), rect))
        return;
    previewRect = resized(rect, p_handle.index, p_handle.pos, anchor, p_dragStart, p_modifiers);
    // p_handle is one of the grips: it takes its place on the preview with the others.
    placeHandles(previewRect);
}

void ZoPDFCommentSquareEllipseInteractable::endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &,
                                                          Qt::KeyboardModifiers)
{
    FPDF_DOCUMENT document = engineDocumentOf(p_view);
    if (!document)
        return;
    // Taken out and cleared before the write, so that no path leaves an old preview for paint or
    // for the next press on a grip.
    const QRectF preview = previewRect;
    previewRect = QRectF();
    // A press on a grip without a drag changes nothing.
    if (preview.isNull() || !writeRect(document, preview)) {
        // Also reached when the write is refused, or when the preview has shrunk to no width and
        // no height, which isNull cannot tell from no drag; the grips return to the stored Rect.
        rebuildHandles();
        return;
    }
    reportModified();
}

void ZoPDFCommentSquareEllipseInteractable::finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point,
                                                       const QPointF &p_pressPoint)
{
    ZoPDFCommentInteractable::finishMove(p_view, p_point, p_pressPoint);
    FPDF_DOCUMENT document = engineDocumentOf(p_view);
    if (!document)
        return;
    QRectF rect;
    if (!readRect(annotation(), rect))
        return;
    // The size stays the same; just the position changes, by the way from press to release.
    if (writeRect(document, rect.translated(p_point - p_pressPoint)))
        reportModified();
}

bool ZoPDFCommentSquareEllipseInteractable::writeRect(FPDF_DOCUMENT p_document, const QRectF &p_rect)
{
    // Rect's top is the larger y.
    const FS_RECTF rect{float(p_rect.left()), float(p_rect.bottom()), float(p_rect.right()), float(p_rect.top())};
    // Both forms are tested: a finite double may become infinite as a float, and the engine takes
    // floats.
    if (!isFinite(p_rect) || !std::isfinite(rect.left) || !std::isfinite(rect.top) || !std::isfinite(rect.right) ||
        !std::isfinite(rect.bottom))
        return false;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        if (!FPDFZoAnnot_SetRect(annotation(), &rect))
            return false;
    }
    // Follows the write, since the redraw and the new grips must come from the new Rect.
    refresh(p_document);
    return true;
}

// Just an active ellipse gets an outline here: the joined grips of a rectangle already show its
// shape, but those of an ellipse show the box round it.
void ZoPDFCommentSquareEllipseInteractable::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active)
{
    ZoPDFCommentInteractable::paint(p_view, p_painter, p_active);
    if (!p_view || !p_painter || !p_active || subtype() != FPDF_ANNOT_CIRCLE)
        return;
    QRectF shape;
    // A move shifts the stored bounds, as nothing is written before it finishes; a resize has its
    // own rectangle in previewRect. With neither there is nothing to draw.
    if (isMoving())
        shape = boundingRect().translated(moveOffset());
    else if (!previewRect.isNull())
        shape = previewRect;
    else
        return;
    // The page's y grows upwards and the view's downwards, so the two mapped corners can change
    // places; normalising gives a proper rectangle again.
    const QRectF shown =
        QRectF(pageToView(p_view, shape.topLeft()), pageToView(p_view, shape.bottomRight())).normalized();
    // Pen and brush are put back at the end, so whatever is painted next finds the painter as it
    // was.
    const QPen remembered = p_painter->pen();
    const QBrush rememberedBrush = p_painter->brush();
    p_painter->setPen(previewPen());
    p_painter->setBrush(Qt::NoBrush);
    p_painter->drawEllipse(shown);
    p_painter->setPen(remembered);
    p_painter->setBrush(rememberedBrush);
}

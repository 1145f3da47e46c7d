// A rectangle or ellipse comment under the hand tool: eight grips round its Rect resize it
// about the grip across (Shift makes it square, Ctrl keeps its ratio), and an ellipse shows
// its outline while it is moved or resized. The document changes when the drag ends.
#pragma once

#include "interaction/zopdfcommentinteractable.h"

class ZoPDFCommentSquareEllipseInteractable : public ZoPDFCommentInteractable
{
    Q_OBJECT

public:
    ZoPDFCommentSquareEllipseInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation,
                                          int p_pageIndex);
    ~ZoPDFCommentSquareEllipseInteractable() override;

    void rebuildHandles() override;
    void beginHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                         Qt::KeyboardModifiers p_modifiers) override;
    void moveHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle, const QPointF &p_dragStart,
                        const QPointF &p_previousPos, Qt::KeyboardModifiers p_modifiers) override;
    void endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                       Qt::KeyboardModifiers p_modifiers) override;
    void finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point, const QPointF &p_pressPoint) override;
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active) override;

    // The resized rectangle (page space, normalised) for grip p_grip of p_rect dragged to
    // p_pos, with p_anchor the grip across and p_dragStart where the grip was pressed.
    // Without a ratio to keep (a flat rectangle with Ctrl) the rectangle keeps its shape.
    static QRectF resized(const QRectF &p_rect, int p_grip, const QPointF &p_pos, const QPointF &p_anchor,
                          const QPointF &p_dragStart, Qt::KeyboardModifiers p_modifiers);

private:
    // The eight grips round p_rect (page space), kept in place when they exist.
    void placeHandles(const QRectF &p_rect);
    // Writes p_rect as Rect, draws the comment anew and rebuilds the grips; false when
    // nothing was written.
    bool writeRect(FPDF_DOCUMENT p_document, const QRectF &p_rect);

    // Page space: the fixed grip of a resize.
    QPointF anchor;
    // Page space; null while no resize runs.
    QRectF previewRect;
};

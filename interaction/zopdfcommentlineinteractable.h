// A line comment under the hand tool: its two ends are grips; Shift while dragging one turns
// the line in 45-degree steps about the other end, keeping its length.
#pragma once

#include "interaction/zopdfcommentinteractable.h"

class ZoPDFCommentLineInteractable : public ZoPDFCommentInteractable
{
    Q_OBJECT

public:
    ZoPDFCommentLineInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation, int p_pageIndex);
    ~ZoPDFCommentLineInteractable() override;

    void rebuildHandles() override;
    void moveHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle, const QPointF &p_dragStart,
                        const QPointF &p_previousPos, Qt::KeyboardModifiers p_modifiers) override;
    void endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                       Qt::KeyboardModifiers p_modifiers) override;
    void finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point, const QPointF &p_pressPoint) override;

    // p_point turned about p_fixed to the nearest multiple of 45 degrees (a half step goes
    // up), at the same distance.
    static QPointF snapped(const QPointF &p_fixed, const QPointF &p_point);

private:
    // Writes the line, draws it anew and rebuilds the grips; false when nothing was written.
    bool writeLine(FPDF_DOCUMENT p_document, const QPointF &p_start, const QPointF &p_end);
};

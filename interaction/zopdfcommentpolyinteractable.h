// A polygon or polyline comment under the hand tool: every vertex is a grip, and a move
// shifts them all.
#pragma once

#include "interaction/zopdfcommentinteractable.h"

class ZoPDFCommentPolyInteractable : public ZoPDFCommentInteractable
{
    Q_OBJECT

public:
    ZoPDFCommentPolyInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation, int p_pageIndex);
    ~ZoPDFCommentPolyInteractable() override;

    void rebuildHandles() override;
    void endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                       Qt::KeyboardModifiers p_modifiers) override;
    void finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point, const QPointF &p_pressPoint) override;

private:
    // Draws the shape anew from its vertices and commits.
    void commitVertices(FPDF_DOCUMENT p_document);
};

// An ink comment under the hand tool: while it is moved its strokes are drawn dotted at the
// new place; the release moves every stroke point and fits the Rect again.
#pragma once

#include "interaction/zopdfcommentinteractable.h"

class ZoPDFCommentInkInteractable : public ZoPDFCommentInteractable
{
    Q_OBJECT

public:
    ZoPDFCommentInkInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation, int p_pageIndex);
    ~ZoPDFCommentInkInteractable() override;

    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active) override;
    void finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point, const QPointF &p_pressPoint) override;

private:
    // Every readable stroke, page space.
    QList<QPolygonF> strokes() const;
};

// A highlight, underline, squiggly or strike-out comment under the hand tool: it stays on the
// text it marks (it cannot be moved) and, selected, shows its quadrilaterals inverted.
#pragma once

#include "interaction/zopdfcommentinteractable.h"

class ZoPDFCommentTextMarkupInteractable : public ZoPDFCommentInteractable
{
    Q_OBJECT

public:
    ZoPDFCommentTextMarkupInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation,
                                       int p_pageIndex);
    ~ZoPDFCommentTextMarkupInteractable() override;

    bool isMovable() const override { return false; }
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active) override;
};

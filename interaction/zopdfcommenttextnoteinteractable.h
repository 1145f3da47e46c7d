// A note comment under the hand tool: framed in the selection colour, moved by its Rect, and
// keeping the selection's move on the page.
#pragma once

#include "interaction/zopdfcommentinteractable.h"

class ZoPDFCommentTextNoteInteractable : public ZoPDFCommentInteractable
{
    Q_OBJECT

public:
    ZoPDFCommentTextNoteInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation,
                                     int p_pageIndex);
    ~ZoPDFCommentTextNoteInteractable() override;

    bool constrainsMove() const override { return true; }
    // Commits only a Rect that was written.
    void finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point, const QPointF &p_pressPoint) override;
};

// Moves of a note comment.
#include "interaction/zopdfcommenttextnoteinteractable.h"

#include "pdf/zopdflibrary.h"

#include <QMutexLocker>

#include <cmath>

// Frames the object in the outline colour and, when a move ends, shifts the annotation's Rect by
// the distance from press point to end point. The Rect is read and written under one hold of the
// engine mutex, and commit follows after the mutex is released.
ZoPDFCommentTextNoteInteractable::ZoPDFCommentTextNoteInteractable(ZoPDFDocumentView *p_documentView,
                                                                   FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
    : ZoPDFCommentInteractable(p_documentView, p_annotation, p_pageIndex)
{
    outlineStyle = 1;
}

ZoPDFCommentTextNoteInteractable::~ZoPDFCommentTextNoteInteractable() = default;

void ZoPDFCommentTextNoteInteractable::finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point,
                                                  const QPointF &p_pressPoint)
{
    ZoPDFCommentInteractable::finishMove(p_view, p_point, p_pressPoint);
    if (!engineDocumentOf(p_view))
        return;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        FS_RECTF rect{};
        if (!FPDFZoAnnot_GetRect(annotation(), &rect))
            return;
        // Normalising puts the smaller y into top(), so the edges swap back when written: a Rect
        // of top 720, bottom 700 moved by -10 gives top() 690 and bottom() 710, written as top
        // 710, bottom 690.
        const QRectF moved = QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom))
                                 .normalized()
                                 .translated(p_point - p_pressPoint);
        // Rect's top is the larger y.
        const FS_RECTF written{float(moved.left()), float(moved.bottom()), float(moved.right()), float(moved.top())};
        // Coordinates that are not finite as floats, or a refused write, leave before commit.
        if (!std::isfinite(written.left) || !std::isfinite(written.top) || !std::isfinite(written.right) ||
            !std::isfinite(written.bottom) || !FPDFZoAnnot_SetRect(annotation(), &written))
            return;
    }
    commit();
}

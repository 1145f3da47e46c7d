// Moves of an ink comment and their preview.
#include "interaction/zopdfcommentinkinteractable.h"

#include "pdf/zopdflibrary.h"
#include "view/zopdfdocumentsingleview.h"

#include <QMutexLocker>
#include <QPainter>
#include <QVector>

#include <cmath>

// Moves an ink annotation by shifting all its readable strokes alike. While the move runs, paint()
// reads the strokes from the document and draws them displaced by moveOffset(), changing nothing
// stored. On release, finishMove() adds the distance from press to release to the stored points,
// fits the Rect again and calls commit() for the date, appearance and report. Reading and writing
// are done under the engine mutex.
ZoPDFCommentInkInteractable::ZoPDFCommentInkInteractable(ZoPDFDocumentView *p_documentView,
                                                         FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
    : ZoPDFCommentInteractable(p_documentView, p_annotation, p_pageIndex)
{
    closeHandles = false;
}

ZoPDFCommentInkInteractable::~ZoPDFCommentInkInteractable() = default;

QList<QPolygonF> ZoPDFCommentInkInteractable::strokes() const
{
    QList<QPolygonF> result;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    const int count = annotation() ? FPDFZoAnnot_CountInkStrokes(annotation()) : 0;
    for (int i = 0; i < count; ++i) {
        const int points = FPDFZoAnnot_CountInkStrokePoints(annotation(), i);
        // Empty and unreadable strokes are left out, so a position in the result need not be the
        // engine's stroke index.
        if (points <= 0)
            continue;
        QVector<FS_POINTF> read(points);
        if (!FPDFZoAnnot_GetInkStrokePoints(annotation(), i, read.data()))
            continue;
        QPolygonF stroke;
        stroke.reserve(points);
        for (const FS_POINTF &point : read)
            stroke << QPointF(point.x, point.y);
        result << stroke;
    }
    return result;
}

void ZoPDFCommentInkInteractable::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active)
{
    ZoPDFCommentInteractable::paint(p_view, p_painter, p_active);
    if (!p_view || !p_painter || !p_active || !isMoving())
        return;
    // The painter is shared with whatever is drawn next, so its pen is put back at the end.
    const QPen remembered = p_painter->pen();
    p_painter->setPen(previewPen());
    for (const QPolygonF &stroke : strokes()) {
        QPolygonF shown;
        shown.reserve(stroke.size());
        for (const QPointF &point : stroke)
            shown << pageToView(p_view, point + moveOffset());
        p_painter->drawPolyline(shown);
    }
    p_painter->setPen(remembered);
}

void ZoPDFCommentInkInteractable::finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point,
                                             const QPointF &p_pressPoint)
{
    ZoPDFCommentInteractable::finishMove(p_view, p_point, p_pressPoint);
    if (!engineDocumentOf(p_view))
        return;
    // Press at (100,200) and release at (130,190) give (30,-10), so a stored point (5,50) ends at
    // (35,40).
    const QPointF delta = p_point - p_pressPoint;
    const float dx = float(delta.x());
    const float dy = float(delta.y());
    // Tested after the narrowing to float, where a large double can become infinite; one such
    // offset would spoil every point.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    bool written = false;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        const int count = annotation() ? FPDFZoAnnot_CountInkStrokes(annotation()) : 0;
        for (int i = 0; i < count; ++i) {
            const int points = FPDFZoAnnot_CountInkStrokePoints(annotation(), i);
            if (points <= 0)
                continue;
            QVector<FS_POINTF> stroke(points);
            if (!FPDFZoAnnot_GetInkStrokePoints(annotation(), i, stroke.data()))
                continue;
            for (FS_POINTF &point : stroke) {
                point.x += dx;
                point.y += dy;
            }
            // The engine call stands left of the || on purpose: the other way round, the first
            // success would short-circuit the rest and move one stroke only.
            written = FPDFZoAnnot_SetInkStrokePoints(annotation(), i, stroke.constData()) || written;
        }
        // The Rect is fitted once, after the loop, when all strokes are at their new place.
        if (written)
            FPDFZoAnnot_UpdateInkRect(annotation());
    }
    if (written)
        commit();
}

// The inverted quadrilaterals of a selected text markup comment.
#include "interaction/zopdfcommenttextmarkupinteractable.h"

#include "pdf/zopdflibrary.h"
#include "view/zopdfdocumentsingleview.h"

#include <QMutexLocker>
#include <QPainter>

// Paints the base decoration first and then inverts the marked quadrilaterals over it. Their
// corners are collected under the engine mutex and drawn after it is released. The running move
// offset plays no part, as the object is not movable.
ZoPDFCommentTextMarkupInteractable::ZoPDFCommentTextMarkupInteractable(ZoPDFDocumentView *p_documentView,
                                                                       FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
    : ZoPDFCommentInteractable(p_documentView, p_annotation, p_pageIndex)
{
    closeHandles = false;
}

ZoPDFCommentTextMarkupInteractable::~ZoPDFCommentTextMarkupInteractable() = default;

void ZoPDFCommentTextMarkupInteractable::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active)
{
    ZoPDFCommentInteractable::paint(p_view, p_painter, p_active);
    if (!p_view || !p_painter || !p_active)
        return;
    QList<QPolygonF> quads;
    {
        // The lock covers the engine reads alone; the corners are copied into quads, so mapping
        // and drawing run without holding it.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        const int count = annotation() ? FPDFZoAnnot_CountQuadPoints(annotation()) : 0;
        for (int i = 0; i < count; ++i) {
            FS_QUADPOINTSF q{};
            if (!FPDFZoAnnot_GetQuadPoints(annotation(), i, &q))
                continue;
            // Points 4, 3, 1, 2: round the quadrilateral rather than across it.
            quads << QPolygonF({QPointF(q.x4, q.y4), QPointF(q.x3, q.y3), QPointF(q.x1, q.y1), QPointF(q.x2, q.y2)});
        }
    }
    const QPainter::CompositionMode remembered = p_painter->compositionMode();
    p_painter->save();
    p_painter->setPen(Qt::NoPen);
    p_painter->setBrush(Qt::white);
    // XOR with white flips the colour bits underneath: a pixel of 255, 240, 0 becomes 0, 15, 255.
    // Where two quadrilaterals overlap, the second flip brings the first colour back.
    p_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const QPolygonF &quad : quads) {
        QPolygonF shown;
        for (const QPointF &point : quad)
            shown << pageToView(p_view, point);
        p_painter->drawPolygon(shown);
    }
    p_painter->restore();
    p_painter->setCompositionMode(remembered);
}

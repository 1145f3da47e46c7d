// Vertex grips and moves of polygon and polyline comments.
#include "interaction/zopdfcommentpolyinteractable.h"

#include "engine_ext/fpdf_zoannotap.h"
#include "pdf/zopdflibrary.h"

#include <QMutexLocker>
#include <QVector>

#include <cmath>

namespace {

// The caller holds the engine mutex. No annotation, no vertices and a failed read give the same
// empty vector, which the callers take as nothing to show or shift.
QVector<FS_POINTF> readVertices(FPDF_ZOANNOTATION p_annotation)
{
    const int count = p_annotation ? FPDFZoAnnot_CountVertices(p_annotation) : 0;
    if (count <= 0)
        return {};
    QVector<FS_POINTF> vertices(count);
    if (!FPDFZoAnnot_GetVertices(p_annotation, vertices.data()))
        return {};
    return vertices;
}

} // namespace

ZoPDFCommentPolyInteractable::ZoPDFCommentPolyInteractable(ZoPDFDocumentView *p_documentView,
                                                           FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
    : ZoPDFCommentInteractable(p_documentView, p_annotation, p_pageIndex)
{
    // A polygon's last grip is joined back to its first; a polyline stays open.
    closeHandles = subtype() == FPDF_ANNOT_POLYGON;
    rebuildHandles();
}

ZoPDFCommentPolyInteractable::~ZoPDFCommentPolyInteractable() = default;

void ZoPDFCommentPolyInteractable::rebuildHandles()
{
    handleList.clear();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    const QVector<FS_POINTF> vertices = readVertices(annotation());
    handleList.reserve(vertices.size());
    // The grip's index is the vertex's index in the document; endHandleDrag hands it straight to
    // FPDFZoAnnot_SetVertex.
    for (int i = 0; i < vertices.size(); ++i)
        handleList << shapeHandle(QPointF(vertices.at(i).x, vertices.at(i).y), i);
}

void ZoPDFCommentPolyInteractable::endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                                                 Qt::KeyboardModifiers)
{
    FPDF_DOCUMENT document = engineDocumentOf(p_view);
    if (!document)
        return;
    const FS_POINTF at{float(p_handle.pos.x()), float(p_handle.pos.y())};
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // Just the dragged vertex is written, and the others stay as the document has them. A
        // position that is not finite or is refused puts the grips back on the stored vertices.
        // rebuildHandles locks again while the lock is held here, so the engine mutex has to be
        // recursive.
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !FPDFZoAnnot_SetVertex(annotation(), p_handle.index, at)) {
            rebuildHandles();
            return;
        }
    }
    commitVertices(document);
}

void ZoPDFCommentPolyInteractable::finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point,
                                              const QPointF &p_pressPoint)
{
    ZoPDFCommentInteractable::finishMove(p_view, p_point, p_pressPoint);
    FPDF_DOCUMENT document = engineDocumentOf(p_view);
    if (!document)
        return;
    // Narrowed to float before the test, since the vertices are floats and a large double could
    // become infinite.
    const float dx = float(p_point.x() - p_pressPoint.x());
    const float dy = float(p_point.y() - p_pressPoint.y());
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // The vertices are read afresh, shifted in memory and written back in one call, with order
        // and count unchanged, so the grip indices still fit. A shift of (5, -2) takes (10, 10) to
        // (15, 8).
        QVector<FS_POINTF> vertices = readVertices(annotation());
        if (vertices.isEmpty())
            return;
        for (FS_POINTF &vertex : vertices) {
            vertex.x += dx;
            vertex.y += dy;
        }
        if (!FPDFZoAnnot_SetVertices(annotation(), vertices.constData()))
            return;
    }
    // Outside the block above, so the lock taken there is released before the redraw and the
    // report.
    commitVertices(document);
}

// The shared end of a vertex drag and a move. The new vertices must be in the annotation already,
// because the appearance is drawn from them; the grips are rebuilt by refresh before the change is
// reported.
void ZoPDFCommentPolyInteractable::commitVertices(FPDF_DOCUMENT p_document)
{
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        FPDFZoAnnot_RegeneratePolyAP(p_document, annotation());
    }
    refresh(p_document);
    reportModified();
}

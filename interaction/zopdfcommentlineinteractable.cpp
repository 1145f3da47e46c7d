// Line ends as grips, Shift snapping and moves of a line comment.
#include "interaction/zopdfcommentlineinteractable.h"

#include "engine_ext/fpdf_zoannotap.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QtMath>

#include <cmath>

namespace {

// Takes no lock itself: its callers hold the engine mutex already. On false, p_start and p_end
// keep what they held, so a caller must leave rather than use them.
bool readLine(FPDF_ZOANNOTATION p_annotation, QPointF &p_start, QPointF &p_end)
{
    FS_POINTF start{}, end{};
    if (!p_annotation || !FPDFZoAnnot_GetLine(p_annotation, &start, &end))
        return false;
    p_start = QPointF(start.x, start.y);
    p_end = QPointF(end.x, end.y);
    return true;
}

} // namespace

ZoPDFCommentLineInteractable::ZoPDFCommentLineInteractable(ZoPDFDocumentView *p_documentView,
                                                           FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
    : ZoPDFCommentInteractable(p_documentView, p_annotation, p_pageIndex)
{
    // Two grips make an open chain: the second is not joined back to the first.
    closeHandles = false;
    // The base constructor cannot reach this class's override, so the grips are first built here.
    rebuildHandles();
}

ZoPDFCommentLineInteractable::~ZoPDFCommentLineInteractable() = default;

void ZoPDFCommentLineInteractable::rebuildHandles()
{
    // Cleared before the read, so a comment whose line cannot be read ends up with no grips rather
    // than with stale ones.
    handleList.clear();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    QPointF start, end;
    if (!readLine(annotation(), start, end))
        return;
    // Index 0 is the start and 1 the end; moveHandleDrag and endHandleDrag rely on this numbering.
    handleList << shapeHandle(start, 0) << shapeHandle(end, 1);
}

QPointF ZoPDFCommentLineInteractable::snapped(const QPointF &p_fixed, const QPointF &p_point)
{
    const QPointF v = p_point - p_fixed;
    const double length = std::hypot(v.x(), v.y());
    // A half step goes up. Angles computed from points are never exactly a half step: a
    // margin far below what the mouse can reach keeps 22.5 degrees from falling short.
    const double step = std::floor((qRadiansToDegrees(std::atan2(v.y(), v.x())) + 180.0) / 45.0 + 0.5 + 1e-9);
    const double angle = qDegreesToRadians(step * 45.0 - 180.0);
    return p_fixed + QPointF(length * std::cos(angle), length * std::sin(angle));
}

void ZoPDFCommentLineInteractable::moveHandleDrag(ZoPDFDocumentSingleView *, ZoPDFInteractableHandle &p_handle,
                                                  const QPointF &, const QPointF &, Qt::KeyboardModifiers p_modifiers)
{
    // Without Shift the grip stays where it was dragged. Nothing is written to the document before
    // endHandleDrag.
    if (!(p_modifiers & Qt::ShiftModifier) || handleList.size() != 2 || p_handle.index < 0 || p_handle.index > 1)
        return;
    // (index + 1) % 2 is the other end: 0 gives 1 and 1 gives 0.
    p_handle.pos = snapped(handleList.at((p_handle.index + 1) % 2).pos, p_handle.pos);
}

void ZoPDFCommentLineInteractable::endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                                                 Qt::KeyboardModifiers)
{
    FPDF_DOCUMENT document = engineDocumentOf(p_view);
    // Index and position are copied first: writeLine rebuilds the grips, and p_handle may be one
    // of those that are thrown away.
    const int index = p_handle.index;
    const QPointF at(float(p_handle.pos.x()), float(p_handle.pos.y()));
    if (!document || index < 0 || index > 1)
        return;
    QPointF start, end;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // The end that was not dragged comes from the document, not from its grip.
        if (!readLine(annotation(), start, end))
            return;
    }
    (index == 0 ? start : end) = at;
    // After a refused write the grip still stands at the dragged place; rebuilding puts it back on
    // the stored line.
    if (!writeLine(document, start, end))
        rebuildHandles();
    reportModified();
}

void ZoPDFCommentLineInteractable::finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point,
                                              const QPointF &p_pressPoint)
{
    ZoPDFCommentInteractable::finishMove(p_view, p_point, p_pressPoint);
    FPDF_DOCUMENT document = engineDocumentOf(p_view);
    if (!document)
        return;
    // The shift is taken from the two points and not from moveOffset, so it does not depend on
    // what the base class has done to the move by now.
    const QPointF delta = p_point - p_pressPoint;
    QPointF start, end;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        if (!readLine(annotation(), start, end))
            return;
    }
    writeLine(document, start + delta, end + delta);
    reportModified();
}

bool ZoPDFCommentLineInteractable::writeLine(FPDF_DOCUMENT p_document, const QPointF &p_start, const QPointF &p_end)
{
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        const FS_POINTF start{float(p_start.x()), float(p_start.y())};
        const FS_POINTF end{float(p_end.x()), float(p_end.y())};
        // Tested after narrowing to float: a finite double can be too large for a float.
        if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y) ||
            !FPDFZoAnnot_SetLine(annotation(), start, end))
            return false;
        FPDFZoAnnot_RegenerateLineAP(p_document, annotation());
    }
    // Called once the lock's scope has ended. It does not report, so the callers do that
    // themselves.
    refresh(p_document);
    return true;
}

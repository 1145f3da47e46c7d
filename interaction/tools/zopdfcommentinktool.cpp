// The ink pen and the ink eraser.
#include "interaction/tools/zopdfcommentinktool.h"

#include "app/zogeometry.h"
#include "pdf/zoannotationreportextrainfos.h"
#include "pdf/zocursor.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocumentsingleview.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QMutexLocker>

#include <vector>

namespace {

// Draws ink comments with the pen and cuts them with the eraser, both through one cycle of press,
// move and release. A press only records the page and the start point, and the moves that follow
// go to penStep or eraserStep. The last position is kept twice: in view pixels, to decide whether
// a move is long enough to count, and in page coordinates, for the geometry. Direct engine calls
// are made under the library's engine mutex, while changes are reported with that lock released.
QRectF squareAround(const QPointF &p_centre, double p_side)
{
    return QRectF(p_centre.x() - p_side / 2, p_centre.y() - p_side / 2, p_side, p_side);
}

// A page-space area in view pixels.
QRectF viewRect(const ZoPDFDocumentSingleView *p_view, int p_page, const QRectF &p_pageRect)
{
    // The mapping can turn the vertical axis over, which would give a negative height, so the
    // result is normalized.
    return QRectF(ZoPDFCommentTool::viewPoint(p_view, p_page, p_pageRect.topLeft()),
                  ZoPDFCommentTool::viewPoint(p_view, p_page, p_pageRect.bottomRight()))
        .normalized();
}

// What one eraser step does to one ink comment.
struct Cut
{
    FPDF_ZOANNOTATION annotation = nullptr;
    // The strokes that remain after the cut. When empty, eraserStep deletes the whole comment.
    QVector<QVector<FS_POINTF>> pieces;
};

// Cuts the strokes of an ink comment along the eraser's path (a segment swept by a round
// eraser of radius p_radius); pieces of fewer than two points are dropped. False when the
// eraser touches nothing of it. The region grows by what must be painted again.
bool cutStrokes(FPDF_ZOANNOTATION p_annotation, const QPointF &p_from, const QPointF &p_to, double p_radius,
                QVector<QVector<FS_POINTF>> &p_pieces, QRectF &p_region)
{
    // The caller must hold the engine mutex. Half the line width goes into the hit tests below, so
    // that the thickness of the ink counts and not just its centre line.
    const double side = FPDFZoAnnot_GetBorderWidth(p_annotation);
    const double reach = side / 2;
    const auto touch = [&](const QPointF &p_point) { p_region |= squareAround(p_point, side); };
    bool hit = false;
    QVector<QVector<FS_POINTF>> pieces;
    // Opens a new piece unless the last one is still empty, so cuts in a row do not pile up empty
    // pieces. It also runs at the start of each stroke, which keeps two strokes from joining and
    // ensures that pieces.last() exists.
    const auto startPiece = [&pieces]() {
        if (pieces.isEmpty() || !pieces.last().isEmpty())
            pieces.append(QVector<FS_POINTF>());
    };
    const int strokes = FPDFZoAnnot_CountInkStrokes(p_annotation);
    std::vector<FS_POINTF> points;
    for (int s = 0; s < strokes; ++s) {
        startPiece();
        const int count = FPDFZoAnnot_CountInkStrokePoints(p_annotation, s);
        if (count <= 0)
            continue;
        points.resize(size_t(count));
        if (!FPDFZoAnnot_GetInkStrokePoints(p_annotation, s, points.data()))
            continue;
        const auto at = [&points](int p_k) { return QPointF(points[size_t(p_k)].x, points[size_t(p_k)].y); };
        // With points 0 to 4 and an eraser that reaches only point 2, point 1 is kept but the
        // segment from 1 to 2 is cut, point 2 is dropped, and 3 and 4 go into a new piece. The
        // result is {0, 1} and {3, 4}.
        for (int k = 0; k < count; ++k) {
            const QPointF point = at(k);
            bool cut = false;
            if (pointWithinSegmentReach(p_from, p_to, p_radius, point, reach)) {
                cut = true;
            } else {
                pieces.last().append(points[size_t(k)]);
                // The eraser can cross between two points without reaching either. A stroke of
                // just two points cut this way leaves two single points, both too short to keep.
                cut = k + 1 < count && segmentsWithinDistance(p_from, p_to, p_radius, point, at(k + 1), reach);
            }
            if (!cut)
                continue;
            hit = true;
            // The neighbours are included because the segments that lead to them may vanish too.
            touch(point);
            if (k > 0)
                touch(at(k - 1));
            if (k + 1 < count)
                touch(at(k + 1));
            startPiece();
        }
    }
    if (!hit)
        return false;
    // The caller's list is filled only after a hit. A single point left over is not kept as a
    // stroke, so its spot is added to the area to be painted again.
    for (const QVector<FS_POINTF> &piece : qAsConst(pieces)) {
        if (piece.size() >= 2)
            p_pieces.append(piece);
        else if (piece.size() == 1)
            touch(QPointF(piece.first().x, piece.first().y));
    }
    return true;
}

} // namespace

// The variant's value is an offset from PenTool, so the order of the variants must match that of
// the tool numbers.
ZoPDFCommentInkTool::ZoPDFCommentInkTool(ZoPDFDocumentView *p_documentView, Variant p_variant)
    : ZoPDFCommentTool(p_documentView, PenTool + int(p_variant)), eraser(p_variant == Eraser)
{
}

ZoPDFCommentInkTool::~ZoPDFCommentInkTool() = default;

// Forgets the state of the tool only. An ink comment already created stays in the document.
void ZoPDFCommentInkTool::reset()
{
    drawing = false;
    annotation = nullptr;
    lastViewPoint = QPointF();
    lastPagePoint = QPointF();
    page = -1;
    strokeRect = QRectF();
}

void ZoPDFCommentInkTool::stopDrawing()
{
    drawing = false;
    page = -1;
}

void ZoPDFCommentInkTool::applyCursor(ZoPDFDocumentSingleView *p_view)
{
    if (p_view)
        p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer,
                               ZoCursor(eraser ? QStringLiteral("commentInkRubber") : QStringLiteral("commentInkPen")));
}

// The eraser never sets annotation, so a result other than null means a pen stroke that has
// already created its comment.
ZoPDFCommentTool::PageAnnotation ZoPDFCommentInkTool::annotationInProgress() const
{
    if (drawing && annotation && page >= 0)
        return {annotation, page};
    return {nullptr, -1};
}

// Both outputs are written even when the result is false. Callers then stop drawing, since a width
// of zero, or a pen colour that is fully transparent, would leave nothing to see.
bool ZoPDFCommentInkTool::readFormatting(QColor *p_color, double *p_width) const
{
    const Formatting formatting = currentFormatting();
    *p_color = formatting.stroke;
    *p_width = eraser ? formatting.eraserWidth : formatting.width;
    // The eraser has no colour of its own.
    return *p_width > 0 && (eraser || p_color->alpha() > 0);
}

void ZoPDFCommentInkTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || p_event->button() != Qt::LeftButton)
        return;
    QColor color;
    double width = 0;
    if (!readFormatting(&color, &width)) {
        stopDrawing();
        return;
    }
    page = p_view->pageAt(p_event->localPos());
    if (page < 0)
        return;
    // Nothing is created or cut yet, so a click without a drag leaves the document as it was.
    drawing = true;
    lastPagePoint = clampedPagePoint(p_view, page, p_event->localPos());
    lastViewPoint = viewPoint(p_view, page, lastPagePoint);
    p_event->accept();
}

void ZoPDFCommentInkTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view))
        return;
    QColor color;
    double width = 0;
    if (!readFormatting(&color, &width))
        stopDrawing();
    // During a drag the page is the one that was pressed, even when the pointer is over another,
    // so a stroke never jumps between pages.
    const int onPage = page >= 0 ? page : p_view->pageAt(p_event->localPos());
    if (onPage < 0)
        return;
    const QPointF pagePoint = clampedPagePoint(p_view, onPage, p_event->localPos());
    const QPointF point = viewPoint(p_view, onPage, pagePoint);
    if (!(p_event->buttons() & Qt::LeftButton) || !drawing || onPage != page)
        return;
    p_event->accept();
    if (eraser)
        eraserStep(p_view, pagePoint, point, width);
    else
        penStep(p_view, pagePoint, point, color, width);
}

void ZoPDFCommentInkTool::penStep(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint,
                                  const QPointF &p_viewPoint, const QColor &p_color, double p_width)
{
    // lastViewPoint stays as it is after a move that is too short, so slow movement adds up until
    // it counts.
    if (pointDistance(p_viewPoint, lastViewPoint) < MinPointDistance)
        return;
    FPDF_DOCUMENT document = engineDocument();
    if (!annotation) {
        annotation = document ? ZoPDFAnnotationHelper::createInk(document, page, p_color, p_width) : nullptr;
        if (!annotation) {
            stopDrawing();
            return;
        }
        report(ZoPDFChangeReport::Created, {{annotation, page}});
        report(ZoPDFChangeReport::SelectionChanged, {{annotation, page}});
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        const FS_POINTF first{float(lastPagePoint.x()), float(lastPagePoint.y())};
        // Later points are appended to stroke 0, so any other index for the new stroke ends the
        // drawing.
        if (FPDFZoAnnot_AddInkStroke(annotation, &first, 1) != 0) {
            stopDrawing();
            return;
        }
        // The Rect holds the first point too, or the appearance clips the first segment.
        strokeRect = squareAround(lastPagePoint, p_width);
    }
    QRectF region;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        const FS_POINTF next{float(p_pagePoint.x()), float(p_pagePoint.y())};
        if (!FPDFZoAnnot_AppendInkStrokePoints(annotation, 0, &next, 1)) {
            stopDrawing();
            return;
        }
        // The new segment runs from the last point to this one, so squares of the pen's width
        // around both cover it. This must come before lastPagePoint is overwritten.
        region = viewRect(p_view, page, squareAround(p_pagePoint, p_width)) |
                 viewRect(p_view, page, squareAround(lastPagePoint, p_width));
        lastViewPoint = p_viewPoint;
        lastPagePoint = p_pagePoint;
        // Grows with each point and becomes the Rect of the comment. For y values from 10 to 30,
        // bottom() is 30 and goes into the field for the top.
        strokeRect |= squareAround(p_pagePoint, p_width);
        // Rect's top is the larger y.
        const FS_RECTF rect{float(strokeRect.left()), float(strokeRect.bottom()), float(strokeRect.right()),
                            float(strokeRect.top())};
        FPDFZoAnnot_SetRect(annotation, &rect);
        ZoPDFAnnotationHelper::updateAppearance(document, annotation, false);
    }
    const QList<QRectF> dirty{region};
    p_view->requestRepaint(true, true, &dirty);
}

void ZoPDFCommentInkTool::eraserStep(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint,
                                     const QPointF &p_viewPoint, double p_width)
{
    if (pointDistance(p_viewPoint, lastViewPoint) < MinEraserStep)
        return;
    FPDF_DOCUMENT document = engineDocument();
    if (!document)
        return;
    // A local copy keeps the whole step on one page, whatever happens to the member while changes
    // are reported.
    const int onPage = page;
    QRectF region;
    QVector<Cut> cuts;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // Every ink comment is read before any is changed: deleting one would shift the
        // indexes of those after it.
        const int count = FPDFZoAnnot_Count(document, onPage);
        for (int i = 0; i < count; ++i) {
            FPDF_ZOANNOTATION each = FPDFZoAnnot_Get(document, onPage, i);
            if (!each || FPDFZoAnnot_GetSubtype(each) != FPDF_ANNOT_INK)
                continue;
            Cut cut;
            cut.annotation = each;
            // The width is a diameter, so half of it is the radius. region gathers the areas of
            // all the comments hit, in page coordinates.
            if (cutStrokes(each, lastPagePoint, p_pagePoint, p_width / 2, cut.pieces, region))
                cuts.append(cut);
        }
    }
    // Moves on even when nothing was hit, so that the next step sweeps only the new part of the
    // path.
    lastViewPoint = p_viewPoint;
    lastPagePoint = p_pagePoint;
    if (cuts.isEmpty())
        return;
    // Collected here and reported after the loop, when the lock taken for each cut is no longer
    // held.
    QList<PageAnnotation> modified;
    for (const Cut &cut : qAsConst(cuts)) {
        if (cut.pieces.isEmpty()) {
            // Announced while it can still be read.
            report(ZoPDFChangeReport::Deleted, {{cut.annotation, onPage}});
            ZoPDFAnnotationHelper::deleteAnnotation(document, cut.annotation, onPage, true);
            continue;
        }
        // Taken only after the branch for deletion, so neither its report nor deleteAnnotation
        // runs under this lock.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        FPDFZoAnnot_ClearInkList(cut.annotation);
        // Each piece becomes a stroke of its own, which is what leaves the gap where the eraser
        // passed.
        for (const QVector<FS_POINTF> &piece : cut.pieces)
            FPDFZoAnnot_AddInkStroke(cut.annotation, piece.constData(), size_t(piece.size()));
        FPDFZoAnnot_UpdateInkRect(cut.annotation);
        ZoPDFAnnotationHelper::setModificationDate(cut.annotation, QDateTime::currentDateTime());
        ZoPDFAnnotationHelper::updateAppearance(document, cut.annotation, true);
        modified << PageAnnotation(cut.annotation, onPage);
    }
    // Like every other comment edit, a cut is announced (which also marks the document).
    for (const PageAnnotation &each : qAsConst(modified))
        report(ZoPDFChangeReport::Modified, {each}, ZoAnnotationReportExtraInfos::AppearanceChanged);
    // The margin of 10 is added after the conversion to view pixels, so it stays the same at every
    // zoom.
    const QList<QRectF> dirty{viewRect(p_view, onPage, region).adjusted(-10, -10, 10, 10)};
    p_view->requestRepaint(true, true, &dirty);
}

void ZoPDFCommentInkTool::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || !drawing)
        return;
    drawing = false;
    // With the pointer cleared, the next drag of the pen creates a new comment instead of adding
    // to this one.
    annotation = nullptr;
    page = -1;
    strokeRect = QRectF();
    applyCursor(p_view);
    p_view->requestRepaint(true, false);
    p_event->accept();
}

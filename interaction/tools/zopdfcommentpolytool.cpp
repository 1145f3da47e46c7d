// The polygon and polyline tools.
#include "interaction/tools/zopdfcommentpolytool.h"

#include "engine_ext/fpdf_zoannotap.h"
#include "pdf/zocursor.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocumentsingleview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

// Gathers clicked vertices in page space and builds one annotation from them when the shape is
// ended. While drawing, the last element of points is the movable end of the rubber band and those
// before it are fixed; lastVertex remembers the latest click. Left presses append, free moves
// overwrite the last element, and paint() previews the whole list. Right click, double click and
// Escape all go through finish(), which calls create() and then the base class's finishDrawing()
// to report and reset.
ZoPDFCommentPolyTool::ZoPDFCommentPolyTool(ZoPDFDocumentView *p_documentView, bool p_closed)
    : ZoPDFCommentTool(p_documentView, p_closed ? PolygonTool : PolylineTool), closed(p_closed)
{
}

ZoPDFCommentPolyTool::~ZoPDFCommentPolyTool() = default;

void ZoPDFCommentPolyTool::reset()
{
    drawing = false;
    page = -1;
    lastVertex = QPointF();
    points.clear();
}

void ZoPDFCommentPolyTool::applyCursor(ZoPDFDocumentSingleView *p_view)
{
    if (p_view)
        p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, ZoCursor(Qt::CrossCursor));
}

ZoPDFCommentTool::PageAnnotation ZoPDFCommentPolyTool::annotationInProgress() const
{
    return {nullptr, -1};
}

// A fill counts only for the closed shape, so a polyline with an invisible stroke cannot be
// started even if a fill colour is set.
bool ZoPDFCommentPolyTool::draws(const Formatting &p_formatting) const
{
    const bool stroked = p_formatting.stroke.alpha() > 0 && p_formatting.width > 0;
    return stroked || (closed && p_formatting.fill.alpha() > 0);
}

// Compares with the last point kept, not with all earlier ones: A, A, B, B, A becomes A, B, A, so
// a path may return to a vertex it has already visited.
QVector<QPointF> ZoPDFCommentPolyTool::withoutRepeats(const QVector<QPointF> &p_points)
{
    QVector<QPointF> result;
    for (const QPointF &point : p_points) {
        if (result.isEmpty() || result.last() != point)
            result.append(point);
    }
    return result;
}

void ZoPDFCommentPolyTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view))
        return;
    if (p_event->button() == Qt::RightButton) {
        // Without a shape under way the right click is left unaccepted and changes nothing.
        if (drawing) {
            finish(p_view);
            p_event->accept();
        }
        return;
    }
    if (p_event->button() != Qt::LeftButton)
        return;
    if (drawing) {
        // Clamped to the page of the first click, so a click beside it or on another page fixes a
        // vertex on its edge.
        const QPointF point = clampedPagePoint(p_view, page, p_event->localPos());
        // The rubber band, which stood at the click, stays behind as a fixed vertex.
        if (point != lastVertex) {
            // With points {A, B} and a click at B the list becomes {A, B, B}: the middle B is now
            // fixed and the last one is the new band end, which the next move overwrites.
            points.append(point);
            lastVertex = point;
        }
        p_event->accept();
        return;
    }
    if (!draws(currentFormatting()))
        return;
    page = p_view->pageAt(p_event->localPos());
    if (page < 0)
        return;
    drawing = true;
    lastVertex = clampedPagePoint(p_view, page, p_event->localPos());
    // Stored twice on purpose: the first entry is the fixed vertex, the second the band end. With
    // a single entry the first move would overwrite the starting point.
    points = {lastVertex, lastVertex};
    p_event->accept();
}

void ZoPDFCommentPolyTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    // The band follows only while no button is held, so a small slip during a click does not shift
    // it.
    if (!p_event || !isOwnView(p_view) || !drawing || p_event->buttons() != Qt::NoButton)
        return;
    const QPointF point = clampedPagePoint(p_view, page, p_event->localPos());
    if (viewPoint(p_view, page, point) != viewPoint(p_view, page, lastVertex))
        points.last() = point;
    p_view->requestRepaint();
    p_event->accept();
}

// Qt delivers the first press of a double click as an ordinary press, so the vertex is already
// fixed and none is added here. After A and B, a double click at C leaves {A, B, C, C}, which
// create() reduces to A, B, C.
void ZoPDFCommentPolyTool::mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || !drawing || p_event->button() != Qt::LeftButton)
        return;
    finish(p_view);
    p_event->accept();
}

void ZoPDFCommentPolyTool::keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || !drawing || p_event->key() != Qt::Key_Escape)
        return;
    // Escape ends the shape where the mouse is; it does not throw the clicks away.
    finish(p_view);
    p_event->accept();
}

void ZoPDFCommentPolyTool::finish(ZoPDFDocumentSingleView *p_view)
{
    const int onPage = page;
    FPDF_ZOANNOTATION made = create();
    // Called even when nothing was made, for instance after a double click on the very first
    // vertex, so that the drawing state is cleared.
    finishDrawing(p_view, made ? QList<PageAnnotation>{{made, onPage}} : QList<PageAnnotation>());
}

FPDF_ZOANNOTATION ZoPDFCommentPolyTool::create()
{
    FPDF_DOCUMENT document = engineDocument();
    const Formatting formatting = currentFormatting();
    const QVector<QPointF> shape = withoutRepeats(points);
    // Counted after repeats are removed: {A, A} is a single point and yields no annotation. Two
    // different points are enough, for the closed shape as well.
    if (!document || shape.size() < 2 || !draws(formatting))
        return nullptr;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    FPDF_ZOANNOTATION made = ZoPDFAnnotationHelper::createPolygon(
        document, page, closed, formatting.stroke, formatting.width, formatting.fill, formatting.dashes, 0, 0);
    if (!made)
        return nullptr;
    // The annotation is created without vertices; they are appended in click order before its
    // appearance is regenerated.
    for (const QPointF &vertex : shape)
        FPDFZoAnnot_AppendVertex(made, {float(vertex.x()), float(vertex.y())});
    FPDFZoAnnot_RegeneratePolyAP(document, made);
    ZoPDFAnnotationHelper::updateAppearance(document, made, false);
    return made;
}

void ZoPDFCommentPolyTool::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_painter || !isOwnView(p_view) || !drawing || page < 0 || points.size() < 2)
        return;
    const Formatting formatting = currentFormatting();
    QPolygonF polygon;
    for (const QPointF &point : qAsConst(points))
        polygon << viewPoint(p_view, page, point);
    const QPen pen(QBrush(formatting.stroke), viewLength(p_view, page, formatting.width, 1.0), Qt::SolidLine,
                   Qt::FlatCap, Qt::MiterJoin);
    p_painter->save();
    p_painter->setRenderHint(QPainter::Antialiasing);
    if (closed) {
        QPainterPath path;
        // Where the outline crosses itself, areas enclosed twice stay unfilled.
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(polygon);
        path.closeSubpath();
        if (formatting.fill.alpha() > 0)
            p_painter->fillPath(path, formatting.fill);
        // The width is tested here because the pen is at least one pixel wide and would otherwise
        // outline a shape that has a fill but no stroke width. The fill goes first so that the
        // outline lies over its edge.
        if (formatting.stroke.alpha() > 0 && formatting.width > 0)
            p_painter->strokePath(path, pen);
    } else {
        p_painter->setPen(pen);
        p_painter->drawPolyline(polygon);
    }
    p_painter->restore();
}

// Identity, rectangle, deletion and quadrilateral grips of an annotation's interactable.
#include "interaction/zopdfannotationinteractable.h"

#include "interaction/zopdfinteractionmanager.h"
#include "pdf/zoannotationreportextrainfos.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPointer>
#include <QVector2D>

#include <cmath>

using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

// Ties one PDF annotation to the interaction layer: it answers where the annotation lies and
// whether two objects mean the same one, takes the Delete key and the right-click menu, and
// converts stored quadrilaterals to grips and back. Geometry goes round a loop: quadrilaterals()
// reads the document, rebuildHandles() turns the result into blocks of GripCount entries in
// handleList, and applyHandles() writes the grip positions back. Key and menu both lead to
// onDeleteRequest(), which reports, deletes, repaints and then has the manager let go. Direct
// engine calls are made under the library's engine mutex; reports are dispatched outside those
// locked blocks.
ZoPDFChangeReportSource managerSource()
{
    return ZoPDFChangeReportSource(ZoPDFChangeReportSource::InteractionManager, -1);
}

bool isFinite(const QPointF &p_point)
{
    return std::isfinite(p_point.x()) && std::isfinite(p_point.y());
}

} // namespace

ZoPDFAnnotationInteractable::ZoPDFAnnotationInteractable(ZoPDFDocumentView *p_documentView,
                                                         FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
    : ZoPDFInteractable(p_documentView, p_pageIndex), annot(p_annotation)
{
}

ZoPDFAnnotationInteractable::~ZoPDFAnnotationInteractable() = default;

FPDF_DOCUMENT ZoPDFAnnotationInteractable::engineDocument() const
{
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    return document ? document->engineDocument() : nullptr;
}

QRectF ZoPDFAnnotationInteractable::boundingRect() const
{
    FS_RECTF rect{};
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        if (!annot || !FPDFZoAnnot_GetRect(annot, &rect))
            return QRectF();
    }
    // PDF's top is the larger y, so the raw rectangle has a negative height. Normalising swaps the
    // edges: a Rect with top 50 and bottom 20 comes out with top() 20 and bottom() 50.
    return QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)).normalized();
}

bool ZoPDFAnnotationInteractable::isSame(const ZoPDFInteractable *p_other) const
{
    // The cast gives null both for a null p_other and for another kind of interactable, so either
    // compares as different. Two separate objects are the same when they hold the same handle on
    // the same page.
    const auto *other = dynamic_cast<const ZoPDFAnnotationInteractable *>(p_other);
    return other && other->annot == annot && other->pageIndex() == pageIndex();
}

void ZoPDFAnnotationInteractable::keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event, bool p_active)
{
    if (!p_view || !p_event || p_event->isAccepted() || !p_active || state() != Current
        || p_event->key() != Qt::Key_Delete)
        return;
    p_event->accept();
    onDeleteRequest();
}

void ZoPDFAnnotationInteractable::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event,
                                                    bool p_active)
{
    // The base class goes first, so that a release it accepts, whatever the button, does not open
    // the menu as well.
    ZoPDFInteractable::mouseReleaseEvent(p_view, p_event, p_active);
    if (!p_view || !p_event || p_event->isAccepted() || !p_active || state() != Current
        || p_event->button() != Qt::RightButton)
        return;
    int page = -1;
    const QPointF point =
        p_view->mapPoint(p_event->localPos(), Graph::SpaceViewPixels, Graph::SpacePDFUserSpace, &page, true);
    // The page has to match as well as the point: page coordinates repeat from page to page, so
    // the rectangle alone would also match a click on another page.
    if (page != pageIndex() || !boundingRect().contains(point))
        return;
    p_event->accept();
    // The menu runs an event loop of its own, in which the view (its parent) may close: it
    // lives on the heap so that the view can take it along, and nothing is touched after
    // it unless it is still there.
    QPointer<QMenu> menu = new QMenu(p_view);
    QAction *remove = menu->addAction(tr("Remove"));
    remove->setShortcut(QKeySequence(tr("Del")));
    remove->setEnabled(true);
    connect(remove, &QAction::triggered, this, &ZoPDFAnnotationInteractable::onDeleteRequest);
    menu->exec(p_event->globalPos());
    delete menu.data();
}

void ZoPDFAnnotationInteractable::reportModified()
{
    ZoPDFDocumentView *view = documentView();
    if (!view)
        return;
    const ZoPDFChangeReport report(managerSource(), ZoPDFChangeReport::Modified, ZoPDFChangeReport::Annotations,
                                   {new ZoFPDFZoAnnotationReportEntity(annot, pageIndex())},
                                   new ZoAnnotationReportExtraInfos(ZoAnnotationReportExtraInfos::AppearanceChanged));
    view->dispatchChangeReport(report);
}

void ZoPDFAnnotationInteractable::onDeleteRequest()
{
    ZoPDFDocumentView *view = documentView();
    FPDF_DOCUMENT document = engineDocument();
    if (!view || !document)
        return;
    // Kept alive to the end: the manager lets go of this object below.
    const QPointer<ZoPDFAnnotationInteractable> self(this);
    // Out before the deletion, so that its receivers can still read the annotation.
    {
        const ZoPDFChangeReport report(managerSource(), ZoPDFChangeReport::Deleted, ZoPDFChangeReport::Annotations,
                                       {new ZoFPDFZoAnnotationReportEntity(annot, pageIndex())}, nullptr);
        view->dispatchChangeReport(report);
    }
    // From here on the annotation handle must not be read again. The repaint comes before the
    // manager is told to let go, and the last steps work through local pointers, not through
    // members of this object.
    ZoPDFAnnotationHelper::deleteAnnotation(document, annot, pageIndex(), true);
    view->requestRepaint(true, true);
    if (auto *manager = dynamic_cast<ZoPDFInteractionManager *>(view->interactionManager())) {
        manager->forgetHovered();
        manager->clearSelection();
    }
}

QList<QPolygonF> ZoPDFAnnotationInteractable::quadrilaterals(int p_number) const
{
    QList<QPolygonF> quads;
    // Held over the count and the reads that depend on it, so that the number of quadrilaterals
    // cannot change between them through other code that takes the same mutex.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    const int count = annot ? FPDFZoAnnot_CountQuadPoints(annot) : 0;
    if (count <= 0) {
        FS_RECTF rect{};
        if (p_number > 0 || !annot || !FPDFZoAnnot_GetRect(annot, &rect))
            return quads;
        // After normalising, bottom() is the larger y, the upper edge on the page. A Rect of left
        // 10, top 50, right 30, bottom 20 gives (10,50), (10,20), (30,20), (30,50).
        const QRectF r = QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)).normalized();
        quads << QPolygonF({QPointF(r.left(), r.bottom()), QPointF(r.left(), r.top()), QPointF(r.right(), r.top()),
                            QPointF(r.right(), r.bottom())});
        return quads;
    }
    // With five quadrilaterals, -1 runs from 0 to 4 and 2 reads just the third. For 7 the test
    // against count stops the loop at once and the list stays empty.
    const int first = p_number >= 0 ? p_number : 0;
    const int last = p_number >= 0 ? p_number : count - 1;
    for (int i = first; i <= last && i < count; ++i) {
        FS_QUADPOINTSF q{};
        if (!FPDFZoAnnot_GetQuadPoints(annot, i, &q))
            continue;
        // The stored points run in rows (1 and 2 above, 3 and 4 below), while a polygon has to go
        // round its outline, hence the order 1, 3, 4, 2. applyHandles() undoes this reordering.
        quads << QPolygonF({QPointF(q.x1, q.y1), QPointF(q.x3, q.y3), QPointF(q.x4, q.y4), QPointF(q.x2, q.y2)});
    }
    return quads;
}

void ZoPDFAnnotationInteractable::rebuildHandles()
{
    handleList.clear();
    const QList<QPolygonF> quads = quadrilaterals();
    QList<QList<ZoPDFInteractableHandle>> grips;
    for (int q = 0; q < quads.size(); ++q) {
        const QPolygonF &quad = quads.at(q);
        // Both edges start at corner 0 and are taken as vectors, not as a width and height along
        // the axes, so a rotated quadrilateral keeps its angle in the grips.
        const QVector2D width(quad.at(3) - quad.at(0));
        const QVector2D height(quad.at(1) - quad.at(0));
        grips << gripPoints(quad.at(0), width, height, width.length(), height.length(), q);
        for (int i = 0; i < GripCount; ++i) {
            // Placeholders bring handleList to its full size first, because setHandlePositions()
            // fills existing slots and stops at the end of the list instead of growing it.
            ZoPDFInteractableHandle placeholder;
            placeholder.cursor = ZoCursor(Qt::ArrowCursor);
            placeholder.links = ZoPDFInteractableHandle::LinkToPrevious | ZoPDFInteractableHandle::LinkToNext;
            placeholder.size = 6.0;
            handleList << placeholder;
        }
    }
    for (int q = 0; q < grips.size(); ++q)
        setHandlePositions(grips.at(q), q, true);
}

void ZoPDFAnnotationInteractable::setHandlePositions(const QList<ZoPDFInteractableHandle> &p_grips, int p_number,
                                                     bool p_initialise)
{
    for (int i = 0; i < p_grips.size(); ++i) {
        // Grips lie in one flat list, a block of GripCount for each quadrilateral: grip 3 of
        // quadrilateral 1 is at GripCount + 3. The stored index is this flat position, not the one
        // within the block.
        const int at = p_number * GripCount + i;
        if (p_number < 0 || at >= handleList.size())
            return;
        if (p_initialise)
            handleList[at] = p_grips.at(i);
        else
            handleList[at].pos = p_grips.at(i).pos;
        handleList[at].index = at;
    }
}

bool ZoPDFAnnotationInteractable::applyHandles()
{
    // Returns false when there is not one full block of grips. On success it dates the annotation
    // but sends no report; that is left to the caller, through reportModified().
    const int count = handleList.size() / GripCount;
    if (!annot || count == 0)
        return false;
    QVector<FS_QUADPOINTSF> quads;
    QRectF bounds;
    for (int q = 0; q < count; ++q) {
        // Grips 0, 2, 4 and 6 are the corners in outline order. Taking them as 0, 6, 2, 4 restores
        // the stored order of points 1 to 4, so grip 6 becomes x2, y2.
        const QPointF corners[4] = {
            handleList.at(q * GripCount + 0).pos + moveOffset(), handleList.at(q * GripCount + 6).pos + moveOffset(),
            handleList.at(q * GripCount + 2).pos + moveOffset(), handleList.at(q * GripCount + 4).pos + moveOffset()};
        FS_QUADPOINTSF quad{};
        float *values[8] = {&quad.x1, &quad.y1, &quad.x2, &quad.y2, &quad.x3, &quad.y3, &quad.x4, &quad.y4};
        QPolygonF polygon;
        for (int i = 0; i < 4; ++i) {
            // What reaches the file must be a number a reader can take; single precision as stored.
            const QPointF point(float(corners[i].x()), float(corners[i].y()));
            // Tested after narrowing to float, since a finite double such as 1e39 turns infinite
            // there. All corners pass this test before the first engine write, so a bad one leaves
            // the document as it was.
            if (!isFinite(point))
                return false;
            *values[2 * i] = float(point.x());
            *values[2 * i + 1] = float(point.y());
            polygon << point;
        }
        quads << quad;
        const QRectF box = polygon.boundingRect();
        bounds = q == 0 ? box : bounds.united(box);
    }
    // Rect's top is the larger y.
    const FS_RECTF rect{float(bounds.left()), float(bounds.bottom()), float(bounds.right()), float(bounds.top())};
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        if (!FPDFZoAnnot_SetQuadPoints(annot, quads.size(), quads.constData()) || !FPDFZoAnnot_SetRect(annot, &rect))
            return false;
    }
    ZoPDFAnnotationHelper::setModificationDate(annot, QDateTime::currentDateTime());
    return true;
}

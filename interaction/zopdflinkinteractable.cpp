// Following, painting, moving, resizing and rotating a link.
#include "interaction/zopdflinkinteractable.h"

#include "engine/fpdf_doc.h"
#include "pdf/zopdfactionhelper.h"
#include "pdf/zopdfdestination.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfactionorigin.h"
#include "view/zopdfdocumentsingleview.h"

#include <QMutexLocker>
#include <QPainter>
#include <QtMath>
#include <QVector2D>

#include <cmath>

namespace {

// Lets a link annotation be followed, painted and reshaped. In a grip drag beginHandleDrag fixes
// an anchor, moveHandleDrag turns the quadrilateral into its own unrotated axes, works out the new
// rectangle there and lays the grips out again, and endHandleDrag writes the result through
// applyHandles. Until then the grips alone carry the new shape; finishMove writes a moved link in
// the same way. Following a link is separate: activate reads its action or destination under the
// engine lock and hands it to the view once the lock is released.
const QColor LinkAreaColor(48, 96, 255, 96);

// Tests each step before using the next, so a null view, a view without a document and a document
// without an engine document all make the drag methods return early.
bool hasEngineDocument(ZoPDFDocumentSingleView *p_view)
{
    ZoPDFDocument *document = p_view ? p_view->pdfDocument() : nullptr;
    return document && document->engineDocument();
}

// Rotation about the origin by p_degrees, counter-clockwise in page space (y up).
QPointF rotated(const QPointF &p_point, double p_degrees)
{
    const double t = qDegreesToRadians(p_degrees);
    // Turning (1, 0) by 90 degrees gives (0, 1). The negated angle undoes a turn, which is how
    // moveHandleDrag goes into the quadrilateral's axes and back.
    return QPointF(p_point.x() * std::cos(t) - p_point.y() * std::sin(t),
                   p_point.x() * std::sin(t) + p_point.y() * std::cos(t));
}

// Zero counts as positive, so the result is a usable direction for either side of the anchor.
double sign(double p_value)
{
    return p_value < 0.0 ? -1.0 : 1.0;
}

} // namespace

ZoPDFLinkInteractable::ZoPDFLinkInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation,
                                             int p_pageIndex)
    : ZoPDFAnnotationInteractable(p_documentView, p_annotation, p_pageIndex)
{
    closeHandles = false;
    rebuildHandles();
}

ZoPDFLinkInteractable::~ZoPDFLinkInteractable() = default;

void ZoPDFLinkInteractable::beginHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                                            Qt::KeyboardModifiers)
{
    if (!p_view || p_handle.index < 0)
        return;
    // Grips are numbered quadrilateral by quadrilateral, GripCount to each. The anchor is copied
    // now because every mouse move lays the grips out afresh; without an opposite grip it keeps
    // its former value.
    const int quad = p_handle.index / GripCount;
    const int opposite = oppositeHandleIndexOfGrip(p_handle.index % GripCount);
    if (opposite >= 0 && quad * GripCount + opposite < handleList.size())
        anchor = handleList.at(quad * GripCount + opposite).pos;
}

void ZoPDFLinkInteractable::moveHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                                           const QPointF &p_dragStart, const QPointF &, Qt::KeyboardModifiers p_modifiers)
{
    if (!hasEngineDocument(p_view) || p_handle.index < 0)
        return;
    const int q = p_handle.index / GripCount;
    const int k = p_handle.index % GripCount;
    if (k >= 9)
        return;
    const QList<QPolygonF> quads = quadrilaterals(q);
    if (quads.isEmpty())
        return;
    const QPolygonF &quad = quads.first();

    const QVector2D widthVector(quad.at(3) - quad.at(0));
    const QVector2D u = widthVector.normalized();
    const double width = widthVector.length();
    const double height = QVector2D(quad.at(0) - quad.at(1)).length();
    const QPointF centre = (quad.at(0) + quad.at(1) + quad.at(2) + quad.at(3)) / 4.0;
    // A quadrilateral without width normalizes to a null vector, whose atan2 is 0, so it is
    // treated as unrotated.
    const double angle = qRadiansToDegrees(std::atan2(double(u.y()), double(u.x())));
    QRectF r;
    {
        // Turned back by its angle, the quadrilateral lies along the axes and fits a QRectF. Page
        // y points up while QRectF expects it to point down, so top() is the lower edge here and
        // bottom() the upper one.
        QPolygonF unrotated;
        for (const QPointF &point : quad)
            unrotated << rotated(point, -angle);
        r = unrotated.boundingRect();
    }

    const bool shift = p_modifiers & Qt::ShiftModifier;
    const bool ctrl = p_modifiers & Qt::ControlModifier;
    // A quadrilateral without width or height has no ratio: keeping one would divide by
    // zero and write infinite numbers into the file.
    const bool degenerate = !(width > 0.0) || !(height > 0.0);
    const bool proportional = (shift || ctrl) && !degenerate;
    // With both keys held Ctrl wins: the ratio is then width to height, and only Shift alone asks
    // for a square.
    const double ratio = shift && !ctrl ? 1.0 : degenerate ? 1.0 : width / height;

    const QPointF p = rotated(p_handle.pos, -angle);
    const QPointF o = rotated(anchor, -angle);
    double newAngle = angle;
    switch (k) {
    case 0:
    case 2:
    case 4:
    case 6: {
        QPointF corner = p;
        if (proportional) {
            const double dx = p.x() - o.x();
            const double dy = p.y() - o.y();
            // The side with the longer distance from the anchor is recomputed from the shorter
            // one. With p 30 right of and 20 below the anchor, Shift puts the corner 20 right and
            // 20 below; Ctrl at a ratio of 2 puts it 40 right and 20 below.
            if (std::abs(dx) > std::abs(dy))
                corner.setX(o.x() + sign(dx) * std::abs(dy) * ratio);
            else if (std::abs(dx) < std::abs(dy))
                corner.setY(o.y() + sign(dy) * std::abs(dx) / ratio);
        }
        r = QRectF(corner, o);
        break;
    }
    case 3:
    case 7:
        r.setTop(p.y());
        r.setBottom(o.y());
        if (proportional) {
            // The width grows evenly about the point where the drag began: a height of 40 at a
            // ratio of 2 gives half = 40, so 80 in all. Without a modifier the left and right
            // edges stay.
            const double c = rotated(p_dragStart, -angle).x();
            const double half = std::abs(p.y() - o.y()) * ratio / 2.0;
            r.setLeft(c - half);
            r.setRight(c + half);
        }
        break;
    case 1:
    case 5:
        r.setLeft(p.x());
        r.setRight(o.x());
        if (proportional) {
            const double c = rotated(p_dragStart, -angle).y();
            const double half = std::abs(p.x() - o.x()) / ratio / 2.0;
            r.setTop(c - half);
            r.setBottom(c + half);
        }
        break;
    case RotateGrip:
        // The angle runs from the centre to the grip, and a grip straight above the centre stands
        // at 90 degrees, hence the 90 taken off below. With Shift a grip at 100 degrees snaps to
        // 90, which leaves the link level.
        newAngle = qRadiansToDegrees(std::atan2(p_handle.pos.y() - centre.y(), p_handle.pos.x() - centre.x()));
        if (shift)
            newAngle = qRound((newAngle + 180.0) / 22.5) * 22.5 - 180.0;
        newAngle -= 90.0;
        break;
    default:
        return;
    }
    // Dragging past the anchor gives a negative width or height; swapping the edges keeps the
    // corner order used below.
    r = r.normalized();

    QList<ZoPDFInteractableHandle> grips;
    if (k == RotateGrip) {
        // Rotation keeps size and centre: the upper-left corner is found by turning its offset
        // from the centre to the new angle.
        const QPointF origin = centre + rotated(QPointF(-r.width() / 2.0, r.height() / 2.0), newAngle);
        const double t = qDegreesToRadians(newAngle);
        grips = gripPoints(origin, QVector2D(float(std::cos(t)), float(std::sin(t))),
                           QVector2D(float(std::sin(t)), float(-std::cos(t))), r.width(), r.height(), q);
    } else {
        // Upper-left, lower-left, lower-right, upper-right in the quadrilateral's own axes.
        const QPointF s0 = rotated(QPointF(r.left(), r.bottom()), angle);
        const QPointF s1 = rotated(QPointF(r.left(), r.top()), angle);
        const QPointF s3 = rotated(QPointF(r.right(), r.bottom()), angle);
        const QVector2D widthDirection(s3 - s0);
        const QVector2D heightDirection(s1 - s0);
        grips = gripPoints(s0, widthDirection, heightDirection, widthDirection.length(), heightDirection.length(), q);
    }
    setHandlePositions(grips, q, false);
}

void ZoPDFLinkInteractable::endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &,
                                          Qt::KeyboardModifiers)
{
    if (!hasEngineDocument(p_view))
        return;
    if (applyHandles())
        reportModified();
    else
        rebuildHandles();
}

void ZoPDFLinkInteractable::finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point,
                                       const QPointF &p_pressPoint)
{
    if (!hasEngineDocument(p_view))
        return;
    if (applyHandles())
        reportModified();
    // Runs after the write, and the grips are rebuilt last whether or not applyHandles succeeded,
    // unlike in endHandleDrag.
    ZoPDFAnnotationInteractable::finishMove(p_view, p_point, p_pressPoint);
    rebuildHandles();
}

void ZoPDFLinkInteractable::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active)
{
    ZoPDFAnnotationInteractable::paint(p_view, p_painter, p_active);
    if (!p_view || !p_painter || !p_active)
        return;
    p_painter->save();
    p_painter->setPen(Qt::NoPen);
    p_painter->setBrush(LinkAreaColor);
    for (const QPolygonF &quad : quadrilaterals()) {
        QPolygonF shown;
        // The offset is added in page space, before conversion, so the area follows the link while
        // it is being moved.
        for (const QPointF &point : quad)
            shown << pageToView(p_view, point + moveOffset());
        p_painter->drawPolygon(shown);
    }
    p_painter->restore();
}

void ZoPDFLinkInteractable::activate(ZoPDFDocumentSingleView *p_view)
{
    FPDF_DOCUMENT document = engineDocument();
    if (!p_view || !document)
        return;
    // Declared outside the locked block so that they outlive it. If neither an action nor a valid
    // destination is found, nothing happens.
    FPDF_LINK link = nullptr;
    FPDF_ACTION action = nullptr;
    ZoPDFDestination destination;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        link = FPDFZoAnnot_GetLink(annotation());
        if (!link)
            return;
        action = FPDFLink_GetAction(link);
        if (!action) {
            if (FPDF_DEST dest = FPDFLink_GetDest(document, link))
                destination = ZoPDFDestination::fromEngine(document, dest);
        }
    }
    // Outside the lock: the executor asks its security question in an event loop of its own.
    if (action) {
        const ZoPDFActionOrigin origin = ZoPDFActionOrigin::fromLink(link);
        // The origin is passed by address and lives until this call returns. The view and this
        // object may be gone by then, so nothing may be used after it.
        p_view->executeAction(action, &origin);
    } else if (destination.isValid()) {
        p_view->goToDestination(destination);
    }
}

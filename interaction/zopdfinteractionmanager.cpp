// Hovering and following links under the hand tool.
#include "interaction/zopdfinteractionmanager.h"

#include "interaction/zopdfinteractable.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QVector2D>

using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {
// Edit mode belongs to a tool id that no tool has; kept so the rules read as the user sees them.
constexpr ZoPDFToolId EditModeToolId = 1;

bool sameObject(const QSharedPointer<ZoPDFInteractable> &p_a, const QSharedPointer<ZoPDFInteractable> &p_b)
{
    if (!p_a || !p_b)
        return !p_a && !p_b;
    return p_a->isSame(p_b.data());
}
} // namespace

ZoPDFInteractionManager::ZoPDFInteractionManager(ZoPDFDocumentView *p_documentView)
    : documentView(p_documentView)
{
}

ZoPDFInteractionManager::~ZoPDFInteractionManager() = default;

void ZoPDFInteractionManager::activateSingleView(ZoPDFDocumentSingleView *p_view)
{
    if (p_view && p_view != active)
        active = p_view;
}

void ZoPDFInteractionManager::deactivateSingleView(ZoPDFDocumentSingleView *p_view)
{
    if (p_view && p_view == active)
        active = nullptr;
}

bool ZoPDFInteractionManager::isEditMode() const
{
    return documentView && documentView->toolManager()->activeToolId() == EditModeToolId;
}

double ZoPDFInteractionManager::hoverTolerance(ZoPDFDocumentSingleView *p_view) const
{
    if (!p_view)
        return 0.0;
    return p_view->mapVector(QVector2D(HoverTolerancePixels, 0.0f), Graph::SpaceViewPixels, Graph::SpaceLayoutUnits)
        .length();
}

void ZoPDFInteractionManager::updateHovered(ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint)
{
    if (!p_view)
        return;
    ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr;
    FPDF_DOCUMENT engineDocument = document ? document->engineDocument() : nullptr;
    FPDF_ZOANNOTATION hit = nullptr;
    int hitPage = -1;
    if (engineDocument) {
        const double tolerance = hoverTolerance(p_view);
        for (int page : p_view->visiblePages()) {
            int pageIdx = page;
            const QPointF point =
                p_view->mapPoint(p_viewPoint, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace, &pageIdx, false);
            hit = ZoPDFAnnotationHelper::annotationAt(engineDocument, page, point, tolerance);
            if (hit) {
                hitPage = page;
                break;
            }
        }
    }
    QSharedPointer<ZoPDFInteractable> candidate = hit ? factory.create(documentView, hit, hitPage) : nullptr;
    if (candidate && !candidate->isSelectableInMode(isEditMode()))
        candidate.reset();
    if (sameObject(candidate, hoveredObject))
        return;
    const bool repaint = (hoveredObject && hoveredObject->paintsOnHover()) || (candidate && candidate->paintsOnHover());
    hoveredObject = candidate;
    updateCursor(p_view);
    if (repaint)
        p_view->requestRepaint();
}

void ZoPDFInteractionManager::updateCursor(ZoPDFDocumentSingleView *p_view)
{
    if (!p_view)
        return;
    ZoCursor cursor;
    if (hoveredObject) {
        // Nothing is selectable yet, so Alt is what keeps a click from following.
        if (hoveredObject->isActivatable(isEditMode())
            && !(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) {
            cursor = ZoCursor(Qt::PointingHandCursor);
        } else if (hoveredObject->isSelectable()) {
            cursor = hoveredObject->hoverCursor(false);
        }
    }
    p_view->setCursorLayer(2, cursor);
}

void ZoPDFInteractionManager::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_view || !p_painter)
        return;
    if (hoveredObject && hoveredObject->paintsOnHover())
        hoveredObject->paint(p_view, p_painter, p_view == active);
}

void ZoPDFInteractionManager::enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    updateCursor(p_view);
}

void ZoPDFInteractionManager::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event || p_view != active || p_event->button() != Qt::LeftButton)
        return;
    updateHovered(p_view, p_event->localPos());
    const QSharedPointer<ZoPDFInteractable> target = hoveredObject;
    if (!target)
        return;
    // Taken even when nothing follows, so that a click on a link never pans the page.
    p_event->accept();
    if (!target->isActivatable(isEditMode()) || (p_event->modifiers() & Qt::AltModifier))
        return;
    // The action's security question runs an event loop of its own, in which the document
    // view (and this manager with it) may close: nothing is touched after it but the local
    // reference, which keeps the link's object alive until here.
    target->activate(p_view);
}

void ZoPDFInteractionManager::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event || p_view != active || p_event->buttons() != Qt::NoButton)
        return;
    updateHovered(p_view, p_event->localPos());
    if (hoveredObject)
        p_event->accept();
}

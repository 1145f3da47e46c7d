// Hovering, selecting, following, moving and painting the interactables of a document view.
#include "interaction/zopdfinteractionmanager.h"

#include "interaction/zopdfinteractable.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantHash>
#include <QVector2D>

#include <algorithm>

using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {
// Edit mode belongs to a tool id that no tool has; kept so the rules read as the user sees them.
constexpr ZoPDFToolId EditModeToolId = 1;

// Two nulls count as the same and a null never equals an object. Pointers would not do for the
// rest: the factory makes a new interactable at each lookup, so one annotation can have several.
bool sameObject(const ZoPDFInteractionManager::InteractablePtr &p_a, const ZoPDFInteractionManager::InteractablePtr &p_b)
{
    if (!p_a || !p_b)
        return !p_a && !p_b;
    return p_a->isSame(p_b.data());
}

// What the objects hear of the press that changed their state.
QVariant pressInfo(QMouseEvent *p_event)
{
    QVariantHash info;
    // The event travels as a number and is valid only while it is being handled; an object must
    // not keep it for later. The step through quintptr makes the cast right for pointers of 32
    // bits too.
    info.insert(QStringLiteral("event_ptr"), QVariant::fromValue<quint64>(quint64(quintptr(p_event))));
    return info;
}
} // namespace

ZoPDFInteractionManager::ZoPDFInteractionManager(ZoPDFDocumentView *p_documentView)
    : documentView(p_documentView)
{
}

// QObject's own destructor would cut these connections as well, but only after the members that
// the slot reads are destroyed.
ZoPDFInteractionManager::~ZoPDFInteractionManager()
{
    // The objects may outlive the manager in someone else's pointer; they must not call back.
    for (const InteractablePtr &object : qAsConst(selected))
        disconnect(object.data(), nullptr, this, nullptr);
}

// ---- Selection

bool ZoPDFInteractionManager::select(const InteractablePtr &p_object, const QVariant &p_info)
{
    // Together with deselect and deselectAll this keeps one rule: currentObject is null when the
    // selection is empty and otherwise one of its members, in state Current while the others are
    // Selected. Nothing is announced here; callers gather the results of several calls and then
    // emit sSelectionChanged once.
    if (!p_object)
        return false;
    // The search goes by isSame, so p_object may be a fresh copy; the stored instance is used and
    // the copy dropped. Finding one also means that currentObject is set, which is why it is used
    // below without a check.
    if (const InteractablePtr stored = findSelected(p_object)) {
        if (stored == currentObject)
            return false;
        // The old current object steps down before the new one steps up, so there are never two at
        // once. After selecting A, B and A again, the list is still A, B, with A as Current and B
        // as Selected.
        currentObject->setState(ZoPDFInteractable::Selected, p_info);
        currentObject = stored;
        currentObject->setState(ZoPDFInteractable::Current, p_info);
        return true;
    }
    if (currentObject)
        currentObject->setState(ZoPDFInteractable::Selected, p_info);
    // Connected on this path alone, when an object enters the list. Connecting on reselection too
    // would run the slot twice for one signal.
    connect(p_object.data(), &ZoPDFInteractable::sRequiredCursorChanged, this,
            &ZoPDFInteractionManager::onInteractableRequiredCursorChanged);
    // List and currentObject are updated before setState, so an object that reacts to its new
    // state finds itself in the selection. The list keeps the order of selecting, which deselect
    // uses.
    selected.append(p_object);
    currentObject = p_object;
    currentObject->setState(ZoPDFInteractable::Current, p_info);
    return true;
}

bool ZoPDFInteractionManager::deselect(const InteractablePtr &p_object, const QVariant &p_info)
{
    // A null object is not found and gives false, so onChangeReport can pass on what the factory
    // returns without checking it.
    const InteractablePtr stored = findSelected(p_object);
    if (!stored)
        return false;
    const bool wasCurrent = stored == currentObject;
    stored->setState(ZoPDFInteractable::NotSelected, p_info);
    disconnect(stored.data(), &ZoPDFInteractable::sRequiredCursorChanged, this,
               &ZoPDFInteractionManager::onInteractableRequiredCursorChanged);
    // removeOne compares pointers, so it needs the stored instance and not p_object. The local
    // pointer keeps the object alive after it leaves the list.
    selected.removeOne(stored);
    if (wasCurrent) {
        // The most recently added of the remaining objects takes over. With A, B, C selected and C
        // current, dropping C makes B current; dropping A leaves C as it is.
        currentObject = selected.isEmpty() ? InteractablePtr() : selected.last();
        if (currentObject)
            currentObject->setState(ZoPDFInteractable::Current, p_info);
    }
    return true;
}

bool ZoPDFInteractionManager::deselectAll(const QVariant &p_info)
{
    if (selected.isEmpty())
        return false;
    // Emptied first: an object told of its state must find the selection consistent.
    const QList<InteractablePtr> dropped = selected;
    selected.clear();
    currentObject.reset();
    for (const InteractablePtr &object : dropped) {
        // Still connected at this moment: a cursor change caused by the new state reaches
        // updateCursor, which already sees an empty selection and falls back to the hovered
        // object.
        object->setState(ZoPDFInteractable::NotSelected, p_info);
        disconnect(object.data(), &ZoPDFInteractable::sRequiredCursorChanged, this,
                   &ZoPDFInteractionManager::onInteractableRequiredCursorChanged);
    }
    return true;
}

// The announcing form of deselectAll: it emits the signal and sends a report, and does neither
// when nothing was selected.
void ZoPDFInteractionManager::clearSelection()
{
    if (!deselectAll(QVariant()))
        return;
    emit sSelectionChanged();
    reportSelection();
}

bool ZoPDFInteractionManager::isSelected(const InteractablePtr &p_object) const
{
    return bool(findSelected(p_object));
}

bool ZoPDFInteractionManager::isCurrent(const InteractablePtr &p_object) const
{
    // Compared with isSame, so a freshly made object for the current annotation also counts as
    // current.
    return p_object && currentObject && currentObject->isSame(p_object.data());
}

// Returns the instance that carries the state and the cursor connection, which may be another one
// than p_object. The current object is tried first, then the list in order of selection.
ZoPDFInteractionManager::InteractablePtr ZoPDFInteractionManager::findSelected(const InteractablePtr &p_object) const
{
    if (!p_object)
        return {};
    if (currentObject && currentObject->isSame(p_object.data()))
        return currentObject;
    for (const InteractablePtr &object : selected) {
        if (object->isSame(p_object.data()))
            return object;
    }
    return {};
}

void ZoPDFInteractionManager::reportSelection()
{
    if (!documentView)
        return;
    QList<ZoReportEntity *> entities;
    // An empty selection is reported too, with an empty entity list; that is how receivers learn
    // that it was cleared.
    if (!selected.isEmpty()) {
        // The current object's entity goes first because onChangeReport reads the first entity of
        // such a report as the current one.
        ZoReportEntity *first = interactableFactory.reportEntity(currentObject.data());
        // The report's first entity stands for the current object even when it has none.
        entities << (first ? first : new ZoFPDFZoAnnotationReportEntity(nullptr, -1));
        for (const InteractablePtr &object : qAsConst(selected)) {
            if (object != currentObject)
                entities << interactableFactory.reportEntity(object.data());
        }
    }
    const ZoPDFChangeReport report(
        ZoPDFChangeReportSource(ZoPDFChangeReportSource::InteractionManager, -1), ZoPDFChangeReport::SelectionChanged,
        ZoPDFChangeReport::Annotations | ZoPDFChangeReport::SelectionAnnotations | ZoPDFChangeReport::SelectionObjects
            | ZoPDFChangeReport::FormFields,
        entities, nullptr);
    documentView->dispatchChangeReport(report);
}

// Neither cursor nor painting is updated here. The next updateHovered compares with null, so
// whatever it then hits counts as a change.
void ZoPDFInteractionManager::forgetHovered()
{
    hoveredObject.reset();
}

bool ZoPDFInteractionManager::isEditMode() const
{
    return documentView && documentView->toolManager()->activeToolId() == EditModeToolId;
}

void ZoPDFInteractionManager::activateSingleView(ZoPDFDocumentSingleView *p_view)
{
    if (p_view && p_view != active)
        active = p_view;
}

void ZoPDFInteractionManager::deactivateSingleView(ZoPDFDocumentSingleView *p_view)
{
    // A view that is not the active one is ignored. If B is activated before A is deactivated, B
    // stays active.
    if (p_view && p_view == active)
        active = nullptr;
}

void ZoPDFInteractionManager::onChangeReport(const ZoPDFChangeReport &p_report)
{
    bool changed = false;
    switch (p_report.changeKind()) {
    case ZoPDFChangeReport::Deleted:
        // The interactable made from the entity serves just to find its selected counterpart. With
        // |= the call to deselect runs for each entity, also after changed has become true.
        for (ZoReportEntity *entity : p_report.entities())
            changed |= deselect(interactableFactory.createFromEntity(documentView, entity));
        // Repaint, signal and report follow once after the loop, however many objects were
        // dropped.
        if (changed) {
            if (active)
                active->requestRepaint();
            emit sSelectionChanged();
            reportSelection();
        }
        break;
    case ZoPDFChangeReport::Modified:
        for (ZoReportEntity *entity : p_report.entities()) {
            // The stored instance is told, not the one just made, since the selection works with
            // the former. Membership does not change, so no signal is emitted.
            if (const InteractablePtr stored = findSelected(interactableFactory.createFromEntity(documentView, entity)))
                stored->changeReported(p_report.extraInfos());
        }
        break;
    case ZoPDFChangeReport::SelectionChanged: {
        // The selection is rebuilt from the report rather than compared with it, so changed is
        // true whenever something was selected before, even if the same objects come back.
        changed = deselectAll();
        if (documentView) {
            const QList<ZoReportEntity *> &entities = p_report.entities();
            // The first one last, so that it ends as the current object.
            QList<ZoReportEntity *> order;
            // Entities C, A, B become A, B, C here; each select makes its object current, so C
            // ends as the current one.
            for (ZoReportEntity *entity : entities) {
                if (entity != entities.first())
                    order << entity;
            }
            if (!entities.isEmpty())
                order << entities.first();
            for (ZoReportEntity *entity : qAsConst(order)) {
                const InteractablePtr object = interactableFactory.createFromEntity(documentView, entity);
                // Skips entities without an interactable, such as the placeholder that
                // reportSelection sends for a current object without annotation, and objects that
                // may not be selected now.
                if (!object || !object->isSelectable() || !object->isSelectableInMode(isEditMode()))
                    continue;
                // An object that cannot share a selection first drops what earlier entities put
                // in.
                if (!object->isMultiSelectable())
                    changed |= deselectAll();
                changed |= select(object);
            }
        }
        // The signal is emitted but reportSelection is not called: the change came from a report,
        // and answering it with another could go round in circles.
        if (changed) {
            if (active)
                active->requestRepaint();
            emit sSelectionChanged();
        }
        break;
    }
    default:
        break;
    }
}

// ---- Hover and cursor

double ZoPDFInteractionManager::hoverTolerance(ZoPDFDocumentSingleView *p_view) const
{
    if (!p_view)
        return 0.0;
    // A horizontal step in pixels is mapped and its length taken, so a rotated view gives the same
    // tolerance. It stays constant on the screen: at twice the zoom it covers half as many layout
    // units.
    return p_view->mapVector(QVector2D(HoverTolerancePixels, 0.0f), Graph::SpaceViewPixels, Graph::SpaceLayoutUnits)
        .length();
}

void ZoPDFInteractionManager::updateHovered(ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint)
{
    if (!p_view)
        return;
    // Without a document the search is skipped but the method goes on, so an object hovered before
    // is let go.
    ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr;
    FPDF_DOCUMENT engineDocument = document ? document->engineDocument() : nullptr;
    FPDF_ZOANNOTATION hit = nullptr;
    int hitPage = -1;
    if (engineDocument) {
        const double tolerance = hoverTolerance(p_view);
        // The visible pages are tried in turn and the first hit ends the search. The point is
        // mapped anew for each page because page space differs from page to page.
        for (int page : p_view->visiblePages()) {
            // A copy, because mapPoint takes the page through a pointer; the hit test below goes
            // on with the loop's own value.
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
    InteractablePtr candidate = hit ? interactableFactory.create(documentView, hit, hitPage) : nullptr;
    // An object that cannot be selected in the present mode counts as nothing hovered, so it gets
    // neither cursor nor click.
    if (candidate && !candidate->isSelectableInMode(isEditMode()))
        candidate.reset();
    // Mouse moves within one object end here, keeping the old instance and costing no repaint.
    if (sameObject(candidate, hoveredObject))
        return;
    // Worked out before the assignment, because the object being left may have to disappear from
    // the screen as much as the new one has to appear.
    const bool repaint = (hoveredObject && hoveredObject->paintsOnHover()) || (candidate && candidate->paintsOnHover());
    hoveredObject = candidate;
    // Must follow the assignment, since updateCursor reads hoveredObject.
    updateCursor(p_view);
    if (repaint)
        p_view->requestRepaint();
}

void ZoPDFInteractionManager::updateCursor(ZoPDFDocumentSingleView *p_view)
{
    if (!p_view)
        return;
    // An object's own cursor (over one of its handles) wins: the current one's, then the
    // first other selected one's.
    if (currentObject && currentObject->cursor().kind() != ZoCursor::KindNone) {
        p_view->setCursorLayer(ZoPDFCursorLayers::InteractableLayer, currentObject->cursor());
        return;
    }
    for (const InteractablePtr &object : qAsConst(selected)) {
        if (object->cursor().kind() != ZoCursor::KindNone) {
            p_view->setCursorLayer(ZoPDFCursorLayers::InteractableLayer, object->cursor());
            return;
        }
    }
    // Set below even when nothing is hovered, so that the cursor of an object just left does not
    // stay in the layer.
    ZoCursor cursor;
    if (hoveredObject) {
        const bool isSelectedNow = isSelected(hoveredObject);
        bool follows = false;
        if (hoveredObject->isActivatable(isEditMode())) {
            // Alt swaps following and selecting: a plain click follows an unselected link,
            // an Alt click a selected one.
            const bool alt = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
            // Must agree with the test in mousePressEvent, or the cursor would promise something
            // else than the click does. Unselected without Alt and selected with Alt follow; the
            // other two combinations show the object's hover cursor.
            follows = isSelectedNow == alt;
        }
        if (follows)
            cursor = ZoCursor(Qt::PointingHandCursor);
        else if (hoveredObject->isSelectable())
            cursor = hoveredObject->hoverCursor(isSelectedNow);
    }
    p_view->setCursorLayer(ZoPDFCursorLayers::InteractableLayer, cursor);
}

// The cursor in the signal is not used, because another object may have precedence; updateCursor
// asks them all again. It does nothing when no view is active.
void ZoPDFInteractionManager::onInteractableRequiredCursorChanged(const ZoCursor &)
{
    updateCursor(active);
}

// ---- Painting

void ZoPDFInteractionManager::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_view || !p_painter)
        return;
    const bool isActive = p_view == active;
    // A selected object is drawn by the code below through its stored instance; without the last
    // test it would be painted twice.
    if (hoveredObject && hoveredObject->paintsOnHover() && !isSelected(hoveredObject))
        hoveredObject->paint(p_view, p_painter, isActive);
    // Kept alive by a copy: painting must not be able to pull an object from under us.
    const QList<InteractablePtr> objects = selected;
    for (const InteractablePtr &object : objects) {
        if (object != currentObject)
            object->paint(p_view, p_painter, isActive);
    }
    // On top of the others.
    if (const InteractablePtr top = currentObject)
        top->paint(p_view, p_painter, isActive);
}

// ---- Input

ZoPDFInteractionManager::InteractablePtr
ZoPDFInteractionManager::offer(const std::function<void(ZoPDFInteractable *)> &p_handler, QEvent *p_event)
{
    // A copy: a handler may change the selection (a deletion by key, say).
    const InteractablePtr first = currentObject;
    // The event must arrive ignored, since acceptance is the sign that an object took it, and Qt
    // creates events as accepted. The first object to accept ends the round and is returned; null
    // means that nobody took it.
    const QList<InteractablePtr> others = selected;
    if (first && !p_event->isAccepted()) {
        p_handler(first.data());
        if (p_event->isAccepted())
            return first;
    }
    for (const InteractablePtr &object : others) {
        // Already asked above, ahead of the others, so that the current object's handles win where
        // handles overlap.
        if (object == first)
            continue;
        p_handler(object.data());
        if (p_event->isAccepted())
            return object;
    }
    return {};
}

void ZoPDFInteractionManager::selectionChangedByInput(ZoPDFDocumentSingleView *p_view)
{
    // The cursor comes last because it depends on whether the hovered object is now selected.
    p_view->requestRepaint();
    emit sSelectionChanged();
    reportSelection();
    updateCursor(p_view);
}

void ZoPDFInteractionManager::enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    updateCursor(p_view);
}

void ZoPDFInteractionManager::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    const QVariant info = pressInfo(p_event);
    const bool isActive = p_view == active;
    const bool left = p_event->button() == Qt::LeftButton;
    // Refreshed before anything else, because a press can come without a preceding move, for
    // instance after the page scrolled under a resting mouse.
    if (isActive && left)
        updateHovered(p_view, p_event->localPos());

    // Selected objects see the press before the selection rules do, so a handle can be grabbed
    // even where another object lies under it. Views that are not active and other buttons are
    // offered as well; the objects are told through isActive.
    const InteractablePtr taker =
        offer([&](ZoPDFInteractable *p_object) { p_object->mousePressEvent(p_view, p_event, isActive); }, p_event);
    if (taker && taker != currentObject && isActive && left) {
        // A handle of a selected object that was not current was grabbed: it becomes current.
        if (currentObject)
            currentObject->setState(ZoPDFInteractable::Selected, info);
        // Only the roles change, not the list, so select is not needed. The taker has accepted the
        // event already.
        currentObject = taker;
        currentObject->setState(ZoPDFInteractable::Current, info);
        p_view->requestRepaint();
        emit sSelectionChanged();
        reportSelection();
        return;
    }
    if (p_event->isAccepted() || !isActive || !left)
        return;

    // A local reference, since hoveredObject can be replaced while the steps below run. Whether it
    // was selected is also noted now, before the selection changes.
    const InteractablePtr pressed = hoveredObject;
    const bool pressedSelected = isSelected(pressed);
    const Qt::KeyboardModifiers modifiers = p_event->modifiers();
    const bool alt = modifiers & Qt::AltModifier;
    const bool activatable = pressed && pressed->isActivatable(isEditMode());

    // A move is prepared only for an object that was selected before this press: the first click
    // selects, a later press can drag. Alt on a selected activatable object means following, so no
    // move is prepared then.
    if (pressed && pressedSelected && !(activatable && alt))
        prepareMove(p_view, pressed, p_event->localPos());

    // Equal flags are the two following cases of updateCursor; unequal ones fall through to
    // selecting.
    if (activatable && alt == pressedSelected) {
        // Taken before: following may ask the user in an event loop of its own, in which
        // the document view (and this manager with it) may close. Nothing of the manager is
        // touched afterwards; the local reference keeps the object alive until here.
        p_event->accept();
        pressed->activate(p_view);
        return;
    }

    bool changed = false;
    // Control adds or removes one object and leaves the others alone. Over empty space or an
    // object that allows no multiple selection it has no effect, and the click replaces the
    // selection.
    if (pressed && pressed->isMultiSelectable() && (modifiers & Qt::ControlModifier)) {
        changed = pressedSelected ? deselect(pressed, info) : select(pressed, info);
    } else {
        // Pressing one of several selected objects keeps them all, so the group can be dragged.
        // With A, B, C selected and C current, a click on B only makes B current; a click on empty
        // space drops all three. A null object is never selected, so the second test is not
        // reached for it.
        if (!(pressedSelected && pressed->isMultiSelectable()))
            changed |= deselectAll(info);
        if (pressed && pressed->isSelectable())
            changed |= select(pressed, info);
    }
    if (changed)
        selectionChangedByInput(p_view);
    // A click on empty page space is left to the form layer and to panning.
    if (hoveredObject)
        p_event->accept();
}

void ZoPDFInteractionManager::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    const bool isActive = p_view == active;
    // The objects come first, so dragging a handle takes precedence over moving whole objects and
    // over hovering.
    offer([&](ZoPDFInteractable *p_object) { p_object->mouseMoveEvent(p_view, p_event, isActive); }, p_event);
    if (p_event->isAccepted() || !isActive)
        return;

    // movePage is set by prepareMove on the press; at -1 no drag was prepared.
    if ((p_event->buttons() & Qt::LeftButton) && movePage >= 0 && !selected.isEmpty()) {
        const QList<InteractablePtr> objects = selected;
        bool running = false;
        for (const InteractablePtr &object : objects) {
            if (!movesWithDragPage(object))
                continue;
            // Starting here and not on the press means that a plain click moves nothing. An object
            // that does not report moving yet is asked again at the next move event.
            if (!object->isMoving())
                object->startMove(p_view, pressAt);
            running |= object->isMoving();
        }
        if (running) {
            // The whole way from the press point is passed on at each event, not the step since
            // the last one, so no rounding errors add up. keepInsidePage then corrects
            // boundedMoveAt alone.
            moveAt = boundedMoveAt = toDragPage(p_view, p_event->localPos());
            keepInsidePage();
            for (const InteractablePtr &object : objects) {
                // Objects that must stay on the page get the bounded point, the others the free
                // one. The bounded point is common to the group, so the constrained objects stop
                // together and keep their distances.
                if (movesWithDragPage(object) && object->isMoving())
                    object->updateMove(p_view, object->constrainsMove() ? boundedMoveAt : moveAt, pressAt);
            }
            p_view->requestRepaint();
            p_event->accept();
            return;
        }
    }

    // Hovering is left alone while a button is down, so that a drag passing over other objects
    // does not pick them up.
    if (p_event->buttons() == Qt::NoButton) {
        updateHovered(p_view, p_event->localPos());
        if (hoveredObject)
            p_event->accept();
    }
}

void ZoPDFInteractionManager::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    const bool isActive = p_view == active;
    offer([&](ZoPDFInteractable *p_object) { p_object->mouseReleaseEvent(p_view, p_event, isActive); }, p_event);
    // Without a prepared move the release is left unaccepted for others to handle.
    if (p_event->isAccepted() || !isActive || p_event->button() != Qt::LeftButton || movePage < 0)
        return;
    bool finished = false;
    const QList<InteractablePtr> objects = selected;
    for (const InteractablePtr &object : objects) {
        if (movesWithDragPage(object) && object->isMoving()) {
            // Uses the points of the last mouse move, so the objects end where they were last
            // shown and not at a slightly different release position.
            object->finishMove(p_view, object->constrainsMove() ? boundedMoveAt : moveAt, pressAt);
            finished = true;
        }
    }
    // Ends the drag: until another press prepares a move, mouseMoveEvent and this method pass over
    // the moving part.
    movePage = -1;
    bounds = QRectF();
    pressAt = QPointF();
    // A press and release without movement ends here unaccepted.
    if (finished) {
        p_view->requestRepaint(true);
        p_event->accept();
    }
}

void ZoPDFInteractionManager::mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    const bool isActive = p_view == active;
    offer([&](ZoPDFInteractable *p_object) { p_object->mouseDoubleClickEvent(p_view, p_event, isActive); },
          p_event);
}

void ZoPDFInteractionManager::tabKeyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    updateCursor(p_view);
    const bool isActive = p_view == active;
    offer([&](ZoPDFInteractable *p_object) { p_object->tabKeyEvent(p_view, p_event, isActive); }, p_event);
}

void ZoPDFInteractionManager::keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    // Alt pressed over a link changes what a click would do, and so the cursor.
    updateCursor(p_view);
    const bool isActive = p_view == active;
    offer([&](ZoPDFInteractable *p_object) { p_object->keyPressEvent(p_view, p_event, isActive); }, p_event);
}

void ZoPDFInteractionManager::keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    // Releasing Alt swaps following and selecting back, so the cursor must be worked out again.
    updateCursor(p_view);
    const bool isActive = p_view == active;
    offer([&](ZoPDFInteractable *p_object) { p_object->keyReleaseEvent(p_view, p_event, isActive); }, p_event);
}

// ---- Moves

bool ZoPDFInteractionManager::movesWithDragPage(const InteractablePtr &p_object) const
{
    // Callers first make sure that movePage is not negative; at -1 an object without a page would
    // match.
    return p_object && p_object->isMovable() && p_object->pageIndex() == movePage;
}

QPointF ZoPDFInteractionManager::toDragPage(ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint) const
{
    // Maps for the page where the drag began, not the one under the mouse, so that press and move
    // points share one coordinate space. The local copy keeps mapPoint from changing movePage.
    int page = movePage;
    return p_view->mapPoint(p_viewPoint, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace, &page, false);
}

// Expects a selected object and prepares all movable selected objects on its page; those on other
// pages stay where they are during the drag.
void ZoPDFInteractionManager::prepareMove(ZoPDFDocumentSingleView *p_view, const InteractablePtr &p_pressed,
                                          const QPointF &p_viewPoint)
{
    movePage = p_pressed->pageIndex();
    if (movePage < 0)
        return;
    // All three points start equal, so the drag begins with no offset.
    pressAt = moveAt = boundedMoveAt = toDragPage(p_view, p_viewPoint);
    bounds = QRectF();
    const QList<InteractablePtr> objects = selected;
    for (const InteractablePtr &object : objects) {
        if (!movesWithDragPage(object))
            continue;
        object->prepareMove(p_view, pressAt);
        // Bounds become the box around all constraining objects: x ranges 10 to 50 and 40 to 90
        // give 10 to 90. They stay null when no object constrains, and keepInsidePage then does
        // nothing.
        if (object->constrainsMove())
            bounds = bounds.isNull() ? object->boundingRect() : bounds.united(object->boundingRect());
    }
}

void ZoPDFInteractionManager::keepInsidePage()
{
    ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr;
    if (!document || bounds.isNull())
        return;
    // Geometries are read at each move, so the page index is checked against the present page
    // count before use.
    const ZoPDFPageGeometryTable geometries = document->pageGeometries();
    if (movePage >= geometries.size())
        return;
    // The page box in page space: scanned and cropped pages do not start at (0, 0).
    const QRectF page = geometries.at(movePage).box;
    // Where the press point may go so that the constraining objects stay on the page.
    const QRectF allowed(QPointF(page.left() + (pressAt.x() - bounds.left()), page.top() + (pressAt.y() - bounds.top())),
                         QPointF(page.right() - (bounds.right() - pressAt.x()),
                                 page.bottom() - (bounds.bottom() - pressAt.y())));
    // With a page from 0 to 600, bounds from 100 to 200 and the press at 150, allowed runs from 50
    // to 550. Objects as large as the page or larger leave no room and give a width or height of
    // zero or less; the move then stays free, and std::clamp is not called with its limits
    // reversed.
    if (allowed.width() <= 0.0 || allowed.height() <= 0.0 || allowed.contains(boundedMoveAt))
        return;
    // In the same example a pointer at 580 is held at 550, which puts the right edge of the
    // objects exactly at 600. The axes are limited separately, so objects slide along an edge
    // instead of sticking to it.
    boundedMoveAt.setX(std::clamp(boundedMoveAt.x(), allowed.left(), allowed.right()));
    boundedMoveAt.setY(std::clamp(boundedMoveAt.y(), allowed.top(), allowed.bottom()));
}

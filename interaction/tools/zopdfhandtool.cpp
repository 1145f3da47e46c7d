// Hand tool: the input chain (interactables, form fields, panning) and its cursor.
#include "interaction/tools/zopdfhandtool.h"

#include "pdf/zocursor.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfdocumentviewformfieldinterface.h"
#include "view/zopdfinteractionmanagerinterface.h"

#include <QMouseEvent>

ZoPDFHandTool::ZoPDFHandTool(ZoPDFDocumentView *p_documentView, ZoPDFToolId p_id) : ZoPDFTool(p_id, p_documentView)
{
}

ZoPDFHandTool::~ZoPDFHandTool() = default;

ZoPDFInteractionManagerInterface *ZoPDFHandTool::interactionManager() const
{
    // Looked up anew on every call and not cached, so each caller tests the result for null.
    return documentView() ? documentView()->interactionManager() : nullptr;
}

ZoPDFDocumentViewFormFieldInterface *ZoPDFHandTool::formLayer() const
{
    return documentView() ? documentView()->viewBoundFormField() : nullptr;
}

// Without a current single view nothing happens, and the selection is not cleared either. The
// selection goes before the repaint, so that the page is redrawn without it.
void ZoPDFHandTool::dropSelection()
{
    ZoPDFDocumentSingleView *view = currentSingleView();
    if (!view)
        return;
    if (ZoPDFInteractionManagerInterface *manager = interactionManager())
        manager->clearSelection();
    view->requestRepaint(true, true);
}

// Leaves the cursor alone. Callers that want the open hand call showHand afterwards, because that
// reads the panning flag.
void ZoPDFHandTool::resetPanState()
{
    panning = false;
    pressPos = QPoint();
    startScrollOffset = QPointF();
}

void ZoPDFHandTool::showHand(ZoPDFDocumentSingleView *p_view)
{
    if (p_view)
        p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer,
                               ZoCursor(panning ? Qt::ClosedHandCursor : Qt::OpenHandCursor));
}

void ZoPDFHandTool::onActivated()
{
    dropSelection();
    showHand(currentSingleView());
}

// A pan under way ends here, so a later activation starts with the open hand and a fresh press.
void ZoPDFHandTool::onDeactivated()
{
    dropSelection();
    resetPanState();
}

void ZoPDFHandTool::onSingleViewChanged(ZoPDFDocumentSingleView *, ZoPDFDocumentSingleView *p_newView)
{
    // The pan is reset even while the tool is inactive, because the saved scroll offset belongs to
    // the view that was left. The selection and cursor are touched only while active, when they
    // are this tool's concern.
    if (isActive())
        dropSelection();
    resetPanState();
    if (isActive())
        showHand(p_newView);
}

void ZoPDFHandTool::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (ZoPDFInteractionManagerInterface *manager = interactionManager())
        manager->paint(p_view, p_painter);
}

void ZoPDFHandTool::enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event)
{
    if (ZoPDFInteractionManagerInterface *manager = interactionManager())
        manager->enterEvent(p_view, p_event);
    if (p_event)
        showHand(p_view);
}

// Nothing is reset here, so a pan keeps its state when the pointer leaves the view.
void ZoPDFHandTool::leaveEvent(ZoPDFDocumentSingleView *, QEvent *)
{
}

// The accepted flag carries the decision down the chain: interaction manager, form layer, then
// panning. Each stage is reached only if the one before left the event unaccepted.
void ZoPDFHandTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event)
        return;
    if (ZoPDFInteractionManagerInterface *manager = interactionManager())
        manager->mousePressEvent(p_view, p_event);
    if (p_event->isAccepted()) {
        // The user turned to a comment or link: keys must no longer type into the field
        // that had the focus.
        if (ZoPDFDocumentViewFormFieldInterface *form = formLayer())
            form->killFocus(false);
        return;
    }
    if (ZoPDFDocumentViewFormFieldInterface *form = formLayer())
        form->mousePressEvent(p_view, p_event);
    if (p_event->isAccepted())
        return;
    // Other buttons, and presses from a view that is not the tool's current one, stay unaccepted.
    if (p_event->button() != Qt::LeftButton || !p_view || p_view != currentSingleView())
        return;
    // Set before showHand, which picks the closed hand from it. Position and offset are taken
    // once, and every move is measured from them.
    panning = true;
    pressPos = p_event->pos();
    startScrollOffset = p_view->scrollOffset();
    showHand(p_view);
    p_event->accept();
}

void ZoPDFHandTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event)
        return;
    // During a pan neither the manager nor the form layer sees the moves, so nothing under the
    // pointer reacts to the drag.
    if (!panning) {
        if (ZoPDFInteractionManagerInterface *manager = interactionManager())
            manager->mouseMoveEvent(p_view, p_event);
        if (p_event->isAccepted())
            return;
        if (ZoPDFDocumentViewFormFieldInterface *form = formLayer())
            form->mouseMoveEvent(p_view, p_event);
        return;
    }
    if (!(p_event->buttons() & Qt::LeftButton) || !p_view || p_view != currentSingleView())
        return;
    // The page follows the pointer: moving right shows what lies further left.
    const QPoint moved = p_event->pos() - pressPos;
    // Counted from the start of the drag, so repeated moves add up no error. With the press at
    // (100, 100) and a start offset of (50, 200), a pointer at (130, 90) has moved (30, -10) and
    // the new offset is (20, 210).
    p_view->setScrollOffset(startScrollOffset - QPointF(moved));
    p_view->updateActualPageNr();
    p_event->accept();
}

// Ignored while panning; otherwise the same order as for a press, though without moving the focus
// or starting a pan.
void ZoPDFHandTool::mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || panning)
        return;
    if (ZoPDFInteractionManagerInterface *manager = interactionManager())
        manager->mouseDoubleClickEvent(p_view, p_event);
    if (p_event->isAccepted())
        return;
    if (ZoPDFDocumentViewFormFieldInterface *form = formLayer())
        form->mouseDoubleClickEvent(p_view, p_event);
}

void ZoPDFHandTool::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event)
        return;
    if (!panning) {
        if (ZoPDFInteractionManagerInterface *manager = interactionManager())
            manager->mouseReleaseEvent(p_view, p_event);
        if (p_event->isAccepted())
            return;
        if (ZoPDFDocumentViewFormFieldInterface *form = formLayer())
            form->mouseReleaseEvent(p_view, p_event);
        return;
    }
    // Reset first, so that showHand finds panning false and returns to the open hand.
    resetPanState();
    showHand(p_view);
    p_event->accept();
}

// Goes to the form layer alone; the interaction manager is not asked.
void ZoPDFHandTool::wheelEvent(ZoPDFDocumentSingleView *p_view, QWheelEvent *p_event)
{
    if (!p_event)
        return;
    if (ZoPDFDocumentViewFormFieldInterface *form = formLayer())
        form->wheelEvent(p_view, p_event);
}

void ZoPDFHandTool::tabKeyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    if (!p_event)
        return;
    if (ZoPDFInteractionManagerInterface *manager = interactionManager())
        manager->tabKeyEvent(p_view, p_event);
    if (p_event->isAccepted())
        return;
    // The form layer takes Tab through keyEvent, not through the keyPressEvent used for other
    // keys.
    if (ZoPDFDocumentViewFormFieldInterface *form = formLayer())
        form->keyEvent(p_view, p_event);
}

// A key the manager accepts, such as one acting on the selection, never reaches the form field.
void ZoPDFHandTool::keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    if (!p_event)
        return;
    if (ZoPDFInteractionManagerInterface *manager = interactionManager())
        manager->keyPressEvent(p_view, p_event);
    if (p_event->isAccepted())
        return;
    if (ZoPDFDocumentViewFormFieldInterface *form = formLayer())
        form->keyPressEvent(p_view, p_event);
}

void ZoPDFHandTool::keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    if (!p_event)
        return;
    if (ZoPDFInteractionManagerInterface *manager = interactionManager())
        manager->keyReleaseEvent(p_view, p_event);
    // Checked separately from the press: the manager may take one and leave the other to the form
    // field.
    if (p_event->isAccepted())
        return;
    if (ZoPDFDocumentViewFormFieldInterface *form = formLayer())
        form->keyReleaseEvent(p_view, p_event);
}

// A link annotation under the hand tool: a click runs its action, or goes to its destination
// when it has no action. Selected, it is painted as a translucent blue area and is moved,
// resized and rotated through the grips of each of its quadrilaterals.
#pragma once

#include "interaction/zopdfannotationinteractable.h"

class ZoPDFLinkInteractable : public ZoPDFAnnotationInteractable
{
    Q_OBJECT

public:
    ZoPDFLinkInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation, int p_pageIndex);
    ~ZoPDFLinkInteractable() override;

    bool isSelectable() const override { return true; }
    bool isMultiSelectable() const override { return false; }
    // A link is followed unless an edit mode lets it be reshaped instead.
    bool isActivatable(bool p_editMode) const override { return !p_editMode; }
    bool isMovable() const override { return true; }
    bool constrainsMove() const override { return true; }
    bool isSelectableInMode(bool) const override { return true; }

    // Resizing keeps the anchor (the grip across from the dragged one) in place, in the
    // quadrilateral's own axes; Shift makes it square, Ctrl keeps its ratio, and on the
    // rotate grip Shift snaps the angle to 22.5 degree steps. A quadrilateral of no width or
    // no height has no ratio to keep and is resized freely. The document changes only when
    // the drag ends.
    void beginHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                         Qt::KeyboardModifiers p_modifiers) override;
    void moveHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                        const QPointF &p_dragStart, const QPointF &p_previousPos,
                        Qt::KeyboardModifiers p_modifiers) override;
    void endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                       Qt::KeyboardModifiers p_modifiers) override;
    // Writes the moved quadrilaterals.
    void finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point, const QPointF &p_pressPoint) override;
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active) override;

    // May ask the user first (the action's security question) and so run a nested event
    // loop: the caller must not rely on this object, its view or its document afterwards.
    void activate(ZoPDFDocumentSingleView *p_view) override;

private:
    // Page space: the grip across from the dragged one when the drag began.
    QPointF anchor;
};

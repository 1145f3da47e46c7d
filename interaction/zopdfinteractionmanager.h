// The hand tool's work on the links of a document view's pages: it keeps the object under
// the mouse (found within 15 view pixels), shows the pointing hand over a link that a click
// follows, and follows it on a plain left click. Only the document view's active single view
// is served; input from any other one is ignored.
#pragma once

#include "interaction/zopdfinteractablefactory.h"
#include "view/zopdfinteractionmanagerinterface.h"

#include <QPointF>
#include <QSharedPointer>

class ZoPDFDocumentView;
class ZoPDFInteractable;

class ZoPDFInteractionManager : public ZoPDFInteractionManagerInterface
{
    Q_OBJECT

public:
    // p_documentView owns the manager.
    explicit ZoPDFInteractionManager(ZoPDFDocumentView *p_documentView);
    ~ZoPDFInteractionManager() override;

    // The hover distance in view pixels, whatever the zoom.
    static constexpr double HoverTolerancePixels = 15.0;

    void activateSingleView(ZoPDFDocumentSingleView *p_view) override;
    void deactivateSingleView(ZoPDFDocumentSingleView *p_view) override;

    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;

    QSharedPointer<ZoPDFInteractable> hovered() const { return hoveredObject; }
    ZoPDFDocumentSingleView *activeSingleView() const { return active; }
    // No tool edits links in place, so links are always followed rather than reshaped.
    bool isEditMode() const;
    // The hover distance in page units at p_view's zoom.
    double hoverTolerance(ZoPDFDocumentSingleView *p_view) const;
    // Finds the object under p_viewPoint (view pixels) and shows its cursor.
    void updateHovered(ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint);
    // Cursor layer 2 of p_view.
    void updateCursor(ZoPDFDocumentSingleView *p_view);

private:
    ZoPDFDocumentView *documentView;
    ZoPDFDocumentSingleView *active = nullptr;
    ZoPDFInteractableFactory factory;
    QSharedPointer<ZoPDFInteractable> hoveredObject;
};

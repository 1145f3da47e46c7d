// The default tool: input goes to the comments and links under the mouse (the interaction
// manager), then to the form fields, and a left drag that neither took pans the page.
#pragma once

#include "view/zopdftool.h"

#include <QPoint>
#include <QPointF>

class ZoPDFDocumentViewFormFieldInterface;
class ZoPDFInteractionManagerInterface;

class ZoPDFHandTool : public ZoPDFTool
{
    Q_OBJECT

public:
    ZoPDFHandTool(ZoPDFDocumentView *p_documentView, ZoPDFToolId p_id);
    ~ZoPDFHandTool() override;

    bool isPanning() const { return panning; }

    void onActivated() override;
    void onDeactivated() override;
    void onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView) override;
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void leaveEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void wheelEvent(ZoPDFDocumentSingleView *p_view, QWheelEvent *p_event) override;
    void tabKeyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;
    void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;
    void keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;

private:
    // Null only while the document view is being torn down.
    ZoPDFInteractionManagerInterface *interactionManager() const;
    // Null when the document has no form layer bound to views.
    ZoPDFDocumentViewFormFieldInterface *formLayer() const;
    void dropSelection();
    void resetPanState();
    // The open hand, or the closed one while panning.
    void showHand(ZoPDFDocumentSingleView *p_view);

    bool panning = false;
    // Widget pixels.
    QPoint pressPos;
    // Layout pixels, as the single view keeps it.
    QPointF startScrollOffset;
};

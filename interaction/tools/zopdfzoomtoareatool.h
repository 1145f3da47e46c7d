// The zoom-to-area tool: the rectangle dragged over the view is zoomed to fill it. While
// dragging, a second frame shows the area that will really fill the view, which has the
// view's proportions.
#pragma once

#include "view/zopdftool.h"

#include <QPoint>
#include <QRectF>
#include <QSize>

class ZoPDFZoomToAreaTool : public ZoPDFTool
{
    Q_OBJECT

public:
    static constexpr ZoPDFToolId ToolId = 2;

    explicit ZoPDFZoomToAreaTool(ZoPDFDocumentView *p_documentView = nullptr);
    ~ZoPDFZoomToAreaTool() override;

    bool isDragging() const { return dragging; }
    // The part of a view of p_viewSize that stays in view when p_rect (view pixels) is zoomed
    // to fill it: centred on p_rect, of the view's proportions. Null for a rectangle
    // without area.
    static QRectF keptArea(const QRectF &p_rect, const QSize &p_viewSize);

    void onActivated() override;
    void onDeactivated() override;
    void onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView) override;
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;

private:
    void endDrag();
    static void showCursor(ZoPDFDocumentSingleView *p_view);

    bool dragging = false;
    QPoint pressPoint;
    QPoint currentPoint;
};

// The magnifier tool: steers the magnifier window. Unlocked, its enlarged view follows the
// pointer over the pages; locked, the view shows where it looks as a frame with four corner
// squares: a click moves that place (on release), dragging a corner outwards shows more
// at a smaller zoom, inwards less at a larger one.
#pragma once

#include "view/zopdftool.h"

#include <QPointF>
#include <QRectF>

class ZoPDFDocumentMagnifyView;
class ZoPDFMagnifyWindow;

class ZoPDFMagnifyWindowTool : public ZoPDFTool
{
    Q_OBJECT

public:
    static constexpr ZoPDFToolId ToolId = 3;
    // The frame's corners, in the order they are hit-tested.
    enum Corner
    {
        NoCorner = 0,
        TopLeft = 1,
        TopRight = 2,
        BottomRight = 3,
        BottomLeft = 4
    };
    // Side of a corner's square, view pixels.
    static constexpr double CornerSize = 8.0;

    explicit ZoPDFMagnifyWindowTool(ZoPDFDocumentView *p_documentView = nullptr);
    ~ZoPDFMagnifyWindowTool() override;

    int hoveredCorner() const { return corner; }
    bool isCornerDragging() const { return cornerDragging; }
    // The centre a locked drag chooses, page points (space 9) of its page; page -1 for none.
    QPointF pendingCenter() const { return pending; }
    int pendingPageIndex() const { return pendingPage; }

    // The open magnifier window's view, asked of the main window (402); null without one.
    ZoPDFDocumentMagnifyView *magnifyView() const;
    // The part of the page the magnify view shows around a centre (page points of p_page),
    // in p_view's pixels at p_view's zoom.
    static QRectF magnifiedArea(const ZoPDFDocumentSingleView *p_view, const ZoPDFDocumentMagnifyView *p_magnifier,
                                const QPointF &p_center, int p_page);

    void onActivated() override;
    void onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView) override;
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;

private:
    ZoPDFMagnifyWindow *magnifyWindow() const;
    void showWindow() const;
    void applyCursor(ZoPDFDocumentSingleView *p_view, const ZoPDFDocumentMagnifyView *p_magnifier) const;
    // Centres the magnify view on a view point of p_view.
    static void centreOn(ZoPDFDocumentMagnifyView *p_magnifier, ZoPDFDocumentSingleView *p_view,
                         const QPointF &p_viewPoint);
    // The frame of the magnify view's own centre in p_view; null when it has none.
    static QRectF currentArea(const ZoPDFDocumentSingleView *p_view, const ZoPDFDocumentMagnifyView *p_magnifier);
    void hoverCorners(ZoPDFDocumentSingleView *p_view, const ZoPDFDocumentMagnifyView *p_magnifier,
                      const QPointF &p_point);
    void resetDrag();

    QPointF pending;
    int pendingPage = -1;
    int corner = NoCorner;
    QPointF cornerCentre;
    bool cornerDragging = false;
    QPointF cornerDragStart;
    QPointF pressPoint;
    double pressZoom = 1.0;
};

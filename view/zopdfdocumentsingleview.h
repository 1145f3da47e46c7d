// The interactive page view of a document view: one per pane. It routes mouse, wheel and
// key input to the comment pop-ups and the active tool, handles what they leave (arrow
// keys, the wheel), scrolls within the shown row or the whole canvas, turns pages at a
// row's edge, and is the context of the view commands it registers.
#pragma once

#include "app/commands/zocommandcontext.h"
#include "app/commands/zocommandmanager.h"
#include "view/zopdfdocumentsingleviewbase.h"

#include <QPointF>

class QWheelEvent;
class ZoPDFTool;

class ZoPDFDocumentSingleView : public ZoPDFDocumentSingleViewBase, public ZoCommandContext
{
    Q_OBJECT

public:
    // Steps of the arrow keys and of a scroll bar's single step, in view pixels.
    static constexpr double ScrollStep = 75.0;

    ZoPDFDocumentSingleView(QWidget *p_parent, ZoPDFDocumentView *p_documentView, ZoCommandManager *p_parentManager);
    ~ZoPDFDocumentSingleView() override;

    ZoCommandManager *commandManager() { return &manager; }
    // 0 none, 1 whole page, 2 page width, 3 page height.
    int fitMode() const { return fit; }

    // The one place the scroll offset is set: clamped to the canvas, and in the modes that
    // show one row to that row. The flags tell that a move towards the previous or next row
    // was stopped at the row's edge.
    void setScrollOffset(const QPointF &p_offset, bool *p_atStartOfRow = nullptr, bool *p_atEndOfRow = nullptr);
    // Scrolls by a delta; with p_flipPages a move stopped at the row's edge turns to the
    // neighbouring row.
    void scrollBy(const QPointF &p_delta, bool p_flipPages);
    // What a scroll bar action does (QAbstractSlider's action numbers); p_middle and p_end
    // are not read.
    void scrollBarAction(bool p_horizontal, int p_action, int p_sliderPosition, int p_middle, int p_end,
                         int p_positionUnderMouse);
    // Runs the view's own wheel handling on an event received elsewhere.
    void forwardWheelEvent(QWheelEvent *p_event);

    // The actual page, clamped to the pages; true when it changed.
    bool setActualPageNr(int p_page);
    // The page nearest to the view's centre becomes the actual page.
    void updateActualPageNr();
    void publishPageNumber();
    void publishZoom();
    // Operation 0 zooms out a step, 1 sets p_value, 2 zooms in a step, 3 sets 100 %; the
    // view point (the view's centre without one) stays where it is on screen.
    void zoomAtPoint(int p_operation, double p_value, const QPointF *p_viewPoint, bool p_keepFitMode);
    void updateFitZoom(bool p_reset);
    // Keeps the page point at the view's centre where it is.
    void setViewMode(int p_mode);

    // The document view makes this its active single view: the view commands reach it.
    void setActive(bool p_active);
    ZoPDFTool *activeTool() const;

signals:
    void sGotFocus();

public slots:
    void onCustomContextMenuRequested(QPoint p_pos);

protected:
    bool event(QEvent *p_event) override;
    void mousePressEvent(QMouseEvent *p_event) override;
    void mouseReleaseEvent(QMouseEvent *p_event) override;
    void mouseDoubleClickEvent(QMouseEvent *p_event) override;
    void mouseMoveEvent(QMouseEvent *p_event) override;
    void wheelEvent(QWheelEvent *p_event) override;
    void keyPressEvent(QKeyEvent *p_event) override;
    void keyReleaseEvent(QKeyEvent *p_event) override;
    void focusInEvent(QFocusEvent *p_event) override;
    void enterEvent(QEvent *p_event) override;
    void leaveEvent(QEvent *p_event) override;
    void resizeEvent(QResizeEvent *p_event) override;

    void viewChanged(ZoPDFViewChangeCauses p_causes) override;
    void paintOverlays(QPainter *p_painter) override;

private:
    void registerViewCommands();
    void handleWheel(QWheelEvent *p_event);
    void updateFitCommands();
    // The first page of a grid row (its leftmost page), or -1.
    int firstPageOfRow(int p_row) const;
    // The page's cell widened by the page gap.
    QRectF pageCellWithGap(int p_page) const;

    ZoCommandManager manager;
    int fit = 1;
};

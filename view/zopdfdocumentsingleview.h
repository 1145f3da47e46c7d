// The interactive page view of a document view: one per pane. It routes mouse, wheel and
// key input to the comment pop-ups and the active tool, handles what they leave (arrow
// keys, the wheel), scrolls within the shown row or the whole canvas, turns pages at a
// row's edge, and is the context of the view commands it registers.
#pragma once

#include "app/commands/zocommandcontext.h"
#include "app/commands/zocommandmanager.h"
#include "engine/fpdf_view.h"
#include "pdf/zocursor.h"
#include "pdf/zopdfdestination.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocumentsingleviewbase.h"
#include "view/zopdfsplitdropband.h"
#include "view/zopdftextselecttoolbar.h"
#include "view/zopdfviewhistory.h"
#include "view/zopdfviewhistoryentry.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTimer>

#include <functional>

class QToolBar;
class QWheelEvent;
class ZoPDFActionOrigin;
class ZoPDFTool;

class ZoPDFDocumentSingleView : public ZoPDFDocumentSingleViewBase, public ZoCommandContext
{
    Q_OBJECT

public:
    // Steps of the arrow keys and of a scroll bar's single step, in view pixels.
    static constexpr double ScrollStep = 75.0;
    // Recomputations the fit oscillation guard looks back on.
    static constexpr int FitZoomHistoryLength = 10;
    // How long the view must rest before its state becomes a history entry.
    static constexpr int HistoryAddDelayMs = 500;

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
    // p_operation is a ZoomOperation; the view point (the view's centre without one) stays
    // where it is on screen.
    void zoomAtPoint(int p_operation, double p_value, const QPointF *p_viewPoint, bool p_keepFitMode);
    // Zooms and scrolls so that a rectangle of view pixels fills the view; switches the fit
    // mode off.
    void zoomToRect(const QRectF &p_viewRect);
    // 0 none, 1 whole page, 2 page width, 3 page height.
    void setFitMode(int p_mode);
    // Recomputes the zoom of the fit mode. p_reset forgets the zooms the oscillation guard
    // remembers: after navigation, mode, rotation, relayout and history changes.
    void updateFitZoom(bool p_reset);
    // Keeps the page point at the view's centre where it is.
    void setViewMode(int p_mode);
    // Quarter turns clockwise; keeps the same relative page point at the view's centre.
    void setRotation(int p_quarterTurns);
    void rotateBy(bool p_counterClockwise);
    // Lays the pages out again after the page gap or the column count changed, keeping
    // the point at the view's centre.
    void relayout();
    // The document's pages changed (a reload): the layout is rebuilt on the next use.
    void invalidateLayout();

    // how: 0 first, 1 previous, 2 p_page, 3 next, 4 last, 5 previous row, 6 next row.
    // p_alignTop scrolls to the page's top-left corner (with the page gap); otherwise
    // p_keepOffset keeps the offset (clamped into the new row).
    void goToPage(int p_how, int p_page, bool p_alignTop, bool p_keepOffset, bool p_updateFit);
    void goToDestination(const ZoPDFDestination &p_destination);
    // The view's position as an XYZ destination with its top on the actual page.
    ZoPDFDestination currentDestination() const;
    // Scrolls the least that shows a rectangle of layout pixels (centred when larger than
    // the view).
    void ensureVisible(const QRectF &p_layoutRect);

    // The state a history entry keeps, and its restoring. Restoring records the causes of
    // what really changed (zoom, mode, rotation, actual page with its pair) besides
    // HistoryStepped, so renderers drop their pixels and page listeners hear of the page.
    ZoPDFViewHistoryEntry viewState() const;
    void applyViewState(const ZoPDFViewHistoryEntry &p_state);
    // Set by relayout: the next history entry is not to be made. The history clears it.
    bool isNextHistoryEntrySkipped() const { return skipNextHistoryEntry; }
    void setNextHistoryEntrySkipped(bool p_skip) { skipNextHistoryEntry = p_skip; }

    // The document view makes this its active single view: the view commands reach it.
    void setActive(bool p_active);
    ZoPDFTool *activeTool() const;

    // Runs an action and its Next chain, each behind its security question; failures show
    // as warnings, one per action, and unsupported kinds as one warning at the end. The
    // origin (a bookmark or a link) is the context scripts run in.
    void executeAction(FPDF_ACTION p_action, const ZoPDFActionOrigin *p_origin);
    // One action each, also called by the form layer's engine callbacks: true when done or
    // declined by the user, false with the reason in p_errorText when it failed.
    bool executeGoToAction(FPDF_ACTION p_action, const ZoPDFActionOrigin *p_origin, QString *p_errorText);
    bool executeGoToRAction(const QString &p_filePath, FPDF_ACTION p_action, const ZoPDFActionOrigin *p_origin,
                            QString *p_errorText);
    // Only web (http, https) and mail addresses open; a local file opens as a launch does.
    bool executeUriAction(const QString &p_uri, const ZoPDFActionOrigin *p_origin, QString *p_errorText);
    // Opens a file with the desktop's viewer for it; never starts a program or script.
    bool executeLaunchAction(const QString &p_filePath, const ZoPDFActionOrigin *p_origin, QString *p_errorText);
    bool executeNamedAction(const QString &p_name, const ZoPDFActionOrigin *p_origin, QString *p_errorText);
    bool executeResetFormAction(FPDF_ACTION p_action, const ZoPDFActionOrigin *p_origin);

    // The view history: an entry 500 ms after the view came to rest (not for resizes and
    // history steps).
    void addViewHistoryEntry();
    void restoreViewHistoryEntry();
    void stepViewHistory(bool p_back);
    void updateHistoryCommands();
    const ZoPDFViewHistory &viewHistory() const { return history; }

    // Layers: 4 comment pop-ups, 3 form fields, 2 interactables, 1 the tool, 0 the view.
    void setCursorLayer(int p_layer, const ZoCursor &p_cursor);
    // Shows the winning layer's cursor again, for when the rule changed (another tool).
    void refreshCursor();
    const ZoPDFCursorLayers &cursorLayers() const { return cursors; }

    // Mode 0 the whole view, 1 the selection (view pixels) clipped to the view, 2 that part
    // clipped further to the visible page it overlaps most. Null when nothing is left.
    QRect snapshotRect(int p_mode, const QRectF &p_selection) const;
    QImage snapshotImage(int p_mode, const QRectF &p_selection) const;

    void setTextSelectToolbarRequested(bool p_requested);
    bool isTextSelectToolbarRequested() const { return textToolbar.requested; }
    // p_point in PDF user space of p_page; page -1 for none.
    void setTextSelectToolbarAnchor(int p_page, const QPointF &p_point);
    int textSelectToolbarAnchorPage() const { return textToolbar.anchorPage; }
    QPointF textSelectToolbarAnchorPoint() const { return textToolbar.anchorPoint; }
    void placeTextSelectToolbar();
    QToolBar *textSelectToolbar() const { return textToolbar.toolBar(); }

    void setSplitDropBand(const ZoPDFSplitDropBand &p_band);
    const ZoPDFSplitDropBand &splitDropBand() const { return dropBand; }


signals:
    void sGotFocus();
    // Sent at once when a resize has been taken in (scroll offset, fit zoom, actual page),
    // unlike sViewChanged, which comes later from the event loop.
    void sResized();

public slots:
    void onCustomContextMenuRequested(QPoint p_pos);
    void onViewHistoryAddTimerTimeout();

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
    // The text selection (while a text selection tool works in this view) and the search
    // hits of the visible pages.
    void paintTextMarks(QPainter *p_painter);
    QPointF viewCentre() const;
    // The zoom the fit mode asks for now; 0 when there is nothing to fit.
    double fitZoom() const;
    // Shifts the scroll offset so that a point of the space given, on p_page, is at the
    // view pixel p_viewPoint again after the layout changed.
    void keepPointAt(const QPointF &p_viewPoint, const QPointF &p_point, int p_space, int p_page);
    // Lays the pages out again after p_change, with the point (in p_space) under the view's
    // centre kept there.
    void relayoutAroundCentre(int p_space, ZoPDFViewChange::Cause p_cause, const std::function<void()> &p_change);
    void updateViewModeCommands();

    ZoCommandManager manager;
    int fit = 1;
    // The zooms of the last fit recomputations, oldest first.
    QList<double> fitZoomHistory;
    // The two zooms of a see-saw the guard stopped, until the next reset.
    QList<double> fitOscillation;
    bool skipNextHistoryEntry = false;

    ZoPDFViewHistory history;
    QTimer historyAddTimer;
    ZoPDFCursorLayers cursors;
    ZoPDFTextSelectToolbar textToolbar;
    ZoPDFSplitDropBand dropBand;
};

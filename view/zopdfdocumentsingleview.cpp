// Single view input routing, keys and wheel, scrolling with page flipping, scroll bar
// actions, the actual page and its publishing, and the view commands.
#include "view/zopdfdocumentsingleview.h"

#include "app/commands/zocommand.h"
#include "app/commands/zocommanddatakeys.h"
#include "app/commands/zocommandids.h"
#include "app/zoaction.h"
#include "app/zogeometry.h"
#include "app/zosettingvalue.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfpage.h"
#include "view/commands/zoviewcommandcatalogue.h"
#include "view/zopdfactionorigin.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftool.h"
#include "view/zopdftoolmanager.h"
#include "view/zopdfviewactionexecutor.h"
#include "view/zopdfviewimmediaterenderer.h"

#include <QAbstractSlider>
#include <QBrush>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QVariantHash>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

using Graph = ZoPDFDocSingleViewTransformGraph;

// Clamps without the undefined order of std::clamp when the bounds cross.
double bounded(double p_value, double p_low, double p_high)
{
    // When the bounds cross the lower one wins: a value of 5 with bounds 10 and 3 first becomes 3
    // and then 10.
    return std::max(p_low, std::min(p_value, p_high));
}

// Scroll positions are compared this way so that floating-point residue does not pass for a
// movement or hide that an edge was reached.
bool equalTo2Places(double p_a, double p_b)
{
    return isEqualRounded(p_a, p_b, 2);
}

// The tool the document view's tool manager has active; its inactive tool when none is.
ZoPDFTool *toolOf(ZoPDFDocumentView *p_documentView)
{
    static ZoPDFTool noTool(ZoPDFTool::NoTool);
    return p_documentView ? p_documentView->toolManager()->activeTool() : &noTool;
}

ZoPDFCommentPopupManagerInterface *popupsOf(ZoPDFDocumentView *p_documentView)
{
    static ZoPDFCommentPopupManagerInterface none;
    return p_documentView ? p_documentView->commentPopupManager() : &none;
}

} // namespace

ZoPDFDocumentSingleView::ZoPDFDocumentSingleView(QWidget *p_parent, ZoPDFDocumentView *p_documentView,
                                                 ZoCommandManager *p_parentManager)
    : ZoPDFDocumentSingleViewBase(p_parent, p_documentView), manager(p_parentManager)
{
    // A setting that is not a number reads as 0 and one out of range goes to the nearest end, so
    // mode starts within the 0 to 5 that setViewMode accepts.
    mode = std::clamp(zoSettingValue(QStringLiteral("view/default_view_mode")).toInt(), 0, 5);
    // 0 means a fixed zoom of 1.0 with no fit. 1 to 3 are taken over as the fit mode of the same
    // number, and the zoom then follows in updateFitZoom, which resizeEvent calls.
    const int defaultZoom = std::clamp(zoSettingValue(QStringLiteral("view/default_zoom")).toInt(), 0, 3);
    if (defaultZoom == 0) {
        zoomFactor = 1.0;
        fit = 0;
    } else {
        fit = defaultZoom;
    }

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::WheelFocus);
    setMinimumSize(50, 50);
    // Without tracking, Qt delivers move events only while a button is held, and the popups and
    // tools would miss plain hovering.
    setMouseTracking(true);
    // With this policy Qt emits customContextMenuRequested instead of calling contextMenuEvent, so
    // the connection below is what brings up the menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ZoPDFDocumentSingleView::onCustomContextMenuRequested);

    registerViewCommands();

    // Each start of a running timer begins the delay anew, so a burst of scrolling or zooming
    // yields one history entry, taken once the view has been still for HistoryAddDelayMs.
    historyAddTimer.setSingleShot(true);
    historyAddTimer.setInterval(HistoryAddDelayMs);
    connect(&historyAddTimer, &QTimer::timeout, this, &ZoPDFDocumentSingleView::onViewHistoryAddTimerTimeout);
    // A long document's page sizes are read after it opened: the pages are laid out again
    // once reading found some unlike those assumed, keeping what is in the middle in place.
    if (ZoPDFDocument *document = pdfDocument())
        connect(document, &ZoPDFDocument::sPageGeometriesChanged, this, &ZoPDFDocumentSingleView::relayout);
    textToolbar.build(this, &manager);
    placeTextSelectToolbar();
    // The starting state is recorded at once, without the timer, so that the first later entry has
    // something to step back to.
    addViewHistoryEntry();
}

ZoPDFDocumentSingleView::~ZoPDFDocumentSingleView() = default;

// Registers the commands of a single view with this view's own manager, then pushes the current
// mode, page, zoom and fit into them, so their check marks and enabled states match the view from
// the start.
void ZoPDFDocumentSingleView::registerViewCommands()
{
    ZoCommandConstruction::registerAll(ZoViewCommandCatalogue::entries(), ZoCommandConstruction::SingleView, &manager,
                                       this);
    updateViewModeCommands();
    publishPageNumber();
    publishZoom();
    updateFitCommands();
    // Nothing to step to before the view history holds a second entry.
    manager.setCommandEnabled(ZoCommandIds::HistoryBack, false);
    manager.setCommandEnabled(ZoCommandIds::HistoryForward, false);
}

ZoPDFTool *ZoPDFDocumentSingleView::activeTool() const
{
    return toolOf(documentView());
}

// Besides switching the commands, the manager's enabled state decides in paintOverlays whether
// this view gets the frame of the active split, hence the repaint.
void ZoPDFDocumentSingleView::setActive(bool p_active)
{
    manager.setEnabled(p_active);
    update();
}

// Each call works through a temporary executor that keeps nothing between calls. This is the entry
// that passes the origin on; the more specific ones below take it but do not use it.
void ZoPDFDocumentSingleView::executeAction(FPDF_ACTION p_action, const ZoPDFActionOrigin *p_origin)
{
    ZoPDFViewActionExecutor(this).executeAction(p_action, p_origin);
}

bool ZoPDFDocumentSingleView::executeGoToAction(FPDF_ACTION p_action, const ZoPDFActionOrigin *, QString *p_errorText)
{
    return ZoPDFViewActionExecutor(this).executeGoToAction(p_action, p_errorText);
}

bool ZoPDFDocumentSingleView::executeGoToRAction(const QString &p_filePath, FPDF_ACTION p_action,
                                                 const ZoPDFActionOrigin *, QString *p_errorText)
{
    return ZoPDFViewActionExecutor(this).executeGoToRAction(p_filePath, p_action, p_errorText);
}

bool ZoPDFDocumentSingleView::executeUriAction(const QString &p_uri, const ZoPDFActionOrigin *, QString *p_errorText)
{
    return ZoPDFViewActionExecutor(this).executeUriAction(p_uri, p_errorText);
}

bool ZoPDFDocumentSingleView::executeLaunchAction(const QString &p_filePath, const ZoPDFActionOrigin *,
                                                  QString *p_errorText)
{
    return ZoPDFViewActionExecutor(this).executeLaunchAction(p_filePath, p_errorText);
}

bool ZoPDFDocumentSingleView::executeNamedAction(const QString &p_name, const ZoPDFActionOrigin *,
                                                 QString *p_errorText)
{
    return ZoPDFViewActionExecutor(this).executeNamedAction(p_name, p_errorText);
}

bool ZoPDFDocumentSingleView::executeResetFormAction(FPDF_ACTION p_action, const ZoPDFActionOrigin *)
{
    return ZoPDFViewActionExecutor(this).executeResetFormAction(p_action);
}

// Called directly by the constructor and otherwise from the timer. A set skip flag uses up exactly
// one call, so a relayout the user did not ask for leaves no step in the history.
void ZoPDFDocumentSingleView::addViewHistoryEntry()
{
    if (skipNextHistoryEntry) {
        skipNextHistoryEntry = false;
        return;
    }
    history.add(viewState());
    updateHistoryCommands();
}

// Applies the entry the history currently points at without moving that position; with no current
// entry the view stays as it is.
void ZoPDFDocumentSingleView::restoreViewHistoryEntry()
{
    if (const ZoPDFViewHistoryEntry *entry = history.current())
        applyViewState(*entry);
}

// The history moves first, and the view follows only if there was an entry to move to. The
// commands are refreshed last because either end may now have been reached.
void ZoPDFDocumentSingleView::stepViewHistory(bool p_back)
{
    if (!history.step(p_back))
        return;
    restoreViewHistoryEntry();
    updateHistoryCommands();
}

void ZoPDFDocumentSingleView::updateHistoryCommands()
{
    manager.setCommandEnabled(ZoCommandIds::HistoryBack, history.canStepBack());
    manager.setCommandEnabled(ZoCommandIds::HistoryForward, history.canStepForward());
}

void ZoPDFDocumentSingleView::onViewHistoryAddTimerTimeout()
{
    addViewHistoryEntry();
}

void ZoPDFDocumentSingleView::setCursorLayer(int p_layer, const ZoCursor &p_cursor)
{
    cursors.set(p_layer, p_cursor);
    refreshCursor();
}

// The result depends on the tool that is active during this call, so a change of tool does not
// reach the cursor until this runs again.
void ZoPDFDocumentSingleView::refreshCursor()
{
    setCursor(cursors.shownCursor(activeTool()->id() == ZoPDFTool::HandTool));
}

// Mode 0 gives the whole view, mode 1 the selection cut to the view, mode 2 the part of the
// selection on the one page that holds most of it. The result is in view pixels, and a null
// rectangle stands for an unknown mode or nothing to take.
QRect ZoPDFDocumentSingleView::snapshotRect(int p_mode, const QRectF &p_selection) const
{
    const QRectF viewRect(QPointF(0.0, 0.0), QSizeF(viewSize()));
    if (p_mode == 0)
        return viewRect.toAlignedRect();
    if (p_mode != 1 && p_mode != 2)
        return QRect();
    // A selection dragged up or to the left has negative sides and would count as invalid without
    // this.
    const QRectF selection = p_selection.normalized();
    if (!selection.isValid())
        return QRect();
    const QRectF clipped = selection.intersected(viewRect);
    if (clipped.isEmpty())
        return QRect();
    if (p_mode == 1)
        return clipped.toAlignedRect();
    const ZoPDFPageLayout &layout = pageLayout();
    // Page cells lie in layout pixels while the selection is in view pixels; taking the origin off
    // the cells brings both into the same space.
    const QPointF origin = viewOrigin();
    QRectF best;
    double bestArea = 0.0;
    for (int page : visiblePages()) {
        if (page < 0 || page >= layout.cells.size())
            continue;
        const QRectF part = layout.cells[page].rect.translated(-origin).intersected(clipped);
        // With 200 by 50 pixels of the selection on one page and 200 by 80 on the next, the areas
        // are 10000 and 16000 and the second page is taken.
        const double area = part.width() * part.height();
        // A later page wins only with strictly more of the selection.
        if (part.isValid() && area > bestArea) {
            best = part;
            bestArea = area;
        }
    }
    // A selection that touches only the gaps between pages leaves best null.
    return best.isNull() ? QRect() : best.toAlignedRect();
}

// Renders the complete view first and cuts the wanted part out afterwards, so the cut shows the
// same pixels as the full picture. A null image means an unknown mode, a failed rendering or an
// empty selection.
QImage ZoPDFDocumentSingleView::snapshotImage(int p_mode, const QRectF &p_selection) const
{
    if (p_mode < 0 || p_mode > 2)
        return QImage();
    QImage image;
    {
        // The renderer takes a non-const view, hence the cast in this const method. The inner
        // block ends the renderer's life before the image is examined and cut.
        ZoPDFViewImmediateRenderer renderer(const_cast<ZoPDFDocumentSingleView *>(this));
        image = renderer.renderToImage();
    }
    if (image.isNull() || p_mode == 0)
        return image;
    const QRect rect = snapshotRect(p_mode, p_selection);
    if (rect.isNull() || rect.isEmpty())
        return QImage();
    return image.copy(rect);
}

void ZoPDFDocumentSingleView::setTextSelectToolbarRequested(bool p_requested)
{
    textToolbar.requested = p_requested;
    placeTextSelectToolbar();
}

void ZoPDFDocumentSingleView::setTextSelectToolbarAnchor(int p_page, const QPointF &p_point)
{
    textToolbar.anchorPage = p_page;
    textToolbar.anchorPoint = p_point;
    placeTextSelectToolbar();
}

// Runs after each change of request or anchor and from viewChanged, so the toolbar follows the
// page while the view scrolls or zooms.
void ZoPDFDocumentSingleView::placeTextSelectToolbar()
{
    textToolbar.place(this);
}

// Draws the marks in view pixels for each visible page, the selection first and the search hit
// over it.
void ZoPDFDocumentSingleView::paintTextMarks(QPainter *p_painter)
{
    ZoPDFDocument *document = pdfDocument();
    if (!document)
        return;
    ZoPDFTool *tool = activeTool();
    // The tool is shared by the views of a document view, so the selection is drawn only in the
    // view the tool is working in, while search hits show in each view.
    const bool selection = tool->isTextSelectTool() && tool->currentSingleView() == this;
    const ZoPDFPageLayout &layout = pageLayout();
    const QRectF area(QPointF(0.0, 0.0), QSizeF(viewSize()));
    const double scale = viewScale();
    for (int index : visiblePages()) {
        if (index < 0 || index >= layout.cells.size())
            continue;
        QRectF clip;
        // Gives the page's top left corner in the view and, through clip, the piece of it that can
        // be seen; a null clip means there is nothing to paint for this page.
        const QPointF topLeft = visiblePageArea(layout.cells[index].rect, viewOrigin(), area, &clip);
        if (clip.isNull())
            continue;
        // The strong reference keeps the page alive until both marks are painted.
        const QSharedPointer<ZoPDFPage> page = document->getPage(index, true).toStrongRef();
        if (!page)
            continue;
        if (selection)
            page->paintSelection(p_painter, topLeft, scale, viewRotation, clip);
        page->paintSearchHit(p_painter, topLeft, scale, viewRotation, clip);
    }
}

void ZoPDFDocumentSingleView::setSplitDropBand(const ZoPDFSplitDropBand &p_band)
{
    dropBand = p_band;
    update();
}

// Cells without a page are negative in the grid, so a row of -1 and 0 gives page 0. Rows out of
// range give -1, which lets callers ask for the row before or after without checking first.
int ZoPDFDocumentSingleView::firstPageOfRow(int p_row) const
{
    const ZoPDFPageLayout &layout = pageLayout();
    if (p_row < 0 || p_row >= layout.grid.size())
        return -1;
    for (int index : layout.grid[p_row]) {
        if (index >= 0)
            return index;
    }
    return -1;
}

// The top left corner of the result is the scroll offset that shows the page with its margin: a
// cell at (10, 500) with a gap of 10 gives (0, 490). The rectangle is null for a page out of
// range.
QRectF ZoPDFDocumentSingleView::pageCellWithGap(int p_page) const
{
    const ZoPDFPageLayout &layout = pageLayout();
    if (p_page < 0 || p_page >= layout.cells.size())
        return QRectF();
    const double gap = pageGap();
    return layout.cells[p_page].rect.adjusted(-gap, -gap, gap, gap);
}

// The one place where scrolling is limited to what the view mode allows; scrolling, zooming and
// page changes end here. Calling it with the present offset is a cheap way to bring that offset
// back into range after the layout, the page or the view size changed.
void ZoPDFDocumentSingleView::setScrollOffset(const QPointF &p_offset, bool *p_atStartOfRow, bool *p_atEndOfRow)
{
    if (p_atStartOfRow)
        *p_atStartOfRow = false;
    if (p_atEndOfRow)
        *p_atEndOfRow = false;
    const QPointF old = scroll;
    // A damaged request (NaN, infinity) keeps the old value on that axis.
    const QPointF requested(std::isfinite(p_offset.x()) ? p_offset.x() : old.x(),
                            std::isfinite(p_offset.y()) ? p_offset.y() : old.y());
    const ZoPDFPageLayout &layout = pageLayout();
    const QSizeF view(viewSize());
    // Content smaller than the view gives 0 rather than a negative range, which pins it to the
    // origin.
    const double maxX = std::max(layout.totalSize.width() - view.width(), 0.0);
    const double maxY = std::max(layout.totalSize.height() - view.height(), 0.0);

    QPointF next;
    // Continuous modes may scroll over the whole layout. The two row flags stay false here, so
    // scrollBy does not flip pages in these modes.
    if (isContinuousViewMode()) {
        next = QPointF(bounded(requested.x(), 0.0, maxX), bounded(requested.y(), 0.0, maxY));
    } else {
        const QList<int> &pages = visiblePages();
        if (pages.isEmpty())
            return;
        const double gap = pageGap();
        const int row = layout.cells[pages.first()].row;
        // In the paged modes the offset is held to the row on show, margins included. Whoever
        // wants to reach another row must therefore change the actual page first.
        const QRectF band = layout.rows[row].contentRect.adjusted(-gap, -gap, gap, gap);
        const double x = std::max(band.left(), std::min(requested.x(), band.right() - view.width()));
        // A row shorter than the view stays at its top: with a band from 1000 to 1400 and a view
        // height of 600, a request for 1100 is cut to 800 and then raised to 1000.
        const double y = std::max(band.top(), std::min(requested.y(), band.bottom() - view.height()));
        // The limits of the whole layout come last. In the same example, a layout ending at 1400
        // allows at most 800, so a short last row does not sit at its band's top; this is why the
        // flags below test the band's edge only for tall rows.
        next = QPointF(bounded(x, 0.0, maxX), bounded(y, 0.0, maxY));

        // Movement counts, not just position: a step that still travels the last few pixels to the
        // edge is not stopped, so it takes one more step to flip the page.
        const bool stopped = equalTo2Places(next.y(), old.y());
        const bool tall = band.height() > view.height();
        const int lastPage = layout.cells.size() - 1;
        // For a tall row starting at 1000, a step of -40 from 1020 lands on 1000 without the flag.
        // The next one asks for 960, stays at 1000 and reports the start of the row, unless this
        // is the first page.
        if (p_atStartOfRow) {
            *p_atStartOfRow = stopped && requested.y() < old.y() && actualPage > 0
                              && (!tall || equalTo2Places(next.y(), band.top()));
        }
        if (p_atEndOfRow) {
            *p_atEndOfRow = stopped && requested.y() > old.y() && actualPage < lastPage
                            && (!tall || equalTo2Places(next.y(), band.bottom() - view.height()));
        }
    }

    // The row flags have to be settled before this return, since a stopped scroll is just the case
    // that leaves here.
    if (next == old)
        return;
    scroll = next;
    // Which pages are visible depends on the offset, so the old list is dropped before anyone is
    // told of the scroll.
    markVisiblePagesStale();
    signalViewChange(ZoPDFViewChange::ScrollChanged);
    update();
}

// Scrolls by a distance and, if asked to, turns to the neighbouring page or row once
// setScrollOffset reports that the edge had already been reached.
void ZoPDFDocumentSingleView::scrollBy(const QPointF &p_delta, bool p_flipPages)
{
    bool atStart = false;
    bool atEnd = false;
    setScrollOffset(scroll + p_delta, &atStart, &atEnd);
    if (!p_flipPages || (!atStart && !atEnd))
        return;

    const ZoPDFPageLayout &layout = pageLayout();
    const int row = (actualPage >= 0 && actualPage < layout.cells.size()) ? layout.cells[actualPage].row : -1;
    int target;
    if (atStart) {
        target = actualPage - 1;
        // In modes above 1 a row may hold several pages, and the page before may lie in the same
        // row. From page 3 in a row of 2 and 3, going up aims at page 0 of a row of 0 and 1, not
        // at page 2. If there is no such row the single page step stands.
        if (mode > 1 && row > 0) {
            const int first = firstPageOfRow(row - 1);
            if (first >= 0)
                target = first;
        }
    } else {
        target = actualPage + 1;
        if (mode > 1 && row >= 0) {
            const int first = firstPageOfRow(row + 1);
            if (first >= 0)
                target = first;
        }
    }
    const bool changed = setActualPageNr(target);
    publishPageNumber();
    // Into the new row: the bottom of a row above, the top of a row below.
    setScrollOffset(scroll);
    // In the paged modes the fit depends on the size of the pages on show, so a new page may need
    // another zoom.
    if (changed)
        updateFitZoom(true);
}

// Step actions become distances for scrollBy and so can flip pages. Dragging the slider sets an
// absolute offset instead, and other slider actions do nothing.
void ZoPDFDocumentSingleView::scrollBarAction(bool p_horizontal, int p_action, int p_sliderPosition, int, int,
                                              int p_positionUnderMouse)
{
    const QSizeF view(viewSize());
    QPointF delta;
    switch (p_action) {
    case QAbstractSlider::SliderSingleStepAdd:
        delta = p_horizontal ? QPointF(ScrollStep, 0.0) : QPointF(0.0, ScrollStep);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        delta = p_horizontal ? QPointF(-ScrollStep, 0.0) : QPointF(0.0, -ScrollStep);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        delta = p_horizontal ? QPointF(view.width(), 0.0) : QPointF(0.0, view.height());
        break;
    case QAbstractSlider::SliderPageStepSub:
        delta = p_horizontal ? QPointF(-view.width(), 0.0) : QPointF(0.0, -view.height());
        break;
    case QAbstractSlider::SliderMove:
        if (p_horizontal) {
            setScrollOffset(QPointF(p_sliderPosition, scroll.y()));
        } else {
            // The page under the mouse must become the actual one before the offset is set,
            // because setScrollOffset holds the offset to the row on show and would otherwise cut
            // the drag off at the old row.
            if (!isContinuousViewMode()) {
                const int nearest = pageLayout().pageCentredNearest(p_positionUnderMouse);
                if (nearest >= 0)
                    setActualPageNr(nearest);
                publishPageNumber();
            }
            setScrollOffset(QPointF(scroll.x(), p_sliderPosition));
            updateFitZoom(true);
        }
        updateActualPageNr();
        return;
    default:
        return;
    }
    scrollBy(delta, true);
    updateActualPageNr();
}

// Takes any number and limits it to the existing pages, so callers can pass the page before the
// first or after the last; without pages the result is 0. Returns whether the page changed.
// Publishing the number, scrolling to the page and refitting are left to the caller.
bool ZoPDFDocumentSingleView::setActualPageNr(int p_page)
{
    const int count = pageLayout().cells.size();
    const int page = count > 0 ? std::clamp(p_page, 0, count - 1) : 0;
    if (page == actualPage)
        return false;
    const int previous = actualPage;
    actualPage = page;
    markVisiblePagesStale();
    signalViewChange(ZoPDFViewChange::ActualPageChanged, previous, page);
    update();
    // The next search starts from the page the user now looks at.
    if (ZoPDFDocument *document = pdfDocument()) {
        document->resetDocumentTextSearch();
        document->resetAnnotationTextSearch();
    }
    return true;
}

// Makes the page nearest to the middle of the view the actual one, and is called after movements
// that name no page themselves. A negative result, with no page found, leaves the actual page
// alone.
void ZoPDFDocumentSingleView::updateActualPageNr()
{
    const QPointF centre(viewSize().width() / 2.0, viewSize().height() / 2.0);
    const QPointF layoutPoint = mapPoint(centre, Graph::SpaceViewPixels, Graph::SpaceLayoutPixels);
    const int page = nearestPageInLayout(layoutPoint);
    if (page < 0 || page == actualPage)
        return;
    setActualPageNr(page);
    publishPageNumber();
}

// Sends the zero-based page and the page count to the commands. Without pages the last page would
// be -1, so all four jump commands are disabled.
void ZoPDFDocumentSingleView::publishPageNumber()
{
    const int count = pageLayout().cells.size();
    QVariantHash data;
    data.insert(ZoCommandDataKeys::PageNr, actualPage);
    data.insert(ZoCommandDataKeys::PageCount, count);
    manager.setCommandCustomData(ZoCommandIds::JumpToPage, data);
    manager.setCommandEnabled(ZoCommandIds::JumpToFirstPage, actualPage > 0);
    manager.setCommandEnabled(ZoCommandIds::JumpToPreviousPage, actualPage > 0);
    manager.setCommandEnabled(ZoCommandIds::JumpToNextPage, actualPage < count - 1);
    manager.setCommandEnabled(ZoCommandIds::JumpToLastPage, actualPage < count - 1);
}

void ZoPDFDocumentSingleView::publishZoom()
{
    manager.setCommandCustomDataValue(ZoCommandIds::ZoomTo, ZoCommandDataKeys::Scale, zoomFactor);
    // At either limit the command that would go further is switched off.
    manager.setCommandEnabled(ZoCommandIds::ZoomIn, zoomFactor < MaxZoom);
    manager.setCommandEnabled(ZoCommandIds::ZoomOut, zoomFactor > MinZoom);
    // An exact comparison: a fit that comes out at 1.0001 does not check the 100% command.
    manager.setCommandChecked(ZoCommandIds::Zoom100, zoomFactor == 1.0);
}

QPointF ZoPDFDocumentSingleView::viewCentre() const
{
    return QPointF(viewSize().width() / 2.0, viewSize().height() / 2.0);
}

// Undoes the drift of a point after the layout changed. If a point that belongs at (300, 200) now
// maps to (360, 260), the offset grows by (60, 60) and the point is back in place, as far as the
// scroll limits allow.
void ZoPDFDocumentSingleView::keepPointAt(const QPointF &p_viewPoint, const QPointF &p_point, int p_space, int p_page)
{
    int page = p_page;
    const QPointF moved = mapPoint(p_point, p_space, Graph::SpaceViewPixels, &page);
    setScrollOffset(scroll - (p_viewPoint - moved));
}

// Zooms while the content under the given view point, or under the middle if none is given, stays
// where it is. p_keepFitMode is for zooms that come from the fit itself; other zooms end the fit
// mode.
void ZoPDFDocumentSingleView::zoomAtPoint(int p_operation, double p_value, const QPointF *p_viewPoint,
                                          bool p_keepFitMode)
{
    const QPointF anchor = p_viewPoint ? *p_viewPoint : viewCentre();
    int page = -1;
    // The anchor is noted in units of the page cell, which still name the same spot after the
    // zoom, whereas view pixels do not. It must be taken before the zoom is applied.
    const QPointF pagePoint = mapPoint(anchor, Graph::SpaceViewPixels, Graph::SpaceCellUnits, &page, true);
    if (page < 0)
        return;
    // If the operation is not applied, the fit mode stays on as well and nothing is published.
    if (!applyZoomOperation(p_operation, p_value))
        return;
    keepPointAt(anchor, pagePoint, Graph::SpaceCellUnits, page);
    if (!p_keepFitMode) {
        // With fit at 0, updateFitZoom does no more than clear the recorded zooms.
        if (fit != 0) {
            fit = 0;
            updateFitZoom(true);
        }
        updateFitCommands();
    }
    updateActualPageNr();
    publishZoom();
}

// Enlarges or shrinks so that the given rectangle of the view just fits, with its middle in the
// middle of the view.
void ZoPDFDocumentSingleView::zoomToRect(const QRectF &p_viewRect)
{
    const QRectF rect = p_viewRect.normalized();
    const QSizeF view(viewSize());
    // A rectangle without area, or one made of damaged numbers, has no zoom to fit.
    if (!(rect.width() > 0.0) || !(rect.height() > 0.0) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height()) || view.isEmpty())
        return;
    // For a view of 800 by 600 and a rectangle of 200 by 100 the sides allow 4 and 6; the smaller
    // one counts, so the fitted height is 400 and the factor 4.
    const double factor = fitRect(rect, QRectF(QPointF(0.0, 0.0), view), ZoFitInside, true).height() / rect.height();
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    const double newZoom = zoomFactor * factor;
    // The piece of the present view that will fill the whole view afterwards: 200 by 150 in the
    // same example, centred on the rectangle.
    QRectF target(QPointF(0.0, 0.0), view / factor);
    target.moveCenter(rect.center());
    int page = -1;
    // Kept in cell units before the zoom, because the corner is needed again as a scroll offset
    // once the layout has its new scale.
    const QPointF corner = mapPoint(target.topLeft(), Graph::SpaceViewPixels, Graph::SpaceCellUnits, &page, true);
    if (page < 0)
        return;
    const QPointF centre = viewCentre();
    zoomAtPoint(ZoomToValue, newZoom, &centre, false);
    setScrollOffset(mapPoint(corner, Graph::SpaceCellUnits, Graph::SpaceLayoutPixels, &page));
    // zoomAtPoint returns early when the zoom is not applied and then leaves the fit mode on, so
    // it is ended here too.
    if (fit != 0) {
        fit = 0;
        updateFitZoom(true);
    }
    updateFitCommands();
    updateActualPageNr();
    publishZoom();
}

// An unknown or unchanged mode alters nothing, but the check marks are set again in each case so
// that they agree with the mode in force.
void ZoPDFDocumentSingleView::setFitMode(int p_mode)
{
    if (p_mode >= 0 && p_mode <= 3 && p_mode != fit) {
        fit = p_mode;
        updateFitZoom(true);
    }
    updateFitCommands();
}

// Works out the zoom for the current fit mode from page sizes with the present zoom divided out,
// so the answer does not build on the zoom it replaces. Gaps do not scale and are taken off the
// view first. 0 means there is no usable answer.
double ZoPDFDocumentSingleView::fitZoom() const
{
    const ZoPDFPageLayout &layout = pageLayout();
    const double gap = pageGap();
    // Several columns have a gap on both outer sides and between them, so two columns make three
    // gaps; a single column has two.
    const int gaps = isMultiPageViewMode() ? layout.columnCount + 1 : 2;
    const QSizeF available(viewSize().width() - gaps * gap, viewSize().height() - 2.0 * gap);

    QSizeF content;
    if (isContinuousViewMode()) {
        // With two columns, a gap of 10 and a layout 1230 wide at zoom 2, the pages take 1200
        // pixels or 600 units. A view 930 wide leaves 900, and fitting the width gives 1.5.
        content = QSizeF((layout.totalSize.width() - gaps * gap) / zoomFactor, layout.tallestRowHeight / zoomFactor);
    } else {
        double width = 0.0;
        double height = 0.0;
        // The paged modes measure only the pages on show: the widths add up, the tallest one sets
        // the height.
        for (int index : visiblePages()) {
            width += layout.cells[index].rect.width();
            height = std::max(height, layout.cells[index].rect.height());
        }
        content = QSizeF(width / zoomFactor, height / zoomFactor);
    }
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
    if (!(content.width() > 0.0) || !(content.height() > 0.0) || available.width() <= 0.0
        || available.height() <= 0.0)
        return 0.0;
    // 1 fits the content whole, 2 fits its width, 3 fits its height.
    switch (fit) {
    case 1:
        return fitRect(QRectF(QPointF(0.0, 0.0), content), QRectF(QPointF(0.0, 0.0), available), ZoFitInside, true)
                   .height()
               / content.height();
    case 2:
        return available.width() / content.width();
    case 3:
        return available.height() / content.height();
    default:
        return 0.0;
    }
}

// Brings the zoom in line with the fit mode. p_reset is true after a deliberate change, which
// starts the recorded zooms afresh; a resize passes false, so only zooms from successive resizes
// build up to reveal a see-saw.
void ZoPDFDocumentSingleView::updateFitZoom(bool p_reset)
{
    if (p_reset) {
        fitZoomHistory.clear();
        fitOscillation.clear();
    }
    if (fit == 0)
        return;
    fitZoomHistory.append(zoomFactor);
    while (fitZoomHistory.size() > FitZoomHistoryLength)
        fitZoomHistory.removeFirst();

    // Two zooms in turn, each bringing back the other (a scroll bar that shows at one and
    // hides at the other changes the view's width each time): stop following the fit.
    if (fitZoomHistory.size() == FitZoomHistoryLength) {
        // The last two entries stand for the even and odd positions that the loop compares
        // against, which holds only while FitZoomHistoryLength is even.
        const double even = fitZoomHistory.at(FitZoomHistoryLength - 2);
        const double odd = fitZoomHistory.at(FitZoomHistoryLength - 1);
        bool alternating = !isEqualRounded(even, odd, 5);
        for (int i = 0; alternating && i < FitZoomHistoryLength; ++i)
            alternating = isEqualRounded(fitZoomHistory.at(i), i % 2 == 0 ? even : odd, 5);
        // The view stays at its present zoom, and the pair is kept so that the check further down
        // can recognise the next attempt to swap.
        if (alternating) {
            fitZoomHistory.clear();
            fitOscillation = {even, odd};
            return;
        }
    }

    const double newZoom = fitZoom();
    // Differences beyond five places are left alone, so a fit that has already settled sets off no
    // further zoom.
    if (!(newZoom > 0.0) || !std::isfinite(newZoom) || isEqualRounded(newZoom, zoomFactor, 5))
        return;
    // The stopped see-saw must stay stopped: where it stopped the page may be a little
    // wider than the view, the other scroll bar shows, and its resize would start the
    // same two zooms again. A step to any other zoom ends the watch.
    if (fitOscillation.size() == 2) {
        // With a stored pair of 1.00 and 0.98 and a present zoom of 0.98, a new fit of 1.00 is
        // refused. A new fit of 1.20 is no swap within the pair, so it is applied and the pair
        // forgotten.
        const bool sameSeeSaw =
            (isEqualRounded(newZoom, fitOscillation[0], 5) && isEqualRounded(zoomFactor, fitOscillation[1], 5))
            || (isEqualRounded(newZoom, fitOscillation[1], 5) && isEqualRounded(zoomFactor, fitOscillation[0], 5));
        if (sameSeeSaw)
            return;
        fitOscillation.clear();
    }
    const QPointF centre = viewCentre();
    // The last argument keeps the fit mode, which this zoom would otherwise switch off.
    zoomAtPoint(ZoomToValue, newZoom, &centre, true);
}

// The mode is changed inside the callback because the middle of the view must be noted under the
// old mode first.
void ZoPDFDocumentSingleView::setViewMode(int p_mode)
{
    if (p_mode >= 0 && p_mode <= 5 && p_mode != mode)
        relayoutAroundCentre(Graph::SpaceCellUnits, ZoPDFViewChange::ViewModeChanged, [&] { mode = p_mode; });
    updateViewModeCommands();
}

void ZoPDFDocumentSingleView::updateViewModeCommands()
{
    for (int viewMode = 0; viewMode <= 5; ++viewMode)
        manager.setCommandChecked(ZoCommandIds::viewMode(viewMode), viewMode == mode);
}

void ZoPDFDocumentSingleView::setRotation(int p_quarterTurns)
{
    // In C++ the remainder keeps the sign, so -1 would stay -1; adding 4 and reducing again makes
    // it 3, the same turn counted forwards.
    const int turns = ((p_quarterTurns % 4) + 4) % 4;
    if (turns == viewRotation)
        return;
    // The normalised page, so that the same relative point of the turned page stays centred.
    relayoutAroundCentre(Graph::SpaceNormalisedPage, ZoPDFViewChange::RotationChanged, [&] { viewRotation = turns; });
}

void ZoPDFDocumentSingleView::rotateBy(bool p_counterClockwise)
{
    // Three quarter turns forwards equal one back and avoid a negative value: from 0 the view goes
    // to 3.
    setRotation(p_counterClockwise ? (viewRotation + 3) % 4 : (viewRotation + 1) % 4);
}

// Lays the pages out again with no change of its own, hence the empty callback. The skip flag is
// used up by the next call of addViewHistoryEntry, normally when the timer fires.
void ZoPDFDocumentSingleView::relayout()
{
    skipNextHistoryEntry = true;
    relayoutAroundCentre(Graph::SpaceCellUnits, ZoPDFViewChange::ViewModeChanged, [] {});
}

// Shared frame for mode, rotation and page size changes. The order matters: note the middle under
// the old layout, make the change, drop the layout, report it, and only then map the point back
// through the new layout.
void ZoPDFDocumentSingleView::relayoutAroundCentre(int p_space, ZoPDFViewChange::Cause p_cause,
                                                   const std::function<void()> &p_change)
{
    const QPointF centre = viewCentre();
    int page = -1;
    const QPointF pagePoint = mapPoint(centre, Graph::SpaceViewPixels, p_space, &page, true);
    p_change();
    markLayoutStale();
    signalViewChange(p_cause);
    update();
    // Without a page near the middle there is nothing to hold on to, and the offset stays as it
    // is.
    if (page >= 0)
        keepPointAt(centre, pagePoint, p_space, page);
    updateFitZoom(true);
}

// For when the set of pages itself changed; unlike relayout it does not try to hold the middle of
// the view, as the page there may be gone.
void ZoPDFDocumentSingleView::invalidateLayout()
{
    markLayoutStale();
    // The pages behind the pixels changed as well as their places.
    signalViewChange(ZoPDFViewChange::ViewModeChanged);
    // Fewer pages than before must not leave the actual page past the last one.
    setActualPageNr(actualPage);
    update();
    publishPageNumber();
}

// p_how selects the target: 0 first, 1 previous, 2 the given page, 3 next, 4 last, 5 the row
// above, 6 the row below. Targets beyond the ends are limited by setActualPageNr. p_alignTop takes
// precedence over p_keepOffset, and with neither the offset is not touched.
void ZoPDFDocumentSingleView::goToPage(int p_how, int p_page, bool p_alignTop, bool p_keepOffset, bool p_updateFit)
{
    const ZoPDFPageLayout &layout = pageLayout();
    const int last = layout.cells.size() - 1;
    const int row = (actualPage >= 0 && actualPage <= last) ? layout.cells[actualPage].row : -1;
    int target = actualPage;
    switch (p_how) {
    case 0:
        target = 0;
        break;
    case 1:
        target = actualPage - 1;
        break;
    case 2:
        target = p_page;
        break;
    case 3:
        target = actualPage + 1;
        break;
    case 4:
        target = last;
        break;
    case 5: {
        target = actualPage - 1;
        // The same row step as in scrollBy; where the mode has no such rows or the row is missing,
        // the neighbouring page is the target.
        const int first = (mode > 1 && row > 0) ? firstPageOfRow(row - 1) : -1;
        if (first >= 0)
            target = first;
        break;
    }
    case 6: {
        target = actualPage + 1;
        const int first = (mode > 1 && row >= 0) ? firstPageOfRow(row + 1) : -1;
        if (first >= 0)
            target = first;
        break;
    }
    default:
        return;
    }
    const bool changed = setActualPageNr(target);
    publishPageNumber();
    if (p_alignTop) {
        const QRectF cell = pageCellWithGap(actualPage);
        if (!cell.isNull())
            setScrollOffset(cell.topLeft());
    } else if (p_keepOffset) {
        // Not a plain repetition: the offset is held to the row of the new page, which in the
        // paged modes brings that row into view.
        setScrollOffset(scroll);
    }
    if (p_updateFit && changed)
        updateFitZoom(true);
}

// Goes to the page first, then sets the zoom the destination asks for, and scrolls to its point
// last, since the point's place in the layout depends on the zoom.
void ZoPDFDocumentSingleView::goToDestination(const ZoPDFDestination &p_destination)
{
    const int pageIndex = p_destination.pageIndex();
    if (!p_destination.isValid() || pageIndex < 0 || pageIndex >= pageLayout().cells.size())
        return;
    const bool changed = setActualPageNr(pageIndex);
    publishPageNumber();
    setScrollOffset(pageCellWithGap(pageIndex).topLeft());
    if (changed)
        updateFitZoom(true);

    const double gap = pageGap();
    const QSizeF available(viewSize().width() - 2.0 * gap, viewSize().height() - 2.0 * gap);
    // Taken after the fit update above, which may have changed the zoom; dividing by it gives the
    // page size at zoom 1.
    const QSizeF pageSize = pageLayout().cells[pageIndex].rect.size() / zoomFactor;
    const QPointF centre = viewCentre();
    double newZoom = 0.0;
    switch (p_destination.viewType()) {
    case ZoPDFDestination::ViewXYZ:
        // In PDF a missing zoom or a zoom of 0 means to keep the present one.
        if (p_destination.hasZoom() && p_destination.zoom() > 0.0)
            zoomAtPoint(ZoomToValue, p_destination.zoom(), &centre, false);
        break;
    case ZoPDFDestination::ViewFit:
    case ZoPDFDestination::ViewFitB:
        newZoom = fitRect(QRectF(QPointF(0.0, 0.0), pageSize), QRectF(QPointF(0.0, 0.0), available), ZoFitInside,
                          true)
                      .height()
                  / pageSize.height();
        break;
    case ZoPDFDestination::ViewFitH:
    case ZoPDFDestination::ViewFitBH:
        newZoom = available.width() / pageSize.width();
        break;
    case ZoPDFDestination::ViewFitV:
    case ZoPDFDestination::ViewFitBV:
        newZoom = available.height() / pageSize.height();
        break;
    case ZoPDFDestination::ViewFitR: {
        // A rectangle needs all four edges; if one is missing the view stays at the page's top
        // left corner, where it already is.
        if (!p_destination.hasLeft() || !p_destination.hasBottom() || !p_destination.hasRight()
            || !p_destination.hasTop())
            return;
        int page = pageIndex;
        const QPointF a = mapPoint(QPointF(p_destination.left(), p_destination.bottom()), Graph::SpacePDFUserSpace,
                                   Graph::SpaceViewPixels, &page);
        page = pageIndex;
        const QPointF b = mapPoint(QPointF(p_destination.right(), p_destination.top()), Graph::SpacePDFUserSpace,
                                   Graph::SpaceViewPixels, &page);
        // PDF user space counts y upwards and the view downwards, so the two mapped corners can
        // come out in reverse order; normalized puts that right. zoomToRect also does the
        // scrolling, so the steps below are not needed.
        zoomToRect(QRectF(a, b).normalized());
        return;
    }
    default:
        return;
    }
    // A zoom that already matches to five places is not applied again, and a fit mode in force
    // then stays on.
    if (p_destination.viewType() != ZoPDFDestination::ViewXYZ && newZoom > 0.0 && std::isfinite(newZoom)
        && !isEqualRounded(newZoom, zoomFactor, 5))
        zoomAtPoint(ZoomToValue, newZoom, &centre, false);

    int page = pageIndex;
    const QPointF point = mapPoint(QPointF(p_destination.left(), p_destination.top()), Graph::SpacePDFUserSpace,
                                   Graph::SpaceLayoutPixels, &page);
    double y = point.y();
    // Without a top value, the origin of the normalised page supplies the vertical position.
    if (!p_destination.hasTop()) {
        page = pageIndex;
        y = mapPoint(QPointF(0.0, 0.0), Graph::SpaceNormalisedPage, Graph::SpaceLayoutPixels, &page).y();
    }
    setScrollOffset(QPointF(point.x(), y));
}

// Describes the present position as the top of the view on the actual page, in PDF user space;
// only the Top value is set here.
ZoPDFDestination ZoPDFDocumentSingleView::currentDestination() const
{
    ZoPDFDestination destination(actualPage, ZoPDFDestination::ViewXYZ, {});
    int page = actualPage;
    const QPointF point = mapPoint(scroll, Graph::SpaceLayoutPixels, Graph::SpacePDFUserSpace, &page);
    const ZoPDFPageGeometryTable &table = pageGeometries();
    if (actualPage >= 0 && actualPage < table.size()) {
        // The page box's own y range: boxes need not start at 0, and on a page turned by a
        // quarter the box's height is the displayed width.
        const QRectF box = table.at(actualPage).box;
        // The view's corner may lie in the gap above the page or on a neighbouring page, so its
        // mapped y can fall outside the box and is brought back to the nearest edge.
        destination.set(ZoPDFDestination::Top, bounded(point.y(), box.top(), box.bottom()));
    }
    return destination;
}

// Moves no further than needed to show the rectangle. It does not flip pages: in the paged modes
// the offset stays within the row on show, so the page has to be made actual beforehand.
void ZoPDFDocumentSingleView::ensureVisible(const QRectF &p_layoutRect)
{
    const QRectF rect = p_layoutRect.normalized();
    const QRectF view(mapPoint(QPointF(0.0, 0.0), Graph::SpaceViewPixels, Graph::SpaceLayoutPixels),
                      mapPoint(QPointF(viewSize().width(), viewSize().height()), Graph::SpaceViewPixels,
                               Graph::SpaceLayoutPixels));
    // With a view from 100 to 700, an extent of 680 to 750 moves by 50, one of 80 to 120 by -20,
    // and one of 300 to 400 not at all. An extent longer than the view is centred instead.
    auto axisDelta = [](double p_near, double p_far, double p_viewNear, double p_viewFar) {
        if (p_far - p_near > p_viewFar - p_viewNear)
            return (p_near + p_far) / 2.0 - (p_viewNear + p_viewFar) / 2.0;
        if (p_far > p_viewFar)
            return p_far - p_viewFar;
        if (p_near < p_viewNear)
            return p_near - p_viewNear;
        return 0.0;
    };
    const QPointF delta(axisDelta(rect.left(), rect.right(), view.left(), view.right()),
                        axisDelta(rect.top(), rect.bottom(), view.top(), view.bottom()));
    setScrollOffset(scroll + delta);
    updateActualPageNr();
}

// The offset is in layout pixels and has meaning only together with the zoom, mode and rotation it
// was taken under, so they are saved as one.
ZoPDFViewHistoryEntry ZoPDFDocumentSingleView::viewState() const
{
    ZoPDFViewHistoryEntry state;
    state.rotation = viewRotation;
    state.viewMode = mode;
    state.zoom = zoomFactor;
    state.scrollOffset = scroll;
    state.actualPage = actualPage;
    state.fitMode = fit;
    return state;
}

// Sets the saved values directly instead of through the separate setters, which would each hold
// the middle of the view and so shift the saved offset. Damaged numbers keep the present value and
// others are brought into range.
void ZoPDFDocumentSingleView::applyViewState(const ZoPDFViewHistoryEntry &p_state)
{
    // The HistoryStepped cause keeps viewChanged from starting the timer that would record this
    // step as a new entry.
    ZoPDFViewChangeCauses causes(ZoPDFViewChange::HistoryStepped);
    const int newMode = std::clamp(p_state.viewMode, 0, 5);
    const int newRotation = ((p_state.rotation % 4) + 4) % 4;
    const double newZoom =
        std::isfinite(p_state.zoom) ? std::clamp(p_state.zoom, MinZoom, MaxZoom) : zoomFactor;
    if (newMode != mode)
        causes |= ZoPDFViewChange::ViewModeChanged;
    if (newRotation != viewRotation)
        causes |= ZoPDFViewChange::RotationChanged;
    if (!isEqualRounded(newZoom, zoomFactor, 5))
        causes |= ZoPDFViewChange::ZoomChanged;
    mode = newMode;
    viewRotation = newRotation;
    zoomFactor = newZoom;
    fit = std::clamp(p_state.fitMode, 0, 3);
    if (std::isfinite(p_state.scrollOffset.x()) && std::isfinite(p_state.scrollOffset.y())
        && p_state.scrollOffset != scroll) {
        scroll = p_state.scrollOffset;
        causes |= ZoPDFViewChange::ScrollChanged;
    }
    markLayoutStale();
    signalViewChange(causes);
    // Through the common steps: the page pair goes out and the page is clamped to the pages.
    setActualPageNr(p_state.actualPage);
    updateViewModeCommands();
    publishZoom();
    publishPageNumber();
    updateFitCommands();
    // The saved offset was taken over unchecked; it is limited only now, when the layout, the view
    // size and the actual page it depends on are in place.
    setScrollOffset(scroll);
    // The view may have another size than when the entry was made, so in a fit mode the saved zoom
    // gives way to a fresh fit.
    updateFitZoom(true);
    updateActualPageNr();
    update();
}

void ZoPDFDocumentSingleView::updateFitCommands()
{
    // With fit at 0 no variant matches and all three marks are cleared.
    for (int fitVariant = 1; fitVariant <= 3; ++fitVariant)
        manager.setCommandChecked(ZoCommandIds::fit(fitVariant), fitVariant == fit);
}

bool ZoPDFDocumentSingleView::event(QEvent *p_event)
{
    const QEvent::Type type = p_event->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(p_event);
        // Caught before the base class because QWidget::event uses Tab to move the focus before
        // keyPressEvent would see it.
        if (key->key() == Qt::Key_Tab) {
            // Tab never moves the focus out of the view: the tool may use it, and otherwise
            // it is swallowed here.
            if (!key->isAccepted())
                activeTool()->tabKeyEvent(this, key);
            if (key->isAccepted())
                return true;
        }
    }
    return ZoPDFDocumentSingleViewBase::event(p_event);
}

// The event passes from the base class to the comment popups and then to the active tool, and
// whoever accepts it ends the route. Popups come before the tool because they are painted over its
// drawing. Release and move follow the same order.
void ZoPDFDocumentSingleView::mousePressEvent(QMouseEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::mousePressEvent(p_event);
    if (!p_event->isAccepted())
        popupsOf(documentView())->singleViewMousePressEvent(this, p_event);
    if (!p_event->isAccepted())
        activeTool()->mousePressEvent(this, p_event);
}

void ZoPDFDocumentSingleView::mouseReleaseEvent(QMouseEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::mouseReleaseEvent(p_event);
    if (!p_event->isAccepted())
        popupsOf(documentView())->singleViewMouseReleaseEvent(this, p_event);
    if (!p_event->isAccepted())
        activeTool()->mouseReleaseEvent(this, p_event);
}

void ZoPDFDocumentSingleView::mouseDoubleClickEvent(QMouseEvent *p_event)
{
    // QWidget's handler hands the event to mousePressEvent, the press route above.
    ZoPDFDocumentSingleViewBase::mouseDoubleClickEvent(p_event);
    // The press route may already have accepted the event; the flag is cleared so that the tool
    // receives the double click as a fresh event. Accepting it at the end keeps it from travelling
    // on to the parent.
    p_event->ignore();
    activeTool()->mouseDoubleClickEvent(this, p_event);
    p_event->accept();
}

void ZoPDFDocumentSingleView::mouseMoveEvent(QMouseEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::mouseMoveEvent(p_event);
    if (!p_event->isAccepted())
        popupsOf(documentView())->singleViewMouseMoveEvent(this, p_event);
    if (!p_event->isAccepted())
        activeTool()->mouseMoveEvent(this, p_event);
}

// The tool comes first, so it can use the wheel for itself; only a wheel event nobody accepted
// scrolls or zooms the view.
void ZoPDFDocumentSingleView::wheelEvent(QWheelEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::wheelEvent(p_event);
    if (!p_event->isAccepted())
        activeTool()->wheelEvent(this, p_event);
    if (!p_event->isAccepted())
        handleWheel(p_event);
}

// Lets other objects hand in their wheel events, since wheelEvent itself is a protected handler in
// Qt. The position is used as it stands when zooming with Ctrl, so it has to be in this view's
// coordinates.
void ZoPDFDocumentSingleView::forwardWheelEvent(QWheelEvent *p_event)
{
    if (p_event)
        wheelEvent(p_event);
}

void ZoPDFDocumentSingleView::handleWheel(QWheelEvent *p_event)
{
    // While a mouse button is held the wheel does nothing here, and the event stays unaccepted.
    if (p_event->buttons() != Qt::NoButton)
        return;
    // Eighths of a degree to degrees, halves away from zero.
    const double horizontal = std::round(p_event->angleDelta().x() / 8.0);
    const double vertical = std::round(p_event->angleDelta().y() / 8.0);
    const Qt::KeyboardModifiers modifiers = p_event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        const QPointF point = p_event->position();
        zoomAtPoint(vertical > 0 ? ZoomInStep : ZoomOutStep, 0.0, &point, false);
    } else {
        // One usual wheel notch reports 120, which is 15 degrees and moves 75 pixels. The sign is
        // turned because a positive angle means towards the start of the document. Shift swaps the
        // two axes.
        const QPointF delta = (modifiers & Qt::ShiftModifier) ? QPointF(-5.0 * vertical, -5.0 * horizontal)
                                                              : QPointF(-5.0 * horizontal, -5.0 * vertical);
        scrollBy(delta, true);
        updateActualPageNr();
    }
    p_event->accept();
}

void ZoPDFDocumentSingleView::keyPressEvent(QKeyEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::keyPressEvent(p_event);
    if (!p_event->isAccepted())
        activeTool()->keyPressEvent(this, p_event);
    // Any modifier, the keypad flag included, leaves the key to shortcuts and parents.
    if (p_event->isAccepted() || p_event->modifiers() != Qt::NoModifier)
        return;
    switch (p_event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and down go through scrollBy and turn the page at the edge of a row; left and right
        // below change the page directly.
        scrollBy(QPointF(0.0, p_event->key() == Qt::Key_Up ? -ScrollStep : ScrollStep), true);
        updateActualPageNr();
        p_event->accept();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool changed = setActualPageNr(actualPage + (p_event->key() == Qt::Key_Left ? -1 : 1));
        publishPageNumber();
        // Runs even if the page did not change, so Left on the first page returns to its top left
        // corner.
        const QRectF cell = pageCellWithGap(actualPage);
        if (!cell.isNull())
            setScrollOffset(cell.topLeft());
        if (changed)
            updateFitZoom(true);
        p_event->accept();
        break;
    }
    default:
        break;
    }
}

void ZoPDFDocumentSingleView::keyReleaseEvent(QKeyEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::keyReleaseEvent(p_event);
    if (!p_event->isAccepted())
        activeTool()->keyReleaseEvent(this, p_event);
}

void ZoPDFDocumentSingleView::focusInEvent(QFocusEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::focusInEvent(p_event);
    emit sGotFocus();
}

// Popups and tool are both told, whether or not the event is accepted, as entering is a notice and
// not input to be claimed.
void ZoPDFDocumentSingleView::enterEvent(QEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::enterEvent(p_event);
    popupsOf(documentView())->singleViewEnterEvent(this, p_event);
    activeTool()->enterEvent(this, p_event);
}

void ZoPDFDocumentSingleView::leaveEvent(QEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::leaveEvent(p_event);
    activeTool()->leaveEvent(this, p_event);
}

void ZoPDFDocumentSingleView::resizeEvent(QResizeEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::resizeEvent(p_event);
    // A larger view can leave the old offset beyond the new limits, so it is brought back into
    // range before the fit is worked out.
    setScrollOffset(scroll);
    // Passes false so that zooms from successive resizes are collected and a scroll bar that keeps
    // appearing and vanishing can be detected.
    updateFitZoom(false);
    updateActualPageNr();
    emit sResized();
}

void ZoPDFDocumentSingleView::viewChanged(ZoPDFViewChangeCauses p_causes)
{
    // The history keeps where the view came to rest, never a resize or its own steps.
    if (!(p_causes & (ZoPDFViewChange::SizeChanged | ZoPDFViewChange::HistoryStepped)))
        historyAddTimer.start();
    // The tool and the toolbar hear of each change, resizes and history steps included, since both
    // depend on where the pages now lie.
    activeTool()->onViewChanged(this, p_causes);
    placeTextSelectToolbar();
}

// Painted from bottom to top: text marks, the tool's drawing, comment popups, the frame of the
// active view and the split drop band.
void ZoPDFDocumentSingleView::paintOverlays(QPainter *p_painter)
{
    paintTextMarks(p_painter);
    activeTool()->paint(this, p_painter);
    popupsOf(documentView())->paintPopups(this, p_painter);
    ZoPDFDocumentView *owner = documentView();
    // The frame marks which pane takes the commands, so it is drawn only while the document view
    // is split and this view's manager is enabled.
    if (manager.isEnabled() && owner && owner->splitMode() != 0) {
        QPen pen(QColor(255, 176, 96), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        p_painter->setPen(pen);
        p_painter->setBrush(Qt::NoBrush);
        p_painter->drawRect(QRect(QPoint(0, 0), viewSize()));
    }
    if (dropBand.shown) {
        // The band is 10 pixels wide and centred on the drop position: 200 covers 195 up to 205.
        const QRect band = dropBand.vertical ? QRect(dropBand.position - 5, 0, 10, viewSize().height())
                                             : QRect(0, dropBand.position - 5, viewSize().width(), 10);
        p_painter->fillRect(band, QBrush(Qt::darkGray, Qt::Dense4Pattern));
    }
}

void ZoPDFDocumentSingleView::onCustomContextMenuRequested(QPoint p_pos)
{
    QMenu menu;
    for (QAction *action : actions()) {
        // Actions of another class have no such setting and are shown; a ZoAction can keep itself
        // out of the menu.
        const auto *kitAction = qobject_cast<ZoAction *>(action);
        if (!kitAction || kitAction->isShownInContextMenu())
            menu.addAction(action);
    }
    // An empty menu is not opened. The position arrives in the view's coordinates, while exec
    // expects it on the screen.
    if (!menu.actions().isEmpty())
        menu.exec(mapToGlobal(p_pos));
}


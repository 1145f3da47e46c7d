// Single view base: state, lazily recomputed layout, visible pages and centring, change
// delivery, painting through the renderer, and zoom.
#include "view/zopdfdocumentsingleviewbase.h"

#include "app/zoapplication.h"
#include "app/zogeometry.h"
#include "app/zosettingvalue.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfviewasyncrenderer.h"
#include "view/zopdfviewimmediaterenderer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

// signalViewChange walks this table to split a combined set of causes into one renderer call per
// cause, so a cause left out here would not reach the renderer.
const unsigned allCauseBits[] = {ZoPDFViewChange::SizeChanged,     ZoPDFViewChange::ScrollChanged,
                                 ZoPDFViewChange::ZoomChanged,     ZoPDFViewChange::ViewModeChanged,
                                 ZoPDFViewChange::RotationChanged, ZoPDFViewChange::ActualPageChanged,
                                 ZoPDFViewChange::HistoryStepped};

// Compares rounded values, so a factor that differs from a zoom step only by floating-point noise
// still counts as that step.
bool sameZoom(double p_a, double p_b)
{
    return isEqualRounded(p_a, p_b, 5);
}

} // namespace

// The values must stay in ascending order: stepZoom scans them from either end, takes the first
// hit, and falls back on the first or last entry.
const QVector<double> &ZoPDFDocumentSingleViewBase::zoomSteps()
{
    static const QVector<double> steps{0.01, 0.02, 0.04, 0.0625, 0.125, 0.25, 0.33, 0.5,
                                       0.667, 0.75, 1.0,  1.25,   1.5,   1.75, 2.0,  3.0,
                                       4.0,  6.0,  8.0,  10.0,   20.0,  40.0, 60.0, 80.0};
    return steps;
}

ZoPDFDocumentSingleViewBase::ZoPDFDocumentSingleViewBase(QWidget *p_parent, ZoPDFDocumentView *p_documentView)
    : QWidget(p_parent), docView(p_documentView), size(QWidget::size())
{
    // Qt needs the type registered by name before it can carry the causes through a queued
    // connection.
    qRegisterMetaType<ZoPDFViewChangeCauses>("ZoPDFViewChangeCauses");
    // A single shot with interval 0 fires when control returns to the event loop, so changes made
    // in one go are gathered into one delivery.
    viewChangedTimer.setSingleShot(true);
    viewChangedTimer.setInterval(0);
    connect(&viewChangedTimer, &QTimer::timeout, this, &ZoPDFDocumentSingleViewBase::onViewChangedTimerTimeout);
    // Queued when the counter comes down on another thread.
    connect(ZoPDFLibrary::instance(), &ZoPDFLibrary::sRenderingResumed, this,
            &ZoPDFDocumentSingleViewBase::onRenderingResumed);
}

ZoPDFDocumentSingleViewBase::~ZoPDFDocumentSingleViewBase()
{
    // The renderer was built with this view as its argument, so it goes first, while the view's
    // members still exist.
    delete viewRenderer;
    viewRenderer = nullptr;
}

ZoPDFDocumentView *ZoPDFDocumentSingleViewBase::documentView() const
{
    return docView;
}

ZoPDFDocument *ZoPDFDocumentSingleViewBase::pdfDocument() const
{
    return docView ? docView->pdfDocument() : nullptr;
}

bool ZoPDFDocumentSingleViewBase::isContinuousViewMode() const
{
    return ZoPDFPageLayout::isContinuousViewMode(mode);
}

bool ZoPDFDocumentSingleViewBase::isMultiPageViewMode() const
{
    return mode >= 2 && mode <= 5;
}

double ZoPDFDocumentSingleViewBase::pageGap()
{
    return zoSettingValue(QStringLiteral("view/page_gap")).toDouble();
}

// Computes the layout on demand and keeps it until markLayoutStale is called. The column count and
// the page gap come from the settings and are read only here, so a changed setting has no effect
// until the layout is marked stale.
const ZoPDFPageLayout &ZoPDFDocumentSingleViewBase::pageLayout() const
{
    if (layoutStale) {
        const int columns = zoSettingValue(QStringLiteral("view/mode/count_max_multi_pages_per_row")).toInt();
        layout.compute(pdfDocument() ? &pageGeometries() : nullptr, mode, viewRotation, viewScale(), columns,
                       pageGap());
        layoutStale = false;
    }
    return layout;
}

const ZoPDFPageGeometryTable &ZoPDFDocumentSingleViewBase::pageGeometries() const
{
    ZoPDFDocument *document = pdfDocument();
    // The table is held in a member so that the returned reference, whose address pageLayout
    // passes on, outlives this call. Each call fills it again.
    geometries = document ? document->pageGeometries() : ZoPDFPageGeometryTable();
    return geometries;
}

const QList<int> &ZoPDFDocumentSingleViewBase::visiblePages() const
{
    if (!visiblePagesStale)
        return visible;
    // Cleared before the work, so the empty list of an early return is cached too, and a nested
    // call returns at once instead of recursing.
    visiblePagesStale = false;
    visible.clear();
    const ZoPDFPageLayout &pages = pageLayout();
    // The actual page may not fit the layout, for example with no document or after a switch to a
    // shorter one; nothing is visible then.
    if (actualPage < 0 || actualPage >= pages.cells.size())
        return visible;
    switch (mode) {
    case 0:
        visible << actualPage;
        break;
    case 2:
    case 4:
        // These modes show the whole grid row of the actual page. Negative entries are places
        // without a page: a row of -1, 0 yields only page 0.
        for (int index : pages.grid.value(pages.cells[actualPage].row)) {
            if (index >= 0)
                visible << index;
        }
        break;
    case 1:
    case 3:
    case 5: {
        // Uses the bare scroll offset, not viewOrigin: the centring part of that is itself
        // computed from the first visible page.
        visible = pages.pagesIntersecting(QRectF(scroll, QSizeF(size)));
        break;
    }
    default:
        break;
    }
    return visible;
}

QPointF ZoPDFDocumentSingleViewBase::centringOffset() const
{
    if (centringStale) {
        // -1 stands for no visible page.
        const int first = visiblePages().value(0, -1);
        centring = ZoPDFDocSingleViewTransformGraph::computeCentringOffset(centringEnabled, mode, pageLayout(),
                                                                          QSizeF(size), scroll, first, pageGap());
        centringStale = false;
    }
    return centring;
}

double ZoPDFDocumentSingleViewBase::viewScale() const
{
    const ZoApplication *app = ZoApplication::instance();
    // Layout pixels per unit of page size: a DPI factor of 1.5 at zoom 2.0 gives 3.0. Without an
    // application object the DPI factor counts as 1.0.
    return (app ? app->dpiScaleFactor() : 1.0) * zoomFactor;
}

// The layout point shown at the view's top-left corner. Subtracting it turns layout pixels into
// view pixels.
QPointF ZoPDFDocumentSingleViewBase::viewOrigin() const
{
    return scroll + centringOffset();
}

void ZoPDFDocumentSingleViewBase::setCentringEnabled(bool p_on)
{
    if (centringEnabled == p_on)
        return;
    centringEnabled = p_on;
    // Only the centring depends on this switch, so layout and visible pages stay cached. No change
    // is signalled and no repaint requested here.
    centringStale = true;
}

// Staleness runs one way: the layout determines the visible pages, and these the centring, so a
// stale layout takes both others with it.
void ZoPDFDocumentSingleViewBase::markLayoutStale() const
{
    layoutStale = true;
    markVisiblePagesStale();
}

void ZoPDFDocumentSingleViewBase::markVisiblePagesStale() const
{
    // The centring follows the first visible page.
    visiblePagesStale = true;
    centringStale = true;
}

// Tells two audiences at different times: the renderer at once, since a paint may come before the
// timer fires, and the listeners later from onViewChangedTimerTimeout with all causes merged.
void ZoPDFDocumentSingleViewBase::signalViewChange(ZoPDFViewChangeCauses p_causes, int p_previousPage,
                                                   int p_currentPage)
{
    if (!viewChangedTimer.isActive())
        viewChangedTimer.start();
    pendingCauses |= p_causes;
    // A page pair is kept only when the page change is signalled on its own; combined with other
    // causes it is dropped. Pairs are not merged: going from 3 to 5 and then to 7 delivers 3, 5
    // and then 5, 7.
    if (p_causes == ZoPDFViewChangeCauses(ZoPDFViewChange::ActualPageChanged) && p_previousPage >= 0
        && p_currentPage >= 0 && p_previousPage != p_currentPage)
        pendingPagePairs.append(qMakePair(p_previousPage, p_currentPage));
    if (viewRenderer) {
        for (unsigned bit : allCauseBits) {
            if (p_causes.testFlag(ZoPDFViewChange::Cause(bit)))
                viewRenderer->viewChanged(int(bit));
        }
    }
}

void ZoPDFDocumentSingleViewBase::onViewChangedTimerTimeout()
{
    const ZoPDFViewChangeCauses causes = pendingCauses;
    pendingCauses = ZoPDFViewChangeCauses();
    // Taken before anyone hears of them: a receiver may record new changes, which belong to
    // the next delivery.
    const QList<QPair<int, int>> pairs = pendingPagePairs;
    pendingPagePairs.clear();
    // The subclass hook runs before the signal, so outside listeners see the state the subclass
    // has already adjusted. The page pairs follow in the order they were recorded.
    viewChanged(causes);
    emit sViewChanged(causes);
    for (const QPair<int, int> &pair : pairs) {
        actualPageNrChanged(pair.first, pair.second);
        emit sActualPageNrChanged(pair.first, pair.second);
    }
}

void ZoPDFDocumentSingleViewBase::onViewRendererRequestRender()
{
    update();
}

void ZoPDFDocumentSingleViewBase::onRenderingResumed()
{
    // A pass that met the suspension left the renderer out of date, so this paint renders.
    update();
}

void ZoPDFDocumentSingleViewBase::viewChanged(ZoPDFViewChangeCauses) {}

void ZoPDFDocumentSingleViewBase::actualPageNrChanged(int, int) {}

void ZoPDFDocumentSingleViewBase::paintOverlays(QPainter *) {}

void ZoPDFDocumentSingleViewBase::requestRepaint(bool p_fullRefresh, bool p_invalidate,
                                                 const QList<QRectF> *p_dirtyRects)
{
    // Without a renderer there are no kept pixels to drop; the next paint creates one.
    if (p_invalidate && viewRenderer)
        viewRenderer->invalidate(p_dirtyRects);
    if (p_fullRefresh && viewRenderer)
        viewRenderer->requestFullRefresh();
    update();
}

// Returns the top-left corner, in view pixels, of the visible part of a page, and that part
// relative to the page in p_clipRect. A page at y 100, 200 wide and 300 high, with the origin at y
// 150 in a view of 400 by 400, lies at y -50: the result is 0, 0 and the clip starts at y 50 and
// is 250 high.
QPointF ZoPDFDocumentSingleViewBase::visiblePageArea(const QRectF &p_pageRect, const QPointF &p_origin,
                                                     const QRectF &p_area, QRectF *p_clipRect) const
{
    const QRectF area = p_area.intersected(QRectF(QPointF(0.0, 0.0), QSizeF(size)));
    const QRect page = p_pageRect.translated(-p_origin).toAlignedRect();
    const QRectF inside = QRectF(page).intersected(area);
    if (inside.isEmpty()) {
        // The returned 0, 0 is also a valid position, so only the empty clip rectangle tells that
        // nothing is visible.
        if (p_clipRect)
            *p_clipRect = QRectF();
        return QPointF();
    }
    const QRect part = inside.toAlignedRect();
    if (p_clipRect)
        *p_clipRect = QRectF(part.translated(-page.topLeft()));
    return QPointF(part.topLeft());
}

// p_value is read only for ZoomToValue. False means the operation is not one of these four and the
// zoom was left alone.
bool ZoPDFDocumentSingleViewBase::applyZoomOperation(int p_operation, double p_value)
{
    switch (p_operation) {
    case ZoomOutStep:
        stepZoom(-1);
        return true;
    case ZoomToValue:
        setZoom(p_value);
        return true;
    case ZoomInStep:
        stepZoom(1);
        return true;
    case ZoomToOriginal:
        setZoom(1.0);
        return true;
    default:
        return false;
    }
}

void ZoPDFDocumentSingleViewBase::setZoom(double p_zoom)
{
    // std::clamp would let NaN through, and it would then spread into the scale and the layout.
    if (std::isnan(p_zoom))
        return;
    const double previous = zoomFactor;
    zoomFactor = std::clamp(p_zoom, MinZoom, MaxZoom);
    if (sameZoom(previous, zoomFactor))
        return;
    // The layout contains the zoom, and it must be stale before the signal because the renderer is
    // called from within signalViewChange.
    markLayoutStale();
    signalViewChange(ZoPDFViewChange::ZoomChanged);
    update();
}

void ZoPDFDocumentSingleViewBase::stepZoom(int p_direction)
{
    const QVector<double> &steps = zoomSteps();
    double chosen = zoomFactor;
    if (p_direction > 0) {
        chosen = steps.last();
        // Stops before the last entry so that i + 1 stays valid; from 80.0 no entry matches and
        // the preset last step remains.
        for (int i = 0; i + 1 < steps.size(); ++i) {
            if (sameZoom(steps[i], zoomFactor)) {
                chosen = steps[i + 1];
                break;
            }
            if (steps[i] > zoomFactor) {
                chosen = steps[i];
                break;
            }
        }
    } else if (p_direction < 0) {
        chosen = steps.first();
        for (int i = steps.size() - 1; i >= 0; --i) {
            if (sameZoom(steps[i], zoomFactor)) {
                // On the lowest step the index stays at 0, so the zoom remains 0.01.
                chosen = steps[std::max(i - 1, 0)];
                break;
            }
            if (steps[i] < zoomFactor) {
                chosen = steps[i];
                break;
            }
        }
    } else {
        return;
    }
    setZoom(chosen);
}

void ZoPDFDocumentSingleViewBase::replaceDocumentView(ZoPDFDocumentView *p_documentView)
{
    if (p_documentView == docView)
        return;
    docView = p_documentView;
    // The old renderer goes with the old document view, and the next paint builds another. Zoom,
    // scroll offset and actual page are kept.
    delete viewRenderer;
    viewRenderer = nullptr;
    markLayoutStale();
    requestRepaint();
}

void ZoPDFDocumentSingleViewBase::ensureRenderer()
{
    // Read on every paint, so a changed setting takes effect without a restart.
    const bool wantAsync = zoSettingValue(QStringLiteral("view/render_async")).toBool();
    if (viewRenderer) {
        const bool isAsync = qobject_cast<ZoPDFViewAsyncRenderer *>(viewRenderer) != nullptr;
        if (isAsync == wantAsync)
            return;
        // Replacing an asynchronous renderer stops its thread, which may be waiting for the
        // engine lock; a paint inside a modal loop of an engine call holds that lock, so the
        // switch waits for a later paint.
        if (isAsync && ZoPDFLibrary::instance()->isEngineLockHeldByCurrentThread())
            return;
        delete viewRenderer;
        viewRenderer = nullptr;
    }
    if (wantAsync)
        viewRenderer = new ZoPDFViewAsyncRenderer(this);
    else
        viewRenderer = new ZoPDFViewImmediateRenderer(this);
    connect(viewRenderer, &ZoPDFViewRenderer::sRequestRender, this,
            &ZoPDFDocumentSingleViewBase::onViewRendererRequestRender);
    connect(viewRenderer, &ZoPDFViewRenderer::sPageShown, this, &ZoPDFDocumentSingleViewBase::sPageShown);
}

// Not lasting: the next paint with a document view creates a renderer again.
void ZoPDFDocumentSingleViewBase::stopRendering()
{
    delete viewRenderer;
    viewRenderer = nullptr;
}

void ZoPDFDocumentSingleViewBase::paintEvent(QPaintEvent *p_event)
{
    QWidget::paintEvent(p_event);
    QPainter painter(this);
    if (!docView) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::gray);
        return;
    }
    ensureRenderer();
    viewRenderer->paint(&painter);
    // Set after the renderer has painted, so it serves the overlays drawn on top.
    painter.setRenderHint(QPainter::Antialiasing);
    paintOverlays(&painter);
}

void ZoPDFDocumentSingleViewBase::resizeEvent(QResizeEvent *p_event)
{
    QWidget::resizeEvent(p_event);
    size = p_event->size();
    // The page layout does not take the view's size as input, so only the visible pages and the
    // centring need recomputing. The new size is stored first because both read it.
    markVisiblePagesStale();
    signalViewChange(ZoPDFViewChange::SizeChanged);
    update();
}

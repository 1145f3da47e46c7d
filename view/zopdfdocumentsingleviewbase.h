// The widget that shows one document's pages at one zoom, rotation, view mode and scroll
// position. It owns that state, the page layout and a renderer, converts points between the
// view's coordinate spaces, and gathers every change of its state into change causes that
// it announces once per turn of the event loop.
#pragma once

#include "view/zopdfpagelayout.h"
#include "view/zopdfsingleviewgeometryinterface.h"
#include "view/zopdfviewchangecauses.h"

#include <QList>
#include <QPair>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QTimer>
#include <QVector>
#include <QWidget>

class ZoPDFDocument;
class ZoPDFDocumentView;
class ZoPDFViewRenderer;

class ZoPDFDocumentSingleViewBase : public QWidget, public ZoPDFSingleViewGeometryInterface
{
    Q_OBJECT

public:
    static constexpr double MinZoom = 0.01;
    static constexpr double MaxZoom = 80.0;
    // The zoom steps of zooming in and out, from MinZoom to MaxZoom.
    static const QVector<double> &zoomSteps();

    ZoPDFDocumentSingleViewBase(QWidget *p_parent, ZoPDFDocumentView *p_documentView);
    ~ZoPDFDocumentSingleViewBase() override;

    ZoPDFDocumentView *documentView() const;
    // The document view's document; null without a document view.
    ZoPDFDocument *pdfDocument() const;

    int actualPageNr() const { return actualPage; }
    int viewMode() const { return mode; }
    int rotation() const override { return viewRotation; }
    double zoom() const { return zoomFactor; }
    QPointF scrollOffset() const override { return scroll; }
    // The widget size kept from the last resize.
    QSize viewSize() const { return size; }
    bool isContinuousViewMode() const;
    bool isMultiPageViewMode() const;

    const ZoPDFPageLayout &pageLayout() const override;
    const ZoPDFPageGeometryTable &pageGeometries() const override;
    QPointF centringOffset() const override;
    double viewScale() const override;
    // Page indexes shown now: the actual page's row in the modes that show one row, the
    // pages the scroll position reveals in the continuous modes.
    const QList<int> &visiblePages() const;
    // The layout point shown at the view's top-left corner: scroll plus centring offset.
    QPointF viewOrigin() const;

    // False in the magnify view, which keeps its point of interest where it puts it.
    bool isCentringEnabled() const { return centringEnabled; }

    // Records a change for the next delivery and tells the renderer at once. A change of
    // exactly ActualPageChanged between two real pages also queues the page pair.
    void signalViewChange(ZoPDFViewChangeCauses p_causes, int p_previousPage = -1, int p_currentPage = -1);

    // Invalidates the renderer (the rectangles given, or the whole view), asks it for a
    // full refresh, then schedules a paint; each step only when asked.
    void requestRepaint(bool p_fullRefresh = false, bool p_invalidate = false,
                        const QList<QRectF> *p_dirtyRects = nullptr);

    // The part of a page (its cell in layout pixels) inside an area of the view, with the
    // layout point p_origin at the view's top-left: returns the part's top-left corner in
    // view pixels and stores the part relative to the page cell (the clip rectangle of a
    // page render) into p_clipRect, a null rectangle when nothing of the page is inside.
    QPointF visiblePageArea(const QRectF &p_pageRect, const QPointF &p_origin, const QRectF &p_area,
                            QRectF *p_clipRect) const;

    // The zoom changes the single view and the magnify view take, passed as the int of their
    // callers (the scale commands' variants follow the same order).
    enum ZoomOperation
    {
        ZoomOutStep = 0,
        ZoomToValue = 1,
        ZoomInStep = 2,
        ZoomToOriginal = 3
    };
    // Applies p_operation, with p_value for ZoomToValue; false for an operation that is none
    // of them, which changes nothing.
    bool applyZoomOperation(int p_operation, double p_value);

    // Clamped to MinZoom .. MaxZoom. Equal to 5 decimal places counts as no change.
    void setZoom(double p_zoom);
    // To the next zoom step above (p_direction > 0) or below (< 0).
    void stepZoom(int p_direction);

    // Made on the first paint (asynchronous or immediate as view/render_async says, and
    // made again at a paint after the setting changed); null before.
    ZoPDFViewRenderer *renderer() const { return viewRenderer; }
    // Deletes the renderer, which stops its render thread; the next paint makes a new one.
    // Whoever deletes the document first calls it: a render thread reads the document.
    void stopRendering();

signals:
    void sViewChanged(ZoPDFViewChangeCauses p_causes);
    void sActualPageNrChanged(int p_previousPageNr, int p_currentPageNr);
    // A page's image reached the screen for the first time (again after the renderer
    // changed); sent from inside the paint.
    void sPageShown();

public slots:
    virtual void onViewChangedTimerTimeout();
    void onViewRendererRequestRender();
    // Pages drawn while rendering was suspended are blank; draw them again.
    void onRenderingResumed();

protected:
    virtual void viewChanged(ZoPDFViewChangeCauses p_causes);
    virtual void actualPageNrChanged(int p_previousPageNr, int p_currentPageNr);
    virtual void paintOverlays(QPainter *p_painter);

    void paintEvent(QPaintEvent *p_event) override;
    void resizeEvent(QResizeEvent *p_event) override;

    void setCentringEnabled(bool p_on);
    // Shows another document view's pages, or none: the old renderer goes (a new one is made
    // at the next paint) and layout, visible pages and centring are worked out again.
    void replaceDocumentView(ZoPDFDocumentView *p_documentView);
    // Whoever changes state marks what depends on it; readers recompute on demand.
    void markLayoutStale() const;
    void markVisiblePagesStale() const;
    // view/page_gap.
    static double pageGap();

    int actualPage = 0;
    int mode = 0;
    int viewRotation = 0;
    double zoomFactor = 1.0;
    QPointF scroll;

private:
    void ensureRenderer();

    QTimer viewChangedTimer;
    ZoPDFViewChangeCauses pendingCauses;
    QList<QPair<int, int>> pendingPagePairs;
    ZoPDFViewRenderer *viewRenderer = nullptr;
    QPointer<ZoPDFDocumentView> docView;
    mutable bool layoutStale = true;
    mutable ZoPDFPageLayout layout;
    // The document's geometry table as last handed out (the document gives copies, which
    // share its data until it rebuilds the table).
    mutable ZoPDFPageGeometryTable geometries;
    mutable bool visiblePagesStale = true;
    mutable QList<int> visible;
    mutable bool centringStale = true;
    mutable QPointF centring;
    bool centringEnabled = true;
    QSize size;
};

// Centring and zooming of the magnify view, and its bond with the document view it shows.
#include "view/zopdfdocumentmagnifyview.h"

#include "pdf/zopdfdocument.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentview.h"

#include <QResizeEvent>

#include <algorithm>

// Keeps one point of a page in the middle of the view while the zoom, the window size or the shown
// document changes. setCenter maps the page point into the layout and derives the scroll offset
// from it; the point and its page are remembered, so that resizeEvent can centre again and
// changeZoom can hold the point still. Changes mark the layout or the visible pages stale before
// they ask for a repaint. The document view knows this view by pointer: the constructor, the
// destructor and setDocumentView keep that registration in step.
ZoPDFDocumentMagnifyView::ZoPDFDocumentMagnifyView(QWidget *p_parent, ZoPDFDocumentView *p_documentView)
    : ZoPDFDocumentSingleViewBase(p_parent, p_documentView)
{
    setCentringEnabled(false);
    setZoom(StartZoom);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(50, 50);
    if (p_documentView)
        p_documentView->attachMagnifyView(this);
}

ZoPDFDocumentMagnifyView::~ZoPDFDocumentMagnifyView()
{
    if (ZoPDFDocumentView *view = documentView())
        view->detachMagnifyView(this);
}

void ZoPDFDocumentMagnifyView::setDocumentView(ZoPDFDocumentView *p_documentView)
{
    ZoPDFDocumentView *old = documentView();
    if (p_documentView == old)
        return;
    if (old)
        old->detachMagnifyView(this);
    replaceDocumentView(p_documentView);
    // The actual page decides what is painted; one the new document lacks would show nothing.
    const ZoPDFDocument *document = pdfDocument();
    const int count = document ? document->pageCount() : 0;
    // Page numbers start at 0: actual page 9 becomes 3 in a document of 4 pages. Without pages the
    // number stays as it is.
    if (count > 0 && actualPage >= count)
        actualPage = count - 1;
    if (p_documentView)
        p_documentView->attachMagnifyView(this);
}

void ZoPDFDocumentMagnifyView::setCenter(const QPointF &p_point, int p_pageNr, int p_rotation, int p_viewMode)
{
    if (!documentView())
        return;
    // A centre kept from a longer document would make a page that is not there the actual
    // page once the window is resized.
    const ZoPDFDocument *document = pdfDocument();
    if (!document || p_pageNr < 0 || p_pageNr >= document->pageCount())
        return;
    // Rotation and mode are taken over before the point is mapped, because the offset below has to
    // fit the new layout.
    if (p_rotation != viewRotation) {
        viewRotation = p_rotation;
        markLayoutStale();
        signalViewChange(ZoPDFViewChange::RotationChanged);
        requestRepaint();
    }
    if (p_viewMode != mode) {
        mode = p_viewMode;
        markLayoutStale();
        signalViewChange(ZoPDFViewChange::ViewModeChanged);
        requestRepaint();
    }
    int page = p_pageNr;
    const QPointF layoutPoint = mapPoint(p_point, ZoPDFDocSingleViewTransformGraph::SpacePagePoints,
                                         ZoPDFDocSingleViewTransformGraph::SpaceLayoutPixels, &page);
    // Half the view is taken off so that the point lands in the middle: layout point (500, 300) in
    // a view of 200 x 100 gives (400, 250). Near the layout's edge the offset may be negative, and
    // it is not clamped here.
    const QPointF offset(layoutPoint.x() - viewSize().width() * 0.5, layoutPoint.y() - viewSize().height() * 0.5);
    if (p_pageNr == actualPage && offset == scroll)
        return;
    scroll = offset;
    center = p_point;
    centerPage = p_pageNr;
    actualPage = p_pageNr;
    markVisiblePagesStale();
    signalViewChange(ZoPDFViewChange::ActualPageChanged);
    signalViewChange(ZoPDFViewChange::ScrollChanged);
    requestRepaint();
}

// Measures where the centre lies in the view before and after the zoom and scrolls by the
// difference. If it moves from (100, 50) to (400, 200), the scroll grows by (300, 150) and the
// point is back at (100, 50).
void ZoPDFDocumentMagnifyView::changeZoom(int p_operation, double p_value)
{
    // A centre kept from a longer document is no point of this one.
    const ZoPDFDocument *document = pdfDocument();
    if (!document || centerPage < 0 || centerPage >= document->pageCount())
        return;
    int page = centerPage;
    const QPointF before = mapPoint(center, ZoPDFDocSingleViewTransformGraph::SpacePagePoints,
                                    ZoPDFDocSingleViewTransformGraph::SpaceViewPixels, &page);
    if (!applyZoomOperation(p_operation, p_value))
        return;
    // mapPoint gets the page by address, so it is set afresh for the second mapping.
    page = centerPage;
    const QPointF after = mapPoint(center, ZoPDFDocSingleViewTransformGraph::SpacePagePoints,
                                   ZoPDFDocSingleViewTransformGraph::SpaceViewPixels, &page);
    scroll += after - before;
    markVisiblePagesStale();
    signalViewChange(ZoPDFViewChange::ScrollChanged);
    requestRepaint();
}

void ZoPDFDocumentMagnifyView::invalidateLayout()
{
    markLayoutStale();
    signalViewChange(ZoPDFViewChange::ViewModeChanged);
    const ZoPDFDocument *document = pdfDocument();
    const int count = document ? document->pageCount() : 0;
    actualPage = count > 0 ? std::clamp(actualPage, 0, count - 1) : 0;
    // An empty document resets the centre page to -1, which makes resizeEvent and changeZoom leave
    // the view alone until setCenter is given a valid page.
    if (centerPage >= count)
        centerPage = count > 0 ? count - 1 : -1;
    requestRepaint(true, true);
}

void ZoPDFDocumentMagnifyView::resizeEvent(QResizeEvent *p_event)
{
    ZoPDFDocumentSingleViewBase::resizeEvent(p_event);
    // The offset depends on half the view's size, so the same centre needs a new one after a
    // resize. Before the first setCenter the page is -1 and there is nothing to restore.
    if (centerPage >= 0)
        setCenter(center, centerPage, viewRotation, mode);
}

// The renderer's pixmap and its record of what is out of date.
#include "view/zopdfviewrenderer.h"

#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "view/zopdfdocumentsingleviewbase.h"

#include <cstdio>

// Serves each paint from a cached pixmap and renders into it first only when something is out of
// date. markDirty and requestFullRefresh record outstanding work, paint passes it to the
// subclass's renderPixmap, and markRendered clears the record once a pass is complete. A subclass
// reads the view's state for a pass through snapshotView.
ZoPDFViewRenderer::ZoPDFViewRenderer(ZoPDFDocumentSingleViewBase *p_view) : singleView(p_view) {}

ZoPDFViewRenderer::~ZoPDFViewRenderer() = default;

ZoPDFDocumentSingleViewBase *ZoPDFViewRenderer::view() const
{
    return singleView;
}

void ZoPDFViewRenderer::paint(QPainter *p_painter)
{
    if (!singleView)
        return;
    if (singleView->viewSize() != viewPixmap.size()) {
        // Nothing of the old pixels is kept: they go before the new ones are taken, so that
        // the two never take memory together.
        viewPixmap = QPixmap();
        viewPixmap = QPixmap(singleView->viewSize());
        // Rectangles recorded for the old size mean nothing in the new pixmap; an empty list with
        // upToDate false stands for the whole view.
        dirtyRects.clear();
        fullRefresh = true;
        upToDate = false;
    }
    // A view of zero width or height leaves the pixmap null, and no painter could open on it.
    if (viewPixmap.isNull())
        return;
    if (!upToDate) {
        QPainter painter(&viewPixmap);
        painter.setRenderHints(PixmapRenderHints);
        const bool complete = renderPixmap(&painter);
        // Painting on the pixmap has to end before the pixmap itself is drawn from below.
        painter.end();
        // After an incomplete pass fullRefresh and contentInvalidated keep their values, so the
        // next paint still knows why it must redraw.
        if (complete)
            markRendered();
        else
            markDirty(nullptr);
    }
    const QRect rect(QPoint(0, 0), viewPixmap.size());
    p_painter->drawPixmap(rect, viewPixmap, rect);
    reportPageOnScreen();
    // pageShown is set before the document and the listeners are called, so a paint they cause
    // cannot announce the page again.
    if (pageDrawn && !pageShown) {
        pageShown = true;
        if (ZoPDFDocument *document = singleView->pdfDocument())
            document->pageShown();
        emit sPageShown();
    }
}

void ZoPDFViewRenderer::viewChanged(int) {}

void ZoPDFViewRenderer::invalidate(const QList<QRectF> *p_dirtyRects)
{
    markDirty(p_dirtyRects);
    contentInvalidated = true;
}

// Example: on an up-to-date view one rectangle gives a list of one; a following null empties the
// list, meaning the whole view; a further rectangle is then dropped, as the whole view covers it.
void ZoPDFViewRenderer::markDirty(const QList<QRectF> *p_dirtyRects)
{
    // An empty list while out of date already stands for the whole view; appending would
    // shrink that to the rectangles.
    const bool wholeViewPending = !upToDate && dirtyRects.isEmpty();
    upToDate = false;
    if (!p_dirtyRects)
        dirtyRects.clear();
    else if (!wholeViewPending)
        dirtyRects.append(*p_dirtyRects);
}

void ZoPDFViewRenderer::requestFullRefresh()
{
    fullRefresh = true;
    upToDate = false;
}

void ZoPDFViewRenderer::markRendered()
{
    upToDate = true;
    dirtyRects.clear();
    fullRefresh = false;
    contentInvalidated = false;
}

void ZoPDFViewRenderer::reportPageOnScreen() const
{
    // Both statics are shared by all renderers: the environment is read once, and one report is
    // made per process.
    static const bool wanted = qEnvironmentVariableIsSet("ZO_REPORT_FIRST_PAGE");
    static bool reported = false;
    if (!wanted || reported || !pageDrawn)
        return;
    reported = true;
    std::fputs("first page on screen\n", stderr);
}

bool ZoPDFViewRenderer::snapshotView(ViewSnapshot *p_snapshot) const
{
    ZoPDFDocumentSingleViewBase *view = singleView;
    if (!view)
        return false;
    // When the view has gone, the snapshot is left as the caller passed it.
    p_snapshot->view = view;
    p_snapshot->document = view->pdfDocument();
    ZoPDFDocumentFormFieldInterface *formLayer = p_snapshot->document ? p_snapshot->document->formField() : nullptr;
    p_snapshot->formHandle = formLayer ? formLayer->formHandle() : nullptr;
    p_snapshot->viewRect = QRectF(QPointF(0.0, 0.0), QSizeF(view->viewSize()));
    p_snapshot->origin = view->viewOrigin();
    p_snapshot->layout = view->pageLayout();
    p_snapshot->visiblePages = view->visiblePages();
    p_snapshot->rotation = view->rotation();
    p_snapshot->zoom = view->zoom();
    p_snapshot->scale = view->viewScale();
    return true;
}

// The renderer's pixmap and its record of what is out of date.
#include "view/zopdfviewrenderer.h"

#include "view/zopdfdocumentsingleviewbase.h"

#include <cstdio>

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
        viewPixmap = QPixmap(singleView->viewSize());
        dirtyRects.clear();
        fullRefresh = true;
        upToDate = false;
    }
    if (viewPixmap.isNull())
        return;
    if (!upToDate) {
        QPainter painter(&viewPixmap);
        painter.setRenderHints(PixmapRenderHints);
        const bool complete = renderPixmap(&painter);
        painter.end();
        if (complete)
            markRendered();
        else
            markDirty(nullptr);
    }
    const QRect rect(QPoint(0, 0), viewPixmap.size());
    p_painter->drawPixmap(rect, viewPixmap, rect);
    reportPageOnScreen();
}

void ZoPDFViewRenderer::viewChanged(int) {}

void ZoPDFViewRenderer::invalidate(const QList<QRectF> *p_dirtyRects)
{
    markDirty(p_dirtyRects);
    contentInvalidated = true;
}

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
    static const bool wanted = qEnvironmentVariableIsSet("ZO_REPORT_FIRST_PAGE");
    static bool reported = false;
    if (!wanted || reported || !pageDrawn)
        return;
    reported = true;
    std::fputs("first page on screen\n", stderr);
}

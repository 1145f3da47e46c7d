// Placeholders and job queueing on paint, finished images drawn as they come back.
#include "view/zopdfviewasyncrenderer.h"

#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleviewbase.h"
#include "view/zopdfviewchangecauses.h"

#include <QPainter>

namespace {

using Graph = ZoPDFDocSingleViewTransformGraph;

QRectF mappedRect(const ZoPDFDocumentSingleViewBase *p_view, const QRectF &p_rect, int p_page, int p_from, int p_to)
{
    int page = p_page;
    const QPointF a = p_view->mapPoint(p_rect.topLeft(), p_from, p_to, &page);
    page = p_page;
    const QPointF b = p_view->mapPoint(p_rect.bottomRight(), p_from, p_to, &page);
    return QRectF(a, b).normalized();
}

} // namespace

ZoPDFViewAsyncRenderer::ZoPDFViewAsyncRenderer(ZoPDFDocumentSingleViewBase *p_view)
    : ZoPDFViewRenderer(p_view), pageRenderer(p_view ? p_view->pdfDocument() : nullptr)
{
    connect(&pageRenderer, &ZoPDFAsyncPageRenderer::sRenderJobFinished, this,
            &ZoPDFViewAsyncRenderer::onAsyncRenderJobFinished, Qt::DirectConnection);
    connect(ZoPDFLibrary::instance(), &ZoPDFLibrary::sRenderingResumed, this,
            &ZoPDFViewAsyncRenderer::onRenderingResumed);
}

ZoPDFViewAsyncRenderer::~ZoPDFViewAsyncRenderer()
{
    // Before any of this object goes: a hand-over delivered during the stop must find a
    // whole renderer (it finds no job and draws nothing).
    pageRenderer.stopRenderThread();
}

void ZoPDFViewAsyncRenderer::viewChanged(int p_cause)
{
    invalidate(nullptr);
    if (p_cause == ZoPDFViewChange::RotationChanged)
        pageRenderer.clearResultCache();
}

bool ZoPDFViewAsyncRenderer::renderPixmap(QPainter *p_painter)
{
    // Pages that come back empty while rendering is suspended are queued again on resume.
    renderView(p_painter);
    return true;
}

void ZoPDFViewAsyncRenderer::renderView(QPainter *p_painter)
{
    ViewSnapshot pass;
    if (!snapshotView(&pass))
        return;

    const bool fullPass = dirtyRects.isEmpty();
    QList<QRectF> areas;
    if (fullPass) {
        areas << pass.viewRect;
        p_painter->fillRect(pass.viewRect, Qt::gray);
    } else {
        areas = dirtyRects;
    }

    QList<ZoPDFAsyncPageRenderer::RenderJob> passJobs;
    for (int pageIndex : pass.visiblePages) {
        if (pageIndex < 0 || pageIndex >= pass.layout.cells.size())
            continue;
        const QRectF cell = pass.layout.cells[pageIndex].rect;
        for (const QRectF &area : qAsConst(areas)) {
            QRectF clip;
            const QPointF position = pass.view->visiblePageArea(cell, pass.origin, area, &clip);
            if (clip.isNull())
                continue;
            const QRectF target(position, clip.size());
            if (fullPass) {
                p_painter->fillRect(target, Qt::white);
                pageRenderer.lockResultCache();
                const QList<ZoPDFAsyncPageRenderer::RenderJob> &cache = pageRenderer.resultCache();
                if (!cache.isEmpty()) {
                    p_painter->setClipRect(area, Qt::ReplaceClip);
                    for (const ZoPDFAsyncPageRenderer::RenderJob &cached : cache) {
                        if (!cached.finished || !cached.succeeded || !pass.visiblePages.contains(cached.pageIdx))
                            continue;
                        const QRectF place = mappedRect(pass.view, cached.pageRect, cached.pageIdx,
                                                        Graph::SpaceNormalisedPage, Graph::SpaceViewPixels);
                        if (place.intersects(area))
                            p_painter->drawImage(place, cached.image);
                    }
                    p_painter->setClipping(false);
                }
                pageRenderer.unlockResultCache();
            }
            ZoPDFAsyncPageRenderer::RenderJob job;
            job.pageIdx = pageIndex;
            job.zoom = pass.zoom;
            job.rotation = pass.rotation;
            job.useClipRect = true;
            job.clipRect = clip;
            job.viewRect = target;
            job.pageRect = mappedRect(pass.view, target, pageIndex, Graph::SpaceViewPixels, Graph::SpaceNormalisedPage);
            job.formHandle = pass.formHandle;
            job.useCache = fullPass && !fullRefresh;
            job.storeInCache = fullPass;
            passJobs.append(job);
        }
    }
    pageRenderer.queueRenderJobs(passJobs, fullPass);
}

void ZoPDFViewAsyncRenderer::onAsyncRenderJobFinished(ZoPDFAsyncPageRenderer::RenderJob p_currentGroupResults)
{
    const ZoPDFAsyncPageRenderer::RenderJob &job = p_currentGroupResults;
    ZoPDFDocumentSingleViewBase *view = singleView;
    if (!view || viewPixmap.isNull())
        return;
    if (!job.succeeded && job.suspended) {
        // The suspension may already be over by the time the result arrives.
        if (ZoPDFLibrary::instance()->isRenderingSuspended()) {
            renderAgainAfterSuspension = true;
            return;
        }
        markDirty(nullptr);
        emit sRequestRender();
        return;
    }
    {
        QPainter painter(&viewPixmap);
        painter.setRenderHints(PixmapRenderHints);
        if (job.finished && job.succeeded && view->visiblePages().contains(job.pageIdx)) {
            painter.drawImage(job.viewRect.topLeft(), job.image);
            notePageDrawn();
        }
    }
    emit sRequestRender();
}

void ZoPDFViewAsyncRenderer::onRenderingResumed()
{
    if (!renderAgainAfterSuspension)
        return;
    renderAgainAfterSuspension = false;
    markDirty(nullptr);
    emit sRequestRender();
}

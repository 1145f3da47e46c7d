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
    ZoPDFDocumentSingleViewBase *view = singleView;
    if (!view)
        return;
    ZoPDFDocument *document = view->pdfDocument();
    ZoPDFDocumentFormFieldInterface *formLayer = document ? document->formField() : nullptr;
    const FPDF_FORMHANDLE formHandle = formLayer ? formLayer->formHandle() : nullptr;
    const QRectF viewRect(QPointF(0.0, 0.0), QSizeF(view->viewSize()));
    const QPointF origin = view->viewOrigin();
    const ZoPDFPageLayout &layout = view->pageLayout();
    const QList<int> visiblePages = view->visiblePages();
    const int rotation = view->rotation();
    const double zoom = view->zoom();

    const bool fullPass = dirtyRects.isEmpty();
    QList<QRectF> areas;
    if (fullPass) {
        areas << viewRect;
        p_painter->fillRect(viewRect, Qt::gray);
    } else {
        areas = dirtyRects;
    }

    QList<ZoPDFAsyncPageRenderer::RenderJob> passJobs;
    for (int pageIndex : visiblePages) {
        if (pageIndex < 0 || pageIndex >= layout.cells.size())
            continue;
        const QRectF cell = layout.cells[pageIndex].rect;
        for (const QRectF &area : qAsConst(areas)) {
            QRectF clip;
            const QPointF position = view->visiblePageArea(cell, origin, area, &clip);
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
                        if (!cached.finished || !cached.succeeded || !visiblePages.contains(cached.pageIdx))
                            continue;
                        const QRectF place =
                            mappedRect(view, cached.pageRect, cached.pageIdx, Graph::SpaceNormalisedPage,
                                       Graph::SpaceViewPixels);
                        if (place.intersects(area))
                            p_painter->drawImage(place, cached.image);
                    }
                    p_painter->setClipping(false);
                }
                pageRenderer.unlockResultCache();
            }
            ZoPDFAsyncPageRenderer::RenderJob job;
            job.pageIdx = pageIndex;
            job.zoom = zoom;
            job.rotation = rotation;
            job.useClipRect = true;
            job.clipRect = clip;
            job.viewRect = target;
            job.pageRect = mappedRect(view, target, pageIndex, Graph::SpaceViewPixels, Graph::SpaceNormalisedPage);
            job.formHandle = formHandle;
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

// Synchronous rendering of a view's pages into its pixmap or into an image.
#include "view/zopdfviewimmediaterenderer.h"

#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "view/zopdfdocumentsingleviewbase.h"
#include "view/zopdfviewchangecauses.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <QSharedPointer>

#include <cmath>

namespace {

// Changes after which the pixmap's content is no longer the view's content moved.
constexpr unsigned int reshapingCauses = ZoPDFViewChange::SizeChanged | ZoPDFViewChange::ZoomChanged
                                         | ZoPDFViewChange::ViewModeChanged | ZoPDFViewChange::RotationChanged;

bool isWholePixels(double p_value)
{
    return std::abs(p_value - std::round(p_value)) < 1e-6;
}

} // namespace

ZoPDFViewImmediateRenderer::ZoPDFViewImmediateRenderer(ZoPDFDocumentSingleViewBase *p_view)
    : ZoPDFViewRenderer(p_view)
{
}

ZoPDFViewImmediateRenderer::~ZoPDFViewImmediateRenderer() = default;

void ZoPDFViewImmediateRenderer::viewChanged(int p_cause)
{
    markDirty(nullptr);
    pendingCauses |= unsigned(p_cause);
}

bool ZoPDFViewImmediateRenderer::renderPixmap(QPainter *p_painter)
{
    return renderView(p_painter, Qt::gray);
}

bool ZoPDFViewImmediateRenderer::renderView(QPainter *p_painter, const QColor &p_background)
{
    return renderAreas(p_painter, p_background, false);
}

QImage ZoPDFViewImmediateRenderer::renderToImage()
{
    if (!singleView)
        return QImage();
    const bool rememberedFullRefresh = fullRefresh;
    fullRefresh = true;
    QImage image(singleView->viewSize(), QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) {
        QPainter painter(&image);
        painter.setRenderHints(PixmapRenderHints);
        renderAreas(&painter, Qt::transparent, true);
        painter.end();
    }
    fullRefresh = rememberedFullRefresh;
    return image;
}

bool ZoPDFViewImmediateRenderer::scrollPixmap(QPainter *p_painter, const QPointF &p_origin)
{
    const bool scrollOnly = (pendingCauses & ZoPDFViewChange::ScrollChanged) && !(pendingCauses & reshapingCauses);
    // In the modes that show one row, a new actual page shows other pages.
    const bool samePages =
        singleView->isContinuousViewMode() || !(pendingCauses & ZoPDFViewChange::ActualPageChanged);
    if (p_painter->device() != &viewPixmap || fullRefresh || contentInvalidated || !scrollOnly || !samePages)
        return false;
    const double dx = p_origin.x() - lastOrigin.x();
    const double dy = p_origin.y() - lastOrigin.y();
    // Pages sit on whole view pixels (their cells are widened to whole pixels), so only a
    // move by whole pixels keeps the moved content where a full render would put it. A
    // fractional move would shift the pixmap by the rounded distance while the origin moved
    // by the exact one, and every further scroll would add to the error.
    if (!isWholePixels(dx) || !isWholePixels(dy))
        return false;

    p_painter->end();
    QRegion exposed;
    viewPixmap.scroll(-int(std::lround(dx)), -int(std::lround(dy)), QRect(QPoint(0, 0), singleView->viewSize()),
                      &exposed);
    p_painter->begin(&viewPixmap);
    p_painter->setRenderHints(PixmapRenderHints);
    passAreas.clear();
    for (const QRect &rect : exposed)
        passAreas << QRectF(rect);
    return true;
}

bool ZoPDFViewImmediateRenderer::renderAreas(QPainter *p_painter, const QColor &p_background, bool p_wholeView)
{
    ViewSnapshot pass;
    if (!snapshotView(&pass))
        return true;

    if (p_wholeView || !scrollPixmap(p_painter, pass.origin)) {
        passAreas.clear();
        if (p_wholeView || dirtyRects.isEmpty()) {
            passAreas << pass.viewRect;
        } else {
            for (const QRectF &rect : qAsConst(dirtyRects))
                passAreas << rect;
        }
    }
    // An image of the view leaves the pixmap's bookkeeping alone.
    if (!p_wholeView) {
        pendingCauses = 0;
        lastOrigin = pass.origin;
    }

    // Source, so that a transparent background clears what was there.
    p_painter->save();
    p_painter->setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRectF &area : qAsConst(passAreas))
        p_painter->fillRect(area, p_background);
    p_painter->restore();

    bool complete = true;
    for (int pageIndex : pass.visiblePages) {
        if (pageIndex < 0 || pageIndex >= pass.layout.cells.size())
            continue;
        const QRectF pageRect = pass.layout.cells[pageIndex].rect;
        QSharedPointer<ZoPDFPage> page;
        bool looked = false;
        for (const QRectF &area : qAsConst(passAreas)) {
            QRectF clip;
            const QPointF position = pass.view->visiblePageArea(pageRect, pass.origin, area, &clip);
            if (clip.isNull())
                continue;
            if (!looked) {
                looked = true;
                if (pass.document)
                    page = pass.document->getPage(pageIndex, true).toStrongRef();
            }
            if (!page)
                break;
            const QImage image =
                page->render(pass.scale, pass.rotation, &clip, true, false, false, pass.formHandle, false);
            if (image.isNull()) {
                if (ZoPDFLibrary::instance()->isRenderingSuspended())
                    complete = false;
                continue;
            }
            p_painter->drawImage(QPoint(int(position.x()), int(position.y())), image);
            notePageDrawn();
        }
    }
    return complete;
}

/*
 * Lays out the thumbnail grid, keeps cells near the visible part and fetches their images from a
 * worker thread. updateLayout() recomputes the grid and stores it in members; placeCells() makes,
 * lays out or drops cells from those members, both then and while scrolling. An image comes in two
 * steps: a cell's paint calls renderThumbnail(), which queues a job and returns a null image, and
 * onThumbnailRendered() later hands the result over. The pending table links the two steps, and
 * its tickets decide whether a result is still wanted. Accepted images lead to a trim that holds
 * memory to the budget.
 */
#include "sidemenus/zopdfpagesview.h"

#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdfpagegeometry.h"
#include "sidemenus/zopdfpagegraphicitem.h"
#include "sidemenus/zopdfpagesscene.h"
#include "sidemenus/zopdfpagessidemenu.h"
#include "sidemenus/zopdfpagethumbnailgraphicitem.h"
#include "widgets/misc/zouiscale.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// About 150 thumbnails of the largest size; a screenful needs far fewer.
constexpr qint64 DefaultImageBudget = 24 * 1024 * 1024;

} // namespace

ZoPDFPagesView::ZoPDFPagesView(ZoPDFPagesSideMenu *p_parent)
    : QGraphicsView(p_parent), sideMenu(p_parent), imageBudget(DefaultImageBudget)
{
}

ZoPDFPagesView::~ZoPDFPagesView()
{
    if (worker)
        worker->stop();
}

void ZoPDFPagesView::updateLayout(const QSet<int> *p_renderAgain)
{
    ZoPDFDocumentView *documentView = sideMenu ? sideMenu->documentView() : nullptr;
    ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr;
    if (!document)
        return;

    if (!scene) {
        scene = new ZoPDFPagesScene(this);
        connect(scene, &ZoPDFPagesScene::sMainSelectedChanged, this, &ZoPDFPagesView::onPagesSceneMainSelectedChanged);
        connect(scene, &ZoPDFPagesScene::sPageEditActionButtonClicked, this,
                &ZoPDFPagesView::sPageEditActionButtonClicked);
        setScene(scene);
    }

    // Cells grow with the screen's density as the page labels' text does, or a dense
    // screen shows postage stamps under large numbers.
    const int side = uiScaled(ZoPDFPagesSideMenu::cellSide(sideMenu->sizeLevel()), this);
    const int count = std::max(document->pageCount(), 0);
    // At least one column keeps the divisions here and in placeCells() valid, even in a very
    // narrow panel. Unscaled, a width of 336 and a side of 100 give (336 - 16) / 100 = 3 columns,
    // and 7 pages then need (7 + 2) / 3 = 3 rows.
    const int columns = std::max((sideMenu->width() - uiScaled(16, this)) / side, 1);
    const int rows = (count + columns - 1) / columns;
    ZoPDFDocumentSingleView *singleView = documentView->activeSingleView();
    // -1 equals no page index, so without an active view no cell gets the frame.
    currentPage = singleView ? singleView->actualPageNr() : -1;
    rotation = singleView ? singleView->rotation() : 0;
    // One read of the table rather than a page-tree lookup per page.
    geometries = document->pageGeometries();
    cellSide = side;
    // Before the scene's rectangle: changing it may scroll, which places cells.
    scene->setGrid(columns, rows, count);
    scene->setSceneRect(0, 0, columns * side, rows * side);
    placeCells(true, p_renderAgain);

    // Requests for pages past the end, left from a longer document, would never find a cell.
    for (auto it = pending.begin(); it != pending.end();) {
        if (it.key() >= count) {
            if (worker)
                worker->cancel(it.key());
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    viewport()->update();
}

// Uses the grid stored by the last updateLayout() and does nothing before the first one. Example
// with cells of 100, 3 columns and 20 pages in 7 rows: a view showing 250 to 650 has a margin of
// 400, so firstRow is -2 raised to 0, lastRow is 10 lowered to 6, and pages 0 to 19 get cells.
void ZoPDFPagesView::placeCells(bool p_layOutKept, const QSet<int> *p_renderAgain)
{
    if (!scene || cellSide <= 0)
        return;
    const int columns = std::max(scene->columns(), 1);
    const int count = scene->pageCount();
    // A screenful above and below what is shown: scrolling by wheel or keys finds its
    // cells made, and the number of cells does not grow with the document.
    const QRectF shown = shownSceneRect();
    const qreal margin = std::max<qreal>(shown.height(), 2.0 * cellSide);
    const int firstRow = std::max(static_cast<int>(std::floor((shown.top() - margin) / cellSide)), 0);
    const int lastRow = std::min(static_cast<int>(std::floor((shown.bottom() + margin) / cellSide)),
                                 scene->rows() - 1);
    const int first = firstRow * columns;
    const int last = std::min((lastRow + 1) * columns, count) - 1;
    scene->keepCellsOfPages(first, last);
    for (int page = first; page <= last; ++page) {
        ZoPDFPageGraphicItem *cell = scene->cell(page);
        if (cell && !p_layOutKept)
            continue;
        const bool made = !cell;
        if (made)
            cell = new ZoPDFPageGraphicItem(this);
        const QSizeF pageSize = page < geometries.size() ? geometries.at(page).size : QSizeF();
        // Integer division gives the row: with 3 columns and a side of 100, page 7 lands in column
        // 1 of row 2, at (100, 200).
        const QRectF rect((page % columns) * cellSide, (page / columns) * cellSide, cellSide, cellSide);
        const bool force = p_renderAgain && p_renderAgain->contains(page);
        // A thumbnail on its way was asked for before this change: it would show the page
        // as it was.
        if (cell->layout(page, pageSize, rect, page == currentPage, rotation, force))
            forgetRequest(page);
        if (made)
            scene->appendCell(cell);
    }
}

// Moves the frame without a layout. The page is also stored in currentPage, so cells made later by
// scrolling get the right frame.
void ZoPDFPagesView::updateCurrentPageFrames()
{
    ZoPDFDocumentView *documentView = sideMenu ? sideMenu->documentView() : nullptr;
    if (!documentView || !scene)
        return;
    ZoPDFDocumentSingleView *singleView = documentView->activeSingleView();
    currentPage = singleView ? singleView->actualPageNr() : -1;
    for (ZoPDFPageGraphicItem *cell : scene->cells()) {
        const bool visible = cell->pageIndex() == currentPage;
        if (visible != cell->isCurrentPageFrameVisible())
            cell->setCurrentPageFrameVisible(visible);
    }
}

void ZoPDFPagesView::ensureMainSelectedVisible()
{
    if (scene && scene->mainSelectedPage() >= 0)
        ensureVisible(scene->pageRect(scene->mainSelectedPage()), 50, 50);
}

// Called from a thumbnail's paint and returns a null image in every case; the picture arrives
// through onThumbnailRendered(). Repeated paints do not queue the same job twice: a pending
// request with equal size and rotation is left alone. A differing one replaces the pending entry
// under a new ticket, which makes the older result unwelcome.
QImage ZoPDFPagesView::renderThumbnail(int p_pageIndex, QSize p_size, int p_rotation)
{
    ZoPDFDocumentView *documentView = sideMenu ? sideMenu->documentView() : nullptr;
    ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr;
    if (p_pageIndex < 0 || !document || p_size.isEmpty())
        return QImage();
    const auto asked = pending.constFind(p_pageIndex);
    if (asked != pending.constEnd() && asked->size == p_size && asked->rotation == p_rotation)
        return QImage();
    ZoPDFThumbnailRenderThread::Job job;
    job.pageIndex = p_pageIndex;
    job.size = p_size;
    job.rotation = p_rotation;
    ZoPDFDocumentFormFieldInterface *form = documentView->viewFormField();
    job.formHandle = form ? form->formHandle() : nullptr;
    job.ticket = ++lastTicket;
    if (!worker) {
        // The queued connection runs the slot in this view's thread, so a result does not touch
        // scene items from the worker's.
        worker = std::make_unique<ZoPDFThumbnailRenderThread>(document);
        connect(worker.get(), &ZoPDFThumbnailRenderThread::sRendered, this, &ZoPDFPagesView::onThumbnailRendered,
                Qt::QueuedConnection);
    }
    pending.insert(p_pageIndex, job);
    worker->queue(job);
    return QImage();
}

// Accepts a result only under the latest ticket for its page: if page 3 was asked for as ticket 5
// and again as ticket 6, result 5 is dropped and result 6 is used.
void ZoPDFPagesView::onThumbnailRendered(int p_pageIndex, qulonglong p_ticket, const QImage &p_image)
{
    const auto asked = pending.find(p_pageIndex);
    if (asked == pending.end() || asked->ticket != p_ticket)
        return;
    const ZoPDFThumbnailRenderThread::Job job = *asked;
    // Erased before the checks below: an entry left after a rejected result would make
    // renderThumbnail() treat the page as still on its way. The job is copied first because
    // erasing invalidates the iterator.
    pending.erase(asked);
    ZoPDFPageGraphicItem *cell = scene ? scene->cell(p_pageIndex) : nullptr;
    ZoPDFPageThumbnailGraphicItem *thumbnail = cell ? cell->thumbnail() : nullptr;
    // Nothing drawn (rendering suspended): the next paint asks again.
    if (p_image.isNull() || !thumbnail || thumbnail->pageIndex() != p_pageIndex ||
        thumbnail->viewRotation() != job.rotation || thumbnail->imageSize() != job.size)
        return;
    ++renders;
    thumbnail->setImage(p_image);
    queueTrim();
}

void ZoPDFPagesView::forgetRequest(int p_pageIndex)
{
    if (pending.remove(p_pageIndex) > 0 && worker)
        worker->cancel(p_pageIndex);
}

QRectF ZoPDFPagesView::shownSceneRect() const
{
    return mapToScene(viewport()->rect()).boundingRect();
}

void ZoPDFPagesView::scrollContentsBy(int p_dx, int p_dy)
{
    // Base class first, so that the visible rectangle is the scrolled one. Cells go before
    // requests: a request whose cell was just dropped counts as hidden.
    QGraphicsView::scrollContentsBy(p_dx, p_dy);
    placeCells(false, nullptr);
    dropHiddenRequests();
}

void ZoPDFPagesView::resizeEvent(QResizeEvent *p_event)
{
    QGraphicsView::resizeEvent(p_event);
    // A taller viewport can show rows without cells; the column count is left to the panel's own
    // resize handling.
    placeCells(false, nullptr);
}

void ZoPDFPagesView::dropHiddenRequests()
{
    // Scrolled past before its turn: rendering it would only delay what is shown now.
    if (!scene || pending.isEmpty())
        return;
    const QRectF shown = shownSceneRect();
    QList<int> hidden;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        ZoPDFPageGraphicItem *cell = scene->cell(it.key());
        if (!cell || !cell->sceneBoundingRect().intersects(shown))
            hidden << it.key();
    }
    // Done after the loop because forgetRequest() removes from pending, which would upset the
    // iteration.
    for (int page : qAsConst(hidden))
        forgetRequest(page);
}

void ZoPDFPagesView::queueTrim()
{
    if (imageBudget > 0 && !trimQueued) {
        trimQueued = true;
        QTimer::singleShot(0, this, &ZoPDFPagesView::trimImages);
    }
}

qint64 ZoPDFPagesView::imageBytes() const
{
    qint64 bytes = 0;
    if (scene) {
        for (ZoPDFPageGraphicItem *cell : scene->cells())
            bytes += cell->thumbnail()->image().sizeInBytes();
    }
    return bytes;
}

void ZoPDFPagesView::trimImages()
{
    // Cleared before the early returns, or no further trim could be queued.
    trimQueued = false;
    if (!scene || imageBudget <= 0)
        return;
    qint64 bytes = imageBytes();
    if (bytes <= imageBudget)
        return;
    // Farthest from the middle of what is shown goes first; what is shown is never dropped.
    const QRectF shown = shownSceneRect();
    const double middle = shown.center().y();
    QList<ZoPDFPageGraphicItem *> candidates;
    for (ZoPDFPageGraphicItem *cell : scene->cells()) {
        if (!cell->thumbnail()->image().isNull() && !cell->sceneBoundingRect().intersects(shown))
            candidates << cell;
    }
    std::sort(candidates.begin(), candidates.end(), [middle](ZoPDFPageGraphicItem *p_a, ZoPDFPageGraphicItem *p_b) {
        return std::abs(p_a->sceneBoundingRect().center().y() - middle) >
               std::abs(p_b->sceneBoundingRect().center().y() - middle);
    });
    // Stops as soon as the total fits: with 26 MiB held, a budget of 24 MiB and images of 1 MiB,
    // the two farthest go.
    for (ZoPDFPageGraphicItem *cell : candidates) {
        if (bytes <= imageBudget)
            break;
        bytes -= cell->thumbnail()->image().sizeInBytes();
        cell->thumbnail()->dropImage();
    }
}

void ZoPDFPagesView::onPagesSceneMainSelectedChanged(ZoPDFPageGraphicItem *p_mainSelected)
{
    ZoPDFDocumentView *documentView = sideMenu ? sideMenu->documentView() : nullptr;
    ZoPDFDocumentSingleView *singleView = documentView ? documentView->activeSingleView() : nullptr;
    if (p_mainSelected && p_mainSelected->pageIndex() >= 0 && singleView) {
        const int page = p_mainSelected->pageIndex();
        singleView->goToPage(2, page, page != singleView->actualPageNr(), true, false);
    }
    // Also needed when the selection was cleared and p_mainSelected is null.
    if (sideMenu)
        sideMenu->updatePrintAction();
}

#include "sidemenus/zopdfpagesview.h"

#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdfpage.h"
#include "sidemenus/zopdfpagegraphicitem.h"
#include "sidemenus/zopdfpagesscene.h"
#include "sidemenus/zopdfpagessidemenu.h"
#include "sidemenus/zopdfpagethumbnailgraphicitem.h"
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

    const int side = ZoPDFPagesSideMenu::cellSide(sideMenu->sizeLevel());
    const int count = std::max(document->pageCount(), 0);
    const int columns = std::max((sideMenu->width() - 16) / side, 1);
    const int rows = (count + columns - 1) / columns;
    scene->setSceneRect(0, 0, columns * side, rows * side);
    scene->setGrid(columns, rows, count);

    scene->keepNewestCells(count);
    while (scene->cells().size() < count)
        scene->appendCell(new ZoPDFPageGraphicItem(this));

    ZoPDFDocumentSingleView *singleView = documentView->activeSingleView();
    const int current = singleView ? singleView->actualPageNr() : -1;
    const int rotation = singleView ? singleView->rotation() : 0;
    const QList<ZoPDFPageGraphicItem *> &cells = scene->cells();
    for (int page = 0; page < count; ++page) {
        double width = 0;
        double height = 0;
        document->pageSize(page, &width, &height);
        const QRectF rect((page % columns) * side, (page / columns) * side, side, side);
        const bool force = p_renderAgain && p_renderAgain->contains(page);
        cells[page]->layout(page, QSizeF(width, height), rect, page == current, rotation, force);
    }
    viewport()->update();
}

void ZoPDFPagesView::updateCurrentPageFrames()
{
    ZoPDFDocumentView *documentView = sideMenu ? sideMenu->documentView() : nullptr;
    if (!documentView || !scene)
        return;
    ZoPDFDocumentSingleView *singleView = documentView->activeSingleView();
    const int current = singleView ? singleView->actualPageNr() : -1;
    for (ZoPDFPageGraphicItem *cell : scene->cells()) {
        const bool visible = cell->pageIndex() == current;
        if (visible != cell->isCurrentPageFrameVisible())
            cell->setCurrentPageFrameVisible(visible);
    }
}

void ZoPDFPagesView::ensureMainSelectedVisible()
{
    if (ZoPDFPageGraphicItem *cell = scene ? scene->mainSelected() : nullptr)
        ensureVisible(cell, 50, 50);
}

QImage ZoPDFPagesView::renderThumbnail(int p_pageIndex, QSize p_size, int p_rotation)
{
    ZoPDFDocumentView *documentView = sideMenu ? sideMenu->documentView() : nullptr;
    ZoPDFDocument *document = documentView ? documentView->pdfDocument() : nullptr;
    if (p_pageIndex < 0 || !document || p_size.isEmpty())
        return QImage();
    const QSharedPointer<ZoPDFPage> page = document->getPage(p_pageIndex, true).toStrongRef();
    if (!page)
        return QImage();
    const double shownWidth = p_rotation % 2 == 1 ? page->height() : page->width();
    if (shownWidth <= 0)
        return QImage();
    ZoPDFDocumentFormFieldInterface *form = documentView->viewFormField();
    const QImage image = page->render(p_size.width() / shownWidth, p_rotation, nullptr, true, false, false,
                                      form ? form->formHandle() : nullptr, false);
    ++renders;
    if (imageBudget > 0 && !trimQueued) {
        trimQueued = true;
        QTimer::singleShot(0, this, &ZoPDFPagesView::trimImages);
    }
    return image;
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
    trimQueued = false;
    if (!scene || imageBudget <= 0)
        return;
    qint64 bytes = imageBytes();
    if (bytes <= imageBudget)
        return;
    // Farthest from the middle of what is shown goes first; what is shown is never dropped.
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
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
    if (sideMenu)
        sideMenu->updatePrintAction();
}

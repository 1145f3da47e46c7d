/*
 * Keeps the page selection and turns clicks and arrow keys into changes of it. The set of selected
 * pages and the main page number are the record; cells are styled from that record, so they can be
 * deleted and made again without losing the selection. Clicks and arrow keys first adjust the set,
 * then call makeMain(), which scrolls to the page, restyles the cells and emits the change.
 */
#include "sidemenus/zopdfpagesscene.h"

#include "sidemenus/zopdfpagegraphicitem.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>

#include <algorithm>

namespace {

constexpr int VisibleMargin = 50;

} // namespace

ZoPDFPagesScene::ZoPDFPagesScene(QObject *p_parent) : QGraphicsScene(p_parent) {}

void ZoPDFPagesScene::setGrid(int p_columns, int p_rows, int p_pageCount)
{
    columnCount = p_columns;
    rowCount = p_rows;
    pages = p_pageCount;
    // Pages a reload took away are no longer selected.
    for (auto it = selected.begin(); it != selected.end();)
        it = *it >= pages ? selected.erase(it) : std::next(it);
    if (mainPage >= pages)
        mainPage = -1;
}

// The cell must be laid out already, because its page number is the sort key that cell() later
// searches by.
void ZoPDFPagesScene::appendCell(ZoPDFPageGraphicItem *p_cell)
{
    addItem(p_cell);
    const auto at = std::upper_bound(cellList.begin(), cellList.end(), p_cell,
                                     [](ZoPDFPageGraphicItem *p_a, ZoPDFPageGraphicItem *p_b) {
                                         return p_a->pageIndex() < p_b->pageIndex();
                                     });
    cellList.insert(at, p_cell);
    p_cell->setSelectionState(selectionState(p_cell->pageIndex()));
}

void ZoPDFPagesScene::keepNewestCells(int p_count)
{
    while (cellList.size() > std::max(p_count, 0)) {
        ZoPDFPageGraphicItem *oldest = cellList.takeFirst();
        removeItem(oldest);
        delete oldest;
    }
}

void ZoPDFPagesScene::keepCellsOfPages(int p_first, int p_last)
{
    for (auto it = cellList.begin(); it != cellList.end();) {
        ZoPDFPageGraphicItem *cell = *it;
        if (cell->pageIndex() >= p_first && cell->pageIndex() <= p_last) {
            ++it;
            continue;
        }
        // The list entry goes first; removeItem then hands ownership back to the caller, so the
        // cell must be deleted here.
        it = cellList.erase(it);
        removeItem(cell);
        delete cell;
    }
}

ZoPDFPageGraphicItem *ZoPDFPagesScene::cell(int p_pageIndex) const
{
    const auto at = std::lower_bound(cellList.begin(), cellList.end(), p_pageIndex,
                                     [](ZoPDFPageGraphicItem *p_cell, int p_page) {
                                         return p_cell->pageIndex() < p_page;
                                     });
    return at != cellList.end() && (*at)->pageIndex() == p_pageIndex ? *at : nullptr;
}

// Cells are square, with the scene width shared by the columns. With 3 columns in a width of 300,
// page 7 is in column 1 and row 2, at (100, 200).
QRectF ZoPDFPagesScene::pageRect(int p_pageIndex) const
{
    if (columnCount <= 0 || p_pageIndex < 0)
        return QRectF();
    const qreal side = sceneRect().width() / columnCount;
    return QRectF((p_pageIndex % columnCount) * side, (p_pageIndex / columnCount) * side, side, side);
}

ZoPDFPageGraphicItem *ZoPDFPagesScene::mainSelected() const
{
    return mainPage >= 0 ? cell(mainPage) : nullptr;
}

int ZoPDFPagesScene::selectionState(int p_pageIndex) const
{
    if (p_pageIndex < 0)
        return ZoPDFPageGraphicItem::NotSelected;
    if (p_pageIndex == mainPage)
        return ZoPDFPageGraphicItem::MainSelected;
    return selected.contains(p_pageIndex) ? ZoPDFPageGraphicItem::Selected : ZoPDFPageGraphicItem::NotSelected;
}

void ZoPDFPagesScene::noteSelectionState(int p_pageIndex, int p_state)
{
    if (p_pageIndex < 0)
        return;
    if (p_state == ZoPDFPageGraphicItem::NotSelected) {
        selected.remove(p_pageIndex);
        if (mainPage == p_pageIndex)
            mainPage = -1;
        return;
    }
    selected.insert(p_pageIndex);
    // Giving the main page the plain Selected state takes away its main rank but keeps it
    // selected.
    if (p_state == ZoPDFPageGraphicItem::MainSelected)
        mainPage = p_pageIndex;
    else if (mainPage == p_pageIndex)
        mainPage = -1;
}

// setSelectionState() reports back to noteSelectionState(), which here stores the same state that
// was just read, so the record does not change during the loop.
void ZoPDFPagesScene::showSelectionInCells()
{
    for (ZoPDFPageGraphicItem *cell : qAsConst(cellList))
        cell->setSelectionState(selectionState(cell->pageIndex()));
}

void ZoPDFPagesScene::selectOnly(int p_first, int p_last)
{
    mainPage = -1;
    selected.clear();
    for (int page = std::max(p_first, 0); page <= p_last; ++page)
        selected.insert(page);
    showSelectionInCells();
}

void ZoPDFPagesScene::clearSelection(bool p_silent)
{
    // Taken before selectOnly(0, -1) empties the record; that empty range selects nothing.
    const bool changed = !selected.isEmpty() || mainPage >= 0;
    selectOnly(0, -1);
    if (changed && !p_silent)
        emit sMainSelectedChanged(nullptr);
}

QList<int> ZoPDFPagesScene::selectedPages() const
{
    QList<int> result = selected.values();
    std::sort(result.begin(), result.end());
    return result;
}

void ZoPDFPagesScene::makeMain(int p_pageIndex)
{
    if (p_pageIndex >= 0 && p_pageIndex < pages) {
        // Recorded before scrolling, so a cell made by the scroll gets its main state in
        // appendCell().
        selected.insert(p_pageIndex);
        mainPage = p_pageIndex;
        // Brings the page's cell into being when it was far from view.
        for (QGraphicsView *view : views())
            view->ensureVisible(pageRect(p_pageIndex), VisibleMargin, VisibleMargin);
        showSelectionInCells();
    }
    // Emitted for a page out of range too, and with null when the main page has no cell.
    emit sMainSelectedChanged(mainSelected());
}

void ZoPDFPagesScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *p_event)
{
    QGraphicsScene::mouseReleaseEvent(p_event);
    if (p_event->button() != Qt::LeftButton)
        return;
    QGraphicsItem *item = itemAt(p_event->scenePos(), QTransform());
    auto *clicked = item ? dynamic_cast<ZoPDFPageGraphicItem *>(item->topLevelItem()) : nullptr;
    if (!clicked)
        return;

    const Qt::KeyboardModifiers modifiers = p_event->modifiers();
    const int current = mainPage;
    if (modifiers & Qt::ControlModifier) {
        // The old main page stays in the set and becomes an ordinary selected page.
        mainPage = -1;
        showSelectionInCells();
    } else if ((modifiers & Qt::ShiftModifier) && current >= 0) {
        selectOnly(std::min(current, clicked->pageIndex()), std::max(current, clicked->pageIndex()));
    } else {
        clearSelection(true);
    }
    makeMain(clicked->pageIndex());
    p_event->accept();
}

void ZoPDFPagesScene::keyReleaseEvent(QKeyEvent *p_event)
{
    QGraphicsScene::keyReleaseEvent(p_event);
    const bool current = mainPage >= 0;
    const int key = p_event->key();
    if (key == Qt::Key_Delete) {
        if (current)
            emit sPageEditActionButtonClicked(ZoPDFPageEditActionButtonGraphicItem::Delete, mainPage);
        return;
    }
    if (key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Down)
        return;

    const int c = std::max(columnCount, 1);
    const int m = current ? mainPage : 0;
    int target = m;
    // Moves stop at the first and last page: with 10 pages and 3 columns, Down from page 8 gives
    // min(11, 9) = 9. Without a main page any arrow goes to page 0.
    if (current) {
        switch (key) {
        case Qt::Key_Left: target = std::max(m - 1, 0); break;
        case Qt::Key_Up: target = std::max(m - c, 0); break;
        case Qt::Key_Right: target = std::min(m + 1, pages - 1); break;
        default: target = std::min(m + c, pages - 1); break;
        }
    }

    if ((p_event->modifiers() & Qt::ShiftModifier) && current) {
        // The run of selected pages touching the main page keeps its far end as the anchor.
        int low = m;
        // With pages 3 to 5 selected and 5 as main, low reaches 3 and Left leaves 3 to 4. With 3
        // as main, low stays at 3, so high finds 5 and Left gives 2 to 5. The set holds no
        // negative page, so the walk down ends at 0 at the latest.
        while (selected.contains(low - 1))
            --low;
        int anchor = low;
        if (low == m) {
            int high = m;
            while (selected.contains(high + 1))
                ++high;
            anchor = high;
        }
        selectOnly(std::min(anchor, target), std::max(anchor, target));
    } else {
        // Silent, because makeMain() emits the one signal for the whole change.
        clearSelection(true);
    }
    makeMain(target);
    p_event->accept();
}

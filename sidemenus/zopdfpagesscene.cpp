#include "sidemenus/zopdfpagesscene.h"

#include "sidemenus/zopdfpagegraphicitem.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QSet>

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
}

void ZoPDFPagesScene::appendCell(ZoPDFPageGraphicItem *p_cell)
{
    addItem(p_cell);
    cellList << p_cell;
}

void ZoPDFPagesScene::keepNewestCells(int p_count)
{
    while (cellList.size() > std::max(p_count, 0)) {
        ZoPDFPageGraphicItem *oldest = cellList.takeFirst();
        removeItem(oldest);
        delete oldest;
    }
}

ZoPDFPageGraphicItem *ZoPDFPagesScene::cell(int p_pageIndex) const
{
    if (p_pageIndex >= 0 && p_pageIndex < cellList.size() && cellList[p_pageIndex]->pageIndex() == p_pageIndex)
        return cellList[p_pageIndex];
    for (ZoPDFPageGraphicItem *cell : cellList) {
        if (cell->pageIndex() == p_pageIndex)
            return cell;
    }
    return nullptr;
}

ZoPDFPageGraphicItem *ZoPDFPagesScene::mainSelected() const
{
    for (ZoPDFPageGraphicItem *cell : cells()) {
        if (cell->selectionState() == ZoPDFPageGraphicItem::MainSelected)
            return cell;
    }
    return nullptr;
}

void ZoPDFPagesScene::clearSelection(bool p_silent)
{
    bool changed = false;
    for (ZoPDFPageGraphicItem *cell : cells()) {
        if (cell->selectionState() != ZoPDFPageGraphicItem::NotSelected) {
            cell->setSelectionState(ZoPDFPageGraphicItem::NotSelected);
            changed = true;
        }
    }
    if (changed && !p_silent)
        emit sMainSelectedChanged(nullptr);
}

QList<int> ZoPDFPagesScene::selectedPages() const
{
    QList<int> result;
    for (ZoPDFPageGraphicItem *cell : cells()) {
        if (cell->selectionState() != ZoPDFPageGraphicItem::NotSelected && cell->pageIndex() >= 0)
            result << cell->pageIndex();
    }
    std::sort(result.begin(), result.end());
    return result;
}

void ZoPDFPagesScene::makeMain(ZoPDFPageGraphicItem *p_cell)
{
    if (p_cell) {
        p_cell->setSelectionState(ZoPDFPageGraphicItem::MainSelected);
        for (QGraphicsView *view : views())
            view->ensureVisible(p_cell, VisibleMargin, VisibleMargin);
    }
    emit sMainSelectedChanged(p_cell);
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
    ZoPDFPageGraphicItem *current = mainSelected();
    if (modifiers & Qt::ControlModifier) {
        for (ZoPDFPageGraphicItem *cell : cells()) {
            if (cell->selectionState() != ZoPDFPageGraphicItem::NotSelected)
                cell->setSelectionState(ZoPDFPageGraphicItem::Selected);
        }
    } else if ((modifiers & Qt::ShiftModifier) && current) {
        const int low = std::min(current->pageIndex(), clicked->pageIndex());
        const int high = std::max(current->pageIndex(), clicked->pageIndex());
        for (ZoPDFPageGraphicItem *cell : cells()) {
            const bool inside = cell->pageIndex() >= low && cell->pageIndex() <= high;
            cell->setSelectionState(inside ? ZoPDFPageGraphicItem::Selected : ZoPDFPageGraphicItem::NotSelected);
        }
    } else {
        clearSelection(true);
    }
    makeMain(clicked);
    p_event->accept();
}

void ZoPDFPagesScene::keyReleaseEvent(QKeyEvent *p_event)
{
    QGraphicsScene::keyReleaseEvent(p_event);
    ZoPDFPageGraphicItem *current = mainSelected();
    const int key = p_event->key();
    if (key == Qt::Key_Delete) {
        if (current)
            emit sPageEditActionButtonClicked(ZoPDFPageEditActionButtonGraphicItem::Delete, current->pageIndex());
        return;
    }
    if (key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Down)
        return;

    const int c = std::max(columnCount, 1);
    const int m = current ? current->pageIndex() : 0;
    int target = m;
    if (current) {
        switch (key) {
        case Qt::Key_Left: target = std::max(m - 1, 0); break;
        case Qt::Key_Up: target = std::max(m - c, 0); break;
        case Qt::Key_Right: target = std::min(m + 1, pages - 1); break;
        default: target = std::min(m + c, pages - 1); break;
        }
    }

    if ((p_event->modifiers() & Qt::ShiftModifier) && current) {
        QSet<int> selected;
        for (ZoPDFPageGraphicItem *cell : cells()) {
            if (cell->selectionState() != ZoPDFPageGraphicItem::NotSelected)
                selected.insert(cell->pageIndex());
        }
        // The run of selected pages touching the main page keeps its far end as the anchor.
        int low = m;
        while (selected.contains(low - 1))
            --low;
        int anchor = low;
        if (low == m) {
            int high = m;
            while (selected.contains(high + 1))
                ++high;
            anchor = high;
        }
        const int from = std::min(anchor, target);
        const int to = std::max(anchor, target);
        for (ZoPDFPageGraphicItem *cell : cells()) {
            const bool inside = cell->pageIndex() >= from && cell->pageIndex() <= to;
            cell->setSelectionState(inside ? ZoPDFPageGraphicItem::Selected : ZoPDFPageGraphicItem::NotSelected);
        }
    } else {
        clearSelection(true);
    }
    makeMain(cell(target));
    p_event->accept();
}

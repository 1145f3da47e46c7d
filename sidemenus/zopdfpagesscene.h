// The cells of the thumbnails and the selection of pages by mouse and keyboard: one main
// selected page plus further selected pages. Cells exist only for the rows in and near
// view (the pages view makes and drops them as it scrolls), so the selection is kept by
// page here and a cell shows its page's state.
#pragma once

#include "sidemenus/zopdfpageeditactionbuttongraphicitem.h"

#include <QGraphicsScene>
#include <QSet>

class ZoPDFPageGraphicItem;

class ZoPDFPagesScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit ZoPDFPagesScene(QObject *p_parent);

    int columns() const { return columnCount; }
    int rows() const { return rowCount; }
    int pageCount() const { return pages; }
    void setGrid(int p_columns, int p_rows, int p_pageCount);

    // The cells that exist, in page order.
    const QList<ZoPDFPageGraphicItem *> &cells() const { return cellList; }
    // Adds a cell laid out for its page, in page order, and shows its page's selection;
    // the scene owns it.
    void appendCell(ZoPDFPageGraphicItem *p_cell);
    // Keeps the p_count cells added last and deletes the older ones.
    void keepNewestCells(int p_count);
    // Deletes the cells of pages outside p_first..p_last.
    void keepCellsOfPages(int p_first, int p_last);
    // The cell of p_pageIndex; none while its row is far from view.
    ZoPDFPageGraphicItem *cell(int p_pageIndex) const;
    // The page's place in the grid, whether or not its cell exists.
    QRectF pageRect(int p_pageIndex) const;
    ZoPDFPageGraphicItem *mainSelected() const;
    int mainSelectedPage() const { return mainPage; }
    int selectionState(int p_pageIndex) const;
    // Records the state a cell was given for its page.
    void noteSelectionState(int p_pageIndex, int p_state);
    void clearSelection(bool p_silent);
    // The pages of every cell that is selected, main or not, ascending.
    QList<int> selectedPages() const;

signals:
    void sMainSelectedChanged(ZoPDFPageGraphicItem *p_mainSelected);
    void sPageEditActionButtonClicked(ZoPDFPageEditActionButtonGraphicItem::EditActionType p_editAction,
                                      int p_pageNr);

protected:
    void keyReleaseEvent(QKeyEvent *p_event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *p_event) override;

private:
    void makeMain(int p_pageIndex);
    // Gives every page in p_first..p_last (or none when p_first > p_last) the state
    // Selected and the others none, the main page included.
    void selectOnly(int p_first, int p_last);
    void showSelectionInCells();

    int columnCount = 0;
    int rowCount = 0;
    int pages = 0;
    QList<ZoPDFPageGraphicItem *> cellList;
    int mainPage = -1;
    // Every selected page, the main one included.
    QSet<int> selected;
};

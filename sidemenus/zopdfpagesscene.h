// The cells of the thumbnails, one per page in page order, and their selection by mouse
// and keyboard: one main selected page plus further selected pages.
#pragma once

#include "sidemenus/zopdfpageeditactionbuttongraphicitem.h"

#include <QGraphicsScene>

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

    // The cells, oldest first; after a layout cell k shows page k.
    const QList<ZoPDFPageGraphicItem *> &cells() const { return cellList; }
    // Adds a cell after the others; the scene owns it.
    void appendCell(ZoPDFPageGraphicItem *p_cell);
    // Keeps the p_count cells added last and deletes the older ones.
    void keepNewestCells(int p_count);
    ZoPDFPageGraphicItem *cell(int p_pageIndex) const;
    ZoPDFPageGraphicItem *mainSelected() const;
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
    void makeMain(ZoPDFPageGraphicItem *p_cell);

    int columnCount = 0;
    int rowCount = 0;
    int pages = 0;
    QList<ZoPDFPageGraphicItem *> cellList;
};

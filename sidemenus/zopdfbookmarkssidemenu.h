// The "bookmarks" panel: the document's outline as a tree, edited in place. The outline lives
// in the engine document only; every edit goes to the engine at once and the tree is rebuilt
// from it whenever its structure may differ. A single selected bookmark is handed to the
// bookmark properties panel.
#pragma once

#include "engine/fpdf_view.h"
#include "view/zopdfsidemenu.h"

#include <QItemSelection>
#include <QModelIndex>

#include <memory>

class QAction;
#include <QDropEvent>
#include <QMimeData>
class QStandardItem;
class ZoPDFBookmarkProperties;
class ZoPDFBookmarksItemModel;
class ZoTreeView;

class ZoPDFBookmarksSideMenu : public ZoPDFSideMenu
{
    Q_OBJECT

public:
    ZoPDFBookmarksSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_view);
    ~ZoPDFBookmarksSideMenu() override;

    void createFromView() override;
    // Builds the tree the first time; it stays empty until then.
    void ensureFilled();
    // Rebuilds the tree from the engine.
    void refresh();
    bool isFilled() const { return filled; }

    ZoPDFBookmarksItemModel *model() const { return itemModel; }
    ZoTreeView *treeView() const { return tree; }
    ZoPDFBookmarkProperties *properties() const { return editProperties.get(); }
    QAction *newAction() const { return actionNew; }
    QAction *deleteAction() const { return actionDelete; }
    QAction *renameAction() const { return actionRename; }
    QAction *propertiesAction() const { return actionProperties; }
    QAction *previousAction() const { return actionPrevious; }
    QAction *nextAction() const { return actionNext; }
    QAction *foldAllAction() const { return actionFoldAll; }
    QAction *unfoldAllAction() const { return actionUnfoldAll; }

    static FPDF_BOOKMARK bookmarkOfIndex(const QModelIndex &p_index);
    static FPDF_BOOKMARK bookmarkOfItem(const QStandardItem *p_item);
    // The first index, depth first, holding the bookmark; invalid when none does.
    QModelIndex indexOfBookmark(FPDF_BOOKMARK p_bookmark) const;
    // In the order the tree shows its rows; invalid when there is none.
    QModelIndex nextIndex(const QModelIndex &p_index) const;
    QModelIndex previousIndex(const QModelIndex &p_index) const;

public slots:
    void onViewItemExpanded(const QModelIndex &p_index);
    void onViewItemCollapsed(const QModelIndex &p_index);
    void onViewItemClicked(const QModelIndex &p_index);
    void onViewItemActivated(const QModelIndex &p_index);
    void onViewItemSelectionChanged(const QItemSelection &p_selected, const QItemSelection &p_deselected);
    void onModelItemChanged(QStandardItem *p_item);
    void onModelPreDropMimeData(const QMimeData *p_data, Qt::DropAction p_action, int p_row, int p_column,
                                const QModelIndex &p_parent);
    void onViewPostDropEvent(QDropEvent *p_event);
    void onActionRefreshTriggered();
    void onActionNewTriggered();
    void onActionDeleteTriggered();
    void onActionRenameTriggered();
    void onActionFoldAllTriggered();
    void onActionUnfoldAllTriggered();
    void onActionEditTriggered();
    void onActionNextTriggered();
    void onActionPrevTriggered();
    void editPropertiesEdited();

protected:
    void showEvent(QShowEvent *p_event) override;

private:
    FPDF_DOCUMENT engineDocument() const;
    void markModified();
    // The items whose branch the engine has open.
    QList<QStandardItem *> fillItem(FPDF_DOCUMENT p_document, QStandardItem *p_root);
    void updateItem(QStandardItem *p_item);
    void updateItems(const QModelIndex &p_start = QModelIndex());
    void cancelRename();
    void showProperties(bool p_selectTab);
    void stepTo(const QModelIndex &p_target);
    QModelIndexList selectedIndexesBreadthFirst() const;
    QModelIndexList selectedIndexesDepthFirst() const;
    QStandardItem *newItem(FPDF_BOOKMARK p_bookmark) const;
    void updateActions();

    ZoPDFBookmarksItemModel *itemModel;
    ZoTreeView *tree;
    QAction *actionNew;
    QAction *actionDelete;
    QAction *actionRename;
    QAction *actionProperties;
    QAction *actionFoldAll;
    QAction *actionUnfoldAll;
    QAction *actionPrevious;
    QAction *actionNext;
    bool ignoreExpandChanges = false;
    bool ignoreItemChanges = false;
    bool filled = false;
    FPDF_BOOKMARK firstMovedBookmark = nullptr;
    std::unique_ptr<ZoPDFBookmarkProperties> editProperties;
};

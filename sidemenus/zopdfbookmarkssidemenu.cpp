// The "bookmarks" panel: the outline shown, followed and edited in place.
#include "sidemenus/zopdfbookmarkssidemenu.h"

#include "app/zobreadthfirstabstractitemmodeliterator.h"
#include "app/zodepthfirstabstractitemmodeliterator.h"
#include "app/zodocument.h"
#include "app/zoiconloader.h"
#include "app/zotooltip.h"
#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "interaction/zopdfbookmarkproperties.h"
#include "interaction/zopdfitemhandles.h"
#include "pdf/zopdfbookmarkhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdflibrary.h"
#include "sidemenus/zopdfbookmarksitemmodel.h"
#include "view/zopdfactionorigin.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zotreeview.h"
#include "widgets/misc/zouiscale.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMutexLocker>
#include <QSet>
#include <QStandardItem>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

// Shows a document's outline as a tree and writes the user's edits straight into the engine. The
// tree is filled on first use; from then on the engine handle stored in an item ties a row to its
// bookmark and outlives a rebuild, which indexes do not. Creating and deleting change engine and
// tree side by side, while a drop moves the bookmarks in the engine and then rebuilds the tree.
// Two ignore flags keep changes made by the panel itself from being written back as user edits. A
// single selected row also feeds the properties page, whose edits come back through sEdited.
const char BookmarkIcon[] = ":img/sidemenu/bookmarks/bookmark.svg";

// Sets a flag for the lifetime of the guard and restores its former value.
class FlagGuard
{
public:
    // The former value is copied before the body sets the flag. Putting that value back, rather
    // than false, lets guards nest: an inner guard on a flag that is already true leaves it true
    // for the outer one.
    explicit FlagGuard(bool &p_flag) : flag(p_flag), old(p_flag) { flag = true; }
    ~FlagGuard() { flag = old; }
    // A copy would restore the flag a second time, at the end of its own life.
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &flag;
    const bool old;
};

} // namespace

ZoPDFBookmarksSideMenu::ZoPDFBookmarksSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_view)
    : ZoPDFSideMenu(p_parent, p_view, Bookmarks),
      itemModel(new ZoPDFBookmarksItemModel(this)),
      tree(new ZoTreeView(this)),
      editProperties(std::make_unique<ZoPDFBookmarkProperties>())
{
    // The tool bar and the context menu share these action objects, so enabling or disabling one
    // shows in both places. A null icon path gives an action without an icon.
    const auto makeAction = [this](const QString &p_text, const char *p_icon, const QString &p_whatsThis) {
        auto *action = new QAction(p_icon ? loadIcon(QLatin1String(p_icon)) : QIcon(), p_text, this);
        action->setWhatsThis(p_whatsThis);
        action->setIconVisibleInMenu(false);
        return action;
    };
    actionNew = makeAction(tr("Create new"), ":img/misc/new.svg", tr("Create new bookmark from actual view."));
    actionDelete = makeAction(tr("Delete"), ":img/misc/delete.svg", tr("Delete selected bookmark(s)."));
    actionDelete->setShortcut(QKeySequence(QKeySequence::Delete));
    // This context needs the focus on a widget that holds the action itself. The in-place rename
    // editor is a child of the tree and does not hold it, so Delete pressed there edits the text
    // and leaves the bookmark alone.
    actionDelete->setShortcutContext(Qt::WidgetShortcut);
    actionRename = makeAction(tr("Rename"), nullptr, tr("Rename selected bookmark."));
    actionProperties = makeAction(tr("Properties"), nullptr, tr("Edit bookmark properties."));
    actionFoldAll = makeAction(tr("Fold all"), ":img/misc/fold_all.svg", tr("Collapse all bookmarks."));
    actionUnfoldAll = makeAction(tr("Unfold all"), ":img/misc/unfold_all.svg", tr("Expand all bookmarks."));
    actionPrevious = makeAction(tr("Previous"), ":img/misc/prev.svg", tr("Select previous bookmark."));
    actionNext = makeAction(tr("Next"), ":img/misc/next.svg", tr("Select next bookmark."));
    actionPrevious->setShortcut(QKeySequence(QKeySequence::MoveToPreviousLine));
    actionNext->setShortcut(QKeySequence(QKeySequence::MoveToNextLine));
    // Up and Down belong to the page view, the caret and form fields everywhere else in the
    // window; only inside the panel do they step through the bookmarks.
    actionPrevious->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actionNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    for (QAction *action : {actionNew, actionDelete, actionRename, actionProperties, actionFoldAll, actionUnfoldAll,
                            actionPrevious, actionNext})
        applyActionTooltip(action);
    // Nothing is selected yet; updateActions() switches these on when the selection changes.
    for (QAction *action : {actionDelete, actionRename, actionProperties, actionPrevious, actionNext})
        action->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto *toolBar = new QToolBar(this);
    toolBar->setIconSize(uiScaled(QSize(24, 24), toolBar));
    toolBar->addAction(actionNew);
    toolBar->addAction(actionDelete);
    toolBar->addAction(actionPrevious);
    toolBar->addAction(actionNext);
    toolBar->addAction(actionUnfoldAll);
    toolBar->addAction(actionFoldAll);
    layout->addWidget(toolBar);
    layout->addWidget(tree);

    tree->setModel(itemModel);
    tree->setIconSize(uiScaled(QSize(16, 16), tree));
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setDragEnabled(true);
    tree->setAcceptDrops(true);
    tree->setDropIndicatorShown(true);
    tree->setDragDropMode(QAbstractItemView::InternalMove);
    tree->setHeaderHidden(true);
    tree->setStyleSheet(loadScaledStyleSheet(QStringLiteral(":style/treeview.qss"), tree));
    tree->setIndentation(10);
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Under ActionsContextMenu the tree's own action list is the context menu, in the order it is
    // added below. Each gap needs an action of its own, because a widget lists the same action
    // just once.
    const auto separator = [this] {
        auto *action = new QAction(tree);
        action->setSeparator(true);
        return action;
    };
    tree->addActions({actionNew, actionDelete, actionRename, separator(), actionPrevious, actionNext, separator(),
                      actionFoldAll, actionUnfoldAll, separator(), actionProperties});
    // The Previous and Next shortcuts are bound to the panel itself, so that they also work
    // while the tool bar holds the focus.
    addActions({actionPrevious, actionNext});

    // This signal reports changes made by code as well as by the rename editor, which is why
    // onModelItemChanged() checks ignoreItemChanges.
    connect(itemModel, &QStandardItemModel::itemChanged, this, &ZoPDFBookmarksSideMenu::onModelItemChanged);
    connect(itemModel, &ZoPDFBookmarksItemModel::sPreDropMimeData, this,
            &ZoPDFBookmarksSideMenu::onModelPreDropMimeData);
    connect(tree, &QTreeView::expanded, this, &ZoPDFBookmarksSideMenu::onViewItemExpanded);
    connect(tree, &QTreeView::collapsed, this, &ZoPDFBookmarksSideMenu::onViewItemCollapsed);
    connect(tree, &QTreeView::clicked, this, &ZoPDFBookmarksSideMenu::onViewItemClicked);
    connect(tree, &QTreeView::activated, this, &ZoPDFBookmarksSideMenu::onViewItemActivated);
    connect(tree, &ZoTreeView::sPostDropEvent, this, &ZoPDFBookmarksSideMenu::onViewPostDropEvent);
    // Has to come after setModel(), which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZoPDFBookmarksSideMenu::onViewItemSelectionChanged);
    connect(actionNew, &QAction::triggered, this, &ZoPDFBookmarksSideMenu::onActionNewTriggered);
    connect(actionDelete, &QAction::triggered, this, &ZoPDFBookmarksSideMenu::onActionDeleteTriggered);
    connect(actionRename, &QAction::triggered, this, &ZoPDFBookmarksSideMenu::onActionRenameTriggered);
    connect(actionProperties, &QAction::triggered, this, &ZoPDFBookmarksSideMenu::onActionEditTriggered);
    connect(actionFoldAll, &QAction::triggered, this, &ZoPDFBookmarksSideMenu::onActionFoldAllTriggered);
    connect(actionUnfoldAll, &QAction::triggered, this, &ZoPDFBookmarksSideMenu::onActionUnfoldAllTriggered);
    connect(actionPrevious, &QAction::triggered, this, &ZoPDFBookmarksSideMenu::onActionPrevTriggered);
    connect(actionNext, &QAction::triggered, this, &ZoPDFBookmarksSideMenu::onActionNextTriggered);
}

// The properties panel holds the properties object through a guarded pointer and lets go of
// it when it goes with the panel; no question is asked while windows are being torn down.
ZoPDFBookmarksSideMenu::~ZoPDFBookmarksSideMenu() = default;

// Null when there is no view, no document or no engine document, so callers test this one result
// instead of the whole chain.
FPDF_DOCUMENT ZoPDFBookmarksSideMenu::engineDocument() const
{
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    return document ? document->engineDocument() : nullptr;
}

void ZoPDFBookmarksSideMenu::markModified()
{
    if (ZoPDFDocumentView *view = documentView()) {
        if (ZoDocument *document = view->document())
            document->setModified(true);
    }
}

// An invalid index gives null. The drop handler relies on this: an invalid parent index means the
// top level, and null is passed to the engine as the parent.
FPDF_BOOKMARK ZoPDFBookmarksSideMenu::bookmarkOfIndex(const QModelIndex &p_index)
{
    return p_index.isValid() ? variantToHandle<FPDF_BOOKMARK>(p_index.data(ZoPDFItemHandles::HandleRole)) : nullptr;
}

FPDF_BOOKMARK ZoPDFBookmarksSideMenu::bookmarkOfItem(const QStandardItem *p_item)
{
    return p_item ? variantToHandle<FPDF_BOOKMARK>(p_item->data(ZoPDFItemHandles::HandleRole)) : nullptr;
}

// Compares handles row by row, so the cost grows with the outline. It finds a bookmark again after
// a rebuild has made the earlier indexes useless.
QModelIndex ZoPDFBookmarksSideMenu::indexOfBookmark(FPDF_BOOKMARK p_bookmark) const
{
    if (!p_bookmark)
        return QModelIndex();
    ZoDepthFirstAbstractItemModelIterator it(itemModel);
    while (it.hasNext()) {
        const QModelIndex index = it.next();
        if (bookmarkOfIndex(index) == p_bookmark)
            return index;
    }
    return QModelIndex();
}

// The text stays empty here: fillItem() sets it from the engine, and onActionNewTriggered() leaves
// that to updateItems().
QStandardItem *ZoPDFBookmarksSideMenu::newItem(FPDF_BOOKMARK p_bookmark) const
{
    static const QIcon icon = loadIcon(QLatin1String(BookmarkIcon));
    auto *item = new QStandardItem(icon, QString());
    item->setData(ZoPDFItemHandles::handleToVariant(p_bookmark), ZoPDFItemHandles::HandleRole);
    return item;
}

void ZoPDFBookmarksSideMenu::showEvent(QShowEvent *p_event)
{
    ZoPDFSideMenu::showEvent(p_event);
    if (isVisible())
        ensureFilled();
}

// The fill has to come first. Otherwise the first show would rebuild the tree after the new row
// was added, and its rename editor would be lost.
void ZoPDFBookmarksSideMenu::createFromView()
{
    ensureFilled();
    onActionNewTriggered();
}

void ZoPDFBookmarksSideMenu::ensureFilled()
{
    if (filled)
        return;
    // Override cursors are stacked, so a return added between here and the restore would leave the
    // wait cursor on for the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With a unique connection, running this again cannot connect the slot twice and update the
    // row twice for one edit.
    connect(editProperties.get(), &ZoPDFProperties::sEdited, this, &ZoPDFBookmarksSideMenu::editPropertiesEdited,
            Qt::UniqueConnection);
    refresh();
    filled = true;
    QApplication::restoreOverrideCursor();
}

void ZoPDFBookmarksSideMenu::onActionRefreshTriggered()
{
    refresh();
}

void ZoPDFBookmarksSideMenu::refresh()
{
    FPDF_DOCUMENT document = engineDocument();
    if (!document) {
        updateItems();
        return;
    }
    // Without this guard, opening a branch below would reach onViewItemExpanded(), and merely
    // showing the outline would mark the document as modified.
    FlagGuard expandGuard(ignoreExpandChanges);
    FlagGuard itemGuard(ignoreItemChanges);
    // Deletes the items, so item pointers and indexes taken before a refresh must not be used
    // after it. Keep the bookmark handle instead and look it up with indexOfBookmark().
    itemModel->clear();
    // The fill has just read every title and open state; opening the open branches is all
    // that is left of bringing the items up to date.
    for (QStandardItem *item : fillItem(document, itemModel->invisibleRootItem()))
        tree->setExpanded(item->index(), true);
}

// Builds the items detached from the model and hands them over at once, so that the model
// announces one insertion instead of one per bookmark. The walk is iterative and remembers
// every bookmark it placed: a damaged outline may chain its items into a cycle (First or
// Next pointing back) or nest them deeper than the stack allows.
QList<QStandardItem *> ZoPDFBookmarksSideMenu::fillItem(FPDF_DOCUMENT p_document, QStandardItem *p_root)
{
    QList<QStandardItem *> topLevel;
    QList<QStandardItem *> open;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // One set serves the whole walk, not one per branch, so a bookmark reachable from two
        // parents gets a single row, under the parent that is read first.
        QSet<FPDF_BOOKMARK> placed;
        // Each entry: a placed item whose children are still to be read.
        std::vector<std::pair<QStandardItem *, FPDF_BOOKMARK>> pending;
        const auto placeChildren = [&](QStandardItem *p_parent, FPDF_BOOKMARK p_bookmark) {
            QList<QStandardItem *> children;
            for (FPDF_BOOKMARK child = FPDFBookmark_GetFirstChild(p_document, p_bookmark); child;
                 child = FPDFBookmark_GetNextSibling(p_document, child)) {
                // Stops the chain instead of skipping the item, since following its siblings would
                // go round again. With A, B and a Next from B back to A, the rows are A and B and
                // the loop ends at the second A.
                if (placed.contains(child))
                    break;
                // Recorded before its children are read, so an item that names itself as its first
                // child simply gets no children.
                placed.insert(child);
                QStandardItem *item = newItem(child);
                const QString title = ZoPDFBookmarkHelper::title(child);
                item->setText(title);
                item->setToolTip(title);
                children << item;
                pending.emplace_back(item, child);
            }
            // Only the first call comes without a parent: a null bookmark asks the engine for the
            // top-level items, which have no item to hang on yet.
            if (p_parent) {
                // The open flag is read here, under the lock already held, and matters only for
                // items that have children.
                if (!children.isEmpty() && FPDFBookmark_IsOpen(p_bookmark))
                    open << p_parent;
                p_parent->appendRows(children);
            } else {
                topLevel = children;
            }
        };
        placeChildren(nullptr, nullptr);
        while (!pending.empty()) {
            // Copied before the pop, and not held by reference, because placeChildren() adds to
            // the same vector and may move its storage. Taking the last entry first does not
            // disturb the row order, as the children of one parent are attached together in chain
            // order.
            const auto next = pending.back();
            pending.pop_back();
            placeChildren(next.first, next.second);
        }
    }
    p_root->appendRows(topLevel);
    // Left for the caller to expand, since an item has a valid index only after the append above
    // has put it into the model.
    return open;
}

// Setting the text or the expansion emits the signals that write edits back, so the caller must
// hold both ignore flags, as updateItems() does. A null item or one without a handle is left
// alone.
void ZoPDFBookmarksSideMenu::updateItem(QStandardItem *p_item)
{
    FPDF_BOOKMARK bookmark = bookmarkOfItem(p_item);
    if (!p_item || !bookmark)
        return;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    const QString title = ZoPDFBookmarkHelper::title(bookmark);
    p_item->setText(title);
    p_item->setToolTip(title);
    const bool open = FPDFBookmark_IsOpen(bookmark);
    const QModelIndex index = p_item->index();
    // A leaf has nothing to show open; expanding it would only cost the view.
    if (p_item->hasChildren() && tree->isExpanded(index) != open)
        tree->setExpanded(index, open);
}

void ZoPDFBookmarksSideMenu::updateItems(const QModelIndex &p_start)
{
    FlagGuard expandGuard(ignoreExpandChanges);
    FlagGuard itemGuard(ignoreItemChanges);
    ZoDepthFirstAbstractItemModelIterator it(itemModel, p_start.isValid() ? &p_start : nullptr);
    while (it.hasNext())
        updateItem(itemModel->itemFromIndex(it.next()));
}

// Stores the open state the user chose, so that the next refresh opens the same branches.
// Expansions made by the panel itself arrive with the flag set and are dropped.
void ZoPDFBookmarksSideMenu::onViewItemExpanded(const QModelIndex &p_index)
{
    FPDF_DOCUMENT document = engineDocument();
    FPDF_BOOKMARK bookmark = bookmarkOfIndex(p_index);
    if (ignoreExpandChanges || !document || !bookmark)
        return;
    {
        // The lock covers the engine call alone and is released before markModified() tells the
        // document.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        FPDFBookmark_SetOpen(document, bookmark, 1);
    }
    markModified();
}

// The counterpart of onViewItemExpanded(): it stores 0, under the same conditions.
void ZoPDFBookmarksSideMenu::onViewItemCollapsed(const QModelIndex &p_index)
{
    FPDF_DOCUMENT document = engineDocument();
    FPDF_BOOKMARK bookmark = bookmarkOfIndex(p_index);
    if (ignoreExpandChanges || !document || !bookmark)
        return;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        FPDFBookmark_SetOpen(document, bookmark, 0);
    }
    markModified();
}

void ZoPDFBookmarksSideMenu::onActionFoldAllTriggered()
{
    tree->collapseAll();
}

void ZoPDFBookmarksSideMenu::onActionUnfoldAllTriggered()
{
    tree->expandAll();
}

// The selection model lists rows in the order of its ranges, not of the tree, so the model is
// walked to get a fixed order: upper levels first. Creating and deleting depend on it.
QModelIndexList ZoPDFBookmarksSideMenu::selectedIndexesBreadthFirst() const
{
    QModelIndexList list;
    QItemSelectionModel *selection = tree->selectionModel();
    if (!selection || !selection->hasSelection())
        return list;
    ZoBreadthFirstAbstractItemModelIterator it(itemModel);
    it.collectMatching(list, [selection](const QModelIndex &p_index) { return selection->isSelected(p_index); });
    return list;
}

// Lists a parent directly before its descendants, which is the order seen on screen. The drop
// handler uses it to keep the dragged bookmarks in sequence.
QModelIndexList ZoPDFBookmarksSideMenu::selectedIndexesDepthFirst() const
{
    QModelIndexList list;
    QItemSelectionModel *selection = tree->selectionModel();
    if (!selection || !selection->hasSelection())
        return list;
    ZoDepthFirstAbstractItemModelIterator it(itemModel);
    it.collectMatching(list, [selection](const QModelIndex &p_index) { return selection->isSelected(p_index); });
    return list;
}

void ZoPDFBookmarksSideMenu::onActionNewTriggered()
{
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocumentSingleView *singleView = view ? view->activeSingleView() : nullptr;
    FPDF_DOCUMENT document = engineDocument();
    if (!singleView || !document)
        return;
    const ZoPDFDestination destination = singleView->currentDestination();
    const QModelIndexList selected = selectedIndexesBreadthFirst();
    const QString title = tr("Untitled");
    // The last one breadth-first is the deepest selected row, and the lowest of that level. With
    // chapter 2 and section 1.1 selected, the new bookmark follows section 1.1.
    const QModelIndex reference = selected.isEmpty() ? QModelIndex() : selected.last();

    FPDF_BOOKMARK created = nullptr;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        FPDF_BOOKMARK sibling = bookmarkOfIndex(reference);
        FPDF_BOOKMARK parent = sibling ? FPDFBookmark_GetParent(document, sibling) : nullptr;
        // The length is counted in bytes, two for each UTF-16 unit: the eight letters of
        // "Untitled" give 16. The sibling's own parent is passed along, so the new bookmark lands
        // on the same level.
        created = FPDFBookmark_Insert(document, reinterpret_cast<FPDF_WIDESTRING>(title.utf16()),
                                      static_cast<unsigned long>(title.size() * 2), parent, sibling, 1);
        if (!created)
            return;
        ZoPDFBookmarkHelper::setDestination(document, created, destination);
    }

    QStandardItem *item = newItem(created);
    if (reference.isValid()) {
        // The row has to land where the engine put the bookmark, directly after the reference. A
        // top-level reference has an invalid parent index, for which itemFromIndex() gives null,
        // hence the invisible root.
        QStandardItem *parentItem = reference.parent().isValid() ? itemModel->itemFromIndex(reference.parent())
                                                                 : itemModel->invisibleRootItem();
        FlagGuard itemGuard(ignoreItemChanges);
        parentItem->insertRow(reference.row() + 1, item);
    } else {
        FlagGuard itemGuard(ignoreItemChanges);
        itemModel->invisibleRootItem()->appendRow(item);
    }
    // Closes an editor still open on another row. This comes before the selection below, because
    // cancelRename() puts the old selection back.
    cancelRename();
    tree->selectionModel()->select(item->index(), QItemSelectionModel::ClearAndSelect);
    // The row was selected just above; this only moves the current index and leaves the selection
    // as it is.
    tree->selectionModel()->setCurrentIndex(item->index(), QItemSelectionModel::NoUpdate);
    updateItems(item->index());
    tree->scrollTo(item->index());
    // Works because the new row is now the only one selected. The title must already be in the
    // item, so that the editor opens with it.
    onActionRenameTriggered();
    markModified();
}

void ZoPDFBookmarksSideMenu::onActionDeleteTriggered()
{
    FPDF_DOCUMENT document = engineDocument();
    // For a tree with A, its child A1 and B, all selected, the list is A, B, A1, and the loop
    // below deletes A1, then B, then A.
    const QModelIndexList selected = selectedIndexesBreadthFirst();
    if (!document || selected.isEmpty())
        return;
    bool removed = false;
    // Backwards: descendants before their ancestors and later rows before earlier ones, so
    // every index still names its row when its turn comes. The lock is let go before a row
    // leaves the model, since the selection change it causes may ask the user a question.
    for (int i = selected.size() - 1; i >= 0; --i) {
        const QModelIndex &index = selected.at(i);
        bool unlinked = false;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            unlinked = FPDFBookmark_Delete(document, bookmarkOfIndex(index));
        }
        // A row the engine refuses to unlink stays, so the tree keeps showing the outline the
        // file holds.
        if (!unlinked)
            continue;
        itemModel->removeRow(index.row(), index.parent());
        removed = true;
    }
    // If the engine refused every deletion, the document does not count as modified.
    if (removed)
        markModified();
}

// The tree has one column, so one selected index means one row. The text the user commits arrives
// in onModelItemChanged().
void ZoPDFBookmarksSideMenu::onActionRenameTriggered()
{
    const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
    if (selected.size() == 1)
        tree->edit(selected.first());
}

void ZoPDFBookmarksSideMenu::onModelItemChanged(QStandardItem *p_item)
{
    FPDF_BOOKMARK bookmark = bookmarkOfItem(p_item);
    if (ignoreItemChanges || !bookmark)
        return;
    // The engine still holds the old title at this point. It shows whether the text really
    // changed, as a new tooltip emits the same signal, and it is what an emptied row falls back
    // to.
    const QString title = ZoPDFBookmarkHelper::title(bookmark);
    const QString text = p_item->text();
    if (title == text)
        return;
    // The item is changed again below, and each change would call this slot once more.
    FlagGuard itemGuard(ignoreItemChanges);
    if (text.isEmpty()) {
        p_item->setText(title);
        p_item->setToolTip(title);
        return;
    }
    ZoPDFBookmarkHelper::setTitle(bookmark, text);
    p_item->setToolTip(text);
    markModified();
}

// Drops an open editor without committing its text. Resetting the view also clears the selection
// and the expanded rows, so both are brought back: the selection from a copy, the expansion from
// the engine's open states. The current index is not restored; both callers set it afterwards.
void ZoPDFBookmarksSideMenu::cancelRename()
{
    if (!tree->isEditing())
        return;
    const QItemSelection selection = tree->selectionModel()->selection();
    tree->reset();
    tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    updateItems();
}

void ZoPDFBookmarksSideMenu::onViewItemClicked(const QModelIndex &p_index)
{
    onViewItemActivated(p_index);
}

void ZoPDFBookmarksSideMenu::onViewItemActivated(const QModelIndex &p_index)
{
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocumentSingleView *singleView = view ? view->activeSingleView() : nullptr;
    FPDF_DOCUMENT document = engineDocument();
    FPDF_BOOKMARK bookmark = bookmarkOfIndex(p_index);
    if (!singleView || !document || !bookmark)
        return;
    // Either the action or the destination gets filled, depending on the target type. For other
    // types both stay empty and the activation does nothing.
    FPDF_ACTION action = nullptr;
    ZoPDFDestination destination;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        switch (FPDFBookmark_GetTargetType(bookmark)) {
        case ZOPDF_TARGET_ACTION:
            action = FPDFBookmark_GetAction(bookmark);
            break;
        case ZOPDF_TARGET_EXPLICIT_DEST:
        case ZOPDF_TARGET_NAMED_DEST:
            destination = ZoPDFBookmarkHelper::destination(document, bookmark);
            break;
        default:
            break;
        }
    }
    // The action asks its security question in a local event loop, so it runs outside the
    // engine lock.
    if (action) {
        // Handed over by address, so it has to live until executeAction() returns.
        const ZoPDFActionOrigin origin = ZoPDFActionOrigin::fromBookmark(bookmark);
        singleView->executeAction(action, &origin);
    } else if (destination.isValid()) {
        singleView->goToDestination(destination);
    }
}

// Finds the row shown below this one, without entering collapsed branches. With A open over A1 and
// A2, followed by B, A leads to A1 and A2 leads to B; after B the result is invalid.
QModelIndex ZoPDFBookmarksSideMenu::nextIndex(const QModelIndex &p_index) const
{
    if (!p_index.isValid())
        return QModelIndex();
    if (tree->isExpanded(p_index) && itemModel->hasChildren(p_index))
        return itemModel->index(0, 0, p_index);
    // Climbs until some ancestor has a following sibling: A2 has none, so its parent A is tried,
    // and B is found.
    for (QModelIndex at = p_index; at.isValid(); at = at.parent()) {
        const QModelIndex sibling = at.sibling(at.row() + 1, 0);
        if (sibling.isValid())
            return sibling;
    }
    return QModelIndex();
}

QModelIndex ZoPDFBookmarksSideMenu::previousIndex(const QModelIndex &p_index) const
{
    if (!p_index.isValid())
        return QModelIndex();
    // Above a first child stands its parent. For the first top-level row that parent is invalid,
    // which means there is nothing before it.
    if (p_index.row() == 0)
        return p_index.parent();
    QModelIndex at = p_index.sibling(p_index.row() - 1, 0);
    // Goes down to the last visible descendant of the sibling above: from B to A, and on to A2 if
    // A is open. A collapsed A is itself the answer.
    while (tree->isExpanded(at) && itemModel->rowCount(at) > 0)
        at = itemModel->index(itemModel->rowCount(at) - 1, 0, at);
    return at;
}

void ZoPDFBookmarksSideMenu::stepTo(const QModelIndex &p_target)
{
    if (!p_target.isValid())
        return;
    // Has to run before the new selection is made, since it restores the old one. It resets the
    // view and not the model, so p_target stays valid.
    cancelRename();
    tree->selectionModel()->setCurrentIndex(p_target, QItemSelectionModel::ClearAndSelect);
    tree->scrollTo(p_target);
    onViewItemActivated(p_target);
}

// The target is worked out afresh at each step, because folding a branch changes which row comes
// next without changing the selection.
void ZoPDFBookmarksSideMenu::onActionNextTriggered()
{
    const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
    if (selected.size() == 1)
        stepTo(nextIndex(selected.first()));
}

void ZoPDFBookmarksSideMenu::onActionPrevTriggered()
{
    const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
    if (selected.size() == 1)
        stepTo(previousIndex(selected.first()));
}

void ZoPDFBookmarksSideMenu::updateActions()
{
    const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
    const bool single = selected.size() == 1;
    actionDelete->setEnabled(!selected.isEmpty());
    actionRename->setEnabled(single);
    actionProperties->setEnabled(single);
    // The test for a single selection comes first and keeps first() from being called on an empty
    // list.
    actionNext->setEnabled(single && nextIndex(selected.first()).isValid());
    actionPrevious->setEnabled(single && previousIndex(selected.first()).isValid());
}

// Runs for selections made by code as well. Passing false updates the properties page without
// asking for its tab to be selected.
void ZoPDFBookmarksSideMenu::onViewItemSelectionChanged(const QItemSelection &, const QItemSelection &)
{
    updateActions();
    showProperties(false);
}

void ZoPDFBookmarksSideMenu::onActionEditTriggered()
{
    showProperties(true);
}

void ZoPDFBookmarksSideMenu::showProperties(bool p_selectTab)
{
    ZoPDFDocumentView *view = documentView();
    if (!view)
        return;
    // One properties object serves all bookmarks, so the panel lets go of it before it is pointed
    // at another one. With no row or several rows selected the method ends below and the panel
    // stays empty.
    view->showPropertiesSideMenu(nullptr, false);
    // Read after the call above, which can ask the user a question, so that the selection used is
    // the one that holds now.
    const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
    ZoPDFDocument *document = view->pdfDocument();
    if (selected.size() != 1 || !document || !document->engineDocument())
        return;
    ZoPDFDocumentFormFieldInterface *form = document->formField();
    editProperties->setEngineDocument(document->engineDocument());
    editProperties->setPageCount(document->pageCount());
    editProperties->setFormHandle(form ? form->formHandle() : nullptr);
    editProperties->setBookmark(bookmarkOfIndex(selected.first()));
    view->showPropertiesSideMenu(editProperties.get(), p_selectTab);
}

// Finds the row by its handle, because the tree may have been rebuilt since the properties were
// shown. A bookmark that no longer has a row is ignored.
void ZoPDFBookmarksSideMenu::editPropertiesEdited()
{
    const QModelIndex index = indexOfBookmark(editProperties->bookmark());
    if (!index.isValid())
        return;
    updateItems(index);
    // Colour and style are not stored in the item, so changing them alone makes the model emit
    // nothing; the row has to be repainted explicitly.
    tree->update(index);
}

// Carries the drop out in the engine, before the base model touches the rows. What moves is taken
// from the selection, not from the mime data, and is turned into handles, which stay usable when
// onViewPostDropEvent() rebuilds the tree.
void ZoPDFBookmarksSideMenu::onModelPreDropMimeData(const QMimeData *, Qt::DropAction p_action, int p_row, int,
                                                    const QModelIndex &p_parent)
{
    FPDF_DOCUMENT document = engineDocument();
    if (!document || !tree->selectionModel() || p_action != Qt::MoveAction)
        return;
    QModelIndexList dragged = selectedIndexesDepthFirst();
    // Only the top-most dragged items move; their descendants go along with them.
    for (int i = dragged.size() - 1; i >= 0; --i) {
        // Going backwards keeps removals from shifting rows still to be tested, and ancestors come
        // earlier in the list, so they are still there to be found. A, A1 and B selected leaves A
        // and B.
        for (QModelIndex up = dragged.at(i).parent(); up.isValid(); up = up.parent()) {
            if (dragged.contains(up)) {
                dragged.removeAt(i);
                break;
            }
        }
    }
    QList<FPDF_BOOKMARK> moved;
    for (const QModelIndex &index : dragged) {
        if (FPDF_BOOKMARK bookmark = bookmarkOfIndex(index))
            moved << bookmark;
    }
    FPDF_BOOKMARK parent = bookmarkOfIndex(p_parent);
    // These values stand for a drop onto an item, where p_row is -1, or below the last row. They
    // match what onActionNewTriggered() passes when it appends.
    FPDF_BOOKMARK reference = nullptr;
    int after = 1;
    if (p_row >= 0) {
        const QModelIndex at = itemModel->index(p_row, 0, p_parent);
        if (at.isValid()) {
            // In a drop between two rows p_row names the lower one, so the bookmarks go before it.
            reference = bookmarkOfIndex(at);
            after = 0;
            // A dragged bookmark cannot serve as its own anchor. For rows X, Y, Z with Y dropped
            // at row 1, the anchor becomes X with after set to 1, and Y keeps its place.
            if (moved.contains(reference)) {
                const QModelIndex above = itemModel->index(p_row - 1, 0, p_parent);
                if (above.isValid()) {
                    reference = bookmarkOfIndex(above);
                    after = 1;
                } else {
                    // Dropped at the very top onto a dragged row: before the first row that
                    // stays, so that the dragged bookmarks come first, as the user placed them.
                    reference = nullptr;
                    // For rows X, Y, Z with X and Y dragged to row 0, the search passes Y and
                    // settles on Z; after is still 0, so they go before Z.
                    for (int row = p_row + 1; row < itemModel->rowCount(p_parent); ++row) {
                        FPDF_BOOKMARK below = bookmarkOfIndex(itemModel->index(row, 0, p_parent));
                        if (!moved.contains(below)) {
                            reference = below;
                            break;
                        }
                    }
                }
            }
        }
    }
    // Kept as a handle for scrolling after the rebuild, which no index would survive.
    firstMovedBookmark = moved.isEmpty() ? nullptr : moved.first();
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // Only the first bookmark uses the drop position; each later one goes after the one just
        // moved, which keeps their order. B and D dropped before F: B goes before F, then D after
        // B, giving B, D, F.
        for (FPDF_BOOKMARK bookmark : moved) {
            FPDFBookmark_Move(document, bookmark, parent, reference, after);
            reference = bookmark;
            after = 1;
        }
    }
    markModified();
}

void ZoPDFBookmarksSideMenu::onViewPostDropEvent(QDropEvent *)
{
    // The base model has rearranged rows on its own by now. Rebuilding from the engine makes the
    // tree show the order the moves really produced.
    refresh();
    if (firstMovedBookmark) {
        const QModelIndex index = indexOfBookmark(firstMovedBookmark);
        if (index.isValid())
            tree->scrollTo(index);
        // Cleared so that the handle is not used again after a later drop that sets none.
        firstMovedBookmark = nullptr;
    }
}

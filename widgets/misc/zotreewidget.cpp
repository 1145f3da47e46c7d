// A tree widget with sibling walks.
#include "widgets/misc/zotreewidget.h"

namespace {

// Finds a sibling by its index, within the parent or, for an item without one, among the tree's
// top-level items. From the last of three, index 2, an offset of 1 gives 3, which is out of range
// and yields null.
QTreeWidgetItem *siblingAt(QTreeWidgetItem *p_item, int p_offset)
{
    if (!p_item)
        return nullptr;
    if (QTreeWidgetItem *parent = p_item->parent()) {
        const int index = parent->indexOfChild(p_item) + p_offset;
        return index >= 0 && index < parent->childCount() ? parent->child(index) : nullptr;
    }
    QTreeWidget *tree = p_item->treeWidget();
    if (!tree)
        return nullptr;
    const int index = tree->indexOfTopLevelItem(p_item);
    // Without this test, -1 plus an offset of 1 would give 0 and return the tree's first item.
    if (index < 0)
        return nullptr;
    const int wanted = index + p_offset;
    return wanted >= 0 && wanted < tree->topLevelItemCount() ? tree->topLevelItem(wanted) : nullptr;
}

} // namespace

ZoTreeWidget::ZoTreeWidget(QWidget *p_parent) : QTreeWidget(p_parent) {}

ZoTreeWidget::~ZoTreeWidget() = default;

QTreeWidgetItem *ZoTreeWidget::nextSiblingItem(QTreeWidgetItem *p_item)
{
    return siblingAt(p_item, 1);
}

QTreeWidgetItem *ZoTreeWidget::previousSiblingItem(QTreeWidgetItem *p_item)
{
    return siblingAt(p_item, -1);
}

// A tree widget with walks between the items of one level.
#pragma once

#include <QTreeWidget>

class ZoTreeWidget : public QTreeWidget
{
public:
    explicit ZoTreeWidget(QWidget *p_parent = nullptr);
    ~ZoTreeWidget() override;

    // The item after or before p_item on its level; null at either end, for null, or for
    // an item in no tree.
    static QTreeWidgetItem *nextSiblingItem(QTreeWidgetItem *p_item);
    static QTreeWidgetItem *previousSiblingItem(QTreeWidgetItem *p_item);
};

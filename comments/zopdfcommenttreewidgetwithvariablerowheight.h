// The comments panel's tree: rows as high as their wrapped contents at the tree's width.
#pragma once

#include "widgets/misc/zotreewidget.h"

class QAbstractItemView;

class ZoPDFCommentTreeWidgetWithVariableRowHeight : public ZoTreeWidget
{
public:
    explicit ZoPDFCommentTreeWidgetWithVariableRowHeight(QWidget *p_parent = nullptr);
    ~ZoPDFCommentTreeWidgetWithVariableRowHeight() override;

    // Makes the view ask every row for its size again; one call after a batch of changes.
    static void relayoutRows(QAbstractItemView *p_view);
    // The item of a model index of this tree (the delegate speaks in indexes).
    QTreeWidgetItem *itemOf(const QModelIndex &p_index) const { return itemFromIndex(p_index); }

protected:
    void resizeEvent(QResizeEvent *p_event) override;
};

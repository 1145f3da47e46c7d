// A tree view that lets its owner see a drop before and after the model takes it.
#pragma once

#include <QTreeView>

class ZoTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit ZoTreeView(QWidget *p_parent = nullptr);
    ~ZoTreeView() override;

    bool isDragging() const { return state() == QAbstractItemView::DraggingState; }
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

signals:
    void sPreDropEvent(QDropEvent *p_event);
    void sPostDropEvent(QDropEvent *p_event);

protected:
    void dropEvent(QDropEvent *p_event) override;
};

// The items of one ribbon group, laid out in a grid at one size level: small and medium
// items three to a column, large items a column each.
#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class ZoRibbonItem;

class ZoRibbonCategoryContent : public QWidget
{
    Q_OBJECT

public:
    explicit ZoRibbonCategoryContent(QWidget *p_parent);
    ~ZoRibbonCategoryContent() override;

    // The item's widget becomes a child of the content; laid out by the next arrangeItems().
    bool addItem(ZoRibbonItem *p_item);
    const QList<ZoRibbonItem *> &itemList() const { return items; }

    int size() const { return contentSize; }
    bool canGrow() const;
    bool canShrink() const;
    void grow();
    void shrink();
    void resetToLargest();
    void resetToSmallest();

    void arrangeItems();

private:
    QList<ZoRibbonItem *> items;
    int contentSize;
    QGridLayout *grid = nullptr;
};

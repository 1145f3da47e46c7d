// One labelled group of a ribbon page. When the page runs out of room the group folds
// into a single drop-down button whose popup shows the items at full size.
#pragma once

#include <QIcon>
#include <QWidget>

class QGridLayout;
class QLabel;
class QToolButton;
class ZoRibbonCategoryContent;

class ZoRibbonCategory : public QWidget
{
    Q_OBJECT

public:
    ZoRibbonCategory(QWidget *p_parent, const QString &p_name, const QString &p_label, const QIcon &p_icon);
    ~ZoRibbonCategory() override;

    ZoRibbonCategoryContent *content() const { return contentWidget; }
    QToolButton *dropDown() const { return dropDownButton; }
    QWidget *dropDownPage() const { return dropDownWidget; }
    QLabel *caption() const { return label; }
    bool isCollapsed() const { return collapsed; }
    void setCollapsed(bool p_collapsed);

private:
    QIcon icon;
    ZoRibbonCategoryContent *contentWidget = nullptr;
    QToolButton *dropDownButton = nullptr;
    QWidget *dropDownWidget = nullptr;
    QLabel *label = nullptr;
    bool collapsed = false;
    QGridLayout *grid = nullptr;
};

// The checkable button of one ribbon page in the tab row.
#pragma once

#include "widgets/ribbon/zoribbontabbaritem.h"

#include <QPushButton>

class ZoRibbonTab;

class ZoRibbonTabButton : public QPushButton, public ZoRibbonTabBarItem
{
    Q_OBJECT

public:
    ZoRibbonTabButton(QWidget *p_parent, const QString &p_name, const QString &p_text);
    ~ZoRibbonTabButton() override;

    QString name() const override { return objectName(); }

    ZoRibbonTab *tab = nullptr;

signals:
    void sTabButtonClicked(ZoRibbonTabButton *p_button, bool p_checked);

public slots:
    void onClicked(bool p_checked);
};

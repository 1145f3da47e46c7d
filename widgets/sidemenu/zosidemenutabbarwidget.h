// The stack inside a side menu's panel that holds every tab; only the open one shows.
#pragma once

#include <QWidget>

class ZoSideMenuTabBarWidget : public QWidget
{
    Q_OBJECT

public:
    ZoSideMenuTabBarWidget(QWidget *p_parent, bool p_mirrored);
    ~ZoSideMenuTabBarWidget() override;
};

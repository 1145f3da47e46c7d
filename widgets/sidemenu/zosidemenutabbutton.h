// The square button of one side-menu tab in the menu's button column.
#pragma once

#include <QPushButton>

class ZoSideMenuTab;

class ZoSideMenuTabButton : public QPushButton
{
    Q_OBJECT

public:
    ZoSideMenuTabButton(QWidget *p_parent, bool p_mirrored, const QString &p_name, const QIcon &p_icon,
                        const QString &p_toolTip);
    ~ZoSideMenuTabButton() override;

    // The tab this button opens; set by the menu, which owns both.
    ZoSideMenuTab *tab() const { return buttonTab; }
    void setTab(ZoSideMenuTab *p_tab) { buttonTab = p_tab; }

signals:
    void sTabButtonClicked(ZoSideMenuTabButton *p_button, bool p_checked);

public slots:
    void onClicked(bool p_checked);

private:
    ZoSideMenuTab *buttonTab = nullptr;
};

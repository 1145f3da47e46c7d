// A menu that opens beside its tool button so that it stays on the screen: below and
// left-aligned where it fits, above or right-aligned where it does not.
#pragma once

#include <QMenu>

class ZoMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ZoMenu(QWidget *p_parent = nullptr);
    ~ZoMenu() override;

    // Where the menu goes for a button's global frame rectangle and the available area of
    // the button's screen.
    static QPoint placement(const QRect &p_button, const QRect &p_available, const QSize &p_menu);

protected:
    void showEvent(QShowEvent *p_event) override;

private:
    void placeBesideButton();
};

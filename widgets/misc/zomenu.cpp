// A menu that opens beside its tool button.
#include "widgets/misc/zomenu.h"

#include <QScreen>
#include <QTimer>
#include <QToolButton>

// Moves a tool button's menu next to the button after it has been shown, choosing the side by the
// room left on the screen.
ZoMenu::ZoMenu(QWidget *p_parent) : QMenu(p_parent) {}

ZoMenu::~ZoMenu() = default;

QPoint ZoMenu::placement(const QRect &p_button, const QRect &p_available, const QSize &p_menu)
{
    QPoint at;
    // With the screen's right edge at 1919, a button from 1900 to 1919 and a menu 200 wide, only
    // 19 is left, so x is 1720 and both end at 1919.
    if (p_available.right() - p_button.left() < p_menu.width())
        at.setX(p_button.right() - p_menu.width() + 1);
    else
        at.setX(p_button.left());
    if (p_available.bottom() - p_button.bottom() < p_menu.height())
        at.setY(p_button.top() - p_menu.height());
    else
        at.setY(p_button.bottom() + 1);
    return at;
}

void ZoMenu::showEvent(QShowEvent *p_event)
{
    QMenu::showEvent(p_event);
    // Placed once the menu has its final size.
    QTimer::singleShot(0, this, &ZoMenu::placeBesideButton);
}

void ZoMenu::placeBesideButton()
{
    auto *button = qobject_cast<QToolButton *>(parentWidget());
    if (!button || !button->screen() || !button->parentWidget())
        return;
    // The parent button alone is not enough: the menu must be the one it opens, directly or
    // through its default action.
    const bool ours = button->menu() == this || (button->defaultAction() && button->defaultAction()->menu() == this);
    if (!ours)
        return;
    const QRect frame(button->mapToGlobal(QPoint(0, 0)), button->frameGeometry().size());
    move(placement(frame, button->screen()->availableGeometry(), size()));
}

// Entries of the application menu.
#include "widgets/ribbon/zoribbonmainmenubutton.h"
#include "widgets/misc/zouiscale.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>

namespace {
// Holds back the hover signal until the pointer has rested on the entry, and passes clicks on
// unless the entry has a submenu. Entering starts a one-shot timer, leaving stops it, and the
// timeout emits sHoveredAWhile with the button itself. When an action is added or changed,
// properties of the default action can override the icon size and the height.
constexpr int hoverDelayMs = 250;
} // namespace

ZoRibbonMainMenuButton::ZoRibbonMainMenuButton(QWidget *p_parent) : QToolButton(p_parent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setIconSize(uiScaled(QSize(48, 48), this));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    hoverTimer.setSingleShot(true);
    hoverTimer.setInterval(hoverDelayMs);
    hoverTimer.setTimerType(Qt::PreciseTimer);
    connect(&hoverTimer, &QTimer::timeout, this, &ZoRibbonMainMenuButton::onHoveredAWhileTimerTimeout);
}

ZoRibbonMainMenuButton::~ZoRibbonMainMenuButton() = default;

void ZoRibbonMainMenuButton::onHoveredAWhileTimerTimeout()
{
    emit sHoveredAWhile(this);
}

void ZoRibbonMainMenuButton::enterEvent(QEvent *p_event)
{
    QToolButton::enterEvent(p_event);
    // Without a default action there is no content to announce, so hovering has no effect.
    if (defaultAction())
        hoverTimer.start();
}

void ZoRibbonMainMenuButton::leaveEvent(QEvent *p_event)
{
    QToolButton::leaveEvent(p_event);
    if (defaultAction())
        hoverTimer.stop();
}

bool ZoRibbonMainMenuButton::takesClicks() const
{
    // An entry with a submenu shows its content on hover; a click would pop the submenu
    // up as an ordinary menu on top of the pane.
    return !defaultAction() || !defaultAction()->menu();
}

void ZoRibbonMainMenuButton::mousePressEvent(QMouseEvent *p_event)
{
    // Press and release go through the same test, so the base class does not get one without the
    // other.
    if (takesClicks())
        QToolButton::mousePressEvent(p_event);
}

void ZoRibbonMainMenuButton::mouseReleaseEvent(QMouseEvent *p_event)
{
    if (takesClicks())
        QToolButton::mouseReleaseEvent(p_event);
}

void ZoRibbonMainMenuButton::actionEvent(QActionEvent *p_event)
{
    QToolButton::actionEvent(p_event);
    if (p_event->type() != QEvent::ActionAdded && p_event->type() != QEvent::ActionChanged)
        return;
    QAction *action = defaultAction();
    if (!action)
        return;
    // Setting a dynamic property sends no action event by itself, so it should be set before the
    // action is given to the button.
    const QVariant iconSize = action->property("custom_icon_size");
    // A missing or unusable value keeps the size set last; it does not bring back the
    // constructor's 48 x 48.
    if (iconSize.isValid() && iconSize.canConvert<QSize>())
        setIconSize(uiScaled(iconSize.toSize(), this));
    const QVariant height = action->property("use_fixed_height");
    if (height.isValid() && height.canConvert<int>())
        setFixedHeight(uiScaled(height.toInt(), this));
}

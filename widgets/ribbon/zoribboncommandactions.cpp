// Command actions and buttons of the ribbon's items.
#include "widgets/ribbon/zoribboncommandactions.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoiconloader.h"
#include "widgets/misc/zouiscale.h"

#include <QToolButton>

ZoCommandAction *createRibbonCommandAction(ZoCommandManager *p_manager, const ZoRibbonActionSpec &p_spec)
{
    ZoCommandAction *action = p_manager->createCommandAction(p_spec.commandId, loadIcon(p_spec.iconPath), p_spec.text,
                                                             p_spec.checkable, p_spec.syncFlags);
    action->setEnabled(false);
    if (!p_spec.shortcut.isEmpty()) {
        action->setShortcut(p_spec.shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setApplicationShortcut(true);
    }
    action->setWhatsThis(p_spec.whatsThis);
    ZoAction::applyTooltip(action, p_spec.tooltipTitle);
    if (!p_spec.quickPinCategory.isEmpty())
        action->setQuickPinInfo(true, p_spec.quickPinCategory, p_spec.quickPinLabel);
    return action;
}

QToolButton *createRibbonCommandButton(QWidget *p_parent, ZoCommandAction *p_action)
{
    auto *button = new QToolButton(p_parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(uiScaled(24, p_parent), uiScaled(24, p_parent)));
    button->setFixedSize(uiScaled(28, p_parent), uiScaled(28, p_parent));
    p_action->setParent(button);
    button->setDefaultAction(p_action);
    return button;
}

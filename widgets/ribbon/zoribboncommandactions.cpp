// Command actions and buttons of the ribbon's items.
#include "widgets/ribbon/zoribboncommandactions.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoiconloader.h"
#include "widgets/misc/zouiscale.h"

#include <QToolButton>

ZoCommandAction *createRibbonCommandAction(ZoCommandManager *p_manager, const ZoRibbonActionInfo &p_info)
{
    ZoCommandAction *action = p_manager->createCommandAction(p_info.commandId, loadIcon(p_info.iconPath), p_info.text,
                                                             p_info.checkable, p_info.syncFlags);
    action->setEnabled(false);
    if (!p_info.shortcut.isEmpty()) {
        action->setShortcut(p_info.shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setApplicationShortcut(true);
    }
    action->setWhatsThis(p_info.whatsThis);
    ZoAction::applyTooltip(action, p_info.tooltipTitle);
    if (!p_info.quickPinCategory.isEmpty())
        action->setQuickPinInfo(true, p_info.quickPinCategory, p_info.quickPinLabel);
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

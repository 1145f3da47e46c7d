// Command actions and buttons of the ribbon's items.
#include "widgets/ribbon/zoribboncommandactions.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcatalogue.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoiconloader.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zoribbonitem.h"

#include <QToolButton>

// Turns command ids into ready actions and puts them on tool buttons. For a catalogue command,
// catalogueActionInfo collects the presentation and createRibbonCommandAction builds the action
// from it, disabled at first. An action can also be made ahead: premakeCatalogueCommandAction
// parks it under a holder, and takeCatalogueCommandAction later fetches it from there or makes a
// new one if none waits. createRibbonCommandButton finally makes the button the action's owner.
ZoCommandAction *createRibbonCommandAction(ZoCommandManager *p_manager, const ZoRibbonActionInfo &p_info)
{
    const QIcon icon = p_info.deferredIcon ? loadIconDeferred(p_info.iconPath) : loadIcon(p_info.iconPath);
    ZoCommandAction *action =
        p_manager->createCommandAction(p_info.commandId, icon, p_info.text, p_info.checkable, p_info.syncFlags);
    action->setEnabled(false);
    if (!p_info.shortcut.isEmpty()) {
        action->setShortcut(p_info.shortcut);
        // The shortcut then works from any window of the application, not just the one that shows
        // the action.
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setApplicationShortcut(true);
    }
    action->setWhatsThis(p_info.whatsThis);
    ZoAction::applyTooltip(action, p_info.tooltipTitle);
    if (!p_info.quickPinCategory.isEmpty())
        action->setQuickPinInfo(true, p_info.quickPinCategory, p_info.quickPinLabel);
    return action;
}

static_assert(int(ZoCommandCatalogue::Small) == int(ZoRibbonItem::Small) &&
                  int(ZoCommandCatalogue::Medium) == int(ZoRibbonItem::Medium) &&
                  int(ZoCommandCatalogue::Large) == int(ZoRibbonItem::Large),
              "the catalogue's sizes are the ribbon items' sizes");

ZoRibbonActionInfo catalogueActionInfo(ZoCommandId p_id, const QString &p_quickPinCategory)
{
    ZoRibbonActionInfo info;
    info.commandId = p_id;
    info.quickPinCategory = p_quickPinCategory;
    const ZoCommandCatalogue::Presentation *entry = ZoCommandCatalogue::find(p_id);
    Q_ASSERT_X(entry, "catalogueActionInfo", "a command shown by an action has a catalogue entry");
    // Q_ASSERT_X vanishes in release builds, so there an unknown id still yields an info, with
    // nothing filled in but the id and the quick-pin category.
    if (!entry)
        return info;
    info.iconPath = entry->iconPath();
    info.text = entry->translatedText();
    info.shortcut = entry->keySequence();
    info.whatsThis = entry->whatsThis();
    info.quickPinLabel = entry->quickPinLabel();
    info.checkable = entry->checkable;
    info.syncFlags = entry->syncFlags;
    info.tooltipTitle = entry->tooltipTitle();
    return info;
}

ZoCommandAction *createCatalogueCommandAction(ZoCommandManager *p_manager, ZoCommandId p_id,
                                              const QString &p_quickPinCategory)
{
    return createRibbonCommandAction(p_manager, catalogueActionInfo(p_id, p_quickPinCategory));
}

// One call provides for one later take; an action that nobody takes stays with p_holder and is
// deleted with it.
ZoCommandAction *premakeCatalogueCommandAction(QWidget *p_holder, ZoCommandManager *p_manager, ZoCommandId p_id,
                                               const QString &p_quickPinCategory)
{
    // Most of these wait for a page that may never be shown: their drawings are read when drawn.
    ZoRibbonActionInfo info = catalogueActionInfo(p_id, p_quickPinCategory);
    info.deferredIcon = true;
    ZoCommandAction *action = createRibbonCommandAction(p_manager, info);
    // A widget parent also lets the root manager's shortcut dispatch take the action.
    action->setParent(p_holder);
    return action;
}

// A waiting action is matched by command id alone and keeps the quick-pin category it was made
// with; p_quickPinCategory counts just for a newly made one. Either way the caller should give the
// result a parent, as createRibbonCommandButton does.
ZoCommandAction *takeCatalogueCommandAction(QObject *p_holder, ZoCommandManager *p_manager, ZoCommandId p_id,
                                            const QString &p_quickPinCategory)
{
    if (p_holder) {
        // Children keep the order in which they were made: the first waiting one is taken.
        for (QObject *child : p_holder->children()) {
            auto *action = qobject_cast<ZoCommandAction *>(child);
            if (action && action->commandId() == p_id) {
                // Leaving the holder keeps a later call from handing out the same action: with two
                // waiting for one id, the first two calls get one each and the third creates its
                // own. It also changes the child list being looped over, so the loop must end
                // right here.
                action->setParent(nullptr);
                return action;
            }
        }
    }
    return createCatalogueCommandAction(p_manager, p_id, p_quickPinCategory);
}

QToolButton *createRibbonCommandButton(QWidget *p_parent, ZoCommandAction *p_action)
{
    auto *button = new QToolButton(p_parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(uiScaled(24, p_parent), uiScaled(24, p_parent)));
    button->setFixedSize(uiScaled(28, p_parent), uiScaled(28, p_parent));
    p_action->setParent(button);
    // The button now follows its action, taking over icon, tooltip and enabled state, and a click
    // triggers it. As the action is also the button's child, it lives no longer than the button.
    button->setDefaultAction(p_action);
    return button;
}

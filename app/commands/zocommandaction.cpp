// Triggering a command action: the command is found from the root, given the action's
// checked state and custom data and run; a menu entry then passes its look and id on to
// the tool button that holds the menu.
#include "app/commands/zocommandaction.h"

#include "app/commands/zocommand.h"
#include "app/commands/zocommandmanager.h"

#include <QMenu>
#include <QMetaType>
#include <QSet>
#include <QToolButton>

// What one user trigger has done so far while it climbs from a menu entry to the
// buttons above it.
struct ZoCommandAction::TriggerChain
{
    QSet<const ZoCommand *> ran;
    QSet<const ZoCommandAction *> visited;
};

ZoCommandAction::ZoCommandAction(ZoCommandManager *p_manager, ZoCommandId p_commandId, const QIcon &p_icon,
                                 const QString &p_text, bool p_checkable, int p_syncFlags)
    : ZoAction(p_icon, p_text, nullptr), owner(p_manager), id(p_commandId), flags(p_syncFlags)
{
    static const int registered = qRegisterMetaType<ZoCommandAction *>();
    Q_UNUSED(registered);
    static quint64 made = 0;
    serial = ++made;
    setCheckable(p_checkable);
    connect(this, &QAction::triggered, this, &ZoCommandAction::onTriggered);
}

ZoCommandAction::~ZoCommandAction()
{
    emit sDestroyed(this);
}

void ZoCommandAction::setCustomDataValue(const QString &p_key, const QVariant &p_value)
{
    if (p_key.isEmpty())
        return;
    data.insert(p_key, p_value);
}

void ZoCommandAction::applyCustomData(const QVariantHash &p_data)
{
    data = p_data;
    emit sCustomDataApplied(data);
}

void ZoCommandAction::setQuickPinInfo(bool p_pinnable, const QString &p_category, const QString &p_label)
{
    pinnable = p_pinnable;
    pinCategory = p_category;
    pinLabel = p_label;
}

void ZoCommandAction::onTriggered(bool p_checked)
{
    TriggerChain chain;
    triggerCommand(p_checked, chain);
}

void ZoCommandAction::triggerCommand(bool p_checked, TriggerChain &p_chain)
{
    if (!owner || p_chain.visited.contains(this))
        return;
    p_chain.visited.insert(this);

    QPointer<ZoCommandAction> self(this);
    // A chosen entry that activates its tool button with this same command would run it
    // twice: once as the entry, not yet checked, and once more as the button. Only the
    // button's run, which leaves the command in its final state, takes place.
    QPointer<ZoCommand> deferred;
    if (ZoCommand *command = owner->findCommandFromRoot(id)) {
        if (isCheckable())
            command->setChecked(p_checked);
        if (activatesSameCommand(command))
            deferred = command;
        else
            runOnce(command, p_chain);
    }
    // The run may close what held this action (a document view and its actions).
    if (!self)
        return;

    QPointer<ZoCommandAction> target(flags ? syncTarget() : nullptr);
    if (target) {
        if (flags & SyncIcon)
            target->setIcon(icon());
        if (flags & SyncText)
            target->setText(text());
        if (flags & SyncCommandId)
            target->id = id;
        if (flags & SyncCustomData)
            target->data = data;
        if (flags & SyncToolTip)
            target->setToolTip(toolTip());
        if ((flags & SyncActivate) && target->isCheckable()) {
            target->setChecked(true);
            if (target)
                target->triggerCommand(true, p_chain);
        }
    }
    // Should a receiver of the button's change signals have removed the button, the
    // entry's command still runs.
    if (self && deferred && !p_chain.ran.contains(deferred))
        runOnce(deferred, p_chain);
}

void ZoCommandAction::runOnce(ZoCommand *p_command, TriggerChain &p_chain)
{
    if (p_chain.ran.contains(p_command))
        return;
    p_chain.ran.insert(p_command);
    p_command->setCustomData(data);
    p_command->run(nullptr, nullptr);
}

ZoCommandAction *ZoCommandAction::syncTarget() const
{
    auto *menu = qobject_cast<QMenu *>(parent());
    if (!menu)
        return nullptr;
    auto *button = qobject_cast<QToolButton *>(menu->parent());
    if (!button)
        return nullptr;
    auto *target = qobject_cast<ZoCommandAction *>(button->defaultAction());
    return target == this ? nullptr : target;
}

bool ZoCommandAction::activatesSameCommand(const ZoCommand *p_command) const
{
    if (!(flags & SyncActivate))
        return false;
    const ZoCommandAction *target = syncTarget();
    if (!target || !target->isCheckable() || !target->owner)
        return false;
    const ZoCommandId targetId = (flags & SyncCommandId) ? id : target->id;
    return target->owner->findCommandFromRoot(targetId) == p_command;
}

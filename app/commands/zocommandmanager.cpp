// Command registry, lookup through the manager tree, and mirroring of command state into
// the actions that stand for the commands.
#include "app/commands/zocommandmanager.h"

#include <algorithm>

#include "app/commands/zocommand.h"
#include "app/commands/zocommandaction.h"

#include <QWidget>

// Keeps the commands and actions of one node in a tree of managers and holds the two in step.
// Lookups run from the root down through enabled nodes, while a state change signalled by a
// command goes out to the actions of the whole tree with the same id. The refresh methods work the
// other way round: they start from the actions and fetch the state of whichever command each id
// now reaches. They are therefore needed after managers are switched on or off, which signals
// nothing by itself.
ZoCommandManager::ZoCommandManager(ZoCommandManager *p_parent) : QObject(nullptr)
{
    // The QObject parent stays null, so a parent manager does not delete its children. A manager
    // given itself as parent becomes a root; linked to itself, it would keep root() climbing
    // forever.
    if (p_parent && p_parent != this) {
        parentNode = p_parent;
        parentNode->children.insert(this);
    }
}

ZoCommandManager::~ZoCommandManager()
{
    if (parentNode)
        parentNode->children.remove(this);
    // Children outlive this manager as roots of their own. With the link cleared, their
    // destructors do not reach back into this one.
    for (ZoCommandManager *child : qAsConst(children))
        child->parentNode = nullptr;
    children.clear();

    // The set is emptied before the deletions, so a lookup made while a command is being destroyed
    // cannot return one that is already gone.
    const QSet<ZoCommand *> owned = commands;
    commands.clear();
    qDeleteAll(owned);

    // Each deletion removes the action from the live set through its destroyed signal.
    const QSet<ZoCommandAction *> snapshot = actions;
    for (ZoCommandAction *action : snapshot) {
        // An action deleted together with an earlier one has already left the live set; its
        // pointer in the snapshot must not be deleted again.
        if (actions.contains(action))
            delete action;
    }
}

bool ZoCommandManager::registerCommand(ZoCommand *p_command)
{
    if (!p_command)
        return false;
    // Registering the same object twice succeeds without a second round of connects, which would
    // run the slots twice for each change.
    if (commands.contains(p_command))
        return true;
    // Ids are unique within one manager only; another manager of the tree may hold the same id.
    if (ownCommand(p_command->id()))
        return false;
    commands.insert(p_command);
    connect(p_command, &ZoCommand::sEnabledChanged, this, &ZoCommandManager::onCommandEnabledChanged);
    connect(p_command, &ZoCommand::sCheckedChanged, this, &ZoCommandManager::onCommandCheckedChanged);
    connect(p_command, &ZoCommand::sCustomDataChanged, this, &ZoCommandManager::onCommandCustomDataChanged);
    return true;
}

ZoCommandAction *ZoCommandManager::createCommandAction(ZoCommandId p_commandId, const QIcon &p_icon,
                                                       const QString &p_text, bool p_checkable, int p_syncFlags)
{
    auto *action = new ZoCommandAction(this, p_commandId, p_icon, p_text, p_checkable, p_syncFlags);
    addCommandAction(action);
    return action;
}

// Also moves an action over from another manager, so that it sits in one set and only one
// destructor deletes it.
void ZoCommandManager::addCommandAction(ZoCommandAction *p_action)
{
    if (!p_action)
        return;
    ZoCommandManager *previous = p_action->manager();
    if (previous && previous != this && previous->actions.remove(p_action))
        disconnect(p_action, &ZoCommandAction::sDestroyed, previous, &ZoCommandManager::onCommandActionDestroyed);
    p_action->setManager(this);
    // An action already held here is connected already; a new one from createCommandAction names
    // this manager but is not in the set yet, so it goes on.
    if (actions.contains(p_action))
        return;
    actions.insert(p_action);
    connect(p_action, &ZoCommandAction::sDestroyed, this, &ZoCommandManager::onCommandActionDestroyed);
}

ZoCommandManager *ZoCommandManager::root() const
{
    const ZoCommandManager *manager = this;
    while (manager->parentNode)
        manager = manager->parentNode;
    return const_cast<ZoCommandManager *>(manager);
}

// Searches depth first, a manager's own command before those of its children. The children have no
// fixed order, so an id held by several siblings gives a definite answer only while just one of
// them is enabled.
ZoCommand *ZoCommandManager::findCommand(ZoCommandId p_id) const
{
    if (!enabled)
        return nullptr;
    if (ZoCommand *command = ownCommand(p_id))
        return command;
    for (const ZoCommandManager *child : children) {
        if (ZoCommand *command = child->findCommand(p_id))
            return command;
    }
    return nullptr;
}

// The search begins at the root even when called on a child, so a disabled root hides every
// command of the tree.
ZoCommand *ZoCommandManager::findCommandFromRoot(ZoCommandId p_id) const
{
    return root()->findCommand(p_id);
}

int ZoCommandManager::executeCommand(ZoCommandId p_id, ZoCommandArguments *p_arguments,
                                     ZoCommandResults *p_results)
{
    ZoCommand *command = findCommandFromRoot(p_id);
    if (!command)
        return ZoCommand::ResultNoCommand;
    // The command's own enabled flag is not looked at here, and null records are passed on as they
    // are.
    return command->run(p_arguments, p_results);
}

bool ZoCommandManager::isCommandEnabled(ZoCommandId p_id) const
{
    const ZoCommand *command = ownCommand(p_id);
    return command && command->isEnabled();
}

// Works on a disabled manager too, since ownCommand ignores that flag. The actions follow through
// the command's change signal; an id not held here is ignored.
void ZoCommandManager::setCommandEnabled(ZoCommandId p_id, bool p_on)
{
    if (ZoCommand *command = ownCommand(p_id))
        command->setEnabled(p_on);
}

void ZoCommandManager::setCommandChecked(ZoCommandId p_id, bool p_on)
{
    if (ZoCommand *command = ownCommand(p_id))
        command->setChecked(p_on);
}

void ZoCommandManager::setCommandCustomData(ZoCommandId p_id, const QVariantHash &p_data)
{
    if (ZoCommand *command = ownCommand(p_id))
        command->setCustomData(p_data);
}

void ZoCommandManager::setCommandCustomDataValue(ZoCommandId p_id, const QString &p_key, const QVariant &p_value)
{
    if (ZoCommand *command = ownCommand(p_id))
        command->setCustomDataValue(p_key, p_value);
}

namespace {

// Every step re-checks the action: receivers of its change signals may delete it.
void bringActionInLine(const QPointer<ZoCommandAction> &p_action, const ZoCommand *p_command, bool p_force)
{
    // Setting a state an action already has signals nothing. With both enabled, the action goes
    // off here and on again below, giving two real changes; where the two differ, the later set is
    // a change anyway.
    if (p_force) {
        if (p_action->isEnabled() == p_command->isEnabled())
            p_action->setEnabled(!p_command->isEnabled());
        if (p_action && p_action->isChecked() == p_command->isChecked())
            p_action->setChecked(!p_command->isChecked());
    }
    if (!p_action)
        return;
    p_action->setEnabled(p_command->isEnabled());
    if (!p_action)
        return;
    p_action->setChecked(p_command->isChecked());
    if (!p_action)
        return;
    p_action->applyCustomData(p_command->customData());
}

} // namespace

void ZoCommandManager::refreshCommandActions(bool p_force)
{
    QList<QPointer<ZoCommandAction>> all;
    root()->collectActions(all);
    bringInLine(all, p_force);
}

void ZoCommandManager::refreshCommandActions(const QList<ZoCommandAction *> &p_actions, bool p_force)
{
    QList<QPointer<ZoCommandAction>> guarded;
    guarded.reserve(p_actions.size());
    // Guarded before the first update, because a receiver may delete an action further down the
    // list. The pointers passed in must still be valid at this point.
    for (ZoCommandAction *action : p_actions)
        guarded.append(action);
    bringInLine(guarded, p_force);
}

void ZoCommandManager::bringInLine(const QList<QPointer<ZoCommandAction>> &p_actions, bool p_force) const
{
    for (const QPointer<ZoCommandAction> &action : p_actions) {
        if (!action)
            continue;
        // An action whose id reaches no command keeps the state it last had.
        if (const ZoCommand *command = findCommandFromRoot(action->commandId()))
            bringActionInLine(action, command, p_force);
    }
}

bool ZoCommandManager::triggerShortcut(const QKeySequence &p_sequence)
{
    // An action without a shortcut has the empty sequence; an empty key sequence must not
    // fire it.
    if (p_sequence.isEmpty())
        return false;
    // A tool button's menu entry and a ribbon button may carry one shortcut. The entry of a
    // shown button is taken, so that the button shows what the key chose as a click on the
    // entry would; otherwise the action made first. Taking whichever the set yields first
    // would change from run to run, and such a button would follow the key only now and then.
    const QSet<ZoCommandAction *> candidates = root()->actions;
    ZoCommandAction *chosen = nullptr;
    bool chosenSyncsShownButton = false;
    for (ZoCommandAction *action : candidates) {
        if (action->shortcut() != p_sequence || !action->isApplicationShortcut() || !action->isEnabled()
            || !action->parentWidget())
            continue;
        // syncTarget found the entry's menu and its button.
        auto *button = action->syncFlags() && action->syncTarget() ? qobject_cast<QWidget *>(action->parent()->parent())
                                                                   : nullptr;
        const bool syncsShownButton = button && button->isVisible();
        // A shown button outranks age: an entry made seventh with a shown button beats an action
        // made third without one, whichever is visited first. Between equals the lower creation
        // order wins.
        if (!chosen || (syncsShownButton && !chosenSyncsShownButton)
            || (syncsShownButton == chosenSyncsShownButton && action->creationOrder() < chosen->creationOrder())) {
            chosen = action;
            chosenSyncsShownButton = syncsShownButton;
        }
    }
    if (!chosen)
        return false;
    chosen->trigger();
    return true;
}

// The pointer serves only as a key for the set and is not dereferenced, as the action is being
// destroyed.
void ZoCommandManager::onCommandActionDestroyed(ZoCommandAction *p_ca)
{
    if (p_ca)
        actions.remove(p_ca);
}

void ZoCommandManager::onCommandEnabledChanged(ZoCommand *p_command, bool p_on)
{
    if (!p_command)
        return;
    for (const QPointer<ZoCommandAction> &action : treeActionsFor(p_command->id())) {
        if (action)
            action->setEnabled(p_on);
    }
}

void ZoCommandManager::onCommandCheckedChanged(ZoCommand *p_command, bool p_on)
{
    if (!p_command)
        return;
    for (const QPointer<ZoCommandAction> &action : treeActionsFor(p_command->id())) {
        if (action)
            action->setChecked(p_on);
    }
}

void ZoCommandManager::onCommandCustomDataChanged(ZoCommand *p_command)
{
    if (!p_command)
        return;
    // Copied once, so each action gets the same data even if a receiver changes the command during
    // the loop.
    const QVariantHash data = p_command->customData();
    for (const QPointer<ZoCommandAction> &action : treeActionsFor(p_command->id())) {
        if (action)
            action->applyCustomData(data);
    }
}

ZoCommand *ZoCommandManager::ownCommand(ZoCommandId p_id) const
{
    for (ZoCommand *command : commands) {
        if (command->id() == p_id)
            return command;
    }
    return nullptr;
}

// Appends without clearing and, unlike findCommand, also enters disabled managers.
void ZoCommandManager::collectActions(QList<QPointer<ZoCommandAction>> &p_list) const
{
    for (ZoCommandAction *action : actions)
        p_list.append(action);
    for (const ZoCommandManager *child : children)
        child->collectActions(p_list);
}

QList<QPointer<ZoCommandAction>> ZoCommandManager::treeActionsFor(ZoCommandId p_id) const
{
    QList<QPointer<ZoCommandAction>> all;
    root()->collectActions(all);
    QList<QPointer<ZoCommandAction>> bound;
    for (const QPointer<ZoCommandAction> &action : qAsConst(all)) {
        // No null check is needed: nothing that could delete an action runs between collecting and
        // filtering.
        if (action->commandId() == p_id)
            bound.append(action);
    }
    return bound;
}

QList<ZoCommandAction *> ZoCommandManager::quickPinnableActions() const
{
    QList<ZoCommandAction *> pinnable;
    for (ZoCommandAction *action : actions)
        if (action->isQuickPinnable())
            pinnable.append(action);
    // The set yields its actions in no dependable order, so creation order makes the result
    // repeatable.
    std::sort(pinnable.begin(), pinnable.end(), [](const ZoCommandAction *a, const ZoCommandAction *b) {
        return a->creationOrder() < b->creationOrder();
    });
    return pinnable;
}

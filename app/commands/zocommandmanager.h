// The registry of one context's commands and of the actions bound to them. Managers form
// a tree under the main widget's root; lookups start at the root and skip disabled
// branches, so an id held by every document view reaches the active view's command.
#pragma once

#include "app/commands/zocommandid.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantHash>

class ZoCommand;
class ZoCommandAction;
class ZoCommandArguments;
class ZoCommandResults;

class ZoCommandManager : public QObject
{
    Q_OBJECT

public:
    explicit ZoCommandManager(ZoCommandManager *p_parent);
    ~ZoCommandManager() override;

    ZoCommandManager(const ZoCommandManager &) = delete;
    ZoCommandManager &operator=(const ZoCommandManager &) = delete;

    // True when the manager took ownership. A command whose id this manager already
    // holds is refused and stays the caller's to delete.
    [[nodiscard]] bool registerCommand(ZoCommand *p_command);

    ZoCommandAction *createCommandAction(ZoCommandId p_commandId, const QIcon &p_icon, const QString &p_text,
                                         bool p_checkable, int p_syncFlags);
    void addCommandAction(ZoCommandAction *p_action);
    const QSet<ZoCommandAction *> &commandActions() const { return actions; }
    // This manager's own pinnable actions in the order they were made.
    QList<ZoCommandAction *> quickPinnableActions() const;

    // Lookups skip a disabled manager with its subtree. Nothing is refreshed here: the
    // owner refreshes the actions once it has switched every manager it means to.
    void setEnabled(bool p_on) { enabled = p_on; }
    bool isEnabled() const { return enabled; }

    ZoCommandManager *parentManager() const { return parentNode; }
    ZoCommandManager *root() const;

    ZoCommand *findCommand(ZoCommandId p_id) const;
    ZoCommand *findCommandFromRoot(ZoCommandId p_id) const;
    int executeCommand(ZoCommandId p_id, ZoCommandArguments *p_arguments = nullptr,
                       ZoCommandResults *p_results = nullptr);

    // These act on this manager's own command with the id only.
    bool isCommandEnabled(ZoCommandId p_id) const;
    void setCommandEnabled(ZoCommandId p_id, bool p_on);
    void setCommandChecked(ZoCommandId p_id, bool p_on);
    void setCommandCustomData(ZoCommandId p_id, const QVariantHash &p_data);
    void setCommandCustomDataValue(ZoCommandId p_id, const QString &p_key, const QVariant &p_value);

    // Brings every action of the tree in line with the command its id now reaches; with
    // p_force every state is flipped first so that bound widgets redraw.
    void refreshCommandActions(bool p_force);
    // The same for p_actions only, such as those of widgets made just now.
    void refreshCommandActions(const QList<ZoCommandAction *> &p_actions, bool p_force);

    // Fires the first of the root's own application-shortcut actions that matches.
    bool triggerShortcut(const QKeySequence &p_sequence);

public slots:
    void onCommandActionDestroyed(ZoCommandAction *p_ca);
    void onCommandEnabledChanged(ZoCommand *p_command, bool p_on);
    void onCommandCheckedChanged(ZoCommand *p_command, bool p_on);
    void onCommandCustomDataChanged(ZoCommand *p_command);

private:
    ZoCommand *ownCommand(ZoCommandId p_id) const;
    void collectActions(QList<QPointer<ZoCommandAction>> &p_list) const;
    void bringInLine(const QList<QPointer<ZoCommandAction>> &p_actions, bool p_force) const;
    // The actions of the whole tree bound to p_id, disabled managers included. Taken as a
    // snapshot: a receiver of the action's change signals may delete actions.
    QList<QPointer<ZoCommandAction>> treeActionsFor(ZoCommandId p_id) const;

    ZoCommandManager *parentNode = nullptr;
    QSet<ZoCommandManager *> children;
    QSet<ZoCommand *> commands;
    QSet<ZoCommandAction *> actions;
    bool enabled = true;
};

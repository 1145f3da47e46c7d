// The action through which the user reaches a command: ribbon buttons and their menus,
// menus, title-bar buttons, the quick-access side menu and keyboard shortcuts. It names
// its command by id only and exchanges values with it through custom data.
#pragma once

#include "app/commands/zocommandid.h"
// The guarded pointer to the manager needs the whole class wherever this header is used.
#include "app/commands/zocommandmanager.h"
#include "app/zoaction.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantHash>

class ZoCommand;

class ZoCommandAction : public ZoAction
{
    Q_OBJECT

public:
    // What choosing this action in a tool button's menu copies into the button's default
    // action.
    enum SyncFlag
    {
        SyncText = 0x01,
        SyncIcon = 0x02,
        SyncCommandId = 0x04,
        SyncCustomData = 0x08,
        SyncToolTip = 0x10,
        // The default action, when checkable, is checked and activated with its command.
        SyncActivate = 0x20
    };

    // A null manager gives an action that is bound to nothing and whose trigger does
    // nothing.
    ZoCommandAction(ZoCommandManager *p_manager, ZoCommandId p_commandId, const QIcon &p_icon, const QString &p_text,
                    bool p_checkable, int p_syncFlags);
    ~ZoCommandAction() override;

    ZoCommandManager *manager() const { return owner; }
    ZoCommandId commandId() const { return id; }
    void setCommandId(ZoCommandId p_id) { id = p_id; }
    int syncFlags() const { return flags; }

    const QVariantHash &customData() const { return data; }
    // Staging values before a trigger: no signal.
    void setCustomData(const QVariantHash &p_data) { data = p_data; }
    void setCustomDataValue(const QString &p_key, const QVariant &p_value);
    // How a command's values reach the widgets showing this action: always signals, also
    // when nothing differs, so a widget that drifted is put right.
    void applyCustomData(const QVariantHash &p_data);

    // Set together with the shortcut and Qt::ApplicationShortcut by whoever gives the
    // action a shortcut; only such actions are matched by the root manager.
    void setApplicationShortcut(bool p_on) { applicationShortcut = p_on; }
    bool isApplicationShortcut() const { return applicationShortcut; }

    void setQuickPinInfo(bool p_pinnable, const QString &p_category, const QString &p_label);
    bool isQuickPinnable() const { return pinnable; }
    const QString &quickPinCategory() const { return pinCategory; }
    QString quickPinLabel() const { return pinLabel; }
    bool hasQuickPinLabel() const { return !pinLabel.isEmpty(); }

    // Rises with every action made in the run: where several actions stand for one
    // command, the one made first is taken, so that what shows for it stays the same.
    quint64 creationOrder() const { return serial; }

signals:
    void sCustomDataApplied(const QVariantHash &p_data);
    void sDestroyed(ZoCommandAction *p_sender);

public slots:
    void onTriggered(bool p_checked);

private:
    friend class ZoCommandManager;
    struct TriggerChain;

    void setManager(ZoCommandManager *p_manager) { owner = p_manager; }
    void triggerCommand(bool p_checked, TriggerChain &p_chain);
    void runOnce(ZoCommand *p_command, TriggerChain &p_chain);
    ZoCommandAction *syncTarget() const;
    bool activatesSameCommand(const ZoCommand *p_command) const;

    // Guarded: an action built with a manager but never added to it must not keep a
    // dangling pointer once the manager is gone.
    QPointer<ZoCommandManager> owner;
    ZoCommandId id;
    const int flags;
    QVariantHash data;
    bool applicationShortcut = false;
    QString pinCategory;
    QString pinLabel;
    bool pinnable = false;
    quint64 serial = 0;
};

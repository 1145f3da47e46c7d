// Command actions as the ribbon's items make them: shortcut, rich tooltip and the
// quick-access entry set in one place, from the command catalogue, and the small square
// buttons that carry them.
#pragma once

#include "app/commands/zocommandid.h"

#include <QKeySequence>
#include <QString>

class QObject;
class QToolButton;
class QWidget;
class ZoCommandAction;
class ZoCommandManager;

struct ZoRibbonActionInfo
{
    ZoCommandId commandId = 0;
    QString iconPath;
    QString text;
    QKeySequence shortcut;
    QString whatsThis;
    QString quickPinCategory;
    QString quickPinLabel;
    bool checkable = false;
    int syncFlags = 0;
    // Null: the text.
    QString tooltipTitle;
    // The drawing is read when first drawn (loadIconDeferred).
    bool deferredIcon = false;
};

// An action with a shortcut fires from anywhere in the program: the application shortcut
// context and the flag through which the root manager's shortcut dispatch finds it. It
// starts disabled; the manager enables it once a command with its id is reachable, so that
// a button without a command stays greyed.
ZoCommandAction *createRibbonCommandAction(ZoCommandManager *p_manager, const ZoRibbonActionInfo &p_info);

// The action of p_id as the command catalogue presents it; an empty p_quickPinCategory
// leaves it out of the quick-access chooser.
ZoRibbonActionInfo catalogueActionInfo(ZoCommandId p_id, const QString &p_quickPinCategory);
ZoCommandAction *createCatalogueCommandAction(ZoCommandManager *p_manager, ZoCommandId p_id,
                                              const QString &p_quickPinCategory);

// A ribbon page may make its items late, but the actions they show must work from the start
// (shortcuts, quick-access entries, command states): such an action is made ahead, as
// createCatalogueCommandAction makes it, and waits as a child of p_holder (the page) until
// the item that shows it takes it.
ZoCommandAction *premakeCatalogueCommandAction(QWidget *p_holder, ZoCommandManager *p_manager, ZoCommandId p_id,
                                               const QString &p_quickPinCategory);
// The first action of p_id waiting under p_holder, now without parent, for the item to take;
// without one (or without holder) an action made now.
ZoCommandAction *takeCatalogueCommandAction(QObject *p_holder, ZoCommandManager *p_manager, ZoCommandId p_id,
                                            const QString &p_quickPinCategory);

// The auto-raised 28 x 28 icon button of the composite items, with p_action as its default
// action and child.
QToolButton *createRibbonCommandButton(QWidget *p_parent, ZoCommandAction *p_action);

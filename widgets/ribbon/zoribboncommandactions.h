// Command actions as the ribbon's items make them: shortcut, rich tooltip and the
// quick-access entry set in one place, from the command catalogue, and the small square
// buttons that carry them.
#pragma once

#include "app/commands/zocommandid.h"

#include <QKeySequence>
#include <QString>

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

// The auto-raised 28 x 28 icon button of the composite items, with p_action as its default
// action and child.
QToolButton *createRibbonCommandButton(QWidget *p_parent, ZoCommandAction *p_action);

// Driving the action tree editor inside a properties panel as a user does.
#pragma once

#include "forms/editors/zopdfactiontreeeditwidget.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

namespace ZoActionTreeInput {

inline QTreeWidget *tree(const ZoPDFActionTreeEditWidget *p_editor)
{
    return p_editor->findChild<QTreeWidget *>(QStringLiteral("actionsTreeWidget"));
}

// Chooses the new-action menu's entry of the kind, as a click on it does; false without one.
inline bool chooseNewAction(ZoPDFActionTreeEditWidget *p_editor, int p_kind)
{
    auto *button = p_editor->findChild<QToolButton *>(QStringLiteral("newActionButton"));
    if (!button || !button->menu())
        return false;
    for (QAction *action : button->menu()->actions()) {
        if (action->data().toInt() == p_kind) {
            emit button->triggered(action);
            return true;
        }
    }
    return false;
}

} // namespace ZoActionTreeInput

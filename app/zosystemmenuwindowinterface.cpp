// What a window's system menu asks of the window it belongs to.
#include "app/zosystemmenuwindowinterface.h"

#include <QAction>
#include <QMenu>

ZoSystemMenuWindowInterface::~ZoSystemMenuWindowInterface() = default;

QAction *ZoSystemMenuWindowInterface::systemMenuAction(const QMenu *p_menu, int p_command)
{
    if (!p_menu)
        return nullptr;
    const QList<QAction *> actions = p_menu->actions();
    for (QAction *action : actions) {
        if (!action->isSeparator() && action->data().toInt() == p_command)
            return action;
    }
    return nullptr;
}

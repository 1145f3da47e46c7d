// How a ribbon item or command action shows one command's state and changes it: the
// steps every command-bound item of the kit shares. The item reads the command's custom
// data when its action announces it, and a pick writes the item's keys into the action's
// custom data and triggers it; what the item shows then follows what the command
// publishes, not the pick.
#pragma once

#include "app/commands/zocommandid.h"

#include <QString>
#include <QVariantHash>

class QAction;
class QIcon;
class QMenu;
class QObject;
class QToolButton;
class ZoCommandAction;
class ZoCommandManager;

namespace ZoCommandBoundItem {

// The id of an item that creates no action and no menu: an inert button.
constexpr ZoCommandId NoCommand = -1;

// The action of an item for p_id from the root manager: not checkable, no sync flags, the
// what's-this text and the rich tooltip under the action's own text. Like every ribbon
// action it starts greyed; the manager enables it once a command with the id is reachable.
ZoCommandAction *createAction(ZoCommandManager *p_manager, ZoCommandId p_id, const QIcon &p_icon, const QString &p_text,
                              const QString &p_whatsThis);

// What's-this and tooltip of an action that is itself the item (the command actions).
void describe(ZoCommandAction *p_action, const QString &p_whatsThis);

// A tool button item: the action with p_menu as its submenu becomes the button's default
// action and child, and a click anywhere on the button opens the menu.
void attachToToolButton(QToolButton *p_button, ZoCommandAction *p_action, QMenu *p_menu);

// The action of the control p_holder: its first ZoCommandAction descendant, at any depth.
ZoCommandAction *findAction(const QObject *p_holder);

// A pick: p_data replaces the action's custom data (p_replace) or is written over it, and
// the action is triggered, which runs the command with that data. Nothing without an action.
void runWith(ZoCommandAction *p_action, const QVariantHash &p_data, bool p_replace);

// One entry of a menu that picks an index: its text (translated in the menu's context)
// and image.
struct IndexEntry
{
    const char *text;
    const char *iconPath;
};

// The entries in order, checkable, each with its position as its data.
void addIndexEntries(QMenu *p_menu, const char *p_context, const IndexEntry *p_entries, int p_count);

// Checks exactly the entry whose data is p_index and returns it; none (null) when the index
// is out of range.
QAction *checkIndex(QMenu *p_menu, int p_index);

} // namespace ZoCommandBoundItem

// The shared steps of the command-bound items.
#include "widgets/ribbon/zocommandbounditem.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoiconloader.h"

#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

namespace ZoCommandBoundItem {

// Creates, wires, finds and triggers the command action behind a ribbon item, and fills and checks
// menus whose entries stand for an index. An item first creates its action, then attaches it to
// the button, which also makes it a child; findAction depends on that parentage when a pick later
// needs the action for runWith.
ZoCommandAction *createAction(ZoCommandManager *p_manager, ZoCommandId p_id, const QIcon &p_icon, const QString &p_text,
                              const QString &p_whatsThis)
{
    ZoCommandAction *action = p_manager->createCommandAction(p_id, p_icon, p_text, false, 0);
    action->setEnabled(false);
    describe(action, p_whatsThis);
    return action;
}

void describe(ZoCommandAction *p_action, const QString &p_whatsThis)
{
    p_action->setWhatsThis(p_whatsThis);
    ZoAction::applyTooltip(p_action, QString());
}

void attachToToolButton(QToolButton *p_button, ZoCommandAction *p_action, QMenu *p_menu)
{
    p_action->setMenu(p_menu);
    p_button->setDefaultAction(p_action);
    p_button->setPopupMode(QToolButton::InstantPopup);
    // Neither setMenu nor setDefaultAction transfers ownership. The parent set here ties the
    // action's lifetime to the button and lets findAction reach it.
    p_action->setParent(p_button);
}

ZoCommandAction *findAction(const QObject *p_holder)
{
    return p_holder ? p_holder->findChild<ZoCommandAction *>() : nullptr;
}

void runWith(ZoCommandAction *p_action, const QVariantHash &p_data, bool p_replace)
{
    if (!p_action)
        return;
    if (p_replace) {
        p_action->setCustomData(p_data);
    } else {
        // Keys missing from p_data keep their values, so an item that owns one key does not wipe
        // the others.
        for (auto it = p_data.cbegin(); it != p_data.cend(); ++it)
            p_action->setCustomDataValue(it.key(), it.value());
    }
    p_action->trigger();
}

void addIndexEntries(QMenu *p_menu, const char *p_context, const IndexEntry *p_entries, int p_count)
{
    for (int index = 0; index < p_count; ++index) {
        QAction *entry = p_menu->addAction(loadIcon(QString::fromLatin1(p_entries[index].iconPath)),
                                           QCoreApplication::translate(p_context, p_entries[index].text));
        entry->setCheckable(true);
        entry->setData(index);
    }
}

QAction *checkIndex(QMenu *p_menu, int p_index)
{
    QAction *checked = nullptr;
    for (QAction *entry : p_menu->actions()) {
        // An entry without data converts to 0 and would pass for index 0; isValid() rules it out.
        const bool match = entry->data().toInt() == p_index && entry->data().isValid();
        // setChecked does not emit triggered, so showing a published index does not run the
        // command again.
        entry->setChecked(match);
        if (match)
            checked = entry;
    }
    return checked;
}

} // namespace ZoCommandBoundItem

// The value chooser command action.
#include "widgets/ribbon/zovaluechoosercommandaction.h"

#include "widgets/ribbon/zocommandbounditem.h"

// Couples a menu of values to a command in both directions. A number chosen in the menu runs the
// command with it under key, and a number the command publishes under key is set in the menu.
// Setting it there emits nothing, so a published value does not run the command again.
ZoValueChooserCommandAction::ZoValueChooserCommandAction(QWidget *p_parent, ZoCommandManager *p_manager,
                                                         ZoCommandId p_commandId, const QIcon &p_icon,
                                                         const QString &p_text, const QString &p_key,
                                                         const QVector<double> &p_presets, double p_value,
                                                         const ZoValueChooseMenu::Options &p_options)
    : ZoCommandAction(p_manager, p_commandId, p_icon, p_text, false, 0), key(p_key)
{
    // The menu must exist before the connections below. QAction::setMenu takes no ownership, so
    // p_parent owns it.
    menu = new ZoValueChooseMenu(p_parent, p_presets, p_value, p_options);
    setMenu(menu);
    setParent(p_parent);
    connect(this, &ZoCommandAction::sCustomDataApplied, this,
            &ZoValueChooserCommandAction::onCommandActionCustomDataApplied);
    connect(menu, &ZoValueChooseMenu::sValueChoosen, this, &ZoValueChooserCommandAction::onValueChoosen);
}

ZoValueChooserCommandAction::~ZoValueChooserCommandAction() = default;

void ZoValueChooserCommandAction::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    // Data without this key leaves the menu's value as it is, and so does data that cannot be
    // converted to a number.
    const QVariant published = p_data.value(key);
    if (!menu || !published.isValid())
        return;
    bool ok = false;
    const double number = published.toDouble(&ok);
    if (ok)
        menu->setValue(number);
}

// Runs even when both values are equal, since the menu reports a repeated choice too.
void ZoValueChooserCommandAction::onValueChoosen(double p_oldValue, double p_newValue)
{
    Q_UNUSED(p_oldValue);
    // The action is its own command's action: the chosen value replaces its custom data.
    ZoCommandBoundItem::runWith(this, {{key, p_newValue}}, true);
}

// The opacity command action of the quick-access menus.
#include "widgets/ribbon/zoopacitypickmenucommandaction.h"

#include "app/commands/zocommanddatakeys.h"
#include "app/commands/zocommanddatavalue.h"
#include "app/zoiconloader.h"
#include "widgets/ribbon/zocommandbounditem.h"
#include "widgets/ribbon/zoopacitypickmenu.h"

// Offers an opacity popup as the submenu of a command action. A value picked in the popup runs the
// command with it, and a value the command publishes is set in the popup. The second way does not
// lead back into the first, because setting the opacity there emits no signal.
ZoOpacityPickMenuCommandAction::ZoOpacityPickMenuCommandAction(QWidget *p_parent, ZoCommandId p_commandId,
                                                               ZoCommandManager *p_manager, const QString &p_iconPath,
                                                               const QString &p_text, const QString &p_whatsThis,
                                                               double p_opacity)
    : ZoCommandAction(p_manager, p_commandId, loadIcon(p_iconPath), p_text, false, 0)
{
    // pickMenu stays null in this case, and the action is not given p_parent as its parent.
    if (p_commandId == ZoCommandBoundItem::NoCommand)
        return;
    ZoCommandBoundItem::describe(this, p_whatsThis);
    connect(this, &ZoCommandAction::sCustomDataApplied, this,
            &ZoOpacityPickMenuCommandAction::onCommandActionCustomDataApplied);
    pickMenu = new ZoOpacityPickMenu(p_parent, p_opacity);
    connect(pickMenu, &ZoOpacityPickMenu::sOpacityPicked, this, &ZoOpacityPickMenuCommandAction::onOpacityPicked);
    // The action does not own its menu; p_parent, given to the popup above, does.
    setMenu(pickMenu);
    setParent(p_parent);
    // Data set before the connection was made raised no call to the slot, so it is applied here
    // once. If it holds no opacity, p_opacity stays.
    onCommandActionCustomDataApplied(customData());
}

ZoOpacityPickMenuCommandAction::~ZoOpacityPickMenuCommandAction() = default;

void ZoOpacityPickMenuCommandAction::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    const QVariant value = p_data.value(ZoCommandDataKeys::Opacity);
    // Only a double is taken: a missing key, an integer or a text leaves the popup as it is.
    if (pickMenu && value.isValid() && value.type() == QVariant::Double)
        pickMenu->setOpacity(value.toDouble());
}

void ZoOpacityPickMenuCommandAction::onOpacityPicked(double p_opacity)
{
    // The opacity goes out as a double, the one type the slot above accepts when it is published
    // again.
    ZoCommandBoundItem::runWith(this, {{ZoCommandDataKeys::Opacity, p_opacity}}, false);
}

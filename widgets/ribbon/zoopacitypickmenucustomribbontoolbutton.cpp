// The ribbon's opacity button.
#include "widgets/ribbon/zoopacitypickmenucustomribbontoolbutton.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommanddatakeys.h"
#include "app/zoiconloader.h"
#include "widgets/ribbon/zocommandbounditem.h"
#include "widgets/ribbon/zoopacitypickmenu.h"

// Ties a popup opacity chooser to a command in both directions. A pick in the popup reaches
// onOpacityPicked, which runs the button's command with that opacity; custom data applied to the
// command's action reaches onCommandActionCustomDataApplied, which moves the popup to the
// published value. Without a command id or manager the constructor stops early and pickMenu stays
// null.
ZoOpacityPickMenuCustomRibbonToolButton::ZoOpacityPickMenuCustomRibbonToolButton(
    QWidget *p_parent, int p_allowedSizes, ZoCommandId p_commandId, ZoCommandManager *p_manager,
    const QString &p_iconPath, const QString &p_text, const QString &p_whatsThis, double p_opacity)
    : ZoRibbonToolButton(p_parent, p_allowedSizes)
{
    if (p_commandId == ZoCommandBoundItem::NoCommand || !p_manager)
        return;
    ZoCommandAction *action =
        ZoCommandBoundItem::createAction(p_manager, p_commandId, loadIcon(p_iconPath), p_text, p_whatsThis);
    connect(action, &ZoCommandAction::sCustomDataApplied, this,
            &ZoOpacityPickMenuCustomRibbonToolButton::onCommandActionCustomDataApplied);
    pickMenu = new ZoOpacityPickMenu(this, p_opacity);
    connect(pickMenu, &ZoOpacityPickMenu::sOpacityPicked, this,
            &ZoOpacityPickMenuCustomRibbonToolButton::onOpacityPicked);
    ZoCommandBoundItem::attachToToolButton(this, action, pickMenu);
    // Data the action carried before the connection above raised no signal here, so it is read
    // once by hand. Without an opacity in it the popup keeps p_opacity.
    onCommandActionCustomDataApplied(action->customData());
}

ZoOpacityPickMenuCustomRibbonToolButton::~ZoOpacityPickMenuCustomRibbonToolButton() = default;

void ZoOpacityPickMenuCustomRibbonToolButton::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    const QVariant value = p_data.value(ZoCommandDataKeys::Opacity);
    // Just a QVariant holding a double counts: an int 1 is ignored and the popup keeps its last
    // value.
    if (pickMenu && value.isValid() && value.type() == QVariant::Double)
        pickMenu->setOpacity(value.toDouble());
}

void ZoOpacityPickMenuCustomRibbonToolButton::onOpacityPicked(double p_opacity)
{
    ZoCommandBoundItem::runWith(ZoCommandBoundItem::findAction(this), {{ZoCommandDataKeys::Opacity, p_opacity}}, false);
}

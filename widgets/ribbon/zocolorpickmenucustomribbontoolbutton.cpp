// The ribbon's colour buttons.
#include "widgets/ribbon/zocolorpickmenucustomribbontoolbutton.h"

#include "app/commands/zocommandaction.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zocommandbounditem.h"

#include <QPointer>

// Binds one command to a ribbon button with a colour popup. The constructor makes the action,
// hooks its data signal, builds the menu and joins all three, and the icon is drawn only after
// that, since it goes through the default action. A pick travels out as custom data on the action,
// which is then triggered; data the action announces travels back into the menu. The menu holds
// the current colour and the "none" state, and the icon is derived from it.
ZoColorPickMenuCustomRibbonToolButton::ZoColorPickMenuCustomRibbonToolButton(
    QWidget *p_parent, int p_allowedSizes, ZoCommandId p_commandId, ZoCommandManager *p_manager,
    const QString &p_iconPath, const QString &p_noneIconPath, const QString &p_text, const QString &p_whatsThis,
    int p_iconMode, const QColor &p_referenceColor, int p_tolerance, int p_alphaMode)
    : ZoRibbonToolButton(p_parent, p_allowedSizes),
      iconTint(p_iconPath, p_noneIconPath, p_iconMode, p_referenceColor, p_tolerance, p_alphaMode)
{
    if (p_commandId == ZoCommandBoundItem::NoCommand || !p_manager)
        return;
    ZoCommandAction *action =
        ZoCommandBoundItem::createAction(p_manager, p_commandId, iconTint.colorIcon(), p_text, p_whatsThis);
    connect(action, &ZoCommandAction::sCustomDataApplied, this,
            &ZoColorPickMenuCustomRibbonToolButton::onCommandActionCustomDataApplied);
    pickMenu = new ZoColorPickMenu(this);
    connect(pickMenu, &ZoColorPickMenu::sColorPicked, this, &ZoColorPickMenuCustomRibbonToolButton::onColorPicked);
    ZoCommandBoundItem::attachToToolButton(this, action, pickMenu);
    refreshIcon();
    // The connection above reports only later changes, so data the action already holds is fed in
    // once by hand.
    onCommandActionCustomDataApplied(action->customData());
}

ZoColorPickMenuCustomRibbonToolButton::~ZoColorPickMenuCustomRibbonToolButton() = default;

void ZoColorPickMenuCustomRibbonToolButton::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    if (!pickMenu)
        return;
    pickMenu->applyCustomData(p_data);
    refreshIcon();
}

void ZoColorPickMenuCustomRibbonToolButton::onColorPicked(ZoColorPickMenuPickType p_pickType, QColor p_color)
{
    ZoCommandAction *action = ZoCommandBoundItem::findAction(this);
    if (!action)
        return;
    // The triggered command may delete this button before runWith returns. The guarded pointer is
    // then null, and no member is touched.
    QPointer<ZoColorPickMenuCustomRibbonToolButton> self(this);
    ZoCommandBoundItem::runWith(action, ZoColorPickMenu::pickData(p_pickType, p_color), true);
    if (self)
        refreshIcon();
}

void ZoColorPickMenuCustomRibbonToolButton::updateColorIcon()
{
    // Without a menu there is no current colour, so white stands in for it.
    iconTint.updateColorIcon(pickMenu ? pickMenu->color() : QColor(Qt::white), uiScale(this));
    if (QAction *action = defaultAction())
        action->setIcon(iconTint.colorIcon());
}

void ZoColorPickMenuCustomRibbonToolButton::refreshIcon()
{
    QAction *action = defaultAction();
    if (!pickMenu || !action)
        return;
    action->setIcon(iconTint.refreshedIcon(pickMenu->isNoneChecked(), pickMenu->color(), uiScale(this)));
    update();
}

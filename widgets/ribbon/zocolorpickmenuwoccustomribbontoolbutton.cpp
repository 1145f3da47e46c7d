// The colour button that reports by signal.
#include "widgets/ribbon/zocolorpickmenuwoccustomribbontoolbutton.h"

#include "app/commands/zocommanddatakeys.h"
#include "widgets/misc/zouiscale.h"

// Offers the colour popup without any command behind it. The menu, set up once from the
// constructor's arguments, holds the colour, and the icon is computed from it. A pick redraws the
// icon and is then passed on as a signal carrying the colour type and the colour.
ZoColorPickMenuWOCCustomRibbonToolButton::ZoColorPickMenuWOCCustomRibbonToolButton(
    QWidget *p_parent, int p_allowedSizes, const QString &p_iconPath, const QString &p_noneIconPath,
    const QString &p_text, int p_iconMode, const QColor &p_referenceColor, int p_tolerance, int p_alphaMode,
    const QColor &p_color, int p_possibleTypes)
    : ZoRibbonToolButton(p_parent, p_allowedSizes),
      iconTint(p_iconPath, p_noneIconPath, p_iconMode, p_referenceColor, p_tolerance, p_alphaMode)
{
    setText(p_text);
    pickMenu = new ZoColorPickMenu(this);
    pickMenu->setColor(p_color);
    // Each flag is masked out on its own, so either entry, both or neither can be shown.
    pickMenu->setAutomaticVisible(p_possibleTypes & ZoPDFColorTypeAutomatic);
    pickMenu->setNoneVisible(p_possibleTypes & ZoPDFColorTypeNone);
    connect(pickMenu, &ZoColorPickMenu::sColorPicked, this, &ZoColorPickMenuWOCCustomRibbonToolButton::onColorPicked);
    setMenu(pickMenu);
    setPopupMode(QToolButton::InstantPopup);
    refreshIcon();
}

ZoColorPickMenuWOCCustomRibbonToolButton::~ZoColorPickMenuWOCCustomRibbonToolButton() = default;

void ZoColorPickMenuWOCCustomRibbonToolButton::onColorPicked(ZoColorPickMenuPickType p_pickType, QColor p_color)
{
    // The icon reads the menu's state and not p_color, so the menu must have stored the pick
    // before it sends its signal.
    refreshIcon();
    emit sPickedColorChanged(ZoColorPickMenu::colorTypeOf(p_pickType), p_color);
}

void ZoColorPickMenuWOCCustomRibbonToolButton::updateColorIcon()
{
    iconTint.updateColorIcon(pickMenu->color(), uiScale(this));
    setIcon(iconTint.colorIcon());
}

void ZoColorPickMenuWOCCustomRibbonToolButton::refreshIcon()
{
    setIcon(iconTint.refreshedIcon(pickMenu->isNoneChecked(), pickMenu->color(), uiScale(this)));
    update();
}

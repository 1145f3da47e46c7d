// The opacity button that reports by signal.
#include "widgets/ribbon/zoopacitypickmenuwoccustomribbontoolbutton.h"

#include "app/zoiconloader.h"
#include "widgets/ribbon/zoopacitypickmenu.h"

// Shows an opacity popup on a button that has no command behind it, so icon and text are set on
// the button itself. A pick passes through onOpacityPicked and leaves as sPickedOpacityChanged;
// applying it is up to whoever connects to that signal.
ZoOpacityPickMenuWOCCustomRibbonToolButton::ZoOpacityPickMenuWOCCustomRibbonToolButton(
    QWidget *p_parent, int p_allowedSizes, const QString &p_iconPath, const QString &p_text, double p_opacity)
    : ZoRibbonToolButton(p_parent, p_allowedSizes)
{
    setIcon(loadIcon(p_iconPath));
    setText(p_text);
    pickMenu = new ZoOpacityPickMenu(this, p_opacity);
    connect(pickMenu, &ZoOpacityPickMenu::sOpacityPicked, this,
            &ZoOpacityPickMenuWOCCustomRibbonToolButton::onOpacityPicked);
    setMenu(pickMenu);
    // QToolButton's default mode would open the menu only after a long press.
    setPopupMode(QToolButton::InstantPopup);
}

ZoOpacityPickMenuWOCCustomRibbonToolButton::~ZoOpacityPickMenuWOCCustomRibbonToolButton() = default;

void ZoOpacityPickMenuWOCCustomRibbonToolButton::onOpacityPicked(double p_opacity)
{
    emit sPickedOpacityChanged(p_opacity);
}

// The colour command action of the quick-access menus.
#include "widgets/ribbon/zocolorpickmenucommandaction.h"

#include "widgets/ribbon/zocommandbounditem.h"

#include <QPointer>

// Keeps a command, its colour menu and a tinted icon in step. Custom data from the command goes
// into the menu first, and the icon is then redrawn from the menu's state. A pick goes the other
// way: it becomes custom data with which the command is run, and the icon follows afterwards. An
// action without a command gets neither the menu nor the connections.
ZoColorPickMenuCommandAction::ZoColorPickMenuCommandAction(QWidget *p_parent, ZoCommandId p_commandId,
                                                           ZoCommandManager *p_manager, const QString &p_iconPath,
                                                           const QString &p_noneIconPath, const QString &p_text,
                                                           const QString &p_whatsThis, int p_iconMode,
                                                           const QColor &p_referenceColor, int p_tolerance,
                                                           int p_alphaMode)
    : ZoCommandAction(p_manager, p_commandId, QIcon(), p_text, false, 0),
      iconTint(p_iconPath, p_noneIconPath, p_iconMode, p_referenceColor, p_tolerance, p_alphaMode)
{
    if (p_commandId == ZoCommandBoundItem::NoCommand)
        return;
    setIcon(iconTint.baseIcon());
    ZoCommandBoundItem::describe(this, p_whatsThis);
    connect(this, &ZoCommandAction::sCustomDataApplied, this,
            &ZoColorPickMenuCommandAction::onCommandActionCustomDataApplied);
    // setMenu does not take ownership, so it is p_parent that deletes the menu.
    pickMenu = new ZoColorPickMenu(p_parent);
    connect(pickMenu, &ZoColorPickMenu::sColorPicked, this, &ZoColorPickMenuCommandAction::onColorPicked);
    setMenu(pickMenu);
    setParent(p_parent);
    refreshIcon();
    // Data applied before the connection above was made has not reached the menu, so it is taken
    // over here. The menu must exist by now, since the slot uses it untested.
    onCommandActionCustomDataApplied(customData());
}

ZoColorPickMenuCommandAction::~ZoColorPickMenuCommandAction() = default;

void ZoColorPickMenuCommandAction::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    pickMenu->applyCustomData(p_data);
    refreshIcon();
}

void ZoColorPickMenuCommandAction::onColorPicked(ZoColorPickMenuPickType p_pickType, QColor p_color)
{
    QPointer<ZoColorPickMenuCommandAction> self(this);
    ZoCommandBoundItem::runWith(this, ZoColorPickMenu::pickData(p_pickType, p_color), true);
    // The command may have closed what held this action.
    if (self)
        refreshIcon();
}

void ZoColorPickMenuCommandAction::updateColorIcon()
{
    // Unlike refreshIcon, this shows the tinted drawing even while "None" is checked, and falls
    // back to white without a menu.
    iconTint.updateColorIcon(pickMenu ? pickMenu->color() : QColor(Qt::white));
    setIcon(iconTint.colorIcon());
}

void ZoColorPickMenuCommandAction::refreshIcon()
{
    if (pickMenu)
        setIcon(iconTint.refreshedIcon(pickMenu->isNoneChecked(), pickMenu->color()));
}

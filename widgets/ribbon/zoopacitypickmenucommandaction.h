// A command action whose submenu is the opacity popup: the opacity in a comment tool's
// quick-access menu.
#pragma once

#include "app/commands/zocommandaction.h"

#include <QString>
#include <QVariantHash>

class ZoOpacityPickMenu;

class ZoOpacityPickMenuCommandAction : public ZoCommandAction
{
    Q_OBJECT

public:
    // p_manager is the root command manager (null: bound to nothing); the creator adds the
    // action to it. The popup and the action become children of p_parent. With command id
    // -1 there is no popup.
    ZoOpacityPickMenuCommandAction(QWidget *p_parent, ZoCommandId p_commandId, ZoCommandManager *p_manager,
                                   const QString &p_iconPath, const QString &p_text, const QString &p_whatsThis,
                                   double p_opacity);
    ~ZoOpacityPickMenuCommandAction() override;

    ZoOpacityPickMenu *opacityMenu() const { return pickMenu; }

public slots:
    void onCommandActionCustomDataApplied(QVariantHash p_data);
    void onOpacityPicked(double p_opacity);

private:
    ZoOpacityPickMenu *pickMenu = nullptr;
};

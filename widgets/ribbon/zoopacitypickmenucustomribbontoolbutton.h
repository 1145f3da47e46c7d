// The ribbon's "Opacity" button: a click opens the opacity popup, a change runs the
// button's command, and the popup shows the opacity the command publishes.
#pragma once

#include "widgets/ribbon/zoribbontoolbutton.h"

#include "app/commands/zocommandid.h"

#include <QString>
#include <QVariantHash>

class ZoCommandManager;
class ZoOpacityPickMenu;

class ZoOpacityPickMenuCustomRibbonToolButton : public ZoRibbonToolButton
{
    Q_OBJECT

public:
    // p_manager is the root command manager (not null unless p_commandId is -1, which
    // gives an inert button without action and popup).
    ZoOpacityPickMenuCustomRibbonToolButton(QWidget *p_parent, int p_allowedSizes, ZoCommandId p_commandId,
                                            ZoCommandManager *p_manager, const QString &p_iconPath,
                                            const QString &p_text, const QString &p_whatsThis, double p_opacity);
    ~ZoOpacityPickMenuCustomRibbonToolButton() override;

    ZoOpacityPickMenu *opacityMenu() const { return pickMenu; }

public slots:
    void onCommandActionCustomDataApplied(QVariantHash p_data);
    void onOpacityPicked(double p_opacity);

private:
    ZoOpacityPickMenu *pickMenu = nullptr;
};

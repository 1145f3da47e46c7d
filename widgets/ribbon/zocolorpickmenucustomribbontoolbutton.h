// The ribbon's colour buttons (stroke and fill colour of comments): a click opens the colour
// popup, a pick runs the button's command, and the icon shows the colour the command
// publishes.
#pragma once

#include "widgets/ribbon/zocoloricontint.h"
#include "widgets/ribbon/zocolorpickmenu.h"
#include "widgets/ribbon/zoribbontoolbutton.h"

#include "app/commands/zocommandid.h"

#include <QColor>
#include <QString>
#include <QVariantHash>

class ZoCommandManager;

class ZoColorPickMenuCustomRibbonToolButton : public ZoRibbonToolButton
{
    Q_OBJECT

public:
    // p_manager is the root command manager (not null unless p_commandId is -1, which
    // gives an inert button without action and menu).
    ZoColorPickMenuCustomRibbonToolButton(QWidget *p_parent, int p_allowedSizes, ZoCommandId p_commandId,
                                          ZoCommandManager *p_manager, const QString &p_iconPath,
                                          const QString &p_noneIconPath, const QString &p_text,
                                          const QString &p_whatsThis, int p_iconMode, const QColor &p_referenceColor,
                                          int p_tolerance, int p_alphaMode);
    ~ZoColorPickMenuCustomRibbonToolButton() override;

    // Null when built with command id -1.
    ZoColorPickMenu *colorMenu() const { return pickMenu; }
    const ZoColorIconTint &tint() const { return iconTint; }

    void updateColorIcon();

public slots:
    void onCommandActionCustomDataApplied(QVariantHash p_data);
    void onColorPicked(ZoColorPickMenuPickType p_pickType, QColor p_color);

private:
    void refreshIcon();

    ZoColorPickMenu *pickMenu = nullptr;
    ZoColorIconTint iconTint;
};

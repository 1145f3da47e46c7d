// A command action whose submenu is a colour popup and whose icon shows the command's
// colour: the stroke colour in a comment tool's quick-access menu.
#pragma once

#include "app/commands/zocommandaction.h"
#include "widgets/ribbon/zocoloricontint.h"
#include "widgets/ribbon/zocolorpickmenu.h"

#include <QColor>
#include <QString>
#include <QVariantHash>

class ZoColorPickMenuCommandAction : public ZoCommandAction
{
    Q_OBJECT

public:
    // p_manager is the root command manager; the caller adds the action to it. The menu and,
    // at the end, the action itself become children of p_parent. With command id -1 only
    // the icons are loaded: no menu, no binding.
    ZoColorPickMenuCommandAction(QWidget *p_parent, ZoCommandId p_commandId, ZoCommandManager *p_manager,
                                 const QString &p_iconPath, const QString &p_noneIconPath, const QString &p_text,
                                 const QString &p_whatsThis, int p_iconMode, const QColor &p_referenceColor,
                                 int p_tolerance, int p_alphaMode);
    ~ZoColorPickMenuCommandAction() override;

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

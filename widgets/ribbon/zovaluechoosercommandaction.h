// A command action that carries a value choose menu: a chosen value runs the action's
// command with the value under one custom-data key, and the command's published value
// becomes the menu's current value.
#pragma once

#include "app/commands/zocommandaction.h"
#include "widgets/ribbon/zovaluechoosemenu.h"

#include <QVariantHash>

class ZoValueChooserCommandAction : public ZoCommandAction
{
    Q_OBJECT

public:
    // p_manager is the root command manager (null: bound to nothing). The menu and the
    // action become children of p_parent.
    ZoValueChooserCommandAction(QWidget *p_parent, ZoCommandManager *p_manager, ZoCommandId p_commandId,
                                const QIcon &p_icon, const QString &p_text, const QString &p_key,
                                const QVector<double> &p_presets, double p_value,
                                const ZoValueChooseMenu::Options &p_options);
    ~ZoValueChooserCommandAction() override;

    ZoValueChooseMenu *valueMenu() const { return menu; }

public slots:
    void onCommandActionCustomDataApplied(QVariantHash p_data);
    void onValueChoosen(double p_oldValue, double p_newValue);

private:
    ZoValueChooseMenu *menu = nullptr;
    QString key;
};

// A line-ending button of the ribbon ("Line start", "Line end"): a menu of the ten line
// endings, checked by the command's "style"; the button keeps its own icon.
#pragma once

#include "app/commands/zocommandid.h"
#include "widgets/ribbon/zoribbontoolbutton.h"

#include <QVariantHash>

class ZoCommandManager;
class ZoMenu;

class ZoCommentLineEndingStylePickMenuRibbonToolButton : public ZoRibbonToolButton
{
    Q_OBJECT

public:
    // p_manager is the root command manager; with command id -1 (or no manager) the button
    // has neither action nor menu.
    ZoCommentLineEndingStylePickMenuRibbonToolButton(QWidget *p_parent, int p_allowedSizes, ZoCommandId p_commandId,
                                                     ZoCommandManager *p_manager, const QString &p_iconPath,
                                                     const QString &p_text, const QString &p_whatsThis, int p_style);
    ~ZoCommentLineEndingStylePickMenuRibbonToolButton() override;

    int currentStyle() const { return lineEndingStyle; }
    ZoMenu *styleMenu() const { return menu; }

public slots:
    void onCommandActionCustomDataApplied(QVariantHash p_data);
    void onActionTriggered(QAction *p_action);

private:
    int lineEndingStyle = 0;
    ZoMenu *menu = nullptr;
};

// The ribbon's note-icon button: a menu of the sixteen note icons; the button shows the
// chosen one, and a pick runs the command with "icon".
#pragma once

#include "widgets/ribbon/zoribbontoolbutton.h"

#include <QVariantHash>

class ZoCommandManager;
class ZoMenu;

class ZoCommentIconPickMenuRibbonToolButton : public ZoRibbonToolButton
{
    Q_OBJECT

public:
    // p_manager is the root command manager (null: an inert button).
    ZoCommentIconPickMenuRibbonToolButton(QWidget *p_parent, int p_allowedSizes, ZoCommandManager *p_manager,
                                          int p_iconIndex);
    ~ZoCommentIconPickMenuRibbonToolButton() override;

    int currentIndex() const { return iconIndex; }
    ZoMenu *iconMenu() const { return menu; }

public slots:
    void onCommandActionCustomDataApplied(QVariantHash p_data);
    void onActionTriggered(QAction *p_action);

private:
    void updateMenu();

    int iconIndex = 9;
    ZoMenu *menu = nullptr;
};

// The application menu behind the ribbon's "File" button: the file commands, the recently
// used documents and, as the pane shown for entries without submenu, a sheet about the
// current document. Both panes are rebuilt each time they show.
#pragma once

#include "widgets/ribbon/zoribbonmainmenu.h"

class QAction;
class ZoMainWidget;
class ZoMenu;

class ZoMainMenu : public ZoRibbonMainMenu
{
    Q_OBJECT

public:
    // With a null main widget only the empty base menu is built.
    ZoMainMenu(QWidget *p_parent, ZoMainWidget *p_mainWidget);
    ~ZoMainMenu() override;

    // The pane shows the recent documents when the popup opens next.
    void preselectRecentlyMenu();

    ZoMenu *recentDocumentsMenu() const { return recentlyMenu; }
    ZoMenu *currentDocumentMenu() const { return defaultSubMenu; }
    QAction *recentDocumentsAction() const { return recentlyAction; }

public slots:
    void onRecentlyMenuAboutToShow();
    void onRecentlyMenuActionTriggered();
    void onRecentlyMenuDeleteAllActionTriggered();
    void onDefaultSubMenuAboutToShow();

protected slots:
    void onSubmenuCustomLabelLinkActivated(QString p_linkUrl) override;

private:
    void openRecentFile(const QString &p_path);
    void refreshLandingPageRecentFiles();

    ZoMainWidget *mainWidget = nullptr;
    ZoMenu *recentlyMenu = nullptr;
    ZoMenu *defaultSubMenu = nullptr;
    QAction *recentlyAction = nullptr;
};

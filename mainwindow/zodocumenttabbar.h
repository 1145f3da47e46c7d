// The row of document tabs of one document group: a scrollable strip of tab buttons and a
// menu button listing every tab. It decides which tab is active, closes, swaps and offers
// tabs for transfer, and says so in its signals; the views themselves belong to the group.
#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QToolButton;
class ZoCommandManager;
class ZoDocumentTabButton;
class ZoDocumentView;
class ZoMenu;
class ZoToolbarScrollWidget;

class ZoDocumentTabBar : public QWidget
{
    Q_OBJECT

public:
    // Kinds of closeTabs.
    enum CloseKind
    {
        CloseActive = 0,
        CloseAll = 1,
        CloseOthers = 2
    };

    explicit ZoDocumentTabBar(QWidget *p_parent);
    ~ZoDocumentTabBar() override;

    // Once, and only with a manager: "Close tab", "Close all tabs", "Close other tabs" as
    // actions of the close commands.
    void createContextMenu(ZoCommandManager *p_manager);

    // The new tab comes last and becomes active.
    void addTab(ZoDocumentView *p_docView);
    void activateTab(ZoDocumentTabButton *p_button);
    void activateDocumentView(ZoDocumentView *p_docView);
    ZoDocumentTabButton *activeTab() const;
    int tabCount() const;
    // In tab order.
    QList<ZoDocumentTabButton *> tabs() const;

    // False when a receiver of sPreTabClose stopped the series the close belongs to.
    bool closeTab(ZoDocumentTabButton *p_button, bool p_deleteView);
    void closeTabs(int p_kind, bool p_deleteViews);

    void refreshTabTexts();
    void refreshTabsListMenuTexts();

    ZoMenu *tabsListMenu() const { return listMenu; }
    ZoMenu *contextMenu() const { return ctxMenu; }
    QToolButton *menuButton() const { return listButton; }
    ZoToolbarScrollWidget *scrollWidget() const { return scroller; }

signals:
    void sCountTabsChanged(int p_from, int p_to);
    void sActiveTabChanged(ZoDocumentView *p_oldDocView, ZoDocumentView *p_newDocView);
    void sPreTabClose(ZoDocumentView *p_docView, bool p_canDeleteTabView, bool &canCloseThisTab,
                      bool &canContinueCloseOtherTabs);
    void sTabClosed(ZoDocumentView *p_docView, bool p_canDeleteTabView);
    void sTabTransferRequest(ZoDocumentView *p_srcDocView, ZoDocumentView *p_dstDocView, ZoDocumentTabBar *p_srcBar,
                             ZoDocumentTabBar *p_dstBar);

public slots:
    void onTabActivateRequest(ZoDocumentTabButton *p_sender);
    void onTabCloseRequest(ZoDocumentTabButton *p_sender);
    void onTabSwitchRequest(ZoDocumentTabButton *p_button1, ZoDocumentTabButton *p_button2);
    void onTabTransferRequest(ZoDocumentTabButton *p_srcButton, ZoDocumentTabButton *p_dstButton,
                              ZoDocumentTabBar *p_srcBar, ZoDocumentTabBar *p_dstBar);
    void onTabOpenContextMenuRequest(ZoDocumentTabButton *p_sender, QPoint p_globalPos);
    void onTabsListMenuActionTriggered(QAction *p_action);

private:
    // The tab's index among the layout's items (the leading spacer is item 0); -1 when
    // the button is not a tab of this bar.
    int layoutIndexOf(const ZoDocumentTabButton *p_button) const;
    void rebuildTabsListMenu();
    void updateTabsListChecks();

    QWidget *container = nullptr;
    QHBoxLayout *tabLayout = nullptr;
    ZoToolbarScrollWidget *scroller = nullptr;
    QToolButton *listButton = nullptr;
    ZoMenu *listMenu = nullptr;
    ZoMenu *ctxMenu = nullptr;
};

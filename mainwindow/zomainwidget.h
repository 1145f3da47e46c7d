// The content of the program's main window: the ribbon above one or two document groups,
// the start page while no document is open, the title and the enabled state of the
// application commands. It is the context of the application commands and holds the root
// command manager, under which every document view's manager hangs.
#pragma once

#include "app/commands/zocommandcontext.h"
#include "app/commands/zocommandmanager.h"
#include "app/zodocumentview.h"
#include "mainwindow/zodocumentgroupview.h"
#include "app/zomainwidgetinterface.h"
#include "view/zopdfmagnifywindow.h"

#include <QPointer>
#include <QWidget>

class QSpacerItem;
class QSplitter;
class QVBoxLayout;
class ZoDocument;
class ZoLandingPageAdWidget;
class ZoLandingPageWidget;
class ZoPDFUnsupportedFeatureNotificationWidget;
class ZoPDFDocument;
class ZoPDFDocumentView;
class ZoPDFMagnifyWindow;
class ZoMainMenu;
class ZoMenu;
class ZoRibbonMenu;
class ZoRibbonTab;
class ZoRibbonToolButton;
class ZoSearchTextCustomRibbonToolButton;

class ZoMainWidget : public QWidget, public ZoCommandContext, public ZoMainWidgetInterface
{
    Q_OBJECT

public:
    explicit ZoMainWidget(QWidget *p_parent = nullptr);
    ~ZoMainWidget() override;

    ZoCommandManager *commandManager() override { return &rootManager; }

    // Once per widget, when its window is a titled window: open, save and print buttons
    // in the title bar.
    void addTitlebarQuickButtons();

    // False for null. The view goes to the active group and its document's modified flag
    // is watched from then on.
    bool addDocumentView(ZoDocumentView *p_docView);
    // The parent to make a view with that addDocumentView will take next.
    QWidget *documentViewParent() const;
    // 0 the current tab, 1 all tabs, 2 all other tabs, of the active group.
    void closeDocumentTabs(int p_mode);
    void closeWindow();
    ZoPDFDocumentView *activePDFDocumentView() const;
    ZoDocumentView *activeDocumentView() const { return activeView; }
    ZoPDFDocumentView *findPDFDocumentView(const QString &p_path) const;
    // True when another view than the one of p_document uses the file.
    bool isPathOpenInOtherDocument(const QString &p_path, const ZoPDFDocument *p_document) const;
    void showDocumentView(ZoPDFDocumentView *p_docView);
    void setActiveDocumentView(ZoDocumentView *p_docView);
    void refreshDocumentTitles();
    void updateWindowTitle();
    void updateCommandStates();
    void setRibbonEnabled(bool p_enabled);
    void setDocumentGroupsSplit(bool p_split);
    bool isDocumentGroupsSplit() const { return split != 0; }
    void bringToFront(bool p_forced);
    void setFullScreenMode(bool p_on);
    void placeLandingPage() override;
    QWidget *startPageAdvert() const override;
    void reloadQuickAccessSideMenus(ZoDocumentView *p_except) override;
    // Clicks the ribbon's "File" button, so that the application menu opens (and runs
    // until it closes); nothing without a ribbon.
    void openMainMenu() override;
    // The same, with the menu opening on its recent documents.
    void openRecentFilesMenu() override;
    // Showing opens the magnify window (300 x 300 at the document area's top-left corner)
    // unless one is open; hiding closes and deletes an open one at once.
    void showMagnifyWindow(bool p_show);
    // The open magnify window, null while none is open.
    ZoPDFMagnifyWindow *magnifyWindow() const;

    // The settings dialog, modal; every view's page numbers are brought up to date after it.
    void editSettings();

    // The sum of the tab counts of all groups.
    int tabCount() const;
    // The primary group first.
    QList<ZoDocumentGroupView *> documentGroups() const;
    ZoDocumentGroupView *primaryDocumentGroup() const { return primaryGroup; }
    ZoDocumentGroupView *activeDocumentGroup() const { return activeGroup; }
    QSplitter *documentGroupSplitter() const { return groupSplitter; }
    ZoRibbonMenu *ribbon() const { return ribbonMenu; }
    ZoMainMenu *mainMenu() const { return ribbonMainMenu; }
    ZoMenu *rotationViewMenu() const;
    ZoLandingPageWidget *landingPage() const { return landing; }
    ZoLandingPageAdWidget *landingPageAdWidget() const { return landingAd; }
    ZoPDFUnsupportedFeatureNotificationWidget *unsupportedFeatureNotice() const { return unsupportedNotice; }

    // The ribbon's search field: its text (empty without a field), emptied and focused, or
    // focused with its text selected after the "start" tab was brought to the front.
    QString searchText() const;
    void clearSearchText();
    void focusSearchField();
    // The ribbon's pages make their items when first shown; these two make their page's
    // items when asked for first.
    ZoSearchTextCustomRibbonToolButton *searchTextItem() const;

    bool triggerShortcut(const QKeySequence &p_sequence) override;
    void openFilesFromParser(const QCommandLineParser &p_parser, bool p_bringToFront) override;

public slots:
    // Marks the entry of the active view's rotation; run before the rotation menu shows.
    void updateRotationMenuTexts();
    void onCustomTitlebarWindowWindowClosing(bool &p_preventClose);

private slots:
    void onFirstShown();
    void onRibbonMenuDocumentCloseButtonClicked();
    void onActiveDocumentGroupViewTabChanged(ZoDocumentGroupView *p_groupView, ZoDocumentView *p_oldDocView,
                                             ZoDocumentView *p_newDocView);
    void onCountDocumentGroupViewTabsChanged(ZoDocumentGroupView *p_groupView, int p_oldTabCount,
                                             int p_newTabCount);
    void onDocumentGroupViewPreTabClose(ZoDocumentGroupView *p_groupView, ZoDocumentView *p_docView,
                                        bool p_isTabViewDeleted, bool &canCloseThisTab,
                                        bool &canContinueCloseOtherTabs);
    void onDocumentGroupViewTabClosed(ZoDocumentGroupView *p_groupView, ZoDocumentView *p_docView,
                                      bool p_isTabViewDeleted);
    void onDocumentGroupViewOrChildGotFocus(ZoDocumentGroupView *p_groupView);
    void onDocumentGroupViewTabTransferRequest(ZoDocumentView *p_srcDocView, ZoDocumentView *p_dstDocView,
                                               ZoDocumentGroupView *p_srcGroupView,
                                               ZoDocumentGroupView *p_dstGroupView);
    void onDocumentModifiedChanged(const ZoDocument &p_document, bool p_modified);
    void onSplitDocumentGroupViewRequested();
    void onJoinDocumentGroupViewRequested();
    void onDocGroupViewSplitterMoved(int p_pos, int p_index);
    void onMagnifyWindowClosed();
    void onMagnifyWindowRequestDocumentGroupViewsRepaint();

protected:
    bool eventFilter(QObject *p_watched, QEvent *p_event) override;
    void resizeEvent(QResizeEvent *p_event) override;
    void dragEnterEvent(QDragEnterEvent *p_event) override;
    void dropEvent(QDropEvent *p_event) override;
    void showEvent(QShowEvent *p_event) override;

private:
    ZoRibbonMenu *buildRibbon();
    // The groups and items of one ribbon page, when it is first shown or asked for.
    void buildRibbonTab(ZoRibbonTab *p_tab);
    void applyRibbonEnabled(ZoRibbonTab *p_tab) const;
    // Made under p_parent, the place it goes to, so that it is styled once; its menu takes
    // the actions waiting under p_premade.
    ZoRibbonToolButton *buildRotateButton(QWidget *p_parent, QObject *p_premade);
    ZoDocumentGroupView *createDocumentGroup();
    void placeFloatingChildren();

    bool titlebarButtonsAdded = false;
    ZoCommandManager rootManager;
    QVBoxLayout *mainLayout = nullptr;
    QSpacerItem *topSpacer = nullptr;
    QSplitter *groupSplitter = nullptr;
    QPointer<ZoDocumentGroupView> activeGroup;
    ZoDocumentGroupView *primaryGroup = nullptr;
    int split = 0;
    QPointer<ZoDocumentView> activeView;
    ZoRibbonMenu *ribbonMenu = nullptr;
    bool ribbonEnabled = false;
    ZoMainMenu *ribbonMainMenu = nullptr;
    ZoSearchTextCustomRibbonToolButton *searchItem = nullptr;
    ZoMenu *rotationMenu = nullptr;
    bool firstShowPending = true;
    ZoPDFUnsupportedFeatureNotificationWidget *unsupportedNotice = nullptr;
    ZoLandingPageWidget *landing = nullptr;
    ZoLandingPageAdWidget *landingAd = nullptr;
    QPointer<ZoPDFMagnifyWindow> magnifier;
};

// Appends the category "tools" with the hand and text-select buttons to p_tab; every tab
// starts with it.
void addToolsCategory(ZoMainWidget *p_mainWidget, ZoRibbonTab *p_tab);

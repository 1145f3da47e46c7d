// One pane of document tabs: a header with the tab bar and the join and split buttons
// above a stack that shows the active tab's document view. It keeps the stack in step with
// the bar, decides when the header shows, and repeats the bar's requests with itself as
// the group; the main widget decides what to do with them.
#pragma once

#include <QList>
#include <QWidget>

class QStackedWidget;
class QToolButton;
class ZoCommandManager;
class ZoDocumentTabBar;
class ZoDocumentView;
class ZoPDFDocumentView;

class ZoDocumentGroupView : public QWidget
{
    Q_OBJECT

public:
    // The tab bar's context menu takes its actions from p_manager.
    ZoDocumentGroupView(QWidget *p_parent, ZoCommandManager *p_manager);
    ~ZoDocumentGroupView() override;

    // False for null. The view joins the stack inactive and gets a new, active tab.
    bool addDocumentView(ZoDocumentView *p_docView);
    // Where views of this group live: a view made with this parent is styled once, not
    // again when it is added.
    QWidget *documentViewParent() const;
    // Kinds as ZoDocumentTabBar::CloseKind.
    void closeTabs(int p_kind, bool p_deleteViews);
    int tabCount() const;
    ZoDocumentView *currentDocumentView() const;
    ZoPDFDocumentView *currentPDFDocumentView() const;
    // In the order of the stack's children, which is not the tab order once tabs moved.
    QList<ZoDocumentView *> documentViews() const;
    QList<ZoPDFDocumentView *> pdfDocumentViews() const;
    // The first view whose document lives in the file or reads it as working copy.
    ZoPDFDocumentView *findPDFDocumentView(const QString &p_filePath) const;
    void activateDocumentView(ZoPDFDocumentView *p_docView);
    void refreshTabTexts();

    void setJoinButtonVisible(bool p_visible);
    void setSplitButtonVisible(bool p_visible);
    void setHeaderAlwaysVisible(bool p_on);
    void setFullScreenMode(bool p_on);

    ZoDocumentTabBar *tabBar() const { return bar; }
    QWidget *header() const { return headerWidget; }
    QStackedWidget *stack() const { return stackWidget; }
    QToolButton *joinButton() const { return joinBtn; }
    QToolButton *splitButton() const { return splitBtn; }

signals:
    void sCountDocumentGroupViewTabsChanged(ZoDocumentGroupView *p_groupView, int p_from, int p_to);
    void sActiveDocumentGroupViewTabChanged(ZoDocumentGroupView *p_groupView, ZoDocumentView *p_oldDocView,
                                            ZoDocumentView *p_newDocView);
    void sDocumentGroupViewPreTabClose(ZoDocumentGroupView *p_groupView, ZoDocumentView *p_docView,
                                       bool p_isTabViewDeleted, bool &canCloseThisTab,
                                       bool &canContinueCloseOtherTabs);
    void sDocumentGroupViewTabClosed(ZoDocumentGroupView *p_groupView, ZoDocumentView *p_docView,
                                     bool p_isTabViewDeleted);
    void sDocumentGroupViewTabTransferRequest(ZoDocumentView *p_srcDocView, ZoDocumentView *p_dstDocView,
                                              ZoDocumentGroupView *p_srcGroupView,
                                              ZoDocumentGroupView *p_dstGroupView);
    void sThisOrChildGotFocus(ZoDocumentGroupView *p_groupView);
    void sRequestSplitDocumentGroupView();
    void sRequestJoinDocumentGroupView();

public slots:
    void onActiveDocumentTabChanged(ZoDocumentView *p_oldDocView, ZoDocumentView *p_newDocView);
    void onCountDocumentTabsChanged(int p_oldTabCount, int p_newTabCount);
    void onDocumentPreTabClose(ZoDocumentView *p_docView, bool p_canDeleteTabView, bool &canCloseThisTab,
                               bool &canContinueCloseOtherTabs);
    void onDocumentTabClosed(ZoDocumentView *p_docView, bool p_canDeleteTabView);
    void onDocumentTabTransferRequest(ZoDocumentView *p_srcDocView, ZoDocumentView *p_dstDocView,
                                      ZoDocumentTabBar *p_srcBar, ZoDocumentTabBar *p_dstBar);
    void onApplicationFocusedWidgetChanged(QWidget *p_old, QWidget *p_new);

private:
    void updateHeaderVisibility();
    // The nearest group view at or above p_widget; null when there is none.
    static ZoDocumentGroupView *groupOf(QWidget *p_widget);

    bool fullScreenMode = false;
    QWidget *headerWidget = nullptr;
    ZoDocumentTabBar *bar = nullptr;
    QStackedWidget *stackWidget = nullptr;
    QToolButton *joinBtn = nullptr;
    QToolButton *splitBtn = nullptr;
    bool headerAlwaysVisible = false;
};

// The view of one open PDF document inside a document tab: side menus at both edges and a
// splitter with one or two panes. It owns the document (through its base), the tool,
// interaction and comment pop-up managers, registers the document commands, decides which
// single view is active, splits and joins, shows overlay messages, and is the one place
// through which every change report of its document reaches the parts that must hear of it.
#pragma once

#include "app/commands/zocommandcontext.h"
#include "app/zodocumentview.h"
#include "view/zopdftoolmanager.h"
#include "view/zopdfviewchangecauses.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

class QSplitter;
class QStackedWidget;
class ZoPDFChangeReport;
class ZoPDFCommentPopupManagerInterface;
class ZoPDFDocument;
class ZoPDFToolFormatting;
class ZoPDFDocumentFormFieldInterface;
class ZoPDFDocumentMagnifyView;
class ZoPDFDocumentScrollView;
class ZoPDFDocumentSingleView;
class ZoPDFDocumentViewFormFieldInterface;
class ZoPDFDocumentViewOverlayMessageWidget;
class ZoPDFInteractionManagerInterface;
class ZoPDFProperties;
class ZoSideMenu;
class ZoSideMenuTab;

class ZoPDFDocumentView : public ZoDocumentView, public ZoCommandContext
{
    Q_OBJECT

public:
    // Takes ownership of p_document. The open and new-document commands pass no parent and
    // the main widget's root command manager.
    ZoPDFDocumentView(QWidget *p_parent, ZoDocument *p_document, ZoCommandManager *p_parentManager);
    ~ZoPDFDocumentView() override;

    // Null for a document of another kind.
    ZoPDFDocument *pdfDocument() const;
    // The document's form-fill environment; null without one.
    ZoPDFDocumentFormFieldInterface *viewFormField() const;
    // The environment when it is a form layer bound to views; null otherwise.
    ZoPDFDocumentViewFormFieldInterface *viewBoundFormField() const;

    ZoPDFToolManager *toolManager() { return &tools; }
    // Never null: without the real managers the view answers with ones that do nothing.
    ZoPDFInteractionManagerInterface *interactionManager() const;
    ZoPDFCommentPopupManagerInterface *commentPopupManager() const;
    // Take ownership; null returns to the manager that does nothing.
    void setInteractionManager(ZoPDFInteractionManagerInterface *p_manager);
    void setCommentPopupManager(ZoPDFCommentPopupManagerInterface *p_manager);

    ZoSideMenu *leftSideMenu() const { return leftMenu; }
    ZoSideMenu *rightSideMenu() const { return rightMenu; }
    QSplitter *splitter() const { return viewSplitter; }
    // The panes in the splitter's order (left or top first).
    QList<ZoPDFDocumentScrollView *> scrollViews() const;

    // The active single view; without one the first pane's; null without panes.
    ZoPDFDocumentSingleView *activeSingleView() const;
    void setActiveSingleView(ZoPDFDocumentSingleView *p_view);
    void deactivateSingleView(ZoPDFDocumentSingleView *p_view);

    // 0 not split, 1 side by side, 2 one above the other. p_ratio is the first pane's share.
    int splitMode() const { return split; }
    void setSplitMode(int p_mode, double p_ratio);
    bool areRulersVisible() const { return rulersVisible; }
    void setRulersVisible(bool p_visible);

    // A split drag from a scroll view's handle; p_horizontal is true for the handle beside
    // the horizontal scroll bar.
    virtual void beginSplitDrag(bool p_horizontal);
    virtual void updateSplitDrag(bool p_horizontal);
    virtual void endSplitDrag(bool p_horizontal);
    // 0 none, 1 from the handle beside the horizontal bar, 2 beside the vertical one.
    int splitDragMode() const { return dragMode; }

    // Security decisions remembered until the document closes: 0 ask, 1 allow, 2 deny; per
    // action kind (1 to 6), and one for document JavaScript.
    int rememberedActionDecision(int p_kind) const;
    void setRememberedActionDecision(int p_kind, int p_decision);
    int rememberedJavaScriptDecision() const { return javaScriptDecision; }
    void setRememberedJavaScriptDecision(int p_decision) { javaScriptDecision = p_decision; }

    // Synchronous: the caller keeps the report. Never hands a report back to its sender.
    void dispatchChangeReport(const ZoPDFChangeReport &p_report);

    void requestRepaint(bool p_forceFullRefresh, bool p_invalidate);
    // Every pane lays its pages out again, keeping the point at its centre.
    void updateActualPageNrOfAllSingleViews();
    // Writes the comment formatting into the formatting commands: their values and whether
    // they are enabled.
    void updateCommentFormattingActions();
    // Applies the change to the comment formatting (the active comment tool's, or with the
    // hand tool the selected comment's) and publishes it; with the hand tool the changed
    // comment is painted again at once.
    void changeCommentFormatting(const std::function<void(ZoPDFToolFormatting &)> &p_change);
    void updateFormCommands();

    // Shown unless its key is present in the settings and false. Types: 0 information,
    // 1 warning, 2 error. Returns the panel, or null when it is not shown.
    ZoPDFDocumentViewOverlayMessageWidget *showOverlayMessage(const QString &p_title, const QString &p_text,
                                                              int p_type, const QString &p_settingsKey);
    // Takes the panel over (shown, placed, raised), or deletes it when its key says not to
    // show it; true when shown.
    bool showPreparedOverlayMessage(ZoPDFDocumentViewOverlayMessageWidget *p_widget);

    void showPropertiesSideMenu(ZoPDFProperties *p_properties, bool p_selectTab);
    void clearPropertiesSideMenu();
    void createBookmarkFromView();
    void reloadQuickAccessSideMenu();
    // Loads every page behind a delayed progress bar over the active single view.
    void loadAllPages();

    // Magnify views that show this document: laid out again with the panes and told when
    // this view goes away, so that none is left holding it.
    void attachMagnifyView(ZoPDFDocumentMagnifyView *p_view);
    void detachMagnifyView(ZoPDFDocumentMagnifyView *p_view);

    QString caption(bool p_fullPath, bool p_markModified, bool p_markReadOnly) const override;
    // Binds the document's form layer to this view once the view sits in its tab.
    void onShownInMainWidget() override;
    // Lets the form layer leave the page and run its will-close action.
    void onAboutToClose() override;
    void setFullScreenMode(bool p_on) override;

signals:
    void sSingleViewActivated(ZoPDFDocumentSingleView *p_singleView);
    void sSingleViewDeactivated(ZoPDFDocumentSingleView *p_singleView);
    void sSingleView_ViewChanged(ZoPDFDocumentSingleView *p_singleView, bool p_isActiveSingleView,
                                 ZoPDFViewChangeCauses p_causes);
    void sSingleViewActualPageNrChanged(ZoPDFDocumentSingleView *p_singleView, bool p_isActiveSingleView,
                                        int p_previousPageNr, int p_currentPageNr);

public slots:
    void onSplitterMoved(int p_pos, int p_index);
    void onSingleViewGotFocus();
    void onSingleView_ViewChanged(ZoPDFViewChangeCauses p_causes);
    void onSingleViewActualPageNrChanged(int p_previousPageNr, int p_currentPageNr);
    void onActiveToolChanged(ZoPDFToolId p_oldToolId, ZoPDFToolId p_newToolId);
    void onToolActivated(ZoPDFToolId p_toolId);
    void onInteractionManager_SelectionChanged();
    // The document read its page sizes to the end and found some unlike those assumed:
    // every magnifier of this view lays its pages out again.
    void onPageGeometriesChanged();

protected:
    void resizeEvent(QResizeEvent *p_event) override;
    void showEvent(QShowEvent *p_event) override;

private:
    ZoSideMenu *createLeftSideMenu();
    ZoSideMenu *createRightSideMenu();
    // The side-menu panels are made late: a tab makes its panel when it first shows or is
    // asked for it. Until the first page is on the screen even the open tabs wait, so that
    // the page comes first; then the open ones are made, and the rest one by one.
    void holdPanel(ZoSideMenuTab *p_tab, const std::function<QWidget *(ZoSideMenuTab *)> &p_factory);
    QList<ZoSideMenuTab *> sideMenuTabs() const;
    void releasePanels();
    void buildNextPendingPanel();
    void showToolPanel(QStackedWidget *p_stack, ZoPDFToolId p_toolId);
    ZoPDFDocumentScrollView *createScrollView();
    void registerCommands();
    void attachToolActions(ZoPDFTool *p_tool);
    void detachToolActions(ZoPDFTool *p_tool);
    void detachToolActions(ZoPDFTool *p_tool, ZoPDFDocumentSingleView *p_view);
    // The cursor's position along the drag's axis in the remembered pane, clamped to it.
    int clampedDragPosition(bool p_horizontal) const;
    void showSplitDropBand(bool p_shown, bool p_vertical, int p_position);
    ZoPDFDocumentSingleView *senderSingleView() const;

    ZoPDFToolManager tools;
    std::unique_ptr<ZoPDFInteractionManagerInterface> interaction;
    std::unique_ptr<ZoPDFCommentPopupManagerInterface> popups;
    ZoSideMenu *leftMenu = nullptr;
    ZoSideMenu *rightMenu = nullptr;
    QPointer<ZoPDFDocumentSingleView> active;
    QSplitter *viewSplitter = nullptr;
    int split = 0;
    int dragMode = 0;
    QPointer<ZoPDFDocumentScrollView> dragScrollView;
    // The pane made last, which a join keeps.
    QPointer<ZoPDFDocumentScrollView> newestPane;
    bool rulersVisible = false;
    QMap<int, int> actionDecisions;
    int javaScriptDecision = 0;
    QList<QPointer<ZoPDFDocumentMagnifyView>> magnifyViews;
    bool constructing = true;
    bool panelsHeld = true;
    bool releaseTimerStarted = false;
    // After the view first shows, the open tabs are filled by this time even when no page
    // reaches the screen; a page usually does well before.
    static constexpr int panelReleaseFallbackMs = 2000;
};

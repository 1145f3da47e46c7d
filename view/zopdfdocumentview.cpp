// The document view's panes, side menus, commands, split and join, change-report dispatch,
// command states and overlay messages.
#include "view/zopdfdocumentview.h"

#include "app/commands/zocommand.h"
#include "app/commands/zocommanddatakeys.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zosettingvalue.h"
#include "app/zostylesheetloader.h"
#include "app/zotextutils.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "view/commands/zoviewcommandcatalogue.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdftoolformatting.h"
#include "view/zopdfdocumentmagnifyview.h"
#include "view/zopdfdocumentscrollview.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentviewformfieldinterface.h"
#include "view/zopdfdocumentviewoverlaymessagewidget.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdfinteractionmanagerinterface.h"
#include "view/zopdfpageloaderprogress.h"
#include "view/zopdfpropertiessidemenu.h"
#include "view/zopdfsidemenufactory.h"
#include "view/zopdfsplitdropband.h"
#include "view/zopdftoolsidemenu.h"
#include "widgets/misc/zostackedwidget.h"
#include "widgets/sidemenu/zosidemenu.h"
#include "widgets/sidemenu/zosidemenutab.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QResizeEvent>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

namespace {

// Without an application object there is no loader to ask, so the result is an empty string and
// the widget is given no rules of its own.
QString loadedStyleSheet(const QString &p_path)
{
    const ZoApplication *app = ZoApplication::instance();
    return app ? app->styleSheetLoader()->loadStyleSheet(p_path) : QString();
}

// Asks the tab for its content, which makes a panel that is still pending. The result is null for
// a missing menu or tab, for content that is no side-menu panel, and for a panel of another kind,
// so callers check one pointer for all of these.
ZoPDFSideMenu *panelOf(const ZoSideMenu *p_menu, const QString &p_tabName, int p_kind)
{
    const ZoSideMenuTab *tab = p_menu ? p_menu->tab(p_tabName) : nullptr;
    auto *panel = tab ? qobject_cast<ZoPDFSideMenu *>(tab->contentWidget()) : nullptr;
    return panel && panel->kind() == p_kind ? panel : nullptr;
}

// The panel only if it is made: one made later reads the document as it is then, so news
// for a panel still to come is not worth making it.
ZoPDFSideMenu *builtPanelOf(const ZoSideMenu *p_menu, const QString &p_tabName, int p_kind)
{
    const ZoSideMenuTab *tab = p_menu ? p_menu->tab(p_tabName) : nullptr;
    auto *panel = tab ? qobject_cast<ZoPDFSideMenu *>(tab->builtContentWidget()) : nullptr;
    return panel && panel->kind() == p_kind ? panel : nullptr;
}

// Like panelOf(), this makes content that is still pending. Code that must not cause that reads
// builtContentWidget() instead, as clearPropertiesSideMenu() does.
QStackedWidget *stackOf(const ZoSideMenu *p_menu, const QString &p_tabName)
{
    const ZoSideMenuTab *tab = p_menu ? p_menu->tab(p_tabName) : nullptr;
    return tab ? qobject_cast<QStackedWidget *>(tab->contentWidget()) : nullptr;
}

// A panel lives in the stack's layout, so the stack's own widget list holds them in order.
QList<QWidget *> pagesOf(QStackedWidget *p_stack)
{
    QList<QWidget *> pages;
    for (int i = 0; i < p_stack->count(); ++i)
        pages << p_stack->widget(i);
    return pages;
}

} // namespace

// The order of the steps matters. The panes and menus exist before the commands, the commands
// before the tools, and the tool signals are connected before the first tool is set, because their
// handlers check commands and touch the right menu. The interaction and popup members start as
// base-class objects, so both pointers can be used before the factory has been asked.
ZoPDFDocumentView::ZoPDFDocumentView(QWidget *p_parent, ZoDocument *p_document, ZoCommandManager *p_parentManager)
    : ZoDocumentView(p_parent, p_document, p_parentManager), tools(this),
      interaction(std::make_unique<ZoPDFInteractionManagerInterface>()),
      popups(std::make_unique<ZoPDFCommentPopupManagerInterface>())
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    leftMenu = createLeftSideMenu();
    viewSplitter = new QSplitter(this);
    viewSplitter->setStyleSheet(loadedStyleSheet(QStringLiteral(":style/splitter_view.qss")));
    viewSplitter->setOrientation(Qt::Horizontal);
    // A pane may be dragged down to size 0; onSplitterMoved() takes that as the end of the split.
    viewSplitter->setChildrenCollapsible(true);
    row->addWidget(leftMenu);
    // The stretch factor gives spare width to the panes, while the side menus at both edges keep
    // the width they ask for.
    row->addWidget(viewSplitter, 1);
    rightMenu = createRightSideMenu();
    row->addWidget(rightMenu);

    // The first pane is not made active yet. That waits for the last line of the constructor, when
    // the tools and both managers that must hear of it are in place.
    ZoPDFDocumentScrollView *first = createScrollView();
    viewSplitter->addWidget(first);
    connect(viewSplitter, &QSplitter::splitterMoved, this, &ZoPDFDocumentView::onSplitterMoved);

    if (ZoPDFDocument *document = pdfDocument())
        connect(document, &ZoPDFDocument::sPageGeometriesChanged, this, &ZoPDFDocumentView::onPageGeometriesChanged);

    registerCommands();
    // Tools may bind command actions, so they come once the commands exist.
    tools.createTools();

    // Connected before the hand tool is set below, so that the start tool runs through the same
    // handlers as a later change: check marks, tool actions, cursors and form commands. The
    // constructing flag is still set then, which keeps onToolActivated() from making the tool
    // panels early.
    connect(&tools, &ZoPDFToolManager::sToolActivated, this, &ZoPDFDocumentView::onToolActivated);
    connect(&tools, &ZoPDFToolManager::sActiveToolChanged, this, &ZoPDFDocumentView::onActiveToolChanged);
    connect(interaction.get(), &ZoPDFInteractionManagerInterface::sSelectionChanged, this,
            &ZoPDFDocumentView::onInteractionManager_SelectionChanged);
    tools.setActiveTool(ZoPDFTool::HandTool);
    constructing = false;
    // The factory may return null; the base-class object from the initializer list then stays in
    // use. No view is active at this point, so the setters have nothing to hand over, and the new
    // managers first hear of the pane from setActiveSingleView() below.
    if (ZoPDFInteractionManagerInterface *manager = ZoPDFInteractionFactory::createInteractionManager(this))
        setInteractionManager(manager);
    if (ZoPDFCommentPopupManagerInterface *manager = ZoPDFInteractionFactory::createCommentPopupManager(this))
        setCommentPopupManager(manager);
    // Without a hand tool the activation changes no tool, so the form command's state
    // would otherwise wait for the first tool change.
    updateFormCommands();
    popups->updateTextFormatActions();
    setActiveSingleView(first->singleView());
}

// Everything that refers to this view is let go while the view is still whole. The form layer
// comes first, then the tool, the active pane, the render threads, the magnifiers, the splitter
// with its panes, both managers and finally the remaining children. A step moved later could call
// back into parts that are already gone.
ZoPDFDocumentView::~ZoPDFDocumentView()
{
    // The form layer goes with the document, after this view: engine callbacks made while
    // the document closes its pages must not reach a view that is half gone.
    if (ZoPDFDocumentViewFormFieldInterface *form = viewBoundFormField())
        form->releaseDocumentView();
    // The tool manager's own tear-down deactivates its tool once this view is half gone;
    // done here, the tool still finds the view whole, and nobody listens any more.
    disconnect(&tools, nullptr, this, nullptr);
    detachToolActions(tools.activeTool());
    tools.setActiveTool(ZoPDFTool::NoTool);
    // Done while the tools and both managers still exist, since each of them is told to let go of
    // the pane. The panes themselves are deleted further down with the splitter.
    deactivateSingleView(active);
    // The base deletes the document before the child widgets go; render threads of the
    // single views read it, so they end first.
    const QList<ZoPDFDocumentSingleViewBase *> views = findChildren<ZoPDFDocumentSingleViewBase *>();
    for (ZoPDFDocumentSingleViewBase *view : views)
        view->stopRendering();
    interaction->clearSelection();
    // A magnify view keeps showing whatever document view it was given; this one goes now.
    for (const QPointer<ZoPDFDocumentMagnifyView> &magnifier : qAsConst(magnifyViews)) {
        if (magnifier && magnifier->documentView() == this)
            magnifier->setDocumentView(nullptr);
    }
    magnifyViews.clear();
    layout()->removeWidget(viewSplitter);
    delete viewSplitter;
    // scrollViews() tests this pointer, so a call that arrives during the remaining steps finds no
    // panes instead of a deleted splitter.
    viewSplitter = nullptr;
    popups.reset();
    interaction.reset();
    // The other children (side menus, panes placed from outside) read this view back too:
    // they go while it is still a document view, not from QWidget's destructor, which first
    // hides the window and so sends them events after this view stopped being one.
    while (QWidget *child = findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
}

// Adds the tabs at once but gives each only a factory for its panel. The panel is made when the
// tab is opened after the release, when code asks for its content, or in turn by
// buildNextPendingPanel().
ZoSideMenu *ZoPDFDocumentView::createLeftSideMenu()
{
    auto *menu = new ZoSideMenu(this, false);
    menu->addTab(QStringLiteral("pages"), QIcon(QStringLiteral(":img/sidemenu/pages.svg")), tr("Pages"));
    menu->addTab(QStringLiteral("bookmarks"), QIcon(QStringLiteral(":img/sidemenu/bookmarks.svg")), tr("Bookmarks"));
    menu->addTab(QStringLiteral("comments"), QIcon(QStringLiteral(":img/sidemenu/comments.svg")), tr("Comments"));
    menu->addTab(QStringLiteral("links"), QIcon(QStringLiteral(":img/sidemenu/links.svg")), tr("Links"));
    const QList<QPair<QString, int>> panels{{QStringLiteral("pages"), ZoPDFSideMenu::Pages},
                                            {QStringLiteral("bookmarks"), ZoPDFSideMenu::Bookmarks},
                                            {QStringLiteral("comments"), ZoPDFSideMenu::Comments},
                                            {QStringLiteral("links"), ZoPDFSideMenu::Links}};
    for (const auto &panel : panels) {
        // Copied into a local so that the factory can capture it by value: the factory runs long
        // after this loop and its list are gone.
        const int kind = panel.second;
        holdPanel(menu->tab(panel.first),
                  [this, kind](ZoSideMenuTab *p_tab) { return ZoPDFSideMenuFactory::create(kind, p_tab, this); });
    }
    if (zoSettingValue(QStringLiteral("view/menu_visibility/left_side_menu")).toBool()) {
        QString name = zoSettingValue(QStringLiteral("view/menu_visibility/left_side_menu_tab_name")).toString();
        // The menu has no tabs with these two names, so a setting that holds one of them, or none
        // at all, opens the pages tab.
        if (name.isEmpty() || name == QLatin1String("acroform") || name == QLatin1String("dsignatures"))
            name = QStringLiteral("pages");
        menu->setTabChecked(name, true);
    }
    return menu;
}

ZoSideMenu *ZoPDFDocumentView::createRightSideMenu()
{
    auto *menu = new ZoSideMenu(this, true);
    menu->addTab(QStringLiteral("quick"), QIcon(QStringLiteral(":img/sidemenu/hotmenu.svg")), tr("Quick access"));
    menu->addTab(QStringLiteral("tool"), QIcon(QStringLiteral(":img/sidemenu/toolmenu.svg")), tr("Tool menu"));
    menu->addTab(QStringLiteral("props"), QIcon(QStringLiteral(":img/sidemenu/propsmenu.svg")),
                 tr("Properties menu"));

    // The pinned functions are read from the settings as the panel is made. For that reason
    // reloadQuickAccessSideMenu() can ignore a panel that does not exist yet.
    holdPanel(menu->tab(QStringLiteral("quick")), [this](ZoSideMenuTab *p_tab) {
        ZoPDFSideMenu *quick = ZoPDFSideMenuFactory::create(ZoPDFSideMenu::QuickAccess, p_tab, this);
        if (quick)
            quick->loadQuickPinFunctionsFromSettings();
        return quick;
    });
    // The stack is passed to showToolPanel() directly, because the tab receives it only when this
    // factory returns. Looking it up through the tab would ask for content that is still being
    // made.
    holdPanel(menu->tab(QStringLiteral("tool")), [this](ZoSideMenuTab *p_tab) {
        auto *toolStack = new ZoStackedWidget(p_tab);
        toolStack->setSizeFollowsCurrentPage(false, true);
        if (ZoPDFSideMenu *measure = ZoPDFSideMenuFactory::create(ZoPDFSideMenu::Measure, toolStack, this))
            toolStack->addWidget(measure);
        // Made late, the stack shows the panel of the tool that is active by now.
        showToolPanel(toolStack, tools.activeToolId());
        return toolStack;
    });
    // Both property forms are made together and stacked. showPropertiesSideMenu() later chooses
    // the one that handles the kind of the properties it is given.
    holdPanel(menu->tab(QStringLiteral("props")), [this](ZoSideMenuTab *p_tab) {
        auto *propertiesStack = new ZoStackedWidget(p_tab);
        propertiesStack->setSizeFollowsCurrentPage(false, true);
        for (int kind : {int(ZoPDFSideMenu::BookmarkProperties), int(ZoPDFSideMenu::LinkProperties)}) {
            if (ZoPDFSideMenu *panel = ZoPDFSideMenuFactory::create(kind, propertiesStack, this))
                propertiesStack->addWidget(panel);
        }
        return propertiesStack;
    });
    // There are no properties to show at the start. showPropertiesSideMenu() enables the tab once
    // a form matches.
    menu->setTabEnabled(QStringLiteral("props"), false);

    if (zoSettingValue(QStringLiteral("view/menu_visibility/right_side_menu")).toBool()) {
        QString name = zoSettingValue(QStringLiteral("view/menu_visibility/right_side_menu_tab_name")).toString();
        if (name.isEmpty())
            name = QStringLiteral("quick");
        menu->setTabChecked(name, true);
    }
    return menu;
}

// A tab that does not exist is skipped, so callers can pass the result of a lookup unchecked. The
// hold is set before the factory, so the tab already knows whether it must wait when it learns how
// to make its content.
void ZoPDFDocumentView::holdPanel(ZoSideMenuTab *p_tab, const std::function<QWidget *(ZoSideMenuTab *)> &p_factory)
{
    if (!p_tab)
        return;
    p_tab->setContentHeld(panelsHeld);
    p_tab->setContentFactory(p_factory);
}

// Lists the left menu's tabs before the right menu's, which is also the order in which
// buildNextPendingPanel() fills them.
QList<ZoSideMenuTab *> ZoPDFDocumentView::sideMenuTabs() const
{
    QList<ZoSideMenuTab *> all;
    for (const ZoSideMenu *menu : {leftMenu, rightMenu}) {
        if (menu)
            all << menu->tabs();
    }
    return all;
}

// Reached from the first page shown in any pane and from the fallback timer of showEvent(),
// whichever comes first. The flag turns later calls into no-ops. It is cleared before the tabs are
// released, so code that runs while they make their panels already sees the release as done.
void ZoPDFDocumentView::releasePanels()
{
    if (!panelsHeld)
        return;
    panelsHeld = false;
    // The open tabs make their panels now; the others follow one per turn of the event
    // loop, so that input is never kept waiting for all of them.
    for (ZoSideMenuTab *tab : sideMenuTabs())
        tab->setContentHeld(false);
    QTimer::singleShot(0, this, &ZoPDFDocumentView::buildNextPendingPanel);
}

// Makes one panel and queues itself again, until a pass finds nothing pending. With three pending
// tabs it runs four times, the last time without effect. The tabs are searched afresh on each run,
// because the user may have opened one of them in between and so had its panel made.
void ZoPDFDocumentView::buildNextPendingPanel()
{
    for (ZoSideMenuTab *tab : sideMenuTabs()) {
        if (tab->isContentPending()) {
            tab->contentWidget();
            QTimer::singleShot(0, this, &ZoPDFDocumentView::buildNextPendingPanel);
            return;
        }
    }
}

void ZoPDFDocumentView::showEvent(QShowEvent *p_event)
{
    ZoDocumentView::showEvent(p_event);
    // A view that never puts a page on the screen (no page, or none renders) still fills its
    // open side-menu tabs.
    if (panelsHeld && !releaseTimerStarted) {
        // A view is shown again each time it comes back from being hidden; this flag keeps it to
        // one fallback timer.
        releaseTimerStarted = true;
        QTimer::singleShot(panelReleaseFallbackMs, this, &ZoPDFDocumentView::releasePanels);
    }
}

// The pane starts without a parent, so the caller must put it into the splitter, which then owns
// it. It is also noted as the newest pane, the one setSplitMode() keeps when a split ends. The
// slots connected here find out which pane is speaking through sender().
ZoPDFDocumentScrollView *ZoPDFDocumentView::createScrollView()
{
    auto *pane = new ZoPDFDocumentScrollView(nullptr, this, commandManager());
    newestPane = pane;
    ZoPDFDocumentSingleView *view = pane->singleView();
    connect(view, &ZoPDFDocumentSingleViewBase::sViewChanged, this, &ZoPDFDocumentView::onSingleView_ViewChanged);
    connect(view, &ZoPDFDocumentSingleViewBase::sActualPageNrChanged, this,
            &ZoPDFDocumentView::onSingleViewActualPageNrChanged);
    connect(view, &ZoPDFDocumentSingleView::sGotFocus, this, &ZoPDFDocumentView::onSingleViewGotFocus);
    // Queued: the panels are made after the paint that showed the page, not inside it.
    connect(view, &ZoPDFDocumentSingleViewBase::sPageShown, this, &ZoPDFDocumentView::releasePanels,
            Qt::QueuedConnection);
    return pane;
}

void ZoPDFDocumentView::registerCommands()
{
    ZoCommandManager *manager = commandManager();
    ZoCommandConstruction::registerAll(ZoViewCommandCatalogue::entries(), ZoCommandConstruction::DocumentView, manager,
                                       this);
    // The snapshot tool enables saving once it holds a snapshot.
    manager->setCommandEnabled(ZoCommandIds::SaveSnapshotToFile, false);
    // A new view has one pane, so the command for no split starts checked; setSplitMode() moves
    // the check mark from then on.
    manager->setCommandChecked(ZoCommandIds::SplitNone, true);
}

// Null without a document and also when the document is of another class, so callers test the
// result before use.
ZoPDFDocument *ZoPDFDocumentView::pdfDocument() const
{
    return qobject_cast<ZoPDFDocument *>(document());
}

ZoPDFDocumentFormFieldInterface *ZoPDFDocumentView::viewFormField() const
{
    ZoPDFDocument *document = pdfDocument();
    return document ? document->formField() : nullptr;
}

// The cast finds out whether the form layer also has the interface that works with a view. A null
// form layer passes through the cast as null, so one test by the caller covers no document, no
// form layer and a form layer without that interface.
ZoPDFDocumentViewFormFieldInterface *ZoPDFDocumentView::viewBoundFormField() const
{
    return dynamic_cast<ZoPDFDocumentViewFormFieldInterface *>(viewFormField());
}

ZoPDFInteractionManagerInterface *ZoPDFDocumentView::interactionManager() const
{
    return interaction.get();
}

ZoPDFCommentPopupManagerInterface *ZoPDFDocumentView::commentPopupManager() const
{
    return popups.get();
}

// Takes ownership of p_manager. Null installs a plain base-class object, so the other methods can
// call the manager without a test. The old manager lets go of the active pane before it is
// deleted, and the new one receives that pane only after its signal is connected. Deleting the old
// manager also ends its connection.
void ZoPDFDocumentView::setInteractionManager(ZoPDFInteractionManagerInterface *p_manager)
{
    if (active)
        interaction->deactivateSingleView(active);
    interaction.reset(p_manager ? p_manager : new ZoPDFInteractionManagerInterface());
    connect(interaction.get(), &ZoPDFInteractionManagerInterface::sSelectionChanged, this,
            &ZoPDFDocumentView::onInteractionManager_SelectionChanged);
    if (active)
        interaction->activateSingleView(active);
}

// Follows the same steps as setInteractionManager(): the old manager releases the active pane,
// ownership of the new one is taken, null becomes a base-class object, and the active pane is
// handed over.
void ZoPDFDocumentView::setCommentPopupManager(ZoPDFCommentPopupManagerInterface *p_manager)
{
    if (active)
        popups->onSingleViewDeactivated(active);
    popups.reset(p_manager ? p_manager : new ZoPDFCommentPopupManagerInterface());
    if (active)
        popups->onSingleViewActivated(active);
}

// The panes come in splitter order, left to right or top to bottom. After a split the new pane is
// therefore first. The list is made anew on each call, so callers may remove panes from the
// splitter while they go through it.
QList<ZoPDFDocumentScrollView *> ZoPDFDocumentView::scrollViews() const
{
    QList<ZoPDFDocumentScrollView *> panes;
    if (!viewSplitter)
        return panes;
    for (int i = 0; i < viewSplitter->count(); ++i) {
        if (auto *pane = qobject_cast<ZoPDFDocumentScrollView *>(viewSplitter->widget(i)))
            panes << pane;
    }
    return panes;
}

// Falls back to the first pane when none is active, so a result does not prove that the pane is
// active. Code that needs to know compares with the active member, as the signal forwarders below
// do.
ZoPDFDocumentSingleView *ZoPDFDocumentView::activeSingleView() const
{
    if (active)
        return active;
    const QList<ZoPDFDocumentScrollView *> panes = scrollViews();
    return panes.isEmpty() ? nullptr : panes.first()->singleView();
}

// The old pane is fully deactivated before the new one is announced, so the tools and managers do
// not hold two at once. The member is set before they are told, and a callee that asks for the
// active pane gets the new one. With null the view ends with no active pane and sends no
// activation signal.
void ZoPDFDocumentView::setActiveSingleView(ZoPDFDocumentSingleView *p_view)
{
    if (p_view == active)
        return;
    deactivateSingleView(active);
    if (!p_view)
        return;
    active = p_view;
    p_view->setActive(true);
    commandManager()->root()->refreshCommandActions(false);
    tools.activateSingleView(p_view);
    interaction->activateSingleView(p_view);
    popups->onSingleViewActivated(p_view);
    emit sSingleViewActivated(p_view);
}

// Does nothing for null or for a pane that is not the active one, which lets setSplitMode() pass
// each pane it removes without asking. The member is cleared first, so whatever reacts to the lost
// focus or to the signal no longer finds this pane recorded as active.
void ZoPDFDocumentView::deactivateSingleView(ZoPDFDocumentSingleView *p_view)
{
    if (!p_view || p_view != active)
        return;
    active = nullptr;
    p_view->setActive(false);
    p_view->clearFocus();
    tools.deactivateSingleView(p_view);
    interaction->deactivateSingleView(p_view);
    popups->onSingleViewDeactivated(p_view);
    emit sSingleViewDeactivated(p_view);
}

void ZoPDFDocumentView::attachToolActions(ZoPDFTool *p_tool)
{
    if (!p_tool)
        return;
    for (ZoPDFDocumentScrollView *pane : scrollViews()) {
        for (QAction *action : p_tool->actions()) {
            // An action can be listed by several widgets but has one parent. With two panes both
            // list it, and the last pane in splitter order ends up as the parent. This is why
            // detaching compares the parent before giving the action back.
            action->setParent(pane->singleView());
            pane->singleView()->addAction(action);
        }
    }
}

void ZoPDFDocumentView::detachToolActions(ZoPDFTool *p_tool)
{
    if (!p_tool)
        return;
    for (ZoPDFDocumentScrollView *pane : scrollViews())
        detachToolActions(p_tool, pane->singleView());
}

// Removes the actions from one pane only, for a pane that is about to go while the other keeps
// them. Null is accepted for both arguments, so callers may pass a tool lookup that found nothing.
void ZoPDFDocumentView::detachToolActions(ZoPDFTool *p_tool, ZoPDFDocumentSingleView *p_view)
{
    if (!p_tool || !p_view)
        return;
    for (QAction *action : p_tool->actions()) {
        p_view->removeAction(action);
        // Given back to its tool, so that the pane's deletion does not take it along.
        if (action->parent() == p_view)
            action->setParent(p_tool);
    }
}

// Mode 0 shows one pane, mode 1 two side by side, mode 2 two on top of each other; other values
// are ignored. Going from 1 to 2 keeps both panes and changes only orientation and sizes. p_ratio
// is the share of the first pane and has no effect in mode 0.
void ZoPDFDocumentView::setSplitMode(int p_mode, double p_ratio)
{
    if (p_mode < 0 || p_mode > 2)
        return;
    const int old = split;
    if (p_mode != old) {
        split = p_mode;
        if (old != 0 && p_mode == 0) {
            const QList<ZoPDFDocumentScrollView *> panes = scrollViews();
            // The pane made last survives the end of a split, whether or not it is the active one.
            // If it is no longer in the splitter, the last pane in splitter order is kept instead.
            ZoPDFDocumentScrollView *kept = panes.contains(newestPane) ? newestPane.data()
                                            : panes.isEmpty()          ? nullptr
                                                                       : panes.last();
            for (ZoPDFDocumentScrollView *pane : panes) {
                if (pane == kept)
                    continue;
                // The tool's actions go back to the tool before the pane is deleted, since a pane
                // that is still their parent would delete them too. The deactivation follows while
                // the pane is still in place, so that tools and managers drop their hold on it.
                detachToolActions(tools.activeTool(), pane->singleView());
                deactivateSingleView(pane->singleView());
                pane->hide();
                // Taking the parent away removes the pane from the splitter at once, so
                // scrollViews() no longer lists it. The deletion itself waits for the event loop,
                // which lets code of the pane that is still running finish.
                pane->setParent(nullptr);
                pane->deleteLater();
            }
            if (kept) {
                setActiveSingleView(kept->singleView());
                kept->setSplitHandlesEnabled(true);
            }
        }
        if (p_mode != 0) {
            viewSplitter->setOrientation(p_mode == 1 ? Qt::Horizontal : Qt::Vertical);
            if (old == 0) {
                ZoPDFDocumentScrollView *pane = createScrollView();
                // Inserted in front, so the new pane is the left or upper one and gets the p_ratio
                // share below. It must be in the splitter before it is made active, because
                // activeSingleView() and the tools look for panes there.
                viewSplitter->insertWidget(0, pane);
                // A pane made after setRulersVisible() missed that call, so the current state is
                // applied here.
                pane->setRulersVisible(rulersVisible);
                setActiveSingleView(pane->singleView());
                for (QAction *action : tools.activeTool()->actions()) {
                    action->setParent(pane->singleView());
                    pane->singleView()->addAction(action);
                }
            }
            // The length is taken along the direction of the split. At a width of 1000 and a ratio
            // of 0.3 the first pane gets 300 and the second 700.
            const int length = p_mode == 1 ? viewSplitter->width() : viewSplitter->height();
            viewSplitter->setSizes({qRound(length * p_ratio), qRound(length * (1.0 - p_ratio))});
            for (ZoPDFDocumentScrollView *pane : scrollViews())
                pane->setSplitHandlesEnabled(false);
        }
    }
    // Runs even if the mode did not change, so the three commands again show the mode in force
    // after a request that had no effect.
    ZoCommandManager *manager = commandManager();
    for (int mode = 0; mode <= 2; ++mode)
        manager->setCommandChecked(ZoCommandIds::split(mode), mode == split);
}

// The value is kept as well as applied, because a pane made later by setSplitMode() reads it.
void ZoPDFDocumentView::setRulersVisible(bool p_visible)
{
    if (p_visible == rulersVisible)
        return;
    rulersVisible = p_visible;
    for (ZoPDFDocumentScrollView *pane : scrollViews())
        pane->setRulersVisible(p_visible);
}

// Needs dragScrollView to be set. The cursor is read in the pane's coordinates and limited to the
// size of its single view: 20 pixels left of the edge gives 0, and any point beyond the far edge
// gives the full width or height.
int ZoPDFDocumentView::clampedDragPosition(bool p_horizontal) const
{
    const ZoPDFDocumentSingleView *view = dragScrollView->singleView();
    const QPoint cursor = dragScrollView->mapFromGlobal(QCursor::pos());
    const int position = p_horizontal ? cursor.x() : cursor.y();
    return std::clamp(position, 0, p_horizontal ? view->width() : view->height());
}

void ZoPDFDocumentView::showSplitDropBand(bool p_shown, bool p_vertical, int p_position)
{
    if (!dragScrollView)
        return;
    ZoPDFSplitDropBand band;
    band.shown = p_shown;
    band.vertical = p_vertical;
    band.position = p_position;
    dragScrollView->singleView()->setSplitDropBand(band);
}

// A drag starts only when none is running and the view is not split, which means the first pane is
// the only one. dragMode uses the numbers of setSplitMode(), 1 for side by side and 2 for stacked,
// so endSplitDrag() can pass it on unchanged.
void ZoPDFDocumentView::beginSplitDrag(bool p_horizontal)
{
    const QList<ZoPDFDocumentScrollView *> panes = scrollViews();
    if (dragMode != 0 || split != 0 || panes.isEmpty())
        return;
    dragMode = p_horizontal ? 1 : 2;
    dragScrollView = panes.first();
    showSplitDropBand(true, p_horizontal, clampedDragPosition(p_horizontal));
}

// An update for the other direction, or one without a running drag, is ignored. The same test
// guards endSplitDrag(), so a stray event cannot move or finish a drag it did not start.
void ZoPDFDocumentView::updateSplitDrag(bool p_horizontal)
{
    if (dragMode != (p_horizontal ? 1 : 2) || !dragScrollView)
        return;
    showSplitDropBand(true, p_horizontal, clampedDragPosition(p_horizontal));
}

void ZoPDFDocumentView::endSplitDrag(bool p_horizontal)
{
    if (dragMode != (p_horizontal ? 1 : 2) || !dragScrollView)
        return;
    const ZoPDFDocumentSingleView *view = dragScrollView->singleView();
    const int length = p_horizontal ? view->width() : view->height();
    // The position has to be read here, while dragScrollView is still set. A drop at 300 in a view
    // 1200 wide gives 0.25; a view without length gives 0, which counts as no split.
    const double ratio = length > 0 ? double(clampedDragPosition(p_horizontal)) / length : 0.0;
    const int mode = dragMode;
    // The drag state is cleared before the split is made, so the panes change when no drag is
    // running any more. The mode was saved above for that reason.
    dragMode = 0;
    showSplitDropBand(false, false, 0);
    dragScrollView = nullptr;
    // A drop exactly on either edge cancels, since one of the two panes would have no size.
    if (ratio > 0.0 && ratio < 1.0)
        setSplitMode(mode, ratio);
}

// A kind without a stored decision gives 0, so 0 reads as nothing remembered.
int ZoPDFDocumentView::rememberedActionDecision(int p_kind) const
{
    return actionDecisions.value(p_kind, 0);
}

void ZoPDFDocumentView::setRememberedActionDecision(int p_kind, int p_decision)
{
    actionDecisions.insert(p_kind, p_decision);
}

// Brings the view up to date after a change to the document: first layouts and the modified flag,
// then the panels, then the two managers. The layouts are marked stale before anyone else hears of
// the change, so a listener that asks for page positions does not get those from before a reload.
void ZoPDFDocumentView::dispatchChangeReport(const ZoPDFChangeReport &p_report)
{
    const int kind = p_report.changeKind();
    if (kind == ZoPDFChangeReport::Created || kind == ZoPDFChangeReport::Modified
        || kind == ZoPDFChangeReport::Deleted || kind == ZoPDFChangeReport::ReloadAll) {
        if (kind == ZoPDFChangeReport::ReloadAll) {
            // Every pane and magnifier shows the document, not only the active pane: each
            // rebuilds its layout and keeps its actual page within the new page count.
            for (ZoPDFDocumentScrollView *pane : scrollViews())
                pane->singleView()->invalidateLayout();
            for (const QPointer<ZoPDFDocumentMagnifyView> &magnifier : qAsConst(magnifyViews)) {
                if (magnifier && magnifier->documentView() == this)
                    magnifier->invalidateLayout();
            }
        }
        // Reached only for created, modified, deleted and reload reports. Reports of another kind
        // are still passed on below but leave the document's modified state as it was.
        if (ZoDocument *doc = document())
            doc->setModified(true);
    }
    if (kind == ZoPDFChangeReport::Deleted && p_report.testFlag(ZoPDFChangeReport::Annotations)) {
        // Done before the panels and managers receive the report, so what they ask of the search
        // afterwards no longer rests on the deleted annotations.
        if (ZoPDFDocument *doc = pdfDocument())
            doc->resetAnnotationTextSearch();
    }

    const ZoPDFChangeReportSource source = p_report.source();
    // The sender of a report is left out when it is passed on, because it already knows its own
    // change and would otherwise react to it again. Both parts must match: the id counts as a
    // panel kind only if the source is a side-menu panel.
    const auto fromPanel = [&source](int p_panelKind) {
        return source.kind() == ZoPDFChangeReportSource::SideMenuPanel && source.id() == p_panelKind;
    };
    if (!fromPanel(ZoPDFSideMenu::Pages)) {
        // Panels not made yet are passed over, as they read the document when they are made.
        if (ZoPDFSideMenu *panel = builtPanelOf(leftMenu, QStringLiteral("pages"), ZoPDFSideMenu::Pages))
            panel->onChangeReport(p_report);
    }
    if (!fromPanel(ZoPDFSideMenu::Comments)) {
        if (ZoPDFSideMenu *panel = builtPanelOf(leftMenu, QStringLiteral("comments"), ZoPDFSideMenu::Comments))
            panel->onChangeReport(p_report);
    }
    if (!fromPanel(ZoPDFSideMenu::Links)) {
        if (ZoPDFSideMenu *panel = builtPanelOf(leftMenu, QStringLiteral("links"), ZoPDFSideMenu::Links))
            panel->onChangeReport(p_report);
    }
    if (source.kind() != ZoPDFChangeReportSource::InteractionManager)
        interaction->onChangeReport(p_report);
    if (source.kind() != ZoPDFChangeReportSource::CommentPopupManager)
        popups->onChangeReport(p_report);
}

// Applies to every pane. No rectangles are given, so p_invalidate covers the whole view of each.
void ZoPDFDocumentView::requestRepaint(bool p_forceFullRefresh, bool p_invalidate)
{
    for (ZoPDFDocumentScrollView *pane : scrollViews())
        pane->singleView()->requestRepaint(p_forceFullRefresh, p_invalidate, nullptr);
}

void ZoPDFDocumentView::updateActualPageNrOfAllSingleViews()
{
    for (ZoPDFDocumentScrollView *pane : scrollViews())
        pane->singleView()->relayout();
}

void ZoPDFDocumentView::onPageGeometriesChanged()
{
    // The single views follow the document themselves.
    for (const QPointer<ZoPDFDocumentMagnifyView> &magnifier : qAsConst(magnifyViews)) {
        if (magnifier && magnifier->documentView() == this)
            magnifier->invalidateLayout();
    }
}

// Check marks follow the tool the manager has active now, while the side panel follows p_toolId.
// With NoTool active all the tool commands end unchecked.
void ZoPDFDocumentView::onToolActivated(ZoPDFToolId p_toolId)
{
    const ZoPDFToolId current = tools.activeToolId();
    ZoCommandManager *manager = commandManager();
    for (ZoPDFToolId id : ZoViewCommandCatalogue::toolsWithCommands())
        manager->setCommandChecked(ZoCommandIds::activateTool(id), current != ZoPDFTool::NoTool && id == current);
    updateCommentFormattingActions();
    update();

    const ZoSideMenuTab *toolTab = rightMenu ? rightMenu->tab(QStringLiteral("tool")) : nullptr;
    if (constructing && toolTab && toolTab->isContentPending()) {
        // The start tool comes while the view is built: its panels are made later and then
        // show the tool active by then. Until then the tab has no panel to show.
        rightMenu->setTabEnabled(QStringLiteral("tool"), false);
        rightMenu->setTabChecked(QStringLiteral("tool"), false);
        return;
    }
    // After construction, a stack that is still pending is made here. Its factory already shows
    // the active tool's panel, and the call below then sets the panel for p_toolId.
    if (QStackedWidget *stack = stackOf(rightMenu, QStringLiteral("tool")))
        showToolPanel(stack, p_toolId);
}

// Shows the first panel in the stack that handles the tool. If none does, the tab loses its title,
// is disabled and is closed, so a panel of the previous tool does not stay open beside a tool it
// cannot set. p_stack is passed in because the stack's own factory calls this before the tab holds
// it.
void ZoPDFDocumentView::showToolPanel(QStackedWidget *p_stack, ZoPDFToolId p_toolId)
{
    ZoPDFToolSideMenu *found = nullptr;
    for (QWidget *page : pagesOf(p_stack)) {
        auto *panel = qobject_cast<ZoPDFToolSideMenu *>(page);
        if (panel && panel->handlesTool(p_toolId)) {
            found = panel;
            break;
        }
    }
    if (found) {
        // The panel gets its tool before it becomes the current page, so it does not appear with
        // the previous tool's values.
        found->setCurrentTool(tools.activeTool());
        p_stack->setCurrentWidget(found);
        auto *current = qobject_cast<ZoPDFSideMenu *>(p_stack->currentWidget());
        rightMenu->setTabTitle(QStringLiteral("tool"), current ? current->title() : QString());
    } else {
        rightMenu->setTabTitle(QStringLiteral("tool"), QString());
    }
    rightMenu->setTabEnabled(QStringLiteral("tool"), found != nullptr);
    rightMenu->setTabChecked(QStringLiteral("tool"), found != nullptr);
}

void ZoPDFDocumentView::onActiveToolChanged(ZoPDFToolId p_oldToolId, ZoPDFToolId p_newToolId)
{
    // The old tool's actions leave the panes before the new ones are added, so actions of two
    // tools are not listed together. A tool id without a tool is fine here, since both helpers
    // accept null.
    detachToolActions(tools.tool(p_oldToolId));
    attachToolActions(tools.tool(p_newToolId));
    // Which cursor layers count depends on the tool.
    const QList<ZoPDFDocumentSingleView *> views = findChildren<ZoPDFDocumentSingleView *>();
    for (ZoPDFDocumentSingleView *view : views)
        view->refreshCursor();
    updateFormCommands();
}

void ZoPDFDocumentView::onInteractionManager_SelectionChanged()
{
    // The hand tool edits the selected comment's formatting, so the commands show it.
    if (tools.activeToolId() == 0)
        updateCommentFormattingActions();
}

// p_change runs at once on the shared comment formatting, and the commands are refreshed from the
// result. With the hand tool active the change applies to the selected comment, which is already
// on the page, so the pages are rendered again. With other tools no repaint is asked for.
void ZoPDFDocumentView::changeCommentFormatting(const std::function<void(ZoPDFToolFormatting &)> &p_change)
{
    if (ZoPDFToolFormatting *formatting = tools.toolFormatting(ZoPDFToolManager::CommentFormattingKey)) {
        p_change(*formatting);
        updateCommentFormattingActions();
    }
    if (tools.activeToolId() == ZoPDFTool::HandTool)
        requestRepaint(true, false);
}

// Copies the comment formatting into the commands: each gets the current value and is enabled only
// if the formatting offers that property. It has to run after each change of tool or formatting,
// as the commands keep copies. Without a formatting object they stay as they are.
void ZoPDFDocumentView::updateCommentFormattingActions()
{
    const ZoPDFToolFormatting *formatting = tools.toolFormatting(ZoPDFToolManager::CommentFormattingKey);
    if (!formatting)
        return;
    ZoCommandManager *manager = commandManager();
    namespace Id = ZoCommandIds;
    namespace Key = ZoCommandDataKeys;

    const ZoPDFTypedColor stroke = formatting->strokeColor();
    manager->setCommandCustomData(Id::CommentStrokeColor,
                                  {{Key::ColorType, stroke.type},
                                   {Key::Color, stroke.color},
                                   {Key::ColorPossibleTypes, formatting->strokeColorPossibleTypes()}});
    // The possible types are 0 when the formatting allows no colour, and the command is then
    // disabled. The fill colour follows the same rule.
    manager->setCommandEnabled(Id::CommentStrokeColor, formatting->strokeColorPossibleTypes() != 0);
    const ZoPDFTypedColor fill = formatting->fillColor();
    manager->setCommandCustomData(Id::CommentFillColor,
                                  {{Key::ColorType, fill.type},
                                   {Key::Color, fill.color},
                                   {Key::ColorPossibleTypes, formatting->fillColorPossibleTypes()}});
    manager->setCommandEnabled(Id::CommentFillColor, formatting->fillColorPossibleTypes() != 0);

    // One command serves both opacities. It shows the stroke's value and is enabled only when
    // stroke and fill opacity are both available.
    manager->setCommandCustomDataValue(Id::CommentOpacity, Key::Opacity, formatting->strokeOpacity());
    manager->setCommandEnabled(Id::CommentOpacity,
                               formatting->isStrokeOpacityAvailable() && formatting->isFillOpacityAvailable());

    // The eraser has no stroke: the width command shows and sets the eraser's own width.
    const bool eraser = tools.activeToolId() == ZoPDFTool::InkEraserTool;
    manager->setCommandCustomDataValue(Id::CommentStrokeWidth, Key::StrokeWidth,
                                       eraser ? formatting->eraserWidth() : formatting->strokeWidth());
    manager->setCommandEnabled(Id::CommentStrokeWidth,
                               eraser ? formatting->isEraserWidthAvailable() : formatting->isStrokeWidthAvailable());

    // The command carries the dash pattern as one string, its numbers joined by a vertical bar;
    // whoever reads the value back has to split it at that character.
    manager->setCommandCustomDataValue(Id::CommentDashPattern, Key::Pattern,
                                       floatListToString(formatting->dashPattern(), QLatin1Char('|'), 6));
    manager->setCommandEnabled(Id::CommentDashPattern, formatting->isDashPatternAvailable());

    manager->setCommandCustomDataValue(Id::CommentLineStartStyle, Key::Style, formatting->lineStartStyle());
    manager->setCommandEnabled(Id::CommentLineStartStyle, formatting->isLineStartStyleAvailable());
    manager->setCommandCustomDataValue(Id::CommentLineEndStyle, Key::Style, formatting->lineEndStyle());
    manager->setCommandEnabled(Id::CommentLineEndStyle, formatting->isLineEndStyleAvailable());

    manager->setCommandCustomDataValue(Id::CommentIcon, Key::Icon, formatting->icon());
    manager->setCommandEnabled(Id::CommentIcon, formatting->isIconAvailable());
}

// Without a form layer that works with a view the command is unchecked and disabled. The null test
// stands first in each condition, so the form is not touched when there is none.
void ZoPDFDocumentView::updateFormCommands()
{
    ZoPDFDocumentViewFormFieldInterface *form = viewBoundFormField();
    ZoCommandManager *manager = commandManager();
    // A document without form fields has nothing highlighted: the switch shows off there.
    const bool acroForm = form && form->isAcroForm();
    manager->setCommandChecked(ZoCommandIds::FormFieldsHighlight, acroForm && form->fieldsHighlighted());
    manager->setCommandEnabled(ZoCommandIds::FormFieldsHighlight, acroForm);
}

// Goes through all the forms, not just up to the match: the first that handles the kind is bound,
// every other one is unbound, so none goes on pointing at earlier properties. Null properties
// unbind them all and disable the tab. With p_selectTab false the tab is neither opened nor closed
// here.
void ZoPDFDocumentView::showPropertiesSideMenu(ZoPDFProperties *p_properties, bool p_selectTab)
{
    QStackedWidget *stack = stackOf(rightMenu, QStringLiteral("props"));
    if (!stack)
        return;
    ZoPDFPropertiesSideMenu *matched = nullptr;
    for (QWidget *page : pagesOf(stack)) {
        auto *panel = qobject_cast<ZoPDFPropertiesSideMenu *>(page);
        if (!panel)
            continue;
        if (!matched && p_properties && panel->handlesPropertiesKind(p_properties->kind())) {
            panel->bindProperties(p_properties);
            stack->setCurrentWidget(panel);
            matched = panel;
        } else {
            panel->bindProperties(nullptr);
        }
    }
    rightMenu->setTabTitle(QStringLiteral("props"), matched ? matched->title() : QString());
    rightMenu->setTabEnabled(QStringLiteral("props"), matched != nullptr);
    if (p_selectTab)
        rightMenu->setTabChecked(QStringLiteral("props"), matched != nullptr);
}

// Unlike showPropertiesSideMenu() with null, this makes no forms and leaves the tab enabled and
// open as it was; it drops the bound properties and the title.
void ZoPDFDocumentView::clearPropertiesSideMenu()
{
    // Forms not made yet show nothing to clear.
    const ZoSideMenuTab *tab = rightMenu ? rightMenu->tab(QStringLiteral("props")) : nullptr;
    auto *stack = tab ? qobject_cast<QStackedWidget *>(tab->builtContentWidget()) : nullptr;
    if (!stack)
        return;
    for (QWidget *page : pagesOf(stack)) {
        if (auto *panel = qobject_cast<ZoPDFPropertiesSideMenu *>(page))
            panel->bindProperties(nullptr);
    }
    rightMenu->setTabTitle(QStringLiteral("props"), QString());
}

// The bookmarks panel is needed at once, so it is made here if it is still pending. The tab is
// opened before the bookmark is created, so the user sees the new entry appear.
void ZoPDFDocumentView::createBookmarkFromView()
{
    ZoPDFSideMenu *panel = panelOf(leftMenu, QStringLiteral("bookmarks"), ZoPDFSideMenu::Bookmarks);
    if (!panel)
        return;
    leftMenu->setTabChecked(QStringLiteral("bookmarks"), true);
    panel->createFromView();
}

void ZoPDFDocumentView::reloadQuickAccessSideMenu()
{
    // A panel still to come reads the settings when it is made.
    if (ZoPDFSideMenu *panel = builtPanelOf(rightMenu, QStringLiteral("quick"), ZoPDFSideMenu::QuickAccess))
        panel->loadQuickPinFunctionsFromSettings();
}

void ZoPDFDocumentView::loadAllPages()
{
    ZoPDFPageLoaderProgress loader;
    // Uses the active pane, or the first one when none is active, as activeSingleView() decides.
    loader.loadPages(pdfDocument(), activeSingleView());
}

// Magnifiers are noted but not owned, and one attached twice is listed once. The list is what
// carries reloads and geometry changes to them and what lets the destructor detach them.
void ZoPDFDocumentView::attachMagnifyView(ZoPDFDocumentMagnifyView *p_view)
{
    if (p_view && !magnifyViews.contains(p_view))
        magnifyViews.append(p_view);
}

void ZoPDFDocumentView::detachMagnifyView(ZoPDFDocumentMagnifyView *p_view)
{
    magnifyViews.removeAll(p_view);
    // Also removes entries whose magnifier was deleted without detaching, since a QPointer turns
    // null by itself.
    magnifyViews.removeAll(nullptr);
}

// Returns null when the message is turned off for its settings key, so callers must test the
// result. The panel is a child of this view, deleted with it at the latest, and it is raised above
// the panes and side menus.
ZoPDFDocumentViewOverlayMessageWidget *ZoPDFDocumentView::showOverlayMessage(const QString &p_title,
                                                                           const QString &p_text, int p_type,
                                                                           const QString &p_settingsKey)
{
    if (!ZoPDFDocumentViewOverlayMessageWidget::isShownForKey(p_settingsKey))
        return nullptr;
    auto *panel = new ZoPDFDocumentViewOverlayMessageWidget(this, p_title, p_text, p_type, p_settingsKey,
                                                            QSize(350, 250), 2, 10);
    panel->show();
    panel->updatePosition();
    panel->raise();
    return panel;
}

// Takes over p_widget: it either becomes a child of this view or, when its key is turned off, is
// deleted here. After false the caller must not use the pointer again.
bool ZoPDFDocumentView::showPreparedOverlayMessage(ZoPDFDocumentViewOverlayMessageWidget *p_widget)
{
    if (!p_widget)
        return false;
    if (!ZoPDFDocumentViewOverlayMessageWidget::isShownForKey(p_widget->settingsKey())) {
        delete p_widget;
        return false;
    }
    p_widget->setParent(this);
    // Changing the parent hides a widget in Qt, so it has to be shown again even if it was visible
    // before.
    p_widget->show();
    p_widget->updatePosition();
    p_widget->raise();
    return true;
}

void ZoPDFDocumentView::resizeEvent(QResizeEvent *p_event)
{
    ZoDocumentView::resizeEvent(p_event);
    // The messages are not part of the layout, so nothing else moves them when the view changes
    // size. Only direct children are taken, which is where both show methods put them.
    for (auto *panel : findChildren<ZoPDFDocumentViewOverlayMessageWidget *>(QString(), Qt::FindDirectChildrenOnly))
        panel->updatePosition();
}

// Meaningful only inside a slot that a pane's signal has called; in a plain call there is no
// sender and the result is null.
ZoPDFDocumentSingleView *ZoPDFDocumentView::senderSingleView() const
{
    return qobject_cast<ZoPDFDocumentSingleView *>(sender());
}

void ZoPDFDocumentView::onSplitterMoved(int, int)
{
    // A pane dragged shut has size 0, and that ends the split. The ratio passed below has no
    // effect, because mode 0 sets no sizes.
    const QList<int> sizes = viewSplitter->sizes();
    if (std::any_of(sizes.cbegin(), sizes.cend(), [](int p_size) { return p_size == 0; }))
        setSplitMode(0, 0.5);
}

void ZoPDFDocumentView::onSingleViewGotFocus()
{
    if (ZoPDFDocumentSingleView *view = senderSingleView())
        setActiveSingleView(view);
}

// Passes a pane's signal on together with the pane and whether it is the active one, so listeners
// need not connect to each pane as splits come and go.
void ZoPDFDocumentView::onSingleView_ViewChanged(ZoPDFViewChangeCauses p_causes)
{
    if (ZoPDFDocumentSingleView *view = senderSingleView())
        emit sSingleView_ViewChanged(view, view == active, p_causes);
}

void ZoPDFDocumentView::onSingleViewActualPageNrChanged(int p_previousPageNr, int p_currentPageNr)
{
    if (ZoPDFDocumentSingleView *view = senderSingleView())
        emit sSingleViewActualPageNrChanged(view, view == active, p_previousPageNr, p_currentPageNr);
}

// The file name wins over the title, and the title over the default name. A changed,
// write-protected document at /docs/a.pdf reads "a.pdf (READ ONLY)*", or with the full path in
// front of the marks if p_fullPath is set. Without a path the read-only mark is left out, but the
// star for changes still appears.
QString ZoPDFDocumentView::caption(bool p_fullPath, bool p_markModified, bool p_markReadOnly) const
{
    QString name = tr("Unnamed");
    QString suffix;
    ZoPDFDocument *document = pdfDocument();
    if (document && !document->title().isEmpty())
        name = document->title();
    const QString path = document ? document->currentPath() : QString();
    // A path that is not empty also proves that there is a document, so the block uses the pointer
    // without testing it again.
    if (!path.isEmpty()) {
        if (p_markReadOnly && document->isWriteProtected())
            suffix += QStringLiteral(" (") + tr("READ ONLY") + QStringLiteral(")");
        name = p_fullPath ? path : QFileInfo(path).fileName();
    }
    if (p_markModified && document && document->isModified())
        suffix += QStringLiteral("*");
    return name + suffix;
}

// The form layer learns which view shows the document, and the highlight command is read again
// afterwards because its state comes from that layer. The destructor undoes this link.
void ZoPDFDocumentView::onShownInMainWidget()
{
    if (ZoPDFDocumentViewFormFieldInterface *form = viewBoundFormField()) {
        form->setDocumentView(this, false);
        updateFormCommands();
    }
}

void ZoPDFDocumentView::onAboutToClose()
{
    if (ZoPDFDocumentViewFormFieldInterface *form = viewBoundFormField())
        form->prepareClose(false);
}

// Hidden widgets take no room in the layout, so the panes fill the whole width. The open tabs are
// not changed here and are there again when the menus come back.
void ZoPDFDocumentView::setFullScreenMode(bool p_on)
{
    leftMenu->setVisible(!p_on);
    rightMenu->setVisible(!p_on);
}

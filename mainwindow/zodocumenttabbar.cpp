// The document tab row: which tab is active, closing with the right neighbour taking
// over, swapping while a tab is dragged, transfer requests and the tabs list.
#include "mainwindow/zodocumenttabbar.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "app/zodocumentview.h"
#include "app/zostylesheetloader.h"
#include "mainwindow/zodocumenttabbutton.h"
#include "widgets/misc/zomenu.h"
#include "widgets/misc/zotoolbarscrollwidget.h"
#include "widgets/misc/zouiscale.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// The close commands of the context menu.
constexpr ZoCommandId closeTabCommandId = 300;
constexpr ZoCommandId closeAllTabsCommandId = 301;
constexpr ZoCommandId closeOtherTabsCommandId = 302;

// Without an application object the sheet is empty, and the bar is built unstyled.
QString loadSheet(const QString &p_path)
{
    if (const ZoApplication *app = ZoApplication::instance())
        return app->styleSheetLoader()->loadStyleSheet(p_path);
    return QString();
}

// A menu takes "&" for a mnemonic; a file name's own "&" must show as it is.
QString menuText(const QString &p_text)
{
    QString text = p_text;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The address as a number, which an action's data can hold. rebuildTabsListMenu() stores it, and
// the other menu methods match entries to tabs by it.
quintptr buttonKey(const ZoDocumentTabButton *p_button)
{
    return reinterpret_cast<quintptr>(p_button);
}

} // namespace

ZoDocumentTabBar::ZoDocumentTabBar(QWidget *p_parent) : QWidget(p_parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(loadSheet(QStringLiteral(":style/doctabbar.qss")));
    setFixedHeight(uiScaled(27, this));

    auto *barLayout = new QHBoxLayout(this);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);

    container = new QWidget();
    tabLayout = new QHBoxLayout(container);
    tabLayout->setContentsMargins(0, uiScaled(5, this), 0, 0);
    tabLayout->setSpacing(0);
    // Two spacers frame the tabs: a fixed gap first and a stretching one last. With three tabs the
    // layout holds the gap at 0, the tabs at 1 to 3 and the stretch at 4. addTab() and closeTab()
    // count on this arrangement.
    tabLayout->addSpacerItem(new QSpacerItem(uiScaled(5, this), 1, QSizePolicy::Fixed, QSizePolicy::Fixed));
    tabLayout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Fixed));

    scroller = new ZoToolbarScrollWidget(this, Qt::Horizontal, container, true, QStringLiteral("_gray"));
    barLayout->addWidget(scroller);

    listButton = new QToolButton(this);
    listButton->setObjectName(QStringLiteral("tabsListButton"));
    listButton->setStyleSheet(loadSheet(QStringLiteral(":style/doctabbarmenubutton.qss")));
    listButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    listButton->setAutoRaise(true);
    listButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    listMenu = new ZoMenu(listButton);
    listButton->setMenu(listMenu);
    listButton->setPopupMode(QToolButton::InstantPopup);
    barLayout->addWidget(listButton);

    connect(listMenu, &QMenu::triggered, this, &ZoDocumentTabBar::onTabsListMenuActionTriggered);
}

ZoDocumentTabBar::~ZoDocumentTabBar() = default;

void ZoDocumentTabBar::createContextMenu(ZoCommandManager *p_manager)
{
    // A second call changes nothing, and without a manager the bar has no context menu.
    if (ctxMenu || !p_manager)
        return;
    ctxMenu = new ZoMenu(this);
    // QT_TR_NOOP only marks the texts for the translation tools; tr() in the loop does the
    // translating.
    const struct
    {
        ZoCommandId id;
        const char *text;
    } entries[] = {{closeTabCommandId, QT_TR_NOOP("Close tab")},
                   {closeAllTabsCommandId, QT_TR_NOOP("Close all tabs")},
                   {closeOtherTabsCommandId, QT_TR_NOOP("Close other tabs")}};
    for (const auto &entry : entries) {
        ZoCommandAction *action = p_manager->createCommandAction(entry.id, QIcon(), tr(entry.text), false, 0);
        // Ties the action's life to the menu, which merely lists actions added this way and does
        // not own them.
        action->setParent(ctxMenu);
        ctxMenu->addAction(action);
    }
}

int ZoDocumentTabBar::layoutIndexOf(const ZoDocumentTabButton *p_button) const
{
    // Needed for more than tidiness: a spacer's widget() is null, so a null button would match the
    // left gap and come back as index 0.
    if (!p_button)
        return -1;
    for (int index = 0; index < tabLayout->count(); ++index) {
        if (tabLayout->itemAt(index)->widget() == p_button)
            return index;
    }
    return -1;
}

// Reads the layout, so the order is the one on screen, and a closed button is missing as soon as
// closeTab() has taken it out, even though it still exists.
QList<ZoDocumentTabButton *> ZoDocumentTabBar::tabs() const
{
    QList<ZoDocumentTabButton *> buttons;
    for (int index = 0; index < tabLayout->count(); ++index) {
        if (auto *button = qobject_cast<ZoDocumentTabButton *>(tabLayout->itemAt(index)->widget()))
            buttons.append(button);
    }
    return buttons;
}

int ZoDocumentTabBar::tabCount() const
{
    return tabs().size();
}

// Searches the container's children and not the layout. A button that closeTab() has just taken
// out is therefore still found while active, which lets activateTab() report its view as the old
// one.
ZoDocumentTabButton *ZoDocumentTabBar::activeTab() const
{
    for (QObject *child : container->children()) {
        auto *button = qobject_cast<ZoDocumentTabButton *>(child);
        if (button && button->isActive())
            return button;
    }
    return nullptr;
}

void ZoDocumentTabBar::addTab(ZoDocumentView *p_docView)
{
    if (!p_docView)
        return;
    auto *button = new ZoDocumentTabButton(container, this, p_docView);
    // Before the expanding spacer: new tabs come last.
    tabLayout->insertWidget(tabLayout->count() - 1, button);
    connect(button, &ZoDocumentTabButton::sTabActivateRequest, this, &ZoDocumentTabBar::onTabActivateRequest);
    connect(button, &ZoDocumentTabButton::sTabCloseRequest, this, &ZoDocumentTabBar::onTabCloseRequest);
    connect(button, &ZoDocumentTabButton::sTabSwitchRequest, this, &ZoDocumentTabBar::onTabSwitchRequest);
    connect(button, &ZoDocumentTabButton::sTabTransferRequest, this, &ZoDocumentTabBar::onTabTransferRequest);
    connect(button, &ZoDocumentTabButton::sTabOpenContextMenuRequest, this,
            &ZoDocumentTabBar::onTabOpenContextMenuRequest);
    // The order matters to listeners: the list is complete and the new count is known before the
    // activation is announced. The new entry gets its check mark from activateTab().
    rebuildTabsListMenu();
    const int count = tabCount();
    emit sCountTabsChanged(count - 1, count);
    activateTab(button);
}

void ZoDocumentTabBar::activateTab(ZoDocumentTabButton *p_button)
{
    // A button of another bar, or one already closed, is no tab of this bar.
    if (layoutIndexOf(p_button) < 0)
        return;
    ZoDocumentTabButton *previous = activeTab();
    if (previous == p_button) {
        // Clicking a checkable entry toggles it, so choosing the tab that is already active would
        // leave it unchecked; this puts the mark back. No signal is sent, as nothing changed.
        updateTabsListChecks();
        return;
    }
    // Clears all the others, not just the previous one, so that at most one button is active. The
    // signal follows when buttons and check marks agree.
    for (QObject *child : container->children()) {
        auto *button = qobject_cast<ZoDocumentTabButton *>(child);
        if (button && button != p_button)
            button->setActive(false);
    }
    p_button->setActive(true);
    updateTabsListChecks();
    emit sActiveTabChanged(previous ? previous->documentView() : nullptr, p_button->documentView());
}

void ZoDocumentTabBar::activateDocumentView(ZoDocumentView *p_docView)
{
    if (!p_docView)
        return;
    for (QObject *child : container->children()) {
        auto *button = qobject_cast<ZoDocumentTabButton *>(child);
        // The layout check passes over a closed button that still waits for its deletion.
        if (button && button->documentView() == p_docView && layoutIndexOf(button) >= 0) {
            activateTab(button);
            return;
        }
    }
}

// The result tells whether closing further tabs may go on, not whether this one closed: a listener
// can keep this tab and still let the rest close. A button that is no tab of this bar counts as
// nothing to do and gives true.
bool ZoDocumentTabBar::closeTab(ZoDocumentTabButton *p_button, bool p_deleteView)
{
    bool mayGoOn = true;
    if (layoutIndexOf(p_button) < 0)
        return mayGoOn;
    // Guards against the button being deleted while listeners answer the question below; the view
    // is fetched beforehand for the same reason.
    QPointer<ZoDocumentTabButton> button(p_button);
    ZoDocumentView *view = p_button->documentView();
    bool canClose = true;
    emit sPreTabClose(view, p_deleteView, canClose, mayGoOn);
    // The question may have run an event loop of its own: the tab may be gone by now.
    const int index = layoutIndexOf(button);
    if (!canClose || index < 0)
        return mayGoOn;

    const bool wasActive = button->isActive();
    button->hide();
    tabLayout->removeWidget(button);
    // The close request may come from this very button's signal, so it must outlive the call.
    // Leaving the layout is what takes it out of tabs() and the count right away.
    button->deleteLater();
    rebuildTabsListMenu();
    emit sTabClosed(view, p_deleteView);
    const int count = tabCount();
    emit sCountTabsChanged(count + 1, count);

    // The tab that took the closed one's place, else the nearest one to its left; so
    // closing any tab but the last moves the activation to its right neighbour.
    ZoDocumentTabButton *next = nullptr;
    // With A, B, C at 1 to 3, closing B finds C at 2. Closing C finds the stretch at 3, which is
    // no tab, and then B at 2. Closing a lone A finds only spacers and leaves next null. qMin()
    // covers a layout that shrank further during the signals above.
    for (int at = qMin(index, tabLayout->count()); at >= 0 && !next; --at) {
        if (QLayoutItem *item = tabLayout->itemAt(at))
            next = qobject_cast<ZoDocumentTabButton *>(item->widget());
    }
    if (next)
        activateTab(next);
    // The closed button stays a child until it is deleted; it must not pass for the
    // active tab meanwhile.
    if (button)
        button->setActive(false);
    // With no tab left activateTab() did not run, so the change to no view is announced here.
    if (!next && wasActive)
        emit sActiveTabChanged(view, nullptr);
    return mayGoOn;
}

void ZoDocumentTabBar::closeTabs(int p_kind, bool p_deleteViews)
{
    // The list is fixed before the first close, because closing moves the activation. With A
    // active among A, B and C, CloseOthers first closes C, which activates B; B must still go, and
    // closing it brings A back. Going from right to left makes the activation end on the tab that
    // stays.
    QList<QPointer<ZoDocumentTabButton>> toClose;
    const QList<ZoDocumentTabButton *> buttons = tabs();
    for (int index = buttons.size() - 1; index >= 0; --index) {
        ZoDocumentTabButton *button = buttons[index];
        if ((p_kind == CloseActive && button->isActive()) || p_kind == CloseAll
            || (p_kind == CloseOthers && !button->isActive()))
            toClose.append(button);
    }
    for (const QPointer<ZoDocumentTabButton> &button : toClose) {
        // An earlier close may have deleted a button through its listeners, hence the check. The
        // first answer that forbids going on leaves the remaining tabs open.
        if (button && !closeTab(button, p_deleteViews))
            return;
    }
}

void ZoDocumentTabBar::refreshTabTexts()
{
    for (ZoDocumentTabButton *button : tabs())
        button->updateText();
    refreshTabsListMenuTexts();
}

// Changes the texts of existing entries and adds or removes none, so it depends on the list having
// been rebuilt after each change of the tabs.
void ZoDocumentTabBar::refreshTabsListMenuTexts()
{
    const QList<ZoDocumentTabButton *> buttons = tabs();
    for (QAction *action : listMenu->actions()) {
        for (ZoDocumentTabButton *button : buttons) {
            if (action->data().value<quintptr>() == buttonKey(button))
                action->setText(menuText(button->text(true)));
        }
    }
}

// Has to run after each change of the tabs or their order, once the layout is up to date: the
// entries follow tabs(). Clearing the menu also deletes its old actions.
void ZoDocumentTabBar::rebuildTabsListMenu()
{
    listMenu->clear();
    for (ZoDocumentTabButton *button : tabs()) {
        QAction *action = listMenu->addAction(menuText(button->text(true)));
        action->setCheckable(true);
        action->setChecked(button->isActive());
        action->setData(QVariant::fromValue(buttonKey(button)));
    }
}

void ZoDocumentTabBar::updateTabsListChecks()
{
    const QList<ZoDocumentTabButton *> buttons = tabs();
    for (QAction *action : listMenu->actions()) {
        bool checked = false;
        // An entry that matches no tab ends up unchecked.
        for (ZoDocumentTabButton *button : buttons) {
            if (action->data().value<quintptr>() == buttonKey(button))
                checked = button->isActive();
        }
        action->setChecked(checked);
    }
}

void ZoDocumentTabBar::onTabActivateRequest(ZoDocumentTabButton *p_sender)
{
    if (p_sender)
        activateTab(p_sender);
}

void ZoDocumentTabBar::onTabCloseRequest(ZoDocumentTabButton *p_sender)
{
    // A close asked for by the button itself also gives the view up for deletion.
    if (p_sender)
        closeTab(p_sender, true);
}

void ZoDocumentTabBar::onTabSwitchRequest(ZoDocumentTabButton *p_button1, ZoDocumentTabButton *p_button2)
{
    int first = layoutIndexOf(p_button1);
    int second = layoutIndexOf(p_button2);
    if (first < 0 || second < 0 || first == second)
        return;
    ZoDocumentTabButton *earlier = p_button1;
    ZoDocumentTabButton *later = p_button2;
    // Sorts the pair by position, since the insertions below work only from left to right.
    if (first > second) {
        std::swap(first, second);
        std::swap(earlier, later);
    }
    earlier->hide();
    later->hide();
    // Both leave before either returns, and the lower index is filled first. To swap A at 1 with C
    // at 3 around B, C goes in at 1, which pushes B back to 2, and A then fits at 3. Inserting at
    // 3 first would put A behind the stretch.
    tabLayout->removeWidget(later);
    tabLayout->removeWidget(earlier);
    tabLayout->insertWidget(first, later);
    tabLayout->insertWidget(second, earlier);
    earlier->show();
    later->show();
    updateGeometry();
    adjustSize();
    rebuildTabsListMenu();
}

void ZoDocumentTabBar::onTabTransferRequest(ZoDocumentTabButton *p_srcButton, ZoDocumentTabButton *p_dstButton,
                                            ZoDocumentTabBar *p_srcBar, ZoDocumentTabBar *p_dstBar)
{
    // The source button must be a tab of the source bar, and the bars must differ; moves within
    // one bar are left to onTabSwitchRequest().
    if (!p_srcButton || !p_srcBar || p_srcBar->layoutIndexOf(p_srcButton) < 0 || !p_dstBar || p_srcBar == p_dstBar)
        return;
    // No destination button is fine and is passed on as a null view; one that is given must be a
    // tab of the destination bar.
    if (p_dstButton && (p_dstButton == p_srcButton || p_dstBar->layoutIndexOf(p_dstButton) < 0))
        return;
    // Nothing moves here: the bar only translates buttons into views, and its listeners carry out
    // the transfer.
    emit sTabTransferRequest(p_srcButton->documentView(), p_dstButton ? p_dstButton->documentView() : nullptr,
                             p_srcBar, p_dstBar);
}

void ZoDocumentTabBar::onTabOpenContextMenuRequest(ZoDocumentTabButton *p_sender, QPoint p_globalPos)
{
    // popup() returns at once instead of waiting for a choice. Until createContextMenu() has run
    // there is no menu to show.
    if (p_sender && ctxMenu)
        ctxMenu->popup(p_globalPos);
}

void ZoDocumentTabBar::onTabsListMenuActionTriggered(QAction *p_action)
{
    if (!p_action)
        return;
    // An entry keeps only an address: compared with the bar's own tabs, never dereferenced.
    const quintptr key = p_action->data().value<quintptr>();
    for (ZoDocumentTabButton *button : tabs()) {
        if (buttonKey(button) == key) {
            activateTab(button);
            return;
        }
    }
}

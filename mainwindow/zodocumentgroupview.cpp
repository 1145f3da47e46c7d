// A document group: the stack follows the tab bar, the header shows from two tabs on.
#include "mainwindow/zodocumentgroupview.h"

#include "app/zodocumentview.h"
#include "app/zoiconloader.h"
#include "mainwindow/zodocumenttabbar.h"
#include "pdf/zopdfdocument.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zouiscale.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Keeps a stack of document views in step with a tab bar. The bar leads: adding, activating or
// closing a tab there emits a signal, and the slots here adjust the stack and the header and then
// emit the group's own signal with the group added. The slots rely on direct connections, since
// the stack has to be up to date before the bar's method goes on. Closing is a dialogue: the
// question goes out through references, and the view leaves the stack once the bar reports the tab
// closed. Focus changes of the whole application are watched to report when this group gets the
// focus.
ZoDocumentGroupView::ZoDocumentGroupView(QWidget *p_parent, ZoCommandManager *p_manager) : QWidget(p_parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    headerWidget = new QWidget(this);
    headerWidget->setObjectName(QStringLiteral("header"));
    // Hidden to match a group without tabs; from here on updateHeaderVisibility() decides.
    headerWidget->hide();
    auto *headerLayout = new QHBoxLayout(headerWidget);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);

    // A child of the header, so the bar and both buttons show and hide together with it.
    bar = new ZoDocumentTabBar(headerWidget);
    bar->createContextMenu(p_manager);
    connect(bar, &ZoDocumentTabBar::sActiveTabChanged, this, &ZoDocumentGroupView::onActiveDocumentTabChanged);
    connect(bar, &ZoDocumentTabBar::sCountTabsChanged, this, &ZoDocumentGroupView::onCountDocumentTabsChanged);
    connect(bar, &ZoDocumentTabBar::sPreTabClose, this, &ZoDocumentGroupView::onDocumentPreTabClose);
    connect(bar, &ZoDocumentTabBar::sTabClosed, this, &ZoDocumentGroupView::onDocumentTabClosed);
    connect(bar, &ZoDocumentTabBar::sTabTransferRequest, this, &ZoDocumentGroupView::onDocumentTabTransferRequest);
    headerLayout->addWidget(bar);

    const int iconSide = uiScaled(20, this);
    joinBtn = new QToolButton(headerWidget);
    joinBtn->setObjectName(QStringLiteral("join"));
    joinBtn->setAutoRaise(true);
    joinBtn->setIcon(loadIcon(QStringLiteral(":img/misc/docgroup_join.svg")));
    joinBtn->setIconSize(QSize(iconSide, iconSide));
    joinBtn->setToolTip(tr("Remove split"));
    connect(joinBtn, &QToolButton::clicked, this, &ZoDocumentGroupView::sRequestJoinDocumentGroupView);
    headerLayout->addWidget(joinBtn);

    splitBtn = new QToolButton(headerWidget);
    splitBtn->setObjectName(QStringLiteral("split"));
    splitBtn->setAutoRaise(true);
    splitBtn->setIcon(loadIcon(QStringLiteral(":img/misc/docgroup_split.svg")));
    splitBtn->setIconSize(QSize(iconSide, iconSide));
    splitBtn->setToolTip(tr("Split"));
    connect(splitBtn, &QToolButton::clicked, this, &ZoDocumentGroupView::sRequestSplitDocumentGroupView);
    headerLayout->addWidget(splitBtn);

    layout->addWidget(headerWidget);
    stackWidget = new QStackedWidget(this);
    stackWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(stackWidget);

    // The signal covers the whole application, so each group hears of each change and has to pick
    // out its own in the slot.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, &ZoDocumentGroupView::onApplicationFocusedWidgetChanged);
}

ZoDocumentGroupView::~ZoDocumentGroupView()
{
    // QWidget's destructor hides this group, which moves the focus, and then deletes the
    // bar: neither may call a slot of a group that is by then only a QWidget.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::disconnect(app, nullptr, this, nullptr);
    bar->disconnect(this);
}

bool ZoDocumentGroupView::addDocumentView(ZoDocumentView *p_docView)
{
    if (!p_docView)
        return false;
    // The view must be in the stack before addTab(), which activates the new tab at once: the
    // signal from there makes the stack show this view, and QStackedWidget cannot show a widget it
    // does not hold.
    stackWidget->addWidget(p_docView);
    p_docView->setActive(false);
    bar->addTab(p_docView);
    return true;
}

QWidget *ZoDocumentGroupView::documentViewParent() const
{
    return stackWidget;
}

void ZoDocumentGroupView::closeTabs(int p_kind, bool p_deleteViews)
{
    bar->closeTabs(p_kind, p_deleteViews);
}

int ZoDocumentGroupView::tabCount() const
{
    return bar->tabCount();
}

ZoDocumentView *ZoDocumentGroupView::currentDocumentView() const
{
    return qobject_cast<ZoDocumentView *>(stackWidget->currentWidget());
}

ZoPDFDocumentView *ZoDocumentGroupView::currentPDFDocumentView() const
{
    // Null when the stack is empty and also when the current view is of another kind.
    return qobject_cast<ZoPDFDocumentView *>(stackWidget->currentWidget());
}

QList<ZoDocumentView *> ZoDocumentGroupView::documentViews() const
{
    QList<ZoDocumentView *> views;
    // Walks child objects, not pages, so a view made with documentViewParent() is listed even
    // before addDocumentView(). The cast drops the stack's other children, such as its layout.
    for (QObject *child : stackWidget->children()) {
        if (auto *view = qobject_cast<ZoDocumentView *>(child))
            views.append(view);
    }
    return views;
}

QList<ZoPDFDocumentView *> ZoDocumentGroupView::pdfDocumentViews() const
{
    QList<ZoPDFDocumentView *> views;
    for (QObject *child : stackWidget->children()) {
        if (auto *view = qobject_cast<ZoPDFDocumentView *>(child))
            views.append(view);
    }
    return views;
}

ZoPDFDocumentView *ZoDocumentGroupView::findPDFDocumentView(const QString &p_filePath) const
{
    // An unsaved document has no path: an empty one must not find it.
    if (p_filePath.isEmpty())
        return nullptr;
    for (int index = 0; index < stackWidget->count(); ++index) {
        auto *view = qobject_cast<ZoPDFDocumentView *>(stackWidget->widget(index));
        if (view && view->pdfDocument() && view->pdfDocument()->usesFile(p_filePath))
            return view;
    }
    return nullptr;
}

void ZoDocumentGroupView::activateDocumentView(ZoPDFDocumentView *p_docView)
{
    if (p_docView)
        bar->activateDocumentView(p_docView);
}

void ZoDocumentGroupView::refreshTabTexts()
{
    bar->refreshTabTexts();
}

void ZoDocumentGroupView::setJoinButtonVisible(bool p_visible)
{
    joinBtn->setVisible(p_visible);
}

void ZoDocumentGroupView::setSplitButtonVisible(bool p_visible)
{
    splitBtn->setVisible(p_visible);
}

void ZoDocumentGroupView::setHeaderAlwaysVisible(bool p_on)
{
    if (headerAlwaysVisible == p_on)
        return;
    headerAlwaysVisible = p_on;
    updateHeaderVisibility();
}

void ZoDocumentGroupView::setFullScreenMode(bool p_on)
{
    fullScreenMode = p_on;
    updateHeaderVisibility();
    // Goes to the hidden views too, so that switching tabs in full screen does not bring up a view
    // in the other mode.
    for (ZoDocumentView *view : documentViews())
        view->setFullScreenMode(p_on);
}

// Full screen outranks headerAlwaysVisible, which outranks the tab count. With one tab the header
// is hidden, setHeaderAlwaysVisible(true) shows it, and full screen hides it again. Has to run
// after a change of any of the three.
void ZoDocumentGroupView::updateHeaderVisibility()
{
    bool visible;
    if (fullScreenMode)
        visible = false;
    else if (headerAlwaysVisible)
        visible = true;
    else
        visible = bar->tabCount() >= 2;
    // isHidden, not isVisible: the rule holds while the group itself is not shown yet.
    if (headerWidget->isHidden() == visible)
        headerWidget->setVisible(visible);
}

void ZoDocumentGroupView::onActiveDocumentTabChanged(ZoDocumentView *p_oldDocView, ZoDocumentView *p_newDocView)
{
    // A null new view means that the last tab has closed: there is no page to show, but the signal
    // still goes out so that listeners learn of it.
    if (p_newDocView)
        stackWidget->setCurrentWidget(p_newDocView);
    emit sActiveDocumentGroupViewTabChanged(this, p_oldDocView, p_newDocView);
}

void ZoDocumentGroupView::onCountDocumentTabsChanged(int p_oldTabCount, int p_newTabCount)
{
    updateHeaderVisibility();
    emit sCountDocumentGroupViewTabsChanged(this, p_oldTabCount, p_newTabCount);
}

void ZoDocumentGroupView::onDocumentPreTabClose(ZoDocumentView *p_docView, bool p_canDeleteTabView,
                                                bool &canCloseThisTab, bool &canContinueCloseOtherTabs)
{
    // Both flags are passed on as references to the variables in the bar's closeTab(), which reads
    // them as soon as the signal returns. A queued connection would answer too late.
    emit sDocumentGroupViewPreTabClose(this, p_docView, p_canDeleteTabView, canCloseThisTab,
                                       canContinueCloseOtherTabs);
}

void ZoDocumentGroupView::onDocumentTabClosed(ZoDocumentView *p_docView, bool p_canDeleteTabView)
{
    if (p_docView) {
        // When the shown page goes, the stack picks another by itself; the bar's activation
        // signal, which follows, sets the one that belongs to the new active tab.
        stackWidget->removeWidget(p_docView);
        // removeWidget() leaves the view a child of the stack, where documentViews() would still
        // find it.
        p_docView->setParent(nullptr);
        // Deleted later, because the signal below still hands the pointer out. Without permission
        // to delete, the view lives on with no parent, and nothing here frees it.
        if (p_canDeleteTabView)
            p_docView->deleteLater();
    }
    emit sDocumentGroupViewTabClosed(this, p_docView, p_canDeleteTabView);
}

ZoDocumentGroupView *ZoDocumentGroupView::groupOf(QWidget *p_widget)
{
    for (QWidget *walk = p_widget; walk; walk = walk->parentWidget()) {
        if (auto *group = qobject_cast<ZoDocumentGroupView *>(walk))
            return group;
    }
    return nullptr;
}

void ZoDocumentGroupView::onDocumentTabTransferRequest(ZoDocumentView *p_srcDocView, ZoDocumentView *p_dstDocView,
                                                       ZoDocumentTabBar *p_srcBar, ZoDocumentTabBar *p_dstBar)
{
    // The destination view may be null, for a request that names no tab there. Requests within one
    // bar are dropped, as those are no transfer between groups.
    if (!p_srcDocView || (p_dstDocView && p_dstDocView == p_srcDocView) || !p_srcBar || !p_dstBar
        || p_srcBar == p_dstBar)
        return;
    ZoDocumentGroupView *source = groupOf(p_srcBar);
    ZoDocumentGroupView *destination = groupOf(p_dstBar);
    if (source && destination && source != destination)
        emit sDocumentGroupViewTabTransferRequest(p_srcDocView, p_dstDocView, source, destination);
}

void ZoDocumentGroupView::onApplicationFocusedWidgetChanged(QWidget *p_old, QWidget *p_new)
{
    Q_UNUSED(p_old);
    // The new widget is null when the application loses the focus; nothing is reported then. The
    // walk up the parents also crosses window borders, so a dialog whose parent lies in this group
    // counts as part of it.
    if (p_new && groupOf(p_new) == this)
        emit sThisOrChildGotFocus(this);
}

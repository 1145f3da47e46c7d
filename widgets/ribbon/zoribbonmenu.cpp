// The ribbon's tab row, tab switching and width adaptation on resize.
#include "widgets/ribbon/zoribbonmenu.h"

#include "app/zoiconloader.h"
#include "widgets/misc/zotoolbarscrollwidget.h"
#include "widgets/ribbon/zoribbonmainbutton.h"
#include "widgets/ribbon/zoribbonstyle.h"
#include "widgets/ribbon/zoribbontab.h"
#include "widgets/ribbon/zoribbontabbutton.h"
#include "widgets/misc/zouiscale.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Stacks a row of tab buttons over a page area and keeps the two in step: a tab is a button in
// tabButtonBar and a page in pageContainer, made with the same name and pointing at each other. A
// click reaches onTabButtonClicked, which unchecks the other buttons, hides their pages, then
// builds, shows and fits the clicked one. Later width changes arrive through the page scroller's
// size signal. The page area starts hidden and is shown when a tab gets checked.
ZoRibbonMenu::ZoRibbonMenu(QWidget *p_parent) : QWidget(p_parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *topRow = new QHBoxLayout;
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    layout->addLayout(topRow);

    tabButtonBar = new QWidget;
    tabButtonBar->setStyleSheet(loadRibbonStyleSheet(QStringLiteral(":style/ribbon/tabbuttonbar.qss"), this));
    auto *barLayout = new QHBoxLayout(tabButtonBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    barLayout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Preferred));
    tabButtonScroll = new ZoToolbarScrollWidget(this, Qt::Horizontal, tabButtonBar, true, QStringLiteral("_gray"));
    tabButtonScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tabButtonScroll->setFixedHeight(uiScaled(22, this));
    topRow->addWidget(tabButtonScroll);

    closeDocumentButton = new QToolButton(this);
    closeDocumentButton->setStyleSheet(loadRibbonStyleSheet(QStringLiteral(":style/ribbon/closedocbutton.qss"), this));
    closeDocumentButton->setAutoRaise(true);
    closeDocumentButton->setIcon(loadIcon(QStringLiteral(":img/titlebar/dark/close.svg")));
    closeDocumentButton->setIconSize(uiScaled(QSize(18, 18), this));
    connect(closeDocumentButton, &QToolButton::clicked, this, &ZoRibbonMenu::sCloseDocumentButtonClicked);
    topRow->addWidget(closeDocumentButton);

    pageContainer = new QWidget;
    pageContainer->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    pageContainer->setFixedHeight(uiScaled(100, this));
    pageContainer->setStyleSheet(loadRibbonStyleSheet(QStringLiteral(":style/ribbon/tabbar.qss"), this));
    auto *pageLayout = new QHBoxLayout(pageContainer);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->setSizeConstraint(QLayout::SetMinimumSize);
    pageScroll = new ZoToolbarScrollWidget(this, Qt::Horizontal, pageContainer, false, QString());
    pageScroll->hide();
    pageScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pageScroll->setFixedHeight(uiScaled(100, this));
    connect(pageScroll, &ZoToolbarScrollWidget::sSizeChanged, this, &ZoRibbonMenu::onPageScrollSizeChanged);
    layout->addWidget(pageScroll);
}

ZoRibbonMenu::~ZoRibbonMenu() = default;

QWidget *ZoRibbonMenu::pageArea() const
{
    return pageScroll;
}

// Refuses when the row already has an item named main, which includes a tab of that name;
// insertTab makes the same test for its own name.
bool ZoRibbonMenu::addMainButton(const QString &p_text)
{
    for (QObject *child : tabButtonBar->children()) {
        // Crosses from QObject to the item interface. Children without that interface, such as the
        // layout, give null and are passed over.
        auto *item = dynamic_cast<ZoRibbonTabBarItem *>(child);
        if (item && item->name() == QLatin1String("main"))
            return false;
    }
    auto *button = new ZoRibbonMainButton(tabButtonBar, p_text);
    static_cast<QHBoxLayout *>(tabButtonBar->layout())->insertWidget(0, button);
    connect(button, &QPushButton::clicked, this, &ZoRibbonMenu::onMainButtonClicked);
    return true;
}

ZoRibbonMainButton *ZoRibbonMenu::mainButton() const
{
    return tabButtonBar->findChild<ZoRibbonMainButton *>(QStringLiteral("main"), Qt::FindDirectChildrenOnly);
}

bool ZoRibbonMenu::addTab(const QString &p_name, const QString &p_label)
{
    return insertTab(-1, p_name, p_label);
}

bool ZoRibbonMenu::insertTab(int p_index, const QString &p_name, const QString &p_label)
{
    for (QObject *child : tabButtonBar->children()) {
        auto *item = dynamic_cast<ZoRibbonTabBarItem *>(child);
        if (item && item->name() == p_name)
            return false;
    }
    if (tab(p_name))
        return false;
    auto *barLayout = static_cast<QHBoxLayout *>(tabButtonBar->layout());
    const int count = barLayout->count();
    // The spacer stays last, so count - 1 is the highest place. With the main button, two tabs and
    // the spacer count is 4: -1 and 9 both give 3, just before the spacer, and 1 gives the place
    // after the main button, which counts as an item too.
    const int at = p_index >= 0 ? qMax(0, qMin(count - 1, p_index)) : count - 1;
    auto *button = new ZoRibbonTabButton(tabButtonBar, p_name, p_label);
    barLayout->insertWidget(at, button);
    auto *page = new ZoRibbonTab(pageContainer, p_name);
    pageContainer->layout()->addWidget(page);
    // An explicit hide stops the layout from showing the new page later, and currentTab relies on
    // it to tell the pages apart.
    page->hide();
    page->tabButton = button;
    button->tab = page;
    connect(button, &ZoRibbonTabButton::sTabButtonClicked, this, &ZoRibbonMenu::onTabButtonClicked);
    button->show();
    tabButtonBar->adjustSize();
    return true;
}

ZoRibbonTab *ZoRibbonMenu::tab(const QString &p_name) const
{
    return pageContainer->findChild<ZoRibbonTab *>(p_name, Qt::FindDirectChildrenOnly);
}

// Follows the order in which the buttons were made, not the places that insertTab's index gave
// them in the row.
QList<ZoRibbonTab *> ZoRibbonMenu::tabs() const
{
    QList<ZoRibbonTab *> result;
    for (auto *button : tabButtonBar->findChildren<ZoRibbonTabButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (button->tab)
            result.append(button->tab);
    return result;
}

ZoRibbonTab *ZoRibbonMenu::currentTab() const
{
    // isHidden looks at the page's own state, so the current page is found even while the ribbon
    // or its window is not on the screen.
    for (auto *page : pageContainer->findChildren<ZoRibbonTab *>(QString(), Qt::FindDirectChildrenOnly))
        if (!page->isHidden())
            return page;
    return nullptr;
}

// Goes through click() so that the same steps run as for a click by the user. An unknown name does
// nothing.
void ZoRibbonMenu::activateTab(const QString &p_name)
{
    if (auto *button = tabButtonBar->findChild<ZoRibbonTabButton *>(p_name, Qt::FindDirectChildrenOnly))
        button->click();
}

void ZoRibbonMenu::onTabButtonClicked(ZoRibbonTabButton *p_button, bool p_checked)
{
    if (!p_button)
        return;
    if (p_checked) {
        // The other pages go before the new one shows, so the container does not have to lay out
        // two pages side by side.
        for (auto *other : tabButtonBar->findChildren<ZoRibbonTabButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other == p_button)
                continue;
            other->setChecked(false);
            if (other->tab)
                other->tab->hide();
        }
    }
    if (p_button->tab) {
        // Made before it shows, so that the page comes up whole in one layout run.
        if (p_checked)
            p_button->tab->buildContent();
        p_button->tab->setVisible(p_checked);
    }
    // Has to come before the fit: a page is not visible while its scroller is hidden, and
    // fitToWidth does nothing for such a page.
    pageScroll->setVisible(p_checked);
    if (p_button->tab) {
        // A page area that was hidden gets its width only from the next layout run; run it
        // now so that the page is fitted to its real width at once.
        if (layout())
            layout()->activate();
        // After an uncheck the page is already hidden and this call returns at once.
        p_button->tab->fitToWidth(pageScroll->width());
    }
    pageContainer->adjustSize();
}

void ZoRibbonMenu::onMainButtonClicked() {}

void ZoRibbonMenu::onPageScrollSizeChanged(QSize p_old, QSize p_new)
{
    ZoRibbonTab *visible = nullptr;
    for (auto *page : pageContainer->findChildren<ZoRibbonTab *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Here isVisible is meant: a page that is not on the screen is fitted when its tab is
        // clicked, not on a resize.
        if (page->isVisible()) {
            visible = page;
            break;
        }
    }
    if (!visible)
        return;
    // adaptToWidth takes the new width first, the reverse of this slot's order.
    visible->adaptToWidth(p_new.width(), p_old.width());
    // The page may have changed its width just now, and the container has to follow it for the
    // scroller.
    pageContainer->adjustSize();
}

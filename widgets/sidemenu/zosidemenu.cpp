// The side menu's buttons, folding and tab switching.
#include "widgets/sidemenu/zosidemenu.h"

#include "widgets/misc/zouiscale.h"
#include "widgets/sidemenu/zosidemenutab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The open tab's area asks for its width but gives way when the window is narrow, so that
// the pages between the side menus keep room.
class ContentArea : public QWidget
{
public:
    ContentArea(QWidget *p_parent, int p_width) : QWidget(p_parent), preferredWidth(p_width) {}
    QSize sizeHint() const override { return QSize(preferredWidth, QWidget::sizeHint().height()); }
    QSize minimumSizeHint() const override { return QSize(0, QWidget::minimumSizeHint().height()); }

private:
    const int preferredWidth;
};

} // namespace

ZoSideMenu::ZoSideMenu(QWidget *p_parent, bool p_mirrored) : QWidget(p_parent), mirrored(p_mirrored)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("buttonColumn"));
    buttonColumn = new QVBoxLayout(buttons);
    const int gap = uiScaled(2, this);
    buttonColumn->setContentsMargins(gap, gap, gap, gap);
    buttonColumn->setSpacing(gap);
    buttonColumn->addStretch(1);

    contentArea = new ContentArea(this, uiScaled(ContentWidth, this));
    contentArea->setObjectName(QStringLiteral("contentArea"));
    auto *column = new QVBoxLayout(contentArea);
    const int margin = uiScaled(4, this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(margin);
    titleLabel = new QLabel(contentArea);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    stack = new QStackedWidget(contentArea);
    column->addWidget(titleLabel);
    column->addWidget(stack, 1);
    contentArea->setMaximumWidth(uiScaled(ContentWidth, this));
    contentArea->hide();

    if (mirrored) {
        row->addWidget(contentArea);
        row->addWidget(buttons);
    } else {
        row->addWidget(buttons);
        row->addWidget(contentArea);
    }
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

ZoSideMenu::~ZoSideMenu() = default;

bool ZoSideMenu::addTab(const QString &p_name, const QIcon &p_icon, const QString &p_toolTip)
{
    if (tab(p_name))
        return false;
    auto *button = new QToolButton(buttonColumn->parentWidget());
    button->setObjectName(p_name);
    button->setIcon(p_icon);
    button->setToolTip(p_toolTip);
    button->setCheckable(true);
    button->setAutoRaise(true);
    const int side = uiScaled(24, this);
    button->setIconSize(QSize(side, side));
    buttonColumn->insertWidget(buttonColumn->count() - 1, button);
    auto *page = new ZoSideMenuTab(stack, button);
    page->setObjectName(p_name);
    stack->addWidget(page);
    tabList.append(page);
    connect(button, &QToolButton::clicked, this, &ZoSideMenu::onTabButtonClicked);
    return true;
}

ZoSideMenuTab *ZoSideMenu::tab(const QString &p_name) const
{
    for (ZoSideMenuTab *each : tabList) {
        if (each->objectName() == p_name)
            return each;
    }
    return nullptr;
}

void ZoSideMenu::setTabChecked(const QString &p_name, bool p_checked)
{
    ZoSideMenuTab *page = tab(p_name);
    if (page && page->button()->isChecked() != p_checked)
        page->button()->click();
}

bool ZoSideMenu::isTabChecked(const QString &p_name) const
{
    ZoSideMenuTab *page = tab(p_name);
    return page && page == openTab;
}

void ZoSideMenu::setTabEnabled(const QString &p_name, bool p_enabled)
{
    ZoSideMenuTab *page = tab(p_name);
    if (!page)
        return;
    page->button()->setEnabled(p_enabled);
    if (p_enabled || page != openTab)
        return;
    const int index = tabList.indexOf(page);
    for (int step = 1; step < tabList.size(); ++step) {
        ZoSideMenuTab *next = tabList[(index + step) % tabList.size()];
        if (next->button()->isEnabled()) {
            open(next);
            return;
        }
    }
    open(nullptr);
}

bool ZoSideMenu::isTabEnabled(const QString &p_name) const
{
    ZoSideMenuTab *page = tab(p_name);
    return page && page->button()->isEnabled();
}

void ZoSideMenu::setTabTitle(const QString &p_name, const QString &p_title)
{
    if (ZoSideMenuTab *page = tab(p_name)) {
        page->setTitle(p_title);
        updateTitle();
    }
}

ZoSideMenuTab *ZoSideMenu::currentTab() const
{
    return openTab;
}

void ZoSideMenu::onTabButtonClicked()
{
    for (ZoSideMenuTab *each : qAsConst(tabList)) {
        if (each->button() == sender()) {
            open(each == openTab ? nullptr : each);
            return;
        }
    }
}

void ZoSideMenu::open(ZoSideMenuTab *p_tab)
{
    openTab = p_tab;
    for (ZoSideMenuTab *each : qAsConst(tabList))
        each->button()->setChecked(each == p_tab);
    if (p_tab)
        stack->setCurrentWidget(p_tab);
    contentArea->setVisible(p_tab != nullptr);
    updateTitle();
    emit sCurrentTabChanged(p_tab);
}

void ZoSideMenu::updateTitle()
{
    titleLabel->setText(openTab ? openTab->title() : QString());
    titleLabel->setVisible(openTab && !openTab->title().isEmpty());
}

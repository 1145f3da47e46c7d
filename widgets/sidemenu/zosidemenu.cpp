// The side menu: its widget tree, its tabs, folding and the resize handle.
#include "widgets/sidemenu/zosidemenu.h"

#include "widgets/misc/zoautotextshorteninglabel.h"
#include "widgets/misc/zotoolbarscrollwidget.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/sidemenu/zosidemenustrip.h"
#include "widgets/sidemenu/zosidemenutab.h"
#include "widgets/sidemenu/zosidemenutabbarwidget.h"
#include "widgets/sidemenu/zosidemenutabbutton.h"
#include "widgets/sidemenu/zosidemenutabpanel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each row of the mirrored menu comes out in reverse order: it inserts at the front.
void addToRow(QBoxLayout *p_row, QWidget *p_widget, bool p_mirrored, Qt::Alignment p_alignment = {})
{
    // Index -1 appends and 0 prepends, so widgets added as A, B, C stand as C, B, A in a mirrored
    // row.
    p_row->insertWidget(p_mirrored ? 0 : -1, p_widget, 0, p_alignment);
}

void addToRow(QBoxLayout *p_row, QLayout *p_layout, bool p_mirrored)
{
    p_row->insertLayout(p_mirrored ? 0 : -1, p_layout);
}

// The layout starts without a parent, so it can be nested in another layout or set on a widget,
// which then takes ownership.
template <typename Layout>
Layout *newBox()
{
    auto *layout = new Layout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Fills the pattern's %1, so "tabbuttonbar%1.qss" names tabbuttonbar_mirrored.qss or
// tabbuttonbar.qss.
QString styleVariant(const QString &p_pattern, bool p_mirrored)
{
    return p_pattern.arg(p_mirrored ? QStringLiteral("_mirrored") : QString());
}

} // namespace

// Builds a row of the content column and the resize handle; the content stacks the optional strip,
// the header and the body. The menu starts with its folded look: title, fold button and panel are
// hidden, and the button column stays visible. From then on opening, switching and folding all
// pass through clicks on tab buttons, which end in onTabButtonClicked.
ZoSideMenu::ZoSideMenu(QWidget *p_parent, bool p_mirrored) : QWidget(p_parent), mirrored(p_mirrored)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *top = newBox<QHBoxLayout>();
    auto *content = newBox<QVBoxLayout>();

    if (mirrored) {
        topStrip = ZoSideMenuStrip::create(this);
        // No strip may come back, and an unmirrored menu never asks for one, so later uses check
        // the pointer.
        if (topStrip) {
            topStrip->activate();
            topStrip->setFolded(true);
            content->addWidget(topStrip);
        }
    }

    // Header row: unfold box, title, fold button (reversed on the right).
    auto *header = newBox<QHBoxLayout>();
    auto *unfoldBox = new QWidget(this);
    unfoldBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // As wide as the button column below, so the unfold button stands above the tab buttons.
    unfoldBox->setFixedSize(uiScaled(QSize(35, 26), this));
    auto *unfoldLayout = newBox<QVBoxLayout>();
    unfoldBox->setLayout(unfoldLayout);
    unfoldMenuButton = new QToolButton(unfoldBox);
    unfoldMenuButton->setObjectName(QStringLiteral("unfoldButton"));
    unfoldMenuButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    unfoldMenuButton->setArrowType(mirrored ? Qt::LeftArrow : Qt::RightArrow);
    unfoldMenuButton->setAutoRaise(true);
    unfoldLayout->addWidget(unfoldMenuButton, 0, (mirrored ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    connect(unfoldMenuButton, &QToolButton::clicked, this, &ZoSideMenu::onUnfoldMenuButtonClicked);
    addToRow(header, unfoldBox, mirrored);

    title = new ZoAutoTextShorteningLabel(this);
    title->setObjectName(QStringLiteral("titleLabel"));
    // The label shortens its text: a long title must not hold the panel wider than the
    // width the handle gives it.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setAlignment(Qt::AlignCenter);
    title->hide();
    addToRow(header, title, mirrored);

    foldMenuButton = new QToolButton(this);
    foldMenuButton->setObjectName(QStringLiteral("foldButton"));
    foldMenuButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    foldMenuButton->setArrowType(mirrored ? Qt::RightArrow : Qt::LeftArrow);
    foldMenuButton->setAutoRaise(true);
    foldMenuButton->hide();
    connect(foldMenuButton, &QToolButton::clicked, this, &ZoSideMenu::onFoldMenuButtonClicked);
    addToRow(header, foldMenuButton, mirrored);
    content->addLayout(header);

    // Body row: the scrolled button column and the panel (reversed on the right).
    auto *body = newBox<QHBoxLayout>();
    buttonColumn = new QWidget(this);
    buttonColumn->setObjectName(QStringLiteral("tabButtonColumn"));
    // A plain widget draws the border of its style sheet only with this.
    buttonColumn->setAttribute(Qt::WA_StyledBackground);
    buttonColumn->setStyleSheet(
        loadScaledStyleSheet(styleVariant(QStringLiteral(":style/sidemenu/tabbuttonbar%1.qss"), mirrored), this));
    buttonColumnLayout = new QVBoxLayout(buttonColumn);
    const int gap = uiScaled(3, this);
    // The gap lies on the outer side; towards the panel the buttons have no margin.
    buttonColumnLayout->setContentsMargins(mirrored ? 0 : gap, 0, mirrored ? gap : 0, 0);
    buttonColumnLayout->setSpacing(0);
    // Takes up the spare height and so keeps the buttons at the top. insertTab counts on it being
    // the last item.
    buttonColumnLayout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::Expanding));
    buttonScroller = new ZoToolbarScrollWidget(this, Qt::Vertical, buttonColumn, true, QStringLiteral("_gray"));
    buttonScroller->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    buttonScroller->setFixedWidth(uiScaled(35, this));
    addToRow(body, buttonScroller, mirrored);

    tabPanel = new ZoSideMenuTabPanel(this);
    tabPanel->setObjectName(QStringLiteral("tabPanel"));
    tabPanel->hide();
    tabPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *panelLayout = newBox<QVBoxLayout>();
    tabPanel->setLayout(panelLayout);
    tabStack = new ZoSideMenuTabBarWidget(tabPanel, mirrored);
    panelLayout->addWidget(tabStack);
    addToRow(body, tabPanel, mirrored);
    content->addLayout(body);

    // The content goes in first, so the handle added next lands on its right, or on its left when
    // mirrored: the side away from the tab buttons.
    addToRow(top, content, false);

    handle = new QWidget(this);
    handle->setObjectName(QStringLiteral("resizeHandle"));
    handle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    handle->setFixedWidth(uiScaled(3, this));
    handle->setCursor(Qt::SplitHCursor);
    // The handle is a plain widget; its mouse events are turned into resizing by eventFilter.
    handle->installEventFilter(this);
    addToRow(top, handle, mirrored);

    setLayout(top);
    // A starting value for the width restored after a drag folds the panel, needed when a drag
    // begins before any was saved.
    savedPanelWidth = tabPanel->minimumWidth();
}

ZoSideMenu::~ZoSideMenu() = default;

bool ZoSideMenu::addTab(const QString &p_name, const QIcon &p_icon, const QString &p_toolTip)
{
    return insertTab(-1, p_name, p_icon, p_toolTip);
}

// The name is the key that ties button and page together, so one already used by either is refused
// and nothing is added. The new page stays hidden until its button is clicked.
bool ZoSideMenu::insertTab(int p_index, const QString &p_name, const QIcon &p_icon, const QString &p_toolTip)
{
    if (tabButton(p_name) || tab(p_name))
        return false;
    auto *button = new ZoSideMenuTabButton(buttonColumn, mirrored, p_name, p_icon, p_toolTip);
    // The trailing spacer stays last: positions past it, and negative ones, append.
    const int last = buttonColumnLayout->count() - 1;
    // With three tabs the layout holds four items and last is 3: index 1 goes before the second
    // button, while -1 and 9 both go in at 3, before the spacer.
    buttonColumnLayout->insertWidget(p_index < 0 ? last : std::min(p_index, last), button);

    auto *page = new ZoSideMenuTab(tabStack, p_name);
    tabStack->layout()->addWidget(page);
    page->hide();

    page->setButton(button);
    button->setTab(page);
    connect(button, &ZoSideMenuTabButton::sTabButtonClicked, this, &ZoSideMenu::onTabButtonClicked);
    // A layout leaves hidden widgets out of its size, so the button is shown before the column is
    // resized to fit it.
    button->show();
    buttonColumn->adjustSize();

    // The first tab is remembered without being opened, so that the unfold button has a tab to
    // open.
    if (currentName.isEmpty())
        currentName = p_name;
    return true;
}

// Looks at direct children only, so a widget inside a page cannot be taken for a tab, even with
// the same name.
ZoSideMenuTab *ZoSideMenu::tab(const QString &p_name) const
{
    return tabStack->findChild<ZoSideMenuTab *>(p_name, Qt::FindDirectChildrenOnly);
}

QList<ZoSideMenuTab *> ZoSideMenu::tabs() const
{
    return tabStack->findChildren<ZoSideMenuTab *>(QString(), Qt::FindDirectChildrenOnly);
}

ZoSideMenuTabButton *ZoSideMenu::tabButton(const QString &p_name) const
{
    return buttonColumn->findChild<ZoSideMenuTabButton *>(p_name, Qt::FindDirectChildrenOnly);
}

// The order is that of the child objects, which need not be the order in the column after an
// insert at a position.
QList<ZoSideMenuTabButton *> ZoSideMenu::tabButtons() const
{
    return buttonColumn->findChildren<ZoSideMenuTabButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// Null while the menu is folded, since folding unchecks the open tab's button.
ZoSideMenuTabButton *ZoSideMenu::checkedTabButton() const
{
    for (ZoSideMenuTabButton *button : tabButtons()) {
        if (button->isChecked())
            return button;
    }
    return nullptr;
}

// Goes through a click rather than setChecked, because only the click runs onTabButtonClicked and
// so switches the page. Checking a tab therefore opens it, and unchecking the open one folds the
// menu. An unknown name does nothing.
void ZoSideMenu::setTabChecked(const QString &p_name, bool p_checked)
{
    ZoSideMenuTabButton *button = tabButton(p_name);
    if (button && button->isChecked() != p_checked)
        button->click();
}

bool ZoSideMenu::isTabChecked(const QString &p_name) const
{
    const ZoSideMenuTabButton *button = tabButton(p_name);
    return button && button->isChecked();
}

// Disabling the open tab first moves the menu to another enabled one. Tabs that are not open, as
// all are in a folded menu, just change their state.
void ZoSideMenu::setTabEnabled(const QString &p_name, bool p_enabled)
{
    ZoSideMenuTabButton *button = tabButton(p_name);
    if (!button)
        return;
    if (!p_enabled && button->isChecked()) {
        ZoSideMenuTabButton *substitute = nullptr;
        for (ZoSideMenuTabButton *other : tabButtons()) {
            // A checked button is passed over, since clicking it would uncheck it and fold the
            // menu.
            if (other != button && other->isEnabled() && !other->isChecked()) {
                substitute = other;
                break;
            }
        }
        // Without a substitute the button's own click folds the menu.
        (substitute ? substitute : button)->click();
    }
    // Comes after the click, because Qt ignores click() on a disabled button.
    button->setEnabled(p_enabled);
}

bool ZoSideMenu::isTabEnabled(const QString &p_name) const
{
    const ZoSideMenuTabButton *button = tabButton(p_name);
    return button && button->isEnabled();
}

void ZoSideMenu::setTabTitle(const QString &p_name, const QString &p_title)
{
    // The header is refreshed from the checked tab, so renaming another tab leaves the shown title
    // alone.
    if (ZoSideMenuTab *page = tab(p_name)) {
        page->setTitle(p_title);
        updateTitle();
    }
}

ZoSideMenuTab *ZoSideMenu::currentTab() const
{
    const ZoSideMenuTabButton *button = folded ? nullptr : checkedTabButton();
    return button ? button->tab() : nullptr;
}

// The one place where the folded state changes. The button has already toggled when this runs:
// checked means its tab is to open, unchecked means the open tab was clicked again and the menu
// folds.
void ZoSideMenu::onTabButtonClicked(ZoSideMenuTabButton *p_button, bool p_checked)
{
    if (!p_button)
        return;
    if (p_checked) {
        for (ZoSideMenuTabButton *other : tabButtons()) {
            if (other == p_button)
                continue;
            // setChecked sends no click, so this slot is not entered again for the other buttons.
            other->setChecked(false);
            if (ZoSideMenuTab *page = other->tab())
                page->hide();
        }
    }
    // Set before the strip is told and before currentTab is called, as both read it.
    folded = !p_checked;
    tellStrip();
    if (ZoSideMenuTab *page = p_button->tab())
        page->setVisible(!folded);
    foldMenuButton->setVisible(!folded);
    title->setVisible(!folded);
    tabPanel->setVisible(!folded);
    unfoldMenuButton->setVisible(folded);
    // Kept through folding too: no button is checked then, and this name is what unfolding goes
    // by.
    currentName = p_button->objectName();
    if (!folded)
        updateTitle();
    // Carries null when the menu has just folded.
    emit sCurrentTabChanged(currentTab());
}

// A tab without a title shows its button's tool tip. With no tab checked, the old text stays.
void ZoSideMenu::updateTitle()
{
    const ZoSideMenuTabButton *button = checkedTabButton();
    if (!button)
        return;
    const ZoSideMenuTab *page = tab(button->objectName());
    const QString text = page && !page->title().isEmpty() ? page->title() : button->toolTip();
    title->setText(text);
}

void ZoSideMenu::onFoldMenuButtonClicked()
{
    if (!folded) {
        if (ZoSideMenuTabButton *button = checkedTabButton())
            button->click();
    }
    // Needed when no click happened, so that the strip still matches the menu's real state; after
    // a click it only repeats what the slot has told.
    tellStrip();
}

// Reopens the tab used last, or the first one added if none was opened yet.
void ZoSideMenu::onUnfoldMenuButtonClicked()
{
    if (folded) {
        if (ZoSideMenuTabButton *button = tabButton(currentName))
            button->click();
    }
    tellStrip();
}

void ZoSideMenu::setFolded(bool p_fold)
{
    if (p_fold == folded)
        return;
    // The click toggles, so the right button matters: the remembered one to unfold, the checked
    // one to fold. Without such a button the menu stays as it is.
    ZoSideMenuTabButton *button = folded ? tabButton(currentName) : checkedTabButton();
    if (button)
        button->click();
    tellStrip();
}

void ZoSideMenu::tellStrip()
{
    if (topStrip)
        topStrip->setFolded(folded);
}

// Serves the drag both as the least panel width and as the width below which the menu folds.
int ZoSideMenu::foldButtonWidth() const
{
    // The button's width once laid out; also right while it is hidden and never was.
    return foldMenuButton->sizeHint().width();
}

int ZoSideMenu::requestedPanelWidth(int p_globalX) const
{
    // Measured from the button column's inner edge, which is where the panel begins: the
    // panel's own position is stale while it is hidden.
    int width = 0;
    // The mirrored panel grows to the left. With the column's left edge at 1000, a pointer at 760
    // asks for 240; unmirrored, a right edge at 35 and a pointer at 275 ask for the same.
    if (mirrored)
        width = buttonScroller->mapToGlobal(QPoint(0, 0)).x() - p_globalX;
    else
        width = p_globalX - buttonScroller->mapToGlobal(QPoint(buttonScroller->width(), 0)).x();
    // A pointer over or beyond the column would give a negative width; 0 still counts as narrow
    // enough to fold.
    return std::max(width, 0);
}

// Only watches the handle and always returns false, so the handle still gets its events. A drag
// runs from a left press to the left release and can fold and unfold the menu several times on the
// way.
bool ZoSideMenu::eventFilter(QObject *p_watched, QEvent *p_event)
{
    if (p_watched != handle)
        return false;
    switch (p_event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(p_event)->button() == Qt::LeftButton) {
            dragging = true;
            // Saved before the drag changes it. A press on a folded menu keeps the earlier saved
            // width.
            if (!folded)
                savedPanelWidth = tabPanel->preferredWidth();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(p_event)->button() == Qt::LeftButton)
            dragging = false;
        break;
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(p_event);
        // The button state is checked as well, so a release that never arrived here does not leave
        // the panel following the pointer.
        if (!dragging || !(move->buttons() & Qt::LeftButton))
            break;
        const int width = requestedPanelWidth(move->globalPos().x());
        const int least = foldButtonWidth();
        // The panel never gets narrower than the fold button, even in the move that is about to
        // fold it.
        if (!folded)
            tabPanel->setPreferredWidth(std::max(width, least));
        // With a least width of 20 and a panel of 240 at the press, a pointer at 12 folds the menu
        // and puts 240 back, so the next click on a tab opens it at its old width. Moving on to 30
        // in the same drag unfolds it at 30.
        if (width < least && !folded) {
            setFolded(true);
            tabPanel->setPreferredWidth(savedPanelWidth);
        } else if (width >= least && folded) {
            setFolded(false);
            tabPanel->setPreferredWidth(std::max(width, least));
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// The application menu's two panes.
#include "widgets/ribbon/zoribbonmainmenu.h"

#include "widgets/ribbon/zoribbonmainmenubutton.h"
#include "widgets/ribbon/zoribbonmainmenuheadline.h"
#include "widgets/ribbon/zoribbonmainmenuseparator.h"
#include "widgets/misc/zouiscale.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Lays out two columns and fills the right one from the menu of the left entry that the pointer
// rested on. addMenuAction turns actions into left-hand buttons; their hover signal leads to
// onButtonHoveredAWhile, which empties the right pane and rebuilds it from the entry's submenu or
// from the default menu. Triggered entries ask for the popup to close through sCloseRequest. Both
// panes keep a stretching spacer as their last layout item, and the code that inserts and clears
// counts on it.
constexpr int menuWidth = 550;
constexpr int entryWidth = 200;

// An unset property gives an empty string, which onButtonHoveredAWhile takes for an ordinary
// entry.
QString textProperty(const QAction *p_action, const char *p_name)
{
    const QVariant value = p_action->property(p_name);
    return value.isValid() ? value.toString() : QString();
}

// A property counts only when it is set and of a usable type.
bool boolProperty(const QAction *p_action, const char *p_name, bool *p_value)
{
    const QVariant value = p_action->property(p_name);
    // p_value stays untouched on failure, so a caller must test the result before it uses the
    // value.
    if (!value.isValid() || !value.canConvert<bool>())
        return false;
    *p_value = value.toBool();
    return true;
}
} // namespace

ZoRibbonMainMenu::ZoRibbonMainMenu(QWidget *p_parent) : QWidget(p_parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(uiScaled(5, this));
    setFixedWidth(uiScaled(menuWidth, this));

    leftPane = new QWidget(this);
    leftPane->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The leading dot limits the rule to plain QWidget objects, so the gradient does not spread to
    // the buttons in the pane.
    leftPane->setStyleSheet(QStringLiteral(
        ".QWidget{background: qlineargradient(spread:pad, x1:0, y1:0, x2:0.4, y2:1.0, stop:0 rgba(240,240,240, "
        "255), stop:1 rgba(220, 240, 255, 255))}"));
    auto *leftLayout = new QVBoxLayout(leftPane);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    // Takes up the spare height so that the entries stay at the top.
    leftLayout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::MinimumExpanding));
    layout->addWidget(leftPane);

    auto *scroll = new QScrollArea(this);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget below gives it to the scroll area.
    rightPane = new QWidget;
    rightPane->setStyleSheet(QStringLiteral(".QWidget{background-color: white;}"));
    auto *rightLayout = new QVBoxLayout(rightPane);
    const int margin = uiScaled(5, this);
    rightLayout->setContentsMargins(margin, margin, margin, margin);
    rightLayout->setSpacing(0);
    rightLayout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::MinimumExpanding));
    scroll->setWidget(rightPane);
    layout->addWidget(scroll);
}

ZoRibbonMainMenu::~ZoRibbonMainMenu() = default;

// Inserts at the spacer's own index. With two entries and the spacer count() is 3, so the new
// widget goes to 2 and the spacer moves to 3. The pane's layout must be a QVBoxLayout that still
// has its spacer, since the cast is not checked.
void ZoRibbonMainMenu::insertBeforeSpacer(QWidget *p_pane, QWidget *p_widget)
{
    auto *paneLayout = static_cast<QVBoxLayout *>(p_pane->layout());
    paneLayout->insertWidget(paneLayout->count() - 1, p_widget);
}

void ZoRibbonMainMenu::addMenuAction(QAction *p_action)
{
    if (!p_action)
        return;
    if (p_action->isSeparator()) {
        addMenuSeparator();
        return;
    }
    auto *button = new ZoRibbonMainMenuButton(leftPane);
    button->setFixedWidth(uiScaled(entryWidth, this));
    // The button becomes the owner, so the action is deleted together with its entry.
    p_action->setParent(button);
    button->setDefaultAction(p_action);
    button->setPopupMode(QToolButton::InstantPopup);
    connect(button, &ZoRibbonMainMenuButton::sHoveredAWhile, this, &ZoRibbonMainMenu::onButtonHoveredAWhile);
    // An entry with a submenu must not close the popup. The menu is looked at once, here, so it
    // has to be set on the action before the action is added.
    if (!p_action->menu())
        connect(button, &QToolButton::triggered, this, &ZoRibbonMainMenu::onButtonActionTriggered);
    insertBeforeSpacer(leftPane, button);
}

void ZoRibbonMainMenu::addMenuSeparator()
{
    insertBeforeSpacer(leftPane, new ZoRibbonMainMenuSeparator(leftPane, QStringLiteral("2")));
}

// Compares action pointers among the direct children of the left pane, so buttons of the right
// pane do not count. Null for an action that has no entry.
ZoRibbonMainMenuButton *ZoRibbonMainMenu::entryButton(QAction *p_action) const
{
    if (!p_action)
        return nullptr;
    for (auto *button : leftPane->findChildren<ZoRibbonMainMenuButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (button->defaultAction() == p_action)
            return button;
    return nullptr;
}

// An action without an entry leaves the earlier choice in place. The choice serves one showing, as
// onButtonHoveredAWhile clears it.
void ZoRibbonMainMenu::setInitialAction(QAction *p_action)
{
    if (ZoRibbonMainMenuButton *button = entryButton(p_action))
        initialButton = button;
}

void ZoRibbonMainMenu::showInitialPaneLater()
{
    // Runs once the popup is on the screen; a null guard is fine: the default pane.
    QPointer<ZoRibbonMainMenuButton> button = initialButton;
    // With the menu as context object the call is dropped if the menu is deleted before the event
    // loop gets to it.
    QTimer::singleShot(0, this, [this, button]() { onButtonHoveredAWhile(button.data()); });
}

void ZoRibbonMainMenu::onButtonActionTriggered()
{
    emit sCloseRequest();
}

void ZoRibbonMainMenu::onSubmenuCustomLabelLinkActivated(QString) {}

void ZoRibbonMainMenu::onButtonHoveredAWhile(ZoRibbonMainMenuButton *p_button)
{
    // Used up by each pane change, so the next showing starts with the default menu unless
    // setInitialAction is called again.
    initialButton = nullptr;
    QLayout *paneLayout = rightPane->layout();
    // Starts below the spacer and walks down, which keeps the remaining indexes valid: with four
    // entries count() is 5 and items 3 to 0 go. The widgets are deleted at once, so this must not
    // run from inside a signal of a right-pane widget.
    for (int index = paneLayout->count() - 2; index >= 0; --index) {
        QLayoutItem *item = paneLayout->takeAt(index);
        delete item->widget();
        delete item;
    }

    QMenu *source = nullptr;
    if (p_button && p_button->defaultAction())
        source = p_button->defaultAction()->menu();
    if (!source)
        source = defaultMenu;
    // With neither a submenu nor a default menu the pane stays empty.
    if (!source)
        return;
    // The owner may refill the menu now (the recent documents are built this way).
    emit source->aboutToShow();

    // Read after aboutToShow, so that actions added during that signal are included.
    for (QAction *action : source->actions()) {
        if (action->isSeparator()) {
            insertBeforeSpacer(rightPane, new ZoRibbonMainMenuSeparator(rightPane, QString()));
            continue;
        }
        // The pane shows one level; an action with a submenu of its own is left out.
        if (action->menu())
            continue;
        const QString type = textProperty(action, "custom_type");
        if (type == QLatin1String("headline")) {
            insertBeforeSpacer(rightPane, new ZoRibbonMainMenuHeadline(rightPane, action->text()));
        } else if (type == QLatin1String("label")) {
            auto *label = new QLabel(action->text(), rightPane);
            bool flag = false;
            if (boolProperty(action, "custom_label_word_wrap", &flag))
                label->setWordWrap(flag);
            if (boolProperty(action, "custom_label_allow_open_url", &flag))
                label->setOpenExternalLinks(flag);
            // QLabel does not emit linkActivated while it opens links itself, so a true
            // custom_label_allow_open_url keeps this slot from being called.
            if (boolProperty(action, "custom_label_allow_url_event", &flag) && flag)
                connect(label, &QLabel::linkActivated, this, &ZoRibbonMainMenu::onSubmenuCustomLabelLinkActivated);
            insertBeforeSpacer(rightPane, label);
        } else {
            auto *button = new ZoRibbonMainMenuButton(rightPane);
            // Unlike on the left, the action is not reparented, so clearing the pane deletes the
            // button and leaves the action alone.
            button->setDefaultAction(action);
            button->setPopupMode(QToolButton::InstantPopup);
            connect(button, &QToolButton::triggered, this, &ZoRibbonMainMenu::onButtonActionTriggered);
            insertBeforeSpacer(rightPane, button);
            // Shown now, not by the layout's deferred show, so that adjustSize below already
            // counts the button.
            button->setVisible(true);
        }
        rightPane->adjustSize();
    }
}

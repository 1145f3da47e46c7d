// The application-menu button and its popup.
#include "widgets/ribbon/zoribbonmainbutton.h"

#include "widgets/misc/zomenu.h"
#include "widgets/ribbon/zoribbonmainmenu.h"
#include "widgets/ribbon/zoribbonstyle.h"

#include <QVBoxLayout>
#include <QWidgetAction>

// Builds a push button whose popup has one widget action, which carries a page widget with the
// menu content in its layout. setMenuWidget swaps the content of that page. When the popup is
// about to show, the main menus in the page are asked to schedule their initial pane, and a close
// request from the content closes the popup.
ZoRibbonMainButton::ZoRibbonMainButton(QWidget *p_parent, const QString &p_text) : QPushButton(p_parent)
{
    setObjectName(QStringLiteral("main"));
    setStyleSheet(loadRibbonStyleSheet(QStringLiteral(":style/ribbon/mainbutton.qss"), this));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(p_text);
    popupMenu = new ZoMenu(this);
    menuPage = new QWidget;
    auto *pageLayout = new QVBoxLayout(menuPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto *action = new QWidgetAction(popupMenu);
    action->setDefaultWidget(menuPage);
    popupMenu->addAction(action);
    connect(popupMenu, &QMenu::aboutToShow, this, &ZoRibbonMainButton::onMenuAboutToShow);
    setMenu(popupMenu);
}

ZoRibbonMainButton::~ZoRibbonMainButton() = default;

void ZoRibbonMainButton::setMenuWidget(QWidget *p_widget)
{
    if (!p_widget)
        return;
    QLayout *pageLayout = menuPage->layout();
    // takeAt hands over the layout item but leaves the widget a child of the page, so both need
    // clearing up. The widget is hidden at once and deleted from the event loop, so a swap started
    // by one of its own signals does not destroy it in mid-call.
    while (QLayoutItem *item = pageLayout->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    p_widget->setParent(menuPage);
    pageLayout->addWidget(p_widget);
    p_widget->show();
    if (auto *mainMenu = qobject_cast<ZoRibbonMainMenu *>(p_widget))
        connect(mainMenu, &ZoRibbonMainMenu::sCloseRequest, this, &ZoRibbonMainButton::onMenuCloseRequest);
}

QWidget *ZoRibbonMainButton::menuWidget() const
{
    if (!menu())
        return nullptr;
    // Null while no content has been set, as the page's layout is then empty.
    QLayoutItem *item = menuPage->layout()->itemAt(0);
    return item ? item->widget() : nullptr;
}

void ZoRibbonMainButton::onMenuAboutToShow()
{
    // The search goes down through all levels, so a main menu nested inside another content widget
    // is reached too.
    for (ZoRibbonMainMenu *mainMenu : menuPage->findChildren<ZoRibbonMainMenu *>())
        mainMenu->showInitialPaneLater();
}

void ZoRibbonMainButton::onMenuCloseRequest()
{
    popupMenu->close();
}

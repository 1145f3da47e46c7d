// A side-menu tab's page and content.
#include "widgets/sidemenu/zosidemenutab.h"

#include "widgets/misc/zouiscale.h"
#include "widgets/sidemenu/zosidemenutabbutton.h"

#include <QVBoxLayout>

// Holds one content widget in a box without margins and can put off making it. A factory waits
// until the tab shows or contentWidget is asked; buildContent then takes it out, runs it once and
// passes the result to setContentWidget. Holding stops the making on show, but not the one on
// request.
ZoSideMenuTab::ZoSideMenuTab(QWidget *p_parent, const QString &p_name) : QWidget(p_parent), box(new QVBoxLayout(this))
{
    setObjectName(p_name);
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setStyleSheet(loadScaledStyleSheet(QStringLiteral(":style/sidemenu/tab.qss"), this));
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
}

ZoSideMenuTab::~ZoSideMenuTab() = default;

QWidget *ZoSideMenuTab::contentWidget() const
{
    // Made on the first ask, so that every caller finds the content it always found.
    if (factory)
        const_cast<ZoSideMenuTab *>(this)->buildContent();
    return content;
}

void ZoSideMenuTab::setContentWidget(QWidget *p_widget)
{
    factory = nullptr;
    if (p_widget == content)
        return;
    if (content) {
        box->removeWidget(content);
        content->hide();
        content->deleteLater();
    }
    content = p_widget;
    if (p_widget) {
        if (p_widget->parentWidget() != this)
            p_widget->setParent(this);
        box->addWidget(p_widget);
        p_widget->show();
    }
}

void ZoSideMenuTab::setContentFactory(const ContentFactory &p_factory)
{
    // Drops the old content and any waiting factory, so the new factory has to be stored after
    // this call, not before.
    setContentWidget(nullptr);
    factory = p_factory;
    if (isVisible() && !held)
        buildContent();
}

void ZoSideMenuTab::setContentHeld(bool p_held)
{
    held = p_held;
    if (!held && isVisible())
        buildContent();
}

void ZoSideMenuTab::showEvent(QShowEvent *p_event)
{
    QWidget::showEvent(p_event);
    if (!held)
        buildContent();
}

void ZoSideMenuTab::buildContent()
{
    if (!factory)
        return;
    // Taken first: the factory may ask for the content itself.
    const ContentFactory make = std::move(factory);
    // A moved-from std::function may still hold its target, so it is emptied explicitly; otherwise
    // the factory could run again.
    factory = nullptr;
    setContentWidget(make(this));
}

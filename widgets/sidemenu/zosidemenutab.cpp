// A side-menu tab's page and content.
#include "widgets/sidemenu/zosidemenutab.h"

#include "widgets/misc/zouiscale.h"
#include "widgets/sidemenu/zosidemenutabbutton.h"

#include <QVBoxLayout>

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

void ZoSideMenuTab::setContentWidget(QWidget *p_widget)
{
    if (p_widget == content)
        return;
    if (content) {
        box->removeWidget(content);
        content->hide();
        content->deleteLater();
    }
    content = p_widget;
    if (p_widget) {
        p_widget->setParent(this);
        box->addWidget(p_widget);
        p_widget->show();
    }
}

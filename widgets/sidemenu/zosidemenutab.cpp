// A side-menu tab's page and content.
#include "widgets/sidemenu/zosidemenutab.h"

#include <QAbstractButton>
#include <QVBoxLayout>

ZoSideMenuTab::ZoSideMenuTab(QWidget *p_parent, QAbstractButton *p_button)
    : QWidget(p_parent), tabButton(p_button), box(new QVBoxLayout(this))
{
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
    if (p_widget)
        box->addWidget(p_widget);
}

// The side menu's panel and its preferred width.
#include "widgets/sidemenu/zosidemenutabpanel.h"

#include "widgets/misc/zouiscale.h"

ZoSideMenuTabPanel::ZoSideMenuTabPanel(QWidget *p_parent) : QWidget(p_parent), widthWanted(uiScaled(200, this))
{
}

ZoSideMenuTabPanel::~ZoSideMenuTabPanel() = default;

void ZoSideMenuTabPanel::setPreferredWidth(int p_width)
{
    widthWanted = p_width;
    updateGeometry();
}

QSize ZoSideMenuTabPanel::sizeHint() const
{
    return QSize(widthWanted, QWidget::sizeHint().height());
}

QSize ZoSideMenuTabPanel::minimumSizeHint() const
{
    return QSize(0, QWidget::minimumSizeHint().height());
}

// The side menu's panel and its preferred width.
#include "widgets/sidemenu/zosidemenutabpanel.h"

#include "widgets/misc/zouiscale.h"

#include <algorithm>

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
    // Never narrower than the open tab needs where there is room: that minimum is what a
    // layout would enforce, had the minimum below not given it up for narrow windows.
    return QSize(std::max(widthWanted, QWidget::minimumSizeHint().width()), QWidget::sizeHint().height());
}

QSize ZoSideMenuTabPanel::minimumSizeHint() const
{
    return QSize(0, QWidget::minimumSizeHint().height());
}

// The start page's advert.
#include "dialogs/zolandingpageadwidget.h"
#include "widgets/misc/zouiscale.h"

ZoLandingPageAdWidget::ZoLandingPageAdWidget(QWidget *p_parent) : QWidget(p_parent)
{
    setFixedSize(uiScaled(QSize(160, 60), this));
}

ZoLandingPageAdWidget::~ZoLandingPageAdWidget() = default;

void ZoLandingPageAdWidget::activate()
{
    if (activated)
        return;
    activated = true;
    hide();
}

void placeAdWidgetTopRight(QWidget *p_widget, const QRect &p_area)
{
    if (p_widget)
        p_widget->move(p_area.right() - p_widget->width() + 1, p_area.top());
}

// The start page's advert banner.
#include "dialogs/zolandingpageadwidget.h"

#include "dialogs/zoadplacementhelpers.h"
#include "widgets/misc/zouiscale.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

// Shows an advert picture at a fixed size and stays out of sight while there is none. activate()
// hides the widget and subscribes to the scheduler; an advert that arrives goes through applyAd(),
// which skips an empty one and otherwise sets tooltip, link and picture. The wish to be visible
// and the presence of an advert are separate flags, and setVisible() shows the banner only when
// both hold.
ZoLandingPageAdWidget::ZoLandingPageAdWidget(QWidget *p_parent) : QWidget(p_parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    label = new QLabel(this);
    label->setPixmap(ZoAdPlacement::composeImage(ZoAdvertising::bannerSize, Qt::white, QPixmap(), this));
    layout->addWidget(label);
    setFixedSize(uiScaled(ZoAdvertising::bannerSize, this));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ZoLandingPageAdWidget::~ZoLandingPageAdWidget() = default;

void ZoLandingPageAdWidget::activate()
{
    if (activated)
        return;
    activated = true;
    // The base class call leaves wantedVisible as it was, so the first advert can still bring the
    // banner up.
    QWidget::setVisible(false);
    if (ZoAdvertising *scheduler = ZoAdPlacement::scheduler()) {
        connect(scheduler, &ZoAdvertising::sPlaceAd, this, &ZoLandingPageAdWidget::onPlaceAd);
        applyAd(scheduler->currentAd());
    }
}

void ZoLandingPageAdWidget::setVisible(bool p_visible)
{
    // Recorded even when nothing can be shown yet; applyAd() repeats this request later.
    wantedVisible = p_visible;
    if (p_visible && hasAdvert) {
        if (isHidden()) {
            QWidget::setVisible(true);
            raise();
        }
    } else if (!isHidden()) {
        QWidget::setVisible(false);
    }
}

void ZoLandingPageAdWidget::onPlaceAd(ZoAdvertising::ResolvedAd p_rad)
{
    applyAd(p_rad);
}

void ZoLandingPageAdWidget::applyAd(const ZoAdvertising::ResolvedAd &p_ad)
{
    if (p_ad.isEmpty())
        return;
    const QString tip = ZoAdPlacement::toolTipFor(p_ad);
    setToolTip(tip);
    label->setToolTip(tip);
    ZoAdPlacement::applyLink(this, p_ad.link);
    label->setPixmap(ZoAdPlacement::composeImage(ZoAdvertising::bannerSize, p_ad.backgroundColor, p_ad.banner, this));
    hasAdvert = true;
    // Repeats the last request now that hasAdvert is set; a banner that was told to hide stays
    // hidden.
    setVisible(wantedVisible);
}

void ZoLandingPageAdWidget::mousePressEvent(QMouseEvent *p_event)
{
    QWidget::mousePressEvent(p_event);
    ZoAdPlacement::handleClick(this, p_event);
}

void placeAdWidgetTopRight(QWidget *p_widget, const QRect &p_area)
{
    if (!p_widget || !p_area.isValid() || p_area.isNull() || p_area.isEmpty())
        return;
    // A widget wider than the area keeps to its left edge: with left 0, area width 100 and widget
    // width 160, max(0, -60) gives 0.
    const int x = qMax(p_area.left(), p_area.left() + p_area.width() - p_widget->width());
    p_widget->setGeometry(x, p_area.top(), p_widget->width(), p_widget->height());
}

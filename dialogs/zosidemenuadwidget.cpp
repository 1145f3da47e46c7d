// The side menu's advert strip.
#include "dialogs/zosidemenuadwidget.h"

#include "app/zoapplication.h"
#include "app/zomainwidgetinterface.h"
#include "dialogs/zoadplacementhelpers.h"
#include "dialogs/zolandingpageadwidget.h"
#include "widgets/misc/zouiscale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The strip holds two labels, a banner and an icon, and folding decides which of them shows.
// Adverts reach it from the scheduler once activate() has connected it, and applyAd() dresses both
// labels whatever the fold state, so folding later only swaps them. Visibility depends on two
// remembered facts, what the menu asked for and whether an advert has been applied, and
// setVisible() combines them. Hovering the folded strip borrows the start page's banner and places
// it beside the strip.
const QString backgroundTemplate = QStringLiteral("background-color: %1;");

// The colour as a style sheet value. #rrggbb would drop the alpha and turn a transparent
// advert background black, so a colour that is not opaque keeps it in rgba().
QString styleColor(const QColor &p_color)
{
    if (p_color.alpha() == 255)
        return p_color.name(QColor::HexRgb);
    // A half-transparent red becomes rgba(255, 0, 0, 128).
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(p_color.red())
        .arg(p_color.green())
        .arg(p_color.blue())
        .arg(p_color.alpha());
}

ZoLandingPageAdWidget *startPageBanner()
{
    // Null at any step, such as no application or no main widget yet, gives null, so callers must
    // test the result.
    ZoApplication *app = ZoApplication::instance();
    auto *mainWidget = app ? dynamic_cast<ZoMainWidgetInterface *>(app->mainWidget()) : nullptr;
    return mainWidget ? qobject_cast<ZoLandingPageAdWidget *>(mainWidget->startPageAdvert()) : nullptr;
}

} // namespace

ZoSidemenuAdWidget::ZoSidemenuAdWidget(QWidget *p_parent) : ZoSideMenuStrip(p_parent)
{
    // A plain widget paints no style-sheet background without this.
    setAttribute(Qt::WA_StyledBackground, true);
    backgroundStyle = backgroundTemplate.arg(QStringLiteral("#FFFFFF"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    banner = new QLabel(this);
    banner->setPixmap(ZoAdPlacement::composeImage(ZoAdvertising::bannerSize, Qt::white, QPixmap(), this));
    // Ignored keeps the pixmap's width from setting a minimum for the menu; the label takes the
    // width it is given.
    banner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    icon = new QLabel(this);
    icon->setPixmap(ZoAdPlacement::composeImage(ZoAdvertising::iconSize, Qt::white, QPixmap(), this));
    icon->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(banner);
    layout->addWidget(icon);
    layout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::Preferred));
    setFixedHeight(uiScaled(60, this));
}

ZoSidemenuAdWidget::~ZoSidemenuAdWidget() = default;

void ZoSidemenuAdWidget::install()
{
    ZoSideMenuStrip::setCreator([](QWidget *p_parent) -> ZoSideMenuStrip * { return new ZoSidemenuAdWidget(p_parent); });
}

void ZoSidemenuAdWidget::activate()
{
    // A second connection would apply each advert twice.
    if (activated)
        return;
    activated = true;
    // The base class is called directly because the strip's own setVisible() would record false in
    // wantedVisible, and applyAd() would then keep the strip hidden.
    QWidget::setVisible(false);
    if (ZoAdvertising *scheduler = ZoAdPlacement::scheduler()) {
        connect(scheduler, &ZoAdvertising::sPlaceAd, this, &ZoSidemenuAdWidget::onPlaceAd);
        // The signal brings just the adverts placed after connecting, so the current one is
        // fetched here.
        applyAd(scheduler->currentAd());
    }
}

void ZoSidemenuAdWidget::setVisible(bool p_visible)
{
    wantedVisible = p_visible;
    if (p_visible && hasAdvert) {
        // isHidden() tells whether this strip itself was hidden, even while the menu around it is
        // not on screen; isVisible() would be false in both cases.
        if (isHidden())
            QWidget::setVisible(true);
    } else if (!isHidden()) {
        QWidget::setVisible(false);
    }
}

void ZoSidemenuAdWidget::setFolded(bool p_folded)
{
    folded = p_folded;
    banner->setVisible(!folded);
    icon->setVisible(folded);
    if (folded) {
        // backgroundStyle keeps the advert's colour meanwhile, ready for unfolding.
        setStyleSheet(backgroundTemplate.arg(QStringLiteral("transparent")));
        setFixedHeight(uiScaled(30, this));
    } else {
        setStyleSheet(backgroundStyle);
        setFixedHeight(uiScaled(60, this));
    }
}

void ZoSidemenuAdWidget::onPlaceAd(ZoAdvertising::ResolvedAd p_rad)
{
    applyAd(p_rad);
}

void ZoSidemenuAdWidget::applyAd(const ZoAdvertising::ResolvedAd &p_ad)
{
    // An empty advert leaves the previous one in place.
    if (p_ad.isEmpty())
        return;
    const QString tip = ZoAdPlacement::toolTipFor(p_ad);
    setToolTip(tip);
    banner->setToolTip(tip);
    icon->setToolTip(tip);
    ZoAdPlacement::applyLink(this, p_ad.link);
    backgroundStyle = backgroundTemplate.arg(styleColor(p_ad.backgroundColor));
    // While folded the new colour is just stored; setFolded(false) puts it on.
    if (!folded)
        setStyleSheet(backgroundStyle);
    banner->setPixmap(ZoAdPlacement::composeImage(ZoAdvertising::bannerSize, p_ad.backgroundColor, p_ad.banner, this));
    icon->setPixmap(ZoAdPlacement::composeImage(ZoAdvertising::iconSize, p_ad.backgroundColor, p_ad.icon, this));
    hasAdvert = true;
    // Runs the remembered wish again now that hasAdvert is set: a strip hidden by activate()
    // appears, one the menu hid stays hidden.
    setVisible(wantedVisible);
}

void ZoSidemenuAdWidget::mousePressEvent(QMouseEvent *p_event)
{
    // QWidget ignores the press, so it goes first; afterwards it would undo an accept made in
    // handleClick().
    QWidget::mousePressEvent(p_event);
    ZoAdPlacement::handleClick(this, p_event);
}

void ZoSidemenuAdWidget::enterEvent(QEvent *p_event)
{
    QWidget::enterEvent(p_event);
    if (!folded)
        return;
    ZoLandingPageAdWidget *bannerWidget = startPageBanner();
    QWidget *mainWidget = bannerWidget ? bannerWidget->parentWidget() : nullptr;
    if (!mainWidget)
        return;
    bannerWidget->setVisible(true);
    // Strip and banner have different parents, so the strip's top left corner travels through
    // global coordinates into those of the banner's parent.
    const QPoint corner = mainWidget->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
    // With the corner at (500, 40) and a banner 200 wide, the rectangle runs from (300, 40) to
    // (500, 40), ending at the strip's left edge.
    placeAdWidgetTopRight(bannerWidget, QRect(corner - QPoint(bannerWidget->width(), 0), corner));
}

void ZoSidemenuAdWidget::leaveEvent(QEvent *p_event)
{
    QWidget::leaveEvent(p_event);
    if (!folded)
        return;
    if (ZoLandingPageAdWidget *bannerWidget = startPageBanner())
        bannerWidget->setVisible(false);
}

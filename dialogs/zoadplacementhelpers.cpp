// What the advert placements share.
#include "dialogs/zoadplacementhelpers.h"

#include "app/zoapplication.h"
#include "app/zotooltip.h"
#include "dialogs/zoweblinks.h"
#include "widgets/misc/zouiscale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace ZoAdPlacement {

// Gives an advert placement its picture, tool tip and link, and handles clicks on it. The link
// travels in a dynamic property of the widget: applyLink stores it and handleClick reads it back,
// so any QWidget can serve as a placement without a member of its own.
const char *const linkProperty = "ad_link_url";

QPixmap composeImage(const QSize &p_size, const QColor &p_background, const QPixmap &p_image,
                     const QWidget *p_placement)
{
    const double scale = uiScale(p_placement);
    QPixmap pixmap(uiScaled(p_size, p_placement));
    pixmap.fill(p_background);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image grows by the same factor as the canvas: at scale 1.5, 160 x 60 is drawn as 240 x
    // 90. Where it does not reach, the background stays visible.
    const QSize drawn(qRound(p_image.width() * scale), qRound(p_image.height() * scale));
    painter.drawPixmap(QRect(QPoint(0, 0), drawn), p_image);
    return pixmap;
}

QString toolTipFor(const ZoAdvertising::ResolvedAd &p_ad)
{
    const ZoApplication *app = ZoApplication::instance();
    const QString text = app ? p_ad.tooltip(app->currentLanguageCode()) : QString();
    return text.isEmpty() ? QString() : plainTextToolTip(text);
}

void applyLink(QWidget *p_placement, const QString &p_link)
{
    p_placement->setProperty(linkProperty, p_link);
    p_placement->setCursor(p_link.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void handleClick(QWidget *p_placement, const QMouseEvent *p_event)
{
    if (p_event->button() != Qt::LeftButton)
        return;
    // Before the first applyLink the property is unset and reads as an empty string, so the click
    // does nothing.
    const QString link = p_placement->property(linkProperty).toString();
    if (!link.isEmpty())
        ZoWebLinks::openAdvertLink(link);
}

ZoAdvertising *scheduler()
{
    ZoApplication *app = ZoApplication::instance();
    return app ? qobject_cast<ZoAdvertising *>(app->advertising()) : nullptr;
}

} // namespace ZoAdPlacement

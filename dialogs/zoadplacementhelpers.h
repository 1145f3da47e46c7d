// What the start page banner and the side-menu strip share: how an advert's image, tool
// tip, link and cursor go onto a placement, and what a click on one does.
#pragma once

#include "dialogs/zoadvertising.h"

class QLabel;
class QMouseEvent;
class QWidget;

namespace ZoAdPlacement {

// The property holding the advert's link on a placement.
extern const char *const linkProperty; // "ad_link_url"

// A p_size pixmap at the placement's scale, filled with the background colour (its alpha
// kept) and the advert image drawn from the top-left corner.
QPixmap composeImage(const QSize &p_size, const QColor &p_background, const QPixmap &p_image,
                     const QWidget *p_placement);
// The advert's tool tip for the current language, as plain text (feed text that looks
// like markup is not rendered), "" when it has none for it.
QString toolTipFor(const ZoAdvertising::ResolvedAd &p_ad);
// The link property and the cursor: the pointing hand with a link, the arrow without.
void applyLink(QWidget *p_placement, const QString &p_link);
// A left click opens the placement's link when it is a web address; nothing else does.
void handleClick(QWidget *p_placement, const QMouseEvent *p_event);
// The application's scheduler; null without one.
ZoAdvertising *scheduler();

} // namespace ZoAdPlacement

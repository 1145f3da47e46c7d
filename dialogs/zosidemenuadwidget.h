// The advert strip at the top of every right side menu: the banner while the menu is
// unfolded, the 30 x 30 icon while it is folded; hovering the folded strip shows the start
// page's banner beside it.
#pragma once

#include "dialogs/zoadvertising.h"
#include "widgets/sidemenu/zosidemenustrip.h"

class QLabel;

class ZoSidemenuAdWidget : public ZoSideMenuStrip
{
    Q_OBJECT

public:
    explicit ZoSidemenuAdWidget(QWidget *p_parent);
    ~ZoSidemenuAdWidget() override;

    void activate() override;
    void setFolded(bool p_folded) override;
    bool isFolded() const { return folded; }

    // Remembers what is wanted; shows only once an advert was applied.
    void setVisible(bool p_visible) override;

    QLabel *bannerLabel() const { return banner; }
    QLabel *iconLabel() const { return icon; }

    // Makes every right side menu made from now on carry a strip.
    static void install();

public slots:
    void onPlaceAd(ZoAdvertising::ResolvedAd p_rad);

protected:
    void mousePressEvent(QMouseEvent *p_event) override;
    void enterEvent(QEvent *p_event) override;
    void leaveEvent(QEvent *p_event) override;

private:
    void applyAd(const ZoAdvertising::ResolvedAd &p_ad);

    bool activated = false;
    QLabel *banner = nullptr;
    QLabel *icon = nullptr;
    bool hasAdvert = false;
    bool wantedVisible = true;
    bool folded = true;
    QString backgroundStyle;
};

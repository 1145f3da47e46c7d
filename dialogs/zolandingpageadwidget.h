// The 160 x 60 advert banner that the main widget keeps at the top-right corner of its
// document area while no document is open, and that the folded side-menu strip shows
// beside itself on hover. It shows nothing before the scheduler placed a first advert.
#pragma once

#include "dialogs/zoadvertising.h"

#include <QWidget>

class QLabel;

class ZoLandingPageAdWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoLandingPageAdWidget(QWidget *p_parent);
    ~ZoLandingPageAdWidget() override;

    // Once: hides the banner and follows the scheduler from then on.
    void activate();
    bool isActivated() const { return activated; }

    // Remembers what is wanted; shows only once an advert was applied.
    void setVisible(bool p_visible) override;

    QLabel *imageLabel() const { return label; }

public slots:
    void onPlaceAd(ZoAdvertising::ResolvedAd p_rad);

protected:
    void mousePressEvent(QMouseEvent *p_event) override;

private:
    void applyAd(const ZoAdvertising::ResolvedAd &p_ad);

    bool activated = false;
    bool hasAdvert = false;
    bool wantedVisible = true;
    QLabel *label = nullptr;
};

// Moves p_widget, keeping its size, to the top-right corner of p_area (in the coordinates
// of the widget's parent); an invalid or empty area changes nothing.
void placeAdWidgetTopRight(QWidget *p_widget, const QRect &p_area);

// The 160 x 60 advert beside the start page. No advert is delivered yet, so it stays
// hidden once activated.
#pragma once

#include <QWidget>

class ZoLandingPageAdWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoLandingPageAdWidget(QWidget *p_parent);
    ~ZoLandingPageAdWidget() override;

    // Once: hides the advert until one is delivered.
    void activate();
    bool isActivated() const { return activated; }

private:
    bool activated = false;
};

// Places p_widget in the top-right corner of p_area.
void placeAdWidgetTopRight(QWidget *p_widget, const QRect &p_area);

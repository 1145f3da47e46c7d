// The splash screen shown while the program starts: a window that paints the splash
// picture and takes no clicks.
#pragma once

#include "app/zosplashinterface.h"

#include <QSplashScreen>

#include <memory>

class ZoSplashWidget;

class ZoSplashScreen : public QSplashScreen, public ZoSplashInterface
{
    Q_OBJECT

public:
    ZoSplashScreen();
    ~ZoSplashScreen() override;

    void showSplash() override;
    void retranslate() override;
    void showLoadingInfo(const QString &p_text) override;
    QString loadingInfo() const;
    ZoSplashWidget *splashWidget() const { return picture.get(); }

protected:
    void drawContents(QPainter *p_painter) override;
    // A click must not hide the splash before start-up ends.
    void mousePressEvent(QMouseEvent *p_event) override;

private:
    std::unique_ptr<ZoSplashWidget> picture;
};

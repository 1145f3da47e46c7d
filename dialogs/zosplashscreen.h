// The splash screen shown while the program starts: the product name and one line of
// loading information.
#pragma once

#include "app/zosplashinterface.h"

#include <QSplashScreen>

class ZoSplashScreen : public QSplashScreen, public ZoSplashInterface
{
    Q_OBJECT

public:
    ZoSplashScreen();
    ~ZoSplashScreen() override;

    void showSplash() override;
    void retranslate() override;
    void showLoadingInfo(const QString &p_text) override;
    QString loadingInfo() const { return loading; }

protected:
    void drawContents(QPainter *p_painter) override;
    // A click must not hide the splash before start-up ends.
    void mousePressEvent(QMouseEvent *p_event) override;

private:
    QString productName;
    QString loading;
};

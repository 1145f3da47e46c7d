// The advert window for the larger edition: a frameless window on top with a large advert
// image, "May be later" and "Buy now". Opened at the first show of the main window every
// tenth start and after every ten hours of run time, never two at once.
#pragma once

#include <QWidget>

class QPushButton;

class ZoSplashAdWindow : public QWidget
{
    Q_OBJECT

public:
    ZoSplashAdWindow();
    ~ZoSplashAdWindow() override;

    QPushButton *laterButton() const { return later; }
    QPushButton *buyButton() const { return buy; }

public slots:
    void onBuyButtonClicked();

private:
    void centerOnItsScreen();

    QPushButton *later = nullptr;
    QPushButton *buy = nullptr;
};

// Creates and shows the advert window, unless one already exists.
void showSplashAdWindow();

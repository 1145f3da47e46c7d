// The advert window for the larger edition, opened at intervals of starts and run time.
#pragma once

#include "widgets/window/zocustomtitlebarwindow.h"

class ZoSplashAdWindow : public ZoCustomTitlebarWindow
{
    Q_OBJECT

public:
    ZoSplashAdWindow();
    ~ZoSplashAdWindow() override;
};

// Creates and shows the advert window, unless one is already a top-level widget.
void showSplashAdWindow();

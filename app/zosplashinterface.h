// The start-up splash as the application's initialisation drives it; the splash window
// itself belongs to the dialogs layer.
#pragma once

class QString;

class ZoSplashInterface
{
public:
    ZoSplashInterface() = default;
    virtual ~ZoSplashInterface();

    ZoSplashInterface(const ZoSplashInterface &) = delete;
    ZoSplashInterface &operator=(const ZoSplashInterface &) = delete;

    virtual void showSplash() = 0;
    // Sets the splash texts again once the translations are installed.
    virtual void retranslate() = 0;
    // Shows the text and repaints at once: no event loop runs during start-up.
    virtual void showLoadingInfo(const QString &p_text) = 0;
};

// What the application core asks of the program's titled top-level windows: the widget
// they show and bringing them to the front. Implemented by the window kit.
#pragma once

class QWidget;

class ZoTitlebarWindowInterface
{
public:
    ZoTitlebarWindowInterface() = default;
    virtual ~ZoTitlebarWindowInterface();

    ZoTitlebarWindowInterface(const ZoTitlebarWindowInterface &) = delete;
    ZoTitlebarWindowInterface &operator=(const ZoTitlebarWindowInterface &) = delete;

    virtual QWidget *contentWidget() const = 0;
    // Undoes a minimized state, then raises and activates the window.
    virtual void bringToFront() = 0;
};

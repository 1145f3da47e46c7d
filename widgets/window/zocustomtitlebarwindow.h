// The window class every window of the program uses: the frameless window with the
// custom title bar above one content widget.
#pragma once

#include "app/zotitlebarwindowinterface.h"
#include "widgets/window/zoresizeabletitlebarlesswindow.h"

class ZoCustomTitlebar;

class ZoCustomTitlebarWindow : public ZoResizeableTitlebarlessWindow, public ZoTitlebarWindowInterface
{
    Q_OBJECT

public:
    explicit ZoCustomTitlebarWindow(QWidget *p_parent = nullptr);
    ~ZoCustomTitlebarWindow() override;

    ZoCustomTitlebar *titleBar() const { return bar; }
    QWidget *contentWidget() const override { return content; }
    // The old content widget is deleted later, not at once; null only removes it.
    void setContentWidget(QWidget *p_widget);

    void bringToFront() override { ZoResizeableTitlebarlessWindow::bringToFront(); }

    // The title-bar button groups, forwarded to the title bar.
    void setMinimizeEnabled(bool p_on);
    void setMinimizeButtonVisible(bool p_on);
    void setMaximizeButtonVisible(bool p_on);
    void setFullScreenButtonVisible(bool p_on);
    void setCloseEnabled(bool p_on);
    void setCloseButtonVisible(bool p_on);
    void setIconMenuButtonVisible(bool p_on);

    bool canMaximize() const override;
    bool canMinimize() const override;
    bool canFullScreen() const override;
    bool canClose() const override;
    void customWindowStateChanged(ZoCustomWindowStates p_oldState, ZoCustomWindowStates p_newState) override;

private:
    ZoCustomTitlebar *bar = nullptr;
    QWidget *content = nullptr;
};

// Moves the widget so that it is centred in the available area of its screen.
void centerOnScreen(QWidget *p_widget);

// Closes the window p_content is the content of; p_content alone where it has no such
// window (shown by itself, as tests do).
void closeContentWindow(QWidget *p_content);

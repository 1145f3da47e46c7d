// The frameless top-level window every window of the program is built on: it keeps its
// own maximized and full-screen states (only its geometry changes; the platform window
// stays normal) and can be resized from its edges.
#pragma once

#include "app/zosystemmenuwindowinterface.h"

#include <QFrame>
#include <QRect>

enum ZoCustomWindowState
{
    ZoCustomWindowMinimized = 1,
    ZoCustomWindowMaximized = 2,
    ZoCustomWindowFullScreen = 4
};
Q_DECLARE_FLAGS(ZoCustomWindowStates, ZoCustomWindowState)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZoCustomWindowStates)

class ZoResizeableTitlebarlessWindow : public QFrame, public ZoSystemMenuWindowInterface
{
    Q_OBJECT

public:
    explicit ZoResizeableTitlebarlessWindow(QWidget *p_parent = nullptr);
    ~ZoResizeableTitlebarlessWindow() override;

    void setResizable(bool p_on);
    bool isResizable() const { return resizable; }
    ZoCustomWindowStates customWindowState() const { return customState; }
    QRect normalCustomGeometry() const { return normalGeometry; }

    void bringToFront();
    // The start-up's name for showCustomMaximized.
    void maximize(const QRect &p_normalGeometry) { showCustomMaximized(p_normalGeometry); }

    virtual bool canMaximize() const;
    virtual bool canMinimize() const;
    virtual bool canFullScreen() const;
    virtual bool canClose() const;
    virtual void customWindowStateChanged(ZoCustomWindowStates p_oldState, ZoCustomWindowStates p_newState);
    virtual void showCustomNormal();
    virtual void showCustomMinimized();
    virtual void showCustomMaximized(const QRect &p_normalGeometry);
    virtual void showHalfScreen(bool p_left);
    virtual void showCustomFullScreen();
    virtual void restoreCustomState();

    // The system menu follows the window's own state, not the platform's: the platform
    // window stays normal while this one is maximized or full screen.
    void applySystemMenuState(QMenu *p_menu) const override;
    void executeSystemCommand(int p_command) override;

signals:
    void sCustomWindowStateChanged(ZoCustomWindowStates p_oldState, ZoCustomWindowStates p_newState);
    void sClosing(bool &p_preventClose);

protected:
    void mousePressEvent(QMouseEvent *p_event) override;
    void mouseMoveEvent(QMouseEvent *p_event) override;
    void closeEvent(QCloseEvent *p_event) override;
    void changeEvent(QEvent *p_event) override;

private:
    // The platform's edges (Qt::Edges) under a window-local point; none outside the
    // resize zones or while resizing is not possible.
    Qt::Edges resizeEdgesAt(const QPoint &p_pos) const;
    QRect availableGeometry() const;
    QRect screenGeometry() const;
    void setState(ZoCustomWindowStates p_newState);

    bool resizable = true;
    // Set while a state operation shows the platform window normally, whose own state
    // change must not be taken for a restore from the task bar.
    bool changingState = false;
    ZoCustomWindowStates customState;
    QRect normalGeometry;
};

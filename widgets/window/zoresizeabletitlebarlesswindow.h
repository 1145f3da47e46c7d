// The frameless top-level window every window of the program is built on: it keeps its
// own maximized, full-screen and half-screen states (only its geometry changes; the
// platform window stays normal, only minimizing uses the platform's state), and the user
// resizes it by dragging its 4-pixel frame.
#pragma once

#include "app/zosystemmenuwindowinterface.h"

#include <QFrame>
#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QTimer>

enum ZoCustomWindowState
{
    ZoCustomWindowMinimized = 1,
    ZoCustomWindowMaximized = 2,
    ZoCustomWindowFullScreen = 4
};
Q_DECLARE_FLAGS(ZoCustomWindowStates, ZoCustomWindowState)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZoCustomWindowStates)
Q_DECLARE_METATYPE(ZoCustomWindowStates)

class ZoResizeableTitlebarlessWindow : public QFrame, public ZoSystemMenuWindowInterface
{
    Q_OBJECT

public:
    // The frame edges a resize drag moves.
    enum ResizeEdge
    {
        NoEdge = 0,
        TopLeftEdge = 1,
        LeftEdge = 2,
        BottomLeftEdge = 3,
        TopEdge = 4,
        TopRightEdge = 5,
        RightEdge = 6,
        BottomRightEdge = 7,
        BottomEdge = 8
    };

    explicit ZoResizeableTitlebarlessWindow(QWidget *p_parent = nullptr);
    ~ZoResizeableTitlebarlessWindow() override;

    void setResizable(bool p_on);
    bool isResizable() const { return resizable; }
    ZoCustomWindowStates customWindowState() const { return customState; }
    // The geometry the window returns to when it leaves a maximized, full-screen or
    // minimized state.
    QRect normalCustomGeometry() const { return normalGeometry; }
    int hoveredResizeEdge() const { return hoverResizeEdge; }
    // The width of the frame that resizes the window (4 pixels at 96 dpi).
    int resizeZoneWidth() const;

    void bringToFront();
    // The start-up's name for showCustomMaximized.
    void maximize(const QRect &p_normalGeometry) { showCustomMaximized(p_normalGeometry); }
    // Applies the window's state to its system menu, if one is open.
    void updateSystemMenu();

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

    // The edge whose resize zone holds a window-local point; NoEdge outside the zones.
    static int edgeAt(const QPoint &p_pos, const QSize &p_size, int p_zone);
    static Qt::CursorShape edgeCursor(int p_edge);

signals:
    void sCustomWindowStateChanged(ZoCustomWindowStates p_oldState, ZoCustomWindowStates p_newState);
    void sClosing(bool &p_preventClose);

protected:
    void mousePressEvent(QMouseEvent *p_event) override;
    void mouseReleaseEvent(QMouseEvent *p_event) override;
    void mouseMoveEvent(QMouseEvent *p_event) override;
    void closeEvent(QCloseEvent *p_event) override;
    void changeEvent(QEvent *p_event) override;
    void moveEvent(QMoveEvent *p_event) override;
    void resizeEvent(QResizeEvent *p_event) override;
    void showEvent(QShowEvent *p_event) override;

private slots:
    void onCursorTimerTimeout();

private:
    QRect availableGeometry() const;
    QRect screenGeometry() const;
    void setState(ZoCustomWindowStates p_newState);
    // Shows the platform window normally without taking that for a change the window
    // manager made.
    void showPlatformNormal();
    void showPlatformMinimized();
    // A maximize, full-screen or minimize the window manager made on its own (a key, a
    // task bar, a screen edge) becomes the window's own state.
    void adoptPlatformState();
    void rememberPlainGeometry();
    void clearResizeDrag();

    int activeResizeEdge = NoEdge;
    int hoverResizeEdge = NoEdge;
    QRect geometryAtPress;
    QPoint globalPressPos;
    bool topReachedDuringResize = false;
    bool resizable = true;
    QTimer cursorTimer;
    ZoCustomWindowStates customState;
    QRect normalGeometry;
    QString frameStyleSheet;

    // Set while a state operation changes the platform window, whose resulting state
    // change is ours and not the window manager's.
    int changingState = 0;
    bool adoptPending = false;
    // The last two geometries the window had as a plain normal window: when the window
    // manager maximizes, the new geometry may arrive before the state change, so the one
    // before it is the geometry to return to.
    QRect plainGeometry;
    QRect previousPlainGeometry;
};

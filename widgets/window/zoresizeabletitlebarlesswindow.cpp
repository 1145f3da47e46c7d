// The frameless top-level window every window of the program is built on.
#include "widgets/window/zoresizeabletitlebarlesswindow.h"

#include "app/zoapplication.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The width of the frame that resizes the window; also its layout margin.
constexpr int resizeZoneWidth = 4;

} // namespace

ZoResizeableTitlebarlessWindow::ZoResizeableTitlebarlessWindow(QWidget *p_parent) : QFrame(p_parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::WindowFullscreenButtonHint);
    if (const ZoApplication *app = ZoApplication::instance())
        setStyleSheet(app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/wnd/frame.qss")));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(resizeZoneWidth, resizeZoneWidth, resizeZoneWidth, resizeZoneWidth);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setMouseTracking(true);
}

ZoResizeableTitlebarlessWindow::~ZoResizeableTitlebarlessWindow() = default;

void ZoResizeableTitlebarlessWindow::setResizable(bool p_on)
{
    resizable = p_on;
}

bool ZoResizeableTitlebarlessWindow::canMaximize() const
{
    return resizable;
}

bool ZoResizeableTitlebarlessWindow::canMinimize() const
{
    return true;
}

bool ZoResizeableTitlebarlessWindow::canFullScreen() const
{
    return resizable;
}

bool ZoResizeableTitlebarlessWindow::canClose() const
{
    return true;
}

void ZoResizeableTitlebarlessWindow::customWindowStateChanged(ZoCustomWindowStates p_oldState,
                                                              ZoCustomWindowStates p_newState)
{
    emit sCustomWindowStateChanged(p_oldState, p_newState);
}

void ZoResizeableTitlebarlessWindow::setState(ZoCustomWindowStates p_newState)
{
    const ZoCustomWindowStates old = customState;
    customState = p_newState;
    if (old != p_newState)
        customWindowStateChanged(old, p_newState);
}

QRect ZoResizeableTitlebarlessWindow::availableGeometry() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : geometry();
}

QRect ZoResizeableTitlebarlessWindow::screenGeometry() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : geometry();
}

void ZoResizeableTitlebarlessWindow::showCustomNormal()
{
    setGeometry(normalGeometry);
    if (customState & ZoCustomWindowMinimized)
        QWidget::showNormal();
    setState(ZoCustomWindowStates());
}

void ZoResizeableTitlebarlessWindow::showCustomMinimized()
{
    if (!canMinimize())
        return;
    if (!customState)
        normalGeometry = geometry();
    const ZoCustomWindowStates next = customState | ZoCustomWindowMinimized;
    QWidget::showMinimized();
    setState(next);
}

void ZoResizeableTitlebarlessWindow::showCustomMaximized(const QRect &p_normalGeometry)
{
    if (!canMaximize())
        return;
    if (!customState)
        normalGeometry = p_normalGeometry.isValid() ? p_normalGeometry : geometry();
    ZoCustomWindowStates next = customState;
    next &= ~ZoCustomWindowStates(ZoCustomWindowMinimized | ZoCustomWindowFullScreen);
    next |= ZoCustomWindowMaximized;
    QWidget::showNormal();
    setGeometry(availableGeometry());
    setState(next);
}

void ZoResizeableTitlebarlessWindow::showHalfScreen(bool p_left)
{
    if (!canMaximize())
        return;
    const QRect available = availableGeometry();
    QRect half = available;
    half.setWidth(available.width() / 2);
    if (!p_left)
        half.moveLeft(available.left() + available.width() / 2);
    normalGeometry = half;
    setGeometry(half);
    if (customState & ZoCustomWindowMinimized)
        QWidget::showNormal();
    setState(ZoCustomWindowStates());
}

void ZoResizeableTitlebarlessWindow::showCustomFullScreen()
{
    if (!canFullScreen())
        return;
    if (!customState)
        normalGeometry = geometry();
    ZoCustomWindowStates next = customState;
    next &= ~ZoCustomWindowStates(ZoCustomWindowMinimized);
    next |= ZoCustomWindowFullScreen;
    setGeometry(screenGeometry());
    QWidget::showNormal();
    setState(next);
}

void ZoResizeableTitlebarlessWindow::restoreCustomState()
{
    const QScopedValueRollback<bool> guard(changingState, true);
    ZoCustomWindowStates next = customState;
    if (customState & ZoCustomWindowMinimized) {
        if (customState & ZoCustomWindowFullScreen)
            setGeometry(screenGeometry());
        else if (customState & ZoCustomWindowMaximized)
            setGeometry(availableGeometry());
        else
            setGeometry(normalGeometry);
        QWidget::showNormal();
        next &= ~ZoCustomWindowStates(ZoCustomWindowMinimized);
    } else if (customState & ZoCustomWindowFullScreen) {
        setGeometry((customState & ZoCustomWindowMaximized) ? availableGeometry() : normalGeometry);
        QWidget::showNormal();
        next &= ~ZoCustomWindowStates(ZoCustomWindowFullScreen);
    } else if (customState & ZoCustomWindowMaximized) {
        setGeometry(normalGeometry);
        QWidget::showNormal();
        next &= ~ZoCustomWindowStates(ZoCustomWindowMaximized);
    } else {
        return;
    }
    setState(next);
}

void ZoResizeableTitlebarlessWindow::bringToFront()
{
    if (customState & ZoCustomWindowMinimized)
        restoreCustomState();
    raise();
    activateWindow();
}

void ZoResizeableTitlebarlessWindow::applySystemMenuState(QMenu *p_menu) const
{
    if (!p_menu)
        return;
    const auto set = [p_menu](int p_command, bool p_enabled) {
        if (QAction *action = systemMenuAction(p_menu, p_command))
            action->setEnabled(p_enabled);
    };
    const auto setDefault = [p_menu](int p_command) { p_menu->setDefaultAction(systemMenuAction(p_menu, p_command)); };
    for (int command : {SystemRestore, SystemSize, SystemMove, SystemMaximize, SystemMinimize, SystemClose})
        set(command, true);
    const bool platformMinimized = windowState() & Qt::WindowMinimized;
    if ((customState & (ZoCustomWindowFullScreen | ZoCustomWindowMaximized)) && !platformMinimized) {
        set(SystemSize, false);
        set(SystemMove, false);
        set(SystemMaximize, false);
        setDefault(SystemClose);
    } else if (customState & ZoCustomWindowMinimized) {
        set(SystemSize, false);
        set(SystemMove, false);
        set(SystemMinimize, false);
        setDefault(SystemRestore);
    } else if (!customState) {
        set(SystemRestore, false);
        setDefault(SystemClose);
    }
    if (!resizable || customState)
        set(SystemSize, false);
    if (!canMinimize())
        set(SystemMinimize, false);
    if (!canMaximize())
        set(SystemMaximize, false);
    if (!canClose())
        set(SystemClose, false);
}

void ZoResizeableTitlebarlessWindow::executeSystemCommand(int p_command)
{
    switch (p_command) {
    case SystemRestore:
        restoreCustomState();
        break;
    case SystemMove:
        // The window manager moves the window: it knows the screens and other windows.
        if (windowHandle())
            windowHandle()->startSystemMove();
        break;
    case SystemSize:
        if (windowHandle())
            windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        break;
    case SystemMinimize:
        showCustomMinimized();
        break;
    case SystemMaximize:
        showCustomMaximized(QRect());
        break;
    case SystemClose:
        close();
        break;
    default:
        break;
    }
}

Qt::Edges ZoResizeableTitlebarlessWindow::resizeEdgesAt(const QPoint &p_pos) const
{
    Qt::Edges edges;
    if (!resizable || customState)
        return edges;
    if (p_pos.x() <= resizeZoneWidth)
        edges |= Qt::LeftEdge;
    if (p_pos.x() >= width() - resizeZoneWidth)
        edges |= Qt::RightEdge;
    if (p_pos.y() <= resizeZoneWidth)
        edges |= Qt::TopEdge;
    if (p_pos.y() >= height() - resizeZoneWidth)
        edges |= Qt::BottomEdge;
    return edges;
}

void ZoResizeableTitlebarlessWindow::mouseMoveEvent(QMouseEvent *p_event)
{
    QFrame::mouseMoveEvent(p_event);
    const Qt::Edges edges = resizeEdgesAt(p_event->pos());
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::LeftEdge | Qt::BottomEdge) || edges == (Qt::RightEdge | Qt::TopEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    p_event->accept();
}

void ZoResizeableTitlebarlessWindow::mousePressEvent(QMouseEvent *p_event)
{
    QFrame::mousePressEvent(p_event);
    if (p_event->button() != Qt::LeftButton)
        return;
    const Qt::Edges edges = resizeEdgesAt(p_event->pos());
    // The window manager drags the edge: it knows the screens and other windows.
    if (edges && windowHandle() && windowHandle()->startSystemResize(edges))
        p_event->accept();
}

void ZoResizeableTitlebarlessWindow::closeEvent(QCloseEvent *p_event)
{
    QFrame::closeEvent(p_event);
    if (!canClose())
        p_event->ignore();
    bool preventClose = false;
    emit sClosing(preventClose);
    if (preventClose)
        p_event->ignore();
}

void ZoResizeableTitlebarlessWindow::changeEvent(QEvent *p_event)
{
    QFrame::changeEvent(p_event);
    // Restored from the task bar: the platform left its minimized state on its own.
    if (p_event->type() == QEvent::WindowStateChange && !changingState && (customState & ZoCustomWindowMinimized)
        && !(windowState() & Qt::WindowMinimized))
        restoreCustomState();
}

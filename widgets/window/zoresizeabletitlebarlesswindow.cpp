// The frameless top-level window every window of the program is built on.
#include "widgets/window/zoresizeabletitlebarlesswindow.h"

#include "app/zoapplication.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zosystemmenustate.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// The width of the resize frame at 96 dpi; also the layout margin.
constexpr int resizeFrameWidth = 4;
// The smallest size a resize drag leaves, whatever the minimum size says.
constexpr int smallestSide = 8;

} // namespace

// Builds a top-level window without a native frame. The window keeps its own state in customState
// and draws its states through geometry alone. The platform window itself is put into its
// minimized state but never left maximized or full screen.
ZoResizeableTitlebarlessWindow::ZoResizeableTitlebarlessWindow(QWidget *p_parent) : QFrame(p_parent)
{
    // Queued connections and signal spies carry the states.
    qRegisterMetaType<ZoCustomWindowStates>();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::WindowFullscreenButtonHint);
    // Without an application object the window simply stays unstyled.
    if (const ZoApplication *app = ZoApplication::instance()) {
        frameStyleSheet = app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/wnd/frame.qss"));
        setStyleSheet(frameStyleSheet);
    }
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // The margin is as wide as the resize zone, so the content never covers it and mouse events
    // there reach this window, where edgeAt tests them.
    const int zone = resizeZoneWidth();
    layout->setContentsMargins(zone, zone, zone, zone);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    // Without tracking, moves would arrive only while a button is down. The hover edge would then
    // never be found, and mousePressEvent starts a resize only from that edge.
    setMouseTracking(true);
    cursorTimer.setInterval(40);
    cursorTimer.setSingleShot(false);
    connect(&cursorTimer, &QTimer::timeout, this, &ZoResizeableTitlebarlessWindow::onCursorTimerTimeout);
}

ZoResizeableTitlebarlessWindow::~ZoResizeableTitlebarlessWindow() = default;

int ZoResizeableTitlebarlessWindow::resizeZoneWidth() const
{
    return uiScaled(resizeFrameWidth, this);
}

// Also decides canMaximize and canFullScreen of this class, so an open system menu has to follow.
// A hover cursor already showing is taken back at once, as no resize can start from it any more.
void ZoResizeableTitlebarlessWindow::setResizable(bool p_on)
{
    resizable = p_on;
    if (!resizable && hoverResizeEdge != NoEdge) {
        hoverResizeEdge = NoEdge;
        unsetCursor();
        cursorTimer.stop();
    }
    updateSystemMenu();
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

// Called by setState with customState already changed. An override must call this one, or an open
// system menu goes stale and the signal is lost.
void ZoResizeableTitlebarlessWindow::customWindowStateChanged(ZoCustomWindowStates p_oldState,
                                                              ZoCustomWindowStates p_newState)
{
    updateSystemMenu();
    emit sCustomWindowStateChanged(p_oldState, p_newState);
}

// The show and restore methods set the geometry before they come here, so whoever is told of the
// change already finds the window in its new place. Setting the same state again notifies nobody.
void ZoResizeableTitlebarlessWindow::setState(ZoCustomWindowStates p_newState)
{
    const ZoCustomWindowStates old = customState;
    customState = p_newState;
    if (old != p_newState)
        customWindowStateChanged(old, p_newState);
}

// Falls back from the window's screen to the primary one, and without any screen to the window's
// own geometry, so that callers get a rectangle they can apply.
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

void ZoResizeableTitlebarlessWindow::showPlatformNormal()
{
    // While the counter is above zero, changeEvent ignores state changes and rememberPlainGeometry
    // records nothing, so the window doesn't react to its own call. A counter rather than a flag
    // lets such sections nest; the guard restores it on leaving.
    const QScopedValueRollback<int> guard(changingState, changingState + 1);
    QWidget::showNormal();
}

void ZoResizeableTitlebarlessWindow::showPlatformMinimized()
{
    const QScopedValueRollback<int> guard(changingState, changingState + 1);
    QWidget::showMinimized();
}

// Drops every state at once, where restoreCustomState takes back just one.
void ZoResizeableTitlebarlessWindow::showCustomNormal()
{
    setGeometry(normalGeometry);
    if (customState & ZoCustomWindowMinimized)
        showPlatformNormal();
    setState(ZoCustomWindowStates());
}

void ZoResizeableTitlebarlessWindow::showCustomMinimized()
{
    if (!canMinimize())
        return;
    // Only a normal window has a geometry worth returning to; a maximized or full-screen one must
    // not overwrite the remembered rectangle.
    if (!customState)
        normalGeometry = geometry();
    // The other flags stay set, so a maximized window that is minimized comes back maximized.
    const ZoCustomWindowStates next = customState | ZoCustomWindowMinimized;
    showPlatformMinimized();
    setState(next);
}

// Maximizing means covering the available area while the platform window stays normal. A valid
// p_normalGeometry becomes the rectangle to return to, an invalid one stands for the current
// geometry; both count only when coming from the normal state.
void ZoResizeableTitlebarlessWindow::showCustomMaximized(const QRect &p_normalGeometry)
{
    if (!canMaximize())
        return;
    if (!customState)
        normalGeometry = p_normalGeometry.isValid() ? p_normalGeometry : geometry();
    ZoCustomWindowStates next = customState;
    next &= ~ZoCustomWindowStates(ZoCustomWindowMinimized | ZoCustomWindowFullScreen);
    next |= ZoCustomWindowMaximized;
    showPlatformNormal();
    setGeometry(availableGeometry());
    setState(next);
}

// A half-screen window counts as normal: the half becomes normalGeometry and all flags go, so
// maximizing and restoring later returns to this half. On an available area from 0 with width
// 1920, the left half covers 0 to 959 and the right one starts at 960.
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
        showPlatformNormal();
    setState(ZoCustomWindowStates());
}

void ZoResizeableTitlebarlessWindow::showCustomFullScreen()
{
    if (!canFullScreen())
        return;
    if (!customState)
        normalGeometry = geometry();
    // The maximized flag is kept under the full-screen one, which lets restoreCustomState go back
    // to the maximized size.
    ZoCustomWindowStates next = customState;
    next &= ~ZoCustomWindowStates(ZoCustomWindowMinimized);
    next |= ZoCustomWindowFullScreen;
    setGeometry(screenGeometry());
    showPlatformNormal();
    setState(next);
}

// Takes back one state per call, in the order minimized, full screen, maximized. With all three
// set, the first call gives the screen geometry, the second the available area, the third
// normalGeometry; a fourth does nothing.
void ZoResizeableTitlebarlessWindow::restoreCustomState()
{
    ZoCustomWindowStates next = customState;
    if (customState & ZoCustomWindowMinimized) {
        if (customState & ZoCustomWindowFullScreen)
            setGeometry(screenGeometry());
        else if (customState & ZoCustomWindowMaximized)
            setGeometry(availableGeometry());
        else
            setGeometry(normalGeometry);
        showPlatformNormal();
        next &= ~ZoCustomWindowStates(ZoCustomWindowMinimized);
    } else if (customState & ZoCustomWindowFullScreen) {
        setGeometry((customState & ZoCustomWindowMaximized) ? availableGeometry() : normalGeometry);
        showPlatformNormal();
        next &= ~ZoCustomWindowStates(ZoCustomWindowFullScreen);
    } else if (customState & ZoCustomWindowMaximized) {
        setGeometry(normalGeometry);
        showPlatformNormal();
        next &= ~ZoCustomWindowStates(ZoCustomWindowMaximized);
    } else {
        return;
    }
    setState(next);
}

void ZoResizeableTitlebarlessWindow::bringToFront()
{
    // A minimized window first returns to the state it had before, be it normal, maximized or full
    // screen.
    if (customState & ZoCustomWindowMinimized)
        restoreCustomState();
    raise();
    activateWindow();
}

void ZoResizeableTitlebarlessWindow::updateSystemMenu()
{
    // The platform layer builds the menu when it opens; one open now follows the change.
    const QList<QMenu *> menus = findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    // Only a visible menu that has the close command is taken for the system menu; other menus
    // that are children of the window are left alone.
    for (QMenu *menu : menus) {
        if (menu->isVisible() && systemMenuAction(menu, SystemClose))
            applySystemMenuState(menu);
    }
}

// Collects the window's present state and permissions and lets ZoSystemMenuState decide which
// commands are enabled. The can methods are virtual, so a subclass's limits show up in the menu
// too.
void ZoResizeableTitlebarlessWindow::applySystemMenuState(QMenu *p_menu) const
{
    if (!p_menu)
        return;
    ZoSystemMenuState::Input input;
    input.customState = int(customState);
    // Passed beside customState because the two can differ until a change by the platform has been
    // adopted.
    input.platformMinimized = windowState() & Qt::WindowMinimized;
    input.resizable = resizable;
    input.canMinimize = canMinimize();
    input.canMaximize = canMaximize();
    input.canClose = canClose();
    const ZoSystemMenuState state = ZoSystemMenuState::compute(input);
    for (int command : {SystemRestore, SystemMove, SystemSize, SystemMinimize, SystemMaximize, SystemClose}) {
        // Commands the menu has no action for are skipped.
        if (QAction *action = systemMenuAction(p_menu, command))
            action->setEnabled(state.enabled.contains(command));
    }
    // A default command of 0 means none, and the null action clears the earlier default.
    p_menu->setDefaultAction(state.defaultCommand ? systemMenuAction(p_menu, state.defaultCommand) : nullptr);
}

void ZoResizeableTitlebarlessWindow::executeSystemCommand(int p_command)
{
    // Maximize, minimize and restore count as handled whether or not the window allows
    // them, so nothing else carries them out either.
    switch (p_command) {
    case SystemRestore:
        restoreCustomState();
        break;
    case SystemMove:
        // Moving by keyboard is the window manager's; without one nothing happens.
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
        // The empty rectangle makes the current geometry the one to return to.
        showCustomMaximized(QRect());
        break;
    case SystemClose:
        // Goes through closeEvent, so canClose and the listeners of sClosing can still refuse.
        close();
        break;
    default:
        break;
    }
}

// Tells which edge or corner lies under a point in window coordinates. Both ends of each zone
// count: with size 200 x 100 and zone 4, (196, 50) is the right edge, (195, 50) none and (198, 98)
// the bottom right corner. Points outside give NoEdge.
int ZoResizeableTitlebarlessWindow::edgeAt(const QPoint &p_pos, const QSize &p_size, int p_zone)
{
    const int x = p_pos.x(), y = p_pos.y(), w = p_size.width(), h = p_size.height();
    const bool left = x >= 0 && x <= p_zone;
    const bool right = x >= w - p_zone && x <= w;
    const bool top = y >= 0 && y <= p_zone;
    const bool bottom = y >= h - p_zone && y <= h;
    // Corners come before the sides, as a corner point satisfies both of its sides' tests.
    if (left && top)
        return TopLeftEdge;
    if (left && bottom)
        return BottomLeftEdge;
    if (right && top)
        return TopRightEdge;
    if (right && bottom)
        return BottomRightEdge;
    if (left)
        return LeftEdge;
    if (right)
        return RightEdge;
    if (top)
        return TopEdge;
    if (bottom)
        return BottomEdge;
    return NoEdge;
}

Qt::CursorShape ZoResizeableTitlebarlessWindow::edgeCursor(int p_edge)
{
    switch (p_edge) {
    case TopLeftEdge:
    case BottomRightEdge:
        return Qt::SizeFDiagCursor;
    case BottomLeftEdge:
    case TopRightEdge:
        return Qt::SizeBDiagCursor;
    case LeftEdge:
    case RightEdge:
        return Qt::SizeHorCursor;
    case TopEdge:
    case BottomEdge:
        return Qt::SizeVerCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Does one of two jobs: during a resize drag it applies the new geometry, otherwise it looks for
// an edge under the pointer and stores it for mousePressEvent.
void ZoResizeableTitlebarlessWindow::mouseMoveEvent(QMouseEvent *p_event)
{
    QFrame::mouseMoveEvent(p_event);
    if (activeResizeEdge != NoEdge) {
        p_event->accept();
        if (!(p_event->buttons() & Qt::LeftButton))
            return;
        const QPoint global = p_event->globalPos();
        const int dx = global.x() - globalPressPos.x();
        const int dy = global.y() - globalPressPos.y();
        const int minW = std::max(minimumWidth(), smallestSide);
        const int minH = std::max(minimumHeight(), smallestSide);
        // Keeps the upper bound from falling below the lower one, which std::clamp requires.
        const int maxW = std::max(maximumWidth(), minW);
        const int maxH = std::max(maximumHeight(), minH);
        // Remembered until the release, which then stretches the window to the available height.
        if (global.y() <= 0)
            topReachedDuringResize = true;
        // Each move starts again from the geometry at the press with the whole distance since
        // then, so rounding or clamping in one step doesn't carry into the next.
        QRect r = geometryAtPress;
        const int e = activeResizeEdge;
        if (e == TopLeftEdge || e == LeftEdge || e == BottomLeftEdge) {
            // The right side must stay put, so the width is clamped first and the left side
            // derived from it. With left 100 and width 300, right() is 399; dragging 50 to the
            // right gives width 250 and left 399 + 1 - 250 = 150. Clamping the left side alone
            // would push the window along at its minimum width.
            const int width = std::clamp(geometryAtPress.width() - dx, minW, maxW);
            r.setLeft(geometryAtPress.right() + 1 - width);
        }
        if (e == TopRightEdge || e == RightEdge || e == BottomRightEdge)
            r.setWidth(std::clamp(geometryAtPress.width() + dx, minW, maxW));
        if (e == TopLeftEdge || e == TopEdge || e == TopRightEdge) {
            // The same for the height, with the bottom side held in place.
            const int height = std::clamp(geometryAtPress.height() - dy, minH, maxH);
            r.setTop(geometryAtPress.bottom() + 1 - height);
        }
        if (e == BottomLeftEdge || e == BottomRightEdge || e == BottomEdge)
            r.setHeight(std::clamp(geometryAtPress.height() + dy, minH, maxH));
        setGeometry(r);
        return;
    }
    // A maximized, full-screen or minimized window has no resize edges.
    if (!resizable || customState) {
        p_event->accept();
        return;
    }
    const int edge = edgeAt(p_event->pos(), size(), resizeZoneWidth());
    if (edge == NoEdge) {
        if (hoverResizeEdge != NoEdge)
            unsetCursor();
        hoverResizeEdge = NoEdge;
        cursorTimer.stop();
    } else {
        setCursor(edgeCursor(edge));
        hoverResizeEdge = edge;
        // From here the timer watches for the pointer leaving the frame, since moves over a child
        // widget may never arrive here.
        cursorTimer.start();
    }
    p_event->accept();
}

void ZoResizeableTitlebarlessWindow::onCursorTimerTimeout()
{
    if (activeResizeEdge != NoEdge)
        return;
    // Still over the frame itself; a child widget or another window under the pointer gives a
    // different result and ends the hover.
    if (QApplication::widgetAt(QCursor::pos()) == this)
        return;
    cursorTimer.stop();
    unsetCursor();
    hoverResizeEdge = NoEdge;
}

void ZoResizeableTitlebarlessWindow::mousePressEvent(QMouseEvent *p_event)
{
    QFrame::mousePressEvent(p_event);
    // A state other than normal may have come since the pointer was last moved.
    if (p_event->button() != Qt::LeftButton || hoverResizeEdge == NoEdge || !resizable || customState)
        return;
    cursorTimer.stop();
    activeResizeEdge = hoverResizeEdge;
    // The two values that all later moves of this drag are measured against.
    geometryAtPress = geometry();
    globalPressPos = p_event->globalPos();
    topReachedDuringResize = false;
    p_event->accept();
}

void ZoResizeableTitlebarlessWindow::mouseReleaseEvent(QMouseEvent *p_event)
{
    QFrame::mouseReleaseEvent(p_event);
    if (activeResizeEdge == NoEdge)
        return;
    // The pointer reached the top of the screen during the drag: the window takes the available
    // height from y 0 on, within its size limits, and keeps its dragged width.
    if (topReachedDuringResize) {
        const int minH = std::max(minimumHeight(), smallestSide);
        const int maxH = std::max(maximumHeight(), minH);
        QRect r = geometry();
        r.moveTop(0);
        r.setHeight(std::clamp(availableGeometry().height(), minH, maxH));
        setGeometry(r);
    }
    clearResizeDrag();
    p_event->accept();
}

void ZoResizeableTitlebarlessWindow::clearResizeDrag()
{
    activeResizeEdge = NoEdge;
    // The next press needs a mouse move before it, which finds the edge anew.
    hoverResizeEdge = NoEdge;
    unsetCursor();
    geometryAtPress = QRect();
    globalPressPos = QPoint();
    topReachedDuringResize = false;
}

// Two things can keep the window open: canClose, and a listener of sClosing that sets the passed
// flag. The signal is sent even when canClose has already refused.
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
    // State changes made by the window's own calls are not to be taken for the user's.
    if (p_event->type() != QEvent::WindowStateChange || changingState)
        return;
    // Restored from the task bar: the platform left its minimized state on its own.
    if ((customState & ZoCustomWindowMinimized) && !(windowState() & Qt::WindowMinimized)
        && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        restoreCustomState();
        return;
    }
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // Adopted on the next turn: the platform's state change is still being delivered.
        if (!adoptPending) {
            // Several changes in one turn lead to a single adoption.
            adoptPending = true;
            QTimer::singleShot(0, this, &ZoResizeableTitlebarlessWindow::adoptPlatformState);
        }
    }
}

// Turns a state the window manager set by itself into the window's own state, or undoes it where
// the window doesn't allow it. It reads the state afresh, so one that has gone by now is left
// alone.
void ZoResizeableTitlebarlessWindow::adoptPlatformState()
{
    adoptPending = false;
    const Qt::WindowStates platform = windowState();
    if (platform & Qt::WindowMinimized) {
        if (customState & ZoCustomWindowMinimized)
            return;
        if (!canMinimize()) {
            showPlatformNormal();
            return;
        }
        // The remembered geometry is preferred, as the current one may no longer be that of the
        // normal window.
        if (!customState)
            normalGeometry = plainGeometry.isValid() ? plainGeometry : geometry();
        setState(customState | ZoCustomWindowMinimized);
        return;
    }
    if (!(platform & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // The geometry to return to is the last plain one that is not already the new
    // maximized or full-screen rectangle.
    QRect before = plainGeometry;
    // The move or resize can arrive before the state change and be recorded as plain; the one
    // before it is then the real one.
    if (!before.isValid() || before == availableGeometry() || before == screenGeometry())
        before = previousPlainGeometry;
    if (!before.isValid())
        before = normalGeometry;
    const bool fullScreen = platform & Qt::WindowFullScreen;
    // Back to the platform's normal state first: only the geometry tells the states apart.
    {
        const QScopedValueRollback<int> guard(changingState, changingState + 1);
        setWindowState(Qt::WindowNoState);
        showNormal();
    }
    const ZoCustomWindowStates old = customState;
    if (fullScreen)
        showCustomFullScreen();
    else
        showCustomMaximized(old ? QRect() : before);
    // showCustomFullScreen stored the geometry it found, which may already be the window manager's
    // rectangle, so the one from before replaces it.
    if (!old && customState && before.isValid())
        normalGeometry = before;
    // Refused by the window: it stays as it was before the window manager's change.
    if (customState == old && !old && before.isValid())
        setGeometry(before);
}

// Keeps the last two geometries the window had while visible and in no special state, for
// adoptPlatformState to return to.
void ZoResizeableTitlebarlessWindow::rememberPlainGeometry()
{
    if (customState || changingState || (windowState() & ~Qt::WindowActive) || !isVisible())
        return;
    // A move and a resize event can report the same geometry; storing it twice would push the
    // older one out.
    if (geometry() == plainGeometry)
        return;
    previousPlainGeometry = plainGeometry;
    plainGeometry = geometry();
}

void ZoResizeableTitlebarlessWindow::moveEvent(QMoveEvent *p_event)
{
    QFrame::moveEvent(p_event);
    rememberPlainGeometry();
}

void ZoResizeableTitlebarlessWindow::resizeEvent(QResizeEvent *p_event)
{
    QFrame::resizeEvent(p_event);
    rememberPlainGeometry();
}

void ZoResizeableTitlebarlessWindow::showEvent(QShowEvent *p_event)
{
    QFrame::showEvent(p_event);
    // Nothing is recorded while hidden, so the geometry the window opens with is taken here.
    rememberPlainGeometry();
}

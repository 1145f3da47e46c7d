// The title bar of the program's windows.
#include "widgets/window/zocustomtitlebar.h"

#include "app/zoapplication.h"
#include "app/zoplatformhelper.h"
#include "widgets/misc/zoautotextshorteninglabel.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QCursor>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>

namespace {

// Height of the bar and side of its square buttons at 96 dpi.
constexpr int barHeight = 24;

// Builds a title bar and ties it to the window that is its direct parent. Button slots and mouse
// input on the title call that window, and its state signal leads back to updateButtons, which
// reads the state afresh. The flags decide which buttons may show or work. A title drag passes
// through eventFilter as press, move and release: the press records the grab, moves shift the
// window and note a snap, and the release carries the snap out. With no window bound, clicks and
// drags do nothing.
QScreen *screenOf(const QWidget *p_widget)
{
    QScreen *screen = p_widget ? p_widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

ZoCustomTitlebar::ZoCustomTitlebar(QWidget *p_parent) : QWidget(p_parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZoCustomTitlebar"));
    resize(716, uiScaled(barHeight, this));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // addButton appends to this layout, so it must exist before the first button is made. The
    // order of the calls below is the order of the widgets along the bar.
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(uiScaled(2, this));
    layout->setContentsMargins(0, 0, 0, 0);

    iconMenuButton = addButton(QStringLiteral("iconMenuButton"), 24, QString(), QString());
    iconMenuButton->setIconSize(QSize(uiScaled(16, this), uiScaled(16, this)));
    iconMenuButton->setFlat(true);
    iconMenuButton->setContextMenuPolicy(Qt::CustomContextMenu);

    customToolbar = new QWidget(this);
    customToolbar->setObjectName(QStringLiteral("customToolbar"));
    customToolbar->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    customToolbar->setAutoFillBackground(true);
    layout->addWidget(customToolbar);

    // The one expanding widget in the row: it takes the spare width and so pushes the buttons
    // after it to the far end.
    titleLabel = new ZoAutoTextShorteningLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    titleLabel->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(titleLabel);

    const QString img = QStringLiteral(":/img/titlebar/");
    fullscreenRestoreButton = addButton(QStringLiteral("fullscreenRestoreButton"), 24,
                                        img + "dark/fullscreen_restore.svg", img + "dark/fullscreen_restore_d.svg");
    fullscreenButton =
        addButton(QStringLiteral("fullscreenButton"), 24, img + "dark/fullscreen.svg", img + "dark/fullscreen_d.svg");
    space = new QWidget(this);
    space->setObjectName(QStringLiteral("space"));
    space->setFixedWidth(uiScaled(10, this));
    layout->addWidget(space);
    minimizeButton =
        addButton(QStringLiteral("minimizeButton"), 24, img + "dark/minimize.svg", img + "dark/minimize_d.svg");
    maximizeRestoreButton = addButton(QStringLiteral("maximizeRestoreButton"), 24, img + "dark/maximize_restore.svg",
                                      img + "dark/maximize_restore_d.svg");
    maximizeButton =
        addButton(QStringLiteral("maximizeButton"), 24, img + "dark/maximize.svg", img + "dark/maximize_d.svg");
    closeButton = addButton(QStringLiteral("closeButton"), 34, img + "close.svg", img + "close_d.svg");

    const ZoApplication *app = ZoApplication::instance();
    // Without an application object the bar is still built, only without style sheets and with an
    // empty icon.
    if (app)
        setStyleSheet(app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/wnd/titlebar.qss")));
    setAttribute(Qt::WA_StyledBackground);
    titleLabel->installEventFilter(this);
    titleLabel->setAlignment(Qt::AlignCenter);
    if (app)
        closeButton->setStyleSheet(
            app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/wnd/close_button.qss")));
    // A right click opens the menu where the pointer is.
    const auto openAtPointer = [this] {
        if (!window)
            return;
        window->updateSystemMenu();
        ZoPlatformHelper::showSystemMenu(window, QCursor::pos());
    };
    connect(titleLabel, &QWidget::customContextMenuRequested, this, openAtPointer);
    connect(iconMenuButton, &QWidget::customContextMenuRequested, this, openAtPointer);
    // Matches slots to children by object name, for instance on_closeButton_clicked to the button
    // named closeButton. The buttons must therefore exist and carry their names by now, and
    // renaming only one side loses the click without a compile error.
    QMetaObject::connectSlotsByName(this);
    // The base constructor set the parent before this class's event could see the change, so the
    // first binding is made here. It comes after titleLabel, which it writes to, and before
    // updateButtons, which returns early without a window.
    bindToWindow();
    updateButtons();
    iconMenuButton->setIcon(app ? app->applicationFileIcon() : QIcon());
}

ZoCustomTitlebar::~ZoCustomTitlebar() = default;

QPushButton *ZoCustomTitlebar::addButton(const QString &p_name, int p_width, const QString &p_icon,
                                         const QString &p_disabledIcon)
{
    auto *button = new QPushButton(this);
    button->setObjectName(p_name);
    button->setFixedSize(uiScaled(p_width, this), uiScaled(barHeight, this));
    // The icon area is a square of the bar's height even in the wider close button; iconMenuButton
    // sets its own smaller size after this call.
    button->setIconSize(QSize(uiScaled(barHeight, this), uiScaled(barHeight, this)));
    if (!p_icon.isEmpty()) {
        QIcon icon(p_icon);
        icon.addFile(p_disabledIcon, QSize(), QIcon::Disabled);
        button->setIcon(icon);
    }
    button->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(button);
    return button;
}

// Runs at construction and after every change of parent. The old window is let go first; a parent
// of another type, or none, leaves the pointer null, which the other methods test before they use
// it.
void ZoCustomTitlebar::bindToWindow()
{
    if (window) {
        window->removeEventFilter(this);
        // Without this, binding again to the same window would add a second connection and run
        // updateButtons twice for each state change.
        disconnect(window, nullptr, this, nullptr);
    }
    window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget());
    if (!window)
        return;
    // The event filter only reports later title changes, so the present title is copied now.
    setTitle(window->windowTitle());
    window->installEventFilter(this);
    connect(window, &ZoResizeableTitlebarlessWindow::sCustomWindowStateChanged, this,
            &ZoCustomTitlebar::updateButtons);
}

// An empty title gets an empty tooltip, because convertFromPlainText wraps even an empty string in
// paragraph markup.
void ZoCustomTitlebar::setTitle(const QString &p_title)
{
    titleLabel->setText(p_title);
    // A tooltip that looks like markup is shown as rich text; a title may hold a file
    // name or a document's own title, so it is always handed over as escaped text.
    titleLabel->setToolTip(p_title.isEmpty() ? QString() : Qt::convertFromPlainText(p_title, Qt::WhiteSpaceNoWrap));
}

QString ZoCustomTitlebar::title() const
{
    return titleLabel->text();
}

// Null is ignored. The toolbar gets its layout with the first widget, and updateButtons must
// follow because the toolbar's visibility depends on what it holds.
void ZoCustomTitlebar::addCustomToolbarWidget(QWidget *p_widget)
{
    if (!p_widget)
        return;
    if (!customToolbar->layout()) {
        auto *layout = new QHBoxLayout(customToolbar);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    p_widget->setParent(customToolbar);
    customToolbar->layout()->addWidget(p_widget);
    updateButtons();
}

// Each setter made here stores its flag, applies it to the buttons and then has the bound window
// update its system menu too, so that both follow the same flag.
#define ZO_TITLEBAR_FLAG_SETTER(setter, flag)                                                                         \
    void ZoCustomTitlebar::setter(bool p_on)                                                                          \
    {                                                                                                                  \
        flag = p_on;                                                                                                   \
        updateButtons();                                                                                               \
        if (window)                                                                                                    \
            window->updateSystemMenu();                                                                                \
    }
ZO_TITLEBAR_FLAG_SETTER(setMinimizeEnabled, minimizeEnabled)
ZO_TITLEBAR_FLAG_SETTER(setMinimizeButtonVisible, minimizeShown)
ZO_TITLEBAR_FLAG_SETTER(setMaximizeButtonVisible, maximizeShown)
ZO_TITLEBAR_FLAG_SETTER(setFullScreenButtonVisible, fullScreenShown)
ZO_TITLEBAR_FLAG_SETTER(setCloseEnabled, closeEnabled)
ZO_TITLEBAR_FLAG_SETTER(setCloseButtonVisible, closeShown)
ZO_TITLEBAR_FLAG_SETTER(setIconMenuButtonVisible, iconShown)
#undef ZO_TITLEBAR_FLAG_SETTER

void ZoCustomTitlebar::updateButtons()
{
    if (!window)
        return;
    // The state is a set of bits, and full screen outranks maximized. With both bits set,
    // maximizeButton and maximizeRestoreButton are both hidden, and of all the buttons only
    // fullscreenRestoreButton can show.
    const ZoCustomWindowStates state = window->customWindowState();
    const bool fs = state & ZoCustomWindowFullScreen;
    const bool max = state & ZoCustomWindowMaximized;
    maximizeButton->setVisible(!max && !fs && maximizeShown);
    maximizeButton->setEnabled(maximizeEnabled);
    maximizeRestoreButton->setVisible(max && !fs && maximizeShown);
    maximizeRestoreButton->setEnabled(maximizeEnabled);
    closeButton->setVisible(!fs && closeShown);
    closeButton->setEnabled(closeEnabled);
    minimizeButton->setVisible(!fs && minimizeShown);
    minimizeButton->setEnabled(minimizeEnabled);
    iconMenuButton->setVisible(!fs && iconShown);
    iconMenuButton->setEnabled(iconEnabled);
    titleLabel->setVisible(!fs);
    // Shown only when a tool button sits somewhere below it, at any depth; other widgets alone
    // leave the toolbar hidden.
    customToolbar->setVisible(!fs && customToolbar->layout() && customToolbar->findChild<QToolButton *>());
    space->setVisible(!fs && fullScreenShown);
    fullscreenButton->setVisible(!fs && fullScreenShown);
    fullscreenButton->setEnabled(fullScreenEnabled);
    fullscreenRestoreButton->setVisible(fs && fullScreenShown);
    fullscreenRestoreButton->setEnabled(fullScreenEnabled);
}

void ZoCustomTitlebar::on_closeButton_clicked()
{
    if (window && isCloseAvailable())
        window->close();
}

void ZoCustomTitlebar::on_minimizeButton_clicked()
{
    if (window && isMinimizeAvailable() && !(window->customWindowState() & ZoCustomWindowMinimized))
        window->showCustomMinimized();
}

void ZoCustomTitlebar::on_maximizeButton_clicked()
{
    // A null rectangle is passed because no drag has worked out a normal geometry; the snap in
    // titleMouseRelease hands over a real one.
    if (window && isMaximizeAvailable() && !(window->customWindowState() & ZoCustomWindowMaximized))
        window->showCustomMaximized(QRect());
}

void ZoCustomTitlebar::on_maximizeRestoreButton_clicked()
{
    if (window && isMaximizeAvailable() && (window->customWindowState() & ZoCustomWindowMaximized))
        window->restoreCustomState();
}

void ZoCustomTitlebar::on_fullscreenButton_clicked()
{
    if (window && isFullScreenAvailable() && !(window->customWindowState() & ZoCustomWindowFullScreen))
        window->showCustomFullScreen();
}

void ZoCustomTitlebar::on_fullscreenRestoreButton_clicked()
{
    // Uses the same restore call as the maximized case; the state bit tested here keeps this slot
    // from undoing a mere maximize.
    if (window && isFullScreenAvailable() && (window->customWindowState() & ZoCustomWindowFullScreen))
        window->restoreCustomState();
}

// Serves the left click. A right click on the icon arrives as a context menu request and opens the
// menu at the pointer instead.
void ZoCustomTitlebar::on_iconMenuButton_clicked()
{
    if (!window)
        return;
    window->updateSystemMenu();
    // Right below the icon, as a menu button's menu opens.
    ZoPlatformHelper::showSystemMenu(window, iconMenuButton->mapToGlobal(QPoint(0, iconMenuButton->height())));
}

bool ZoCustomTitlebar::event(QEvent *p_event)
{
    // Qt sends ParentChange after the new parent is set, so bindToWindow already reads the new
    // one.
    if (p_event->type() == QEvent::ParentChange)
        bindToWindow();
    else if (p_event->type() == QEvent::LanguageChange && window)
        setTitle(window->windowTitle());
    return QWidget::event(p_event);
}

// In global coordinates, so that it can be compared with a mouse event no matter which widget
// received it.
QRect ZoCustomTitlebar::titleGlobalRect() const
{
    return QRect(titleLabel->mapToGlobal(QPoint(0, 0)), titleLabel->size());
}

bool ZoCustomTitlebar::titleMousePress(const QMouseEvent *p_event)
{
    if (!window)
        return false;
    dragging = true;
    snapMode = SnapNone;
    pressGlobalPos = p_event->globalPos();
    grabOffset = pressGlobalPos - window->mapToGlobal(QPoint(0, 0));
    windowSizeAtPress = window->size();
    // The grab point is also kept as a share of the window: 300 pixels into a width of 1200 gives
    // 0.25. A side of zero length gives 0.0 instead of a division by zero.
    grabRatioX = windowSizeAtPress.width() > 0 ? double(grabOffset.x()) / windowSizeAtPress.width() : 0.0;
    grabRatioY = windowSizeAtPress.height() > 0 ? double(grabOffset.y()) / windowSizeAtPress.height() : 0.0;
    lastMovePos = pressGlobalPos;
    return true;
}

bool ZoCustomTitlebar::titleMouseMove(const QMouseEvent *p_event)
{
    if (!window)
        return false;
    const QPoint global = p_event->globalPos();
    // A move event may come without any movement. As the press stored its own position, such an
    // event neither restores a maximized window nor changes the snap.
    if (global == lastMovePos)
        return true;
    lastMovePos = global;
    if (window->customWindowState() & ZoCustomWindowMaximized)
        window->restoreCustomState();
    if (window->size() != windowSizeAtPress) {
        // The pointer keeps its relative place on the restored, smaller window.
        windowSizeAtPress = window->size();
        const QPoint inLabel(int(std::lround(windowSizeAtPress.width() * grabRatioX)),
                             int(std::lround(windowSizeAtPress.height() * grabRatioY)));
        grabOffset = titleLabel->mapToParent(inLabel);
    }
    // Keeps the grabbed point under the pointer: with the pointer at (500, 40) and an offset of
    // (200, 10), the window goes to (300, 30).
    window->move(global - grabOffset);
    // A snap is only noted here and is judged anew at every move, so leaving the edge before the
    // release cancels it. The match is exact: right() is the last column inside, 1919 for a width
    // of 1920 from 0. The sides are tested before the top, so a pointer at (0, 0) with
    // available.left() at 0 picks the left half.
    const QRect available = screenOf(this)->availableGeometry();
    if (global.x() == available.left())
        snapMode = SnapLeftHalf;
    else if (global.x() == available.right())
        snapMode = SnapRightHalf;
    else if (global.y() == 0)
        snapMode = SnapMaximize;
    else
        snapMode = SnapNone;
    return true;
}

bool ZoCustomTitlebar::titleMouseRelease(const QMouseEvent *)
{
    // Cleared before the window test, so that a drag ends even if the window was unbound
    // meanwhile.
    dragging = false;
    if (!window)
        return true;
    switch (snapMode) {
    case SnapMaximize: {
        // The place the window had at the press, not where the drag left it: a press at (500, 20)
        // with offset (200, 10) and size 800 by 600 gives top left (300, 10). If the drag restored
        // a maximized window, the offset and size are those taken after the restore.
        QRect normal(pressGlobalPos - grabOffset, windowSizeAtPress);
        // For a press outside this screen the rectangle is centred: a screen of 1920 by 1080 at
        // (0, 0) has its centre at (959, 539), so a window of 800 by 600 gets its top left at
        // (559, 239).
        const QRect screenRect = screenOf(this)->geometry();
        // From another screen: the window returns centred on this one.
        if (!screenRect.contains(pressGlobalPos))
            normal.moveTopLeft(screenRect.center()
                               - QPoint(windowSizeAtPress.width() / 2, windowSizeAtPress.height() / 2));
        window->showCustomMaximized(normal);
        break;
    }
    case SnapLeftHalf:
        window->showHalfScreen(true);
        break;
    case SnapRightHalf:
        window->showHalfScreen(false);
        break;
    default:
        break;
    }
    // Used once: a click after a snapping drag does not snap again.
    snapMode = SnapNone;
    return true;
}

bool ZoCustomTitlebar::eventFilter(QObject *p_watched, QEvent *p_event)
{
    if (window && p_watched == window && p_event->type() == QEvent::WindowTitleChange)
        setTitle(window->windowTitle());
    const QEvent::Type type = p_event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove
                       || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    bool onTitle = p_watched == titleLabel;
    // Mouse events that reach the window itself still count when they lie over the title. The type
    // is tested before the cast, since only mouse events may be read as QMouseEvent.
    if (!onTitle && mouse && (p_watched == window || p_watched == this))
        onTitle = titleGlobalRect().contains(static_cast<QMouseEvent *>(p_event)->globalPos());
    // Everything else goes on to its receiver, so filtering the window does not hold back its
    // other events.
    if (!onTitle)
        return QWidget::eventFilter(p_watched, p_event);
    if (mouse) {
        const auto *event = static_cast<QMouseEvent *>(p_event);
        switch (type) {
        case QEvent::MouseButtonPress:
            // Only the left button is taken. A right press passes on, which lets the label raise
            // its context menu request.
            if (event->button() == Qt::LeftButton && window)
                return titleMousePress(event);
            break;
        case QEvent::MouseMove:
            // A move event carries no single button, so the held buttons are asked. The dragging
            // flag keeps out moves whose press did not start on the title.
            if ((event->buttons() & Qt::LeftButton) && dragging && window)
                return titleMouseMove(event);
            break;
        case QEvent::MouseButtonRelease:
            if (event->button() == Qt::LeftButton && dragging)
                return titleMouseRelease(event);
            break;
        case QEvent::MouseButtonDblClick:
            // Qt sends this in place of the second press, so dragging stays false and the release
            // that follows passes through unhandled. When maximizing is not available the double
            // click is left to the label.
            if (event->button() == Qt::LeftButton && window && isMaximizeAvailable()) {
                if (window->customWindowState() & ZoCustomWindowMaximized)
                    window->restoreCustomState();
                else
                    window->showCustomMaximized(QRect());
                return true;
            }
            break;
        default:
            break;
        }
    } else if (type == QEvent::ToolTip && p_watched == titleLabel) {
        // The full title as tooltip only where the label had to shorten it.
        return !titleLabel->isTextShortened();
    }
    return QWidget::eventFilter(p_watched, p_event);
}

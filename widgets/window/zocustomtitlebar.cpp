// The title bar of the program's windows.
#include "widgets/window/zocustomtitlebar.h"

#include "app/zoapplication.h"
#include "app/zoplatformhelper.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

ZoCustomTitlebar::ZoCustomTitlebar(QWidget *p_parent) : QWidget(p_parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZoCustomTitlebar"));
    resize(716, 24);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);

    const ZoApplication *app = ZoApplication::instance();
    iconMenuButton = addButton(QStringLiteral("iconMenuButton"), 24, app ? app->applicationFileIcon() : QIcon());
    iconMenuButton->setIconSize(QSize(16, 16));
    iconMenuButton->setFlat(true);

    customToolbar = new QWidget(this);
    customToolbar->setObjectName(QStringLiteral("customToolbar"));
    customToolbar->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    customToolbar->setAutoFillBackground(true);
    layout->addWidget(customToolbar);

    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    titleLabel->setAlignment(Qt::AlignCenter);
    // A long title must not hold the window wider than the user makes it.
    titleLabel->setMinimumWidth(0);
    titleLabel->setMinimumSize(1, 1);
    layout->addWidget(titleLabel);

    QStyle *s = style();
    fullscreenRestoreButton = addButton(QStringLiteral("fullscreenRestoreButton"), 24,
                                        s->standardIcon(QStyle::SP_TitleBarUnshadeButton));
    fullscreenButton = addButton(QStringLiteral("fullscreenButton"), 24, s->standardIcon(QStyle::SP_TitleBarShadeButton));
    space = new QWidget(this);
    space->setObjectName(QStringLiteral("space"));
    space->setFixedWidth(10);
    layout->addWidget(space);
    minimizeButton = addButton(QStringLiteral("minimizeButton"), 24, s->standardIcon(QStyle::SP_TitleBarMinButton));
    maximizeRestoreButton = addButton(QStringLiteral("maximizeRestoreButton"), 24,
                                      s->standardIcon(QStyle::SP_TitleBarNormalButton));
    maximizeButton = addButton(QStringLiteral("maximizeButton"), 24, s->standardIcon(QStyle::SP_TitleBarMaxButton));
    closeButton = addButton(QStringLiteral("closeButton"), 34, s->standardIcon(QStyle::SP_TitleBarCloseButton));

    if (app) {
        setStyleSheet(app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/wnd/titlebar.qss")));
        closeButton->setStyleSheet(
            app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/wnd/close_button.qss")));
    }
    setAttribute(Qt::WA_StyledBackground);
    titleLabel->installEventFilter(this);
    QMetaObject::connectSlotsByName(this);
    bindToWindow();
    updateButtons();
}

ZoCustomTitlebar::~ZoCustomTitlebar() = default;

QPushButton *ZoCustomTitlebar::addButton(const QString &p_name, int p_width, const QIcon &p_icon)
{
    auto *button = new QPushButton(this);
    button->setObjectName(p_name);
    button->setFixedSize(p_width, 24);
    button->setIcon(p_icon);
    button->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(button);
    return button;
}

void ZoCustomTitlebar::bindToWindow()
{
    if (window) {
        window->removeEventFilter(this);
        disconnect(window, nullptr, this, nullptr);
    }
    window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget());
    if (!window)
        return;
    setTitle(window->windowTitle());
    window->installEventFilter(this);
    connect(window, &ZoResizeableTitlebarlessWindow::sCustomWindowStateChanged, this,
            &ZoCustomTitlebar::updateButtons);
}

void ZoCustomTitlebar::setTitle(const QString &p_title)
{
    titleLabel->setText(p_title);
    titleLabel->setToolTip(p_title);
}

QString ZoCustomTitlebar::title() const
{
    return titleLabel->text();
}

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

#define ZO_TITLEBAR_FLAG_SETTER(setter, flag)                                                                         \
    void ZoCustomTitlebar::setter(bool p_on)                                                                          \
    {                                                                                                                  \
        flag = p_on;                                                                                                   \
        updateButtons();                                                                                               \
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
    customToolbar->setVisible(!fs && customToolbar->findChild<QToolButton *>());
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
    if (window && isFullScreenAvailable() && (window->customWindowState() & ZoCustomWindowFullScreen))
        window->restoreCustomState();
}

void ZoCustomTitlebar::on_iconMenuButton_clicked()
{
    if (window)
        ZoPlatformHelper::showSystemMenu(window, iconMenuButton->mapToGlobal(QPoint(0, iconMenuButton->height())));
}

bool ZoCustomTitlebar::event(QEvent *p_event)
{
    if (p_event->type() == QEvent::ParentChange)
        bindToWindow();
    else if (p_event->type() == QEvent::LanguageChange && window)
        setTitle(window->windowTitle());
    return QWidget::event(p_event);
}

bool ZoCustomTitlebar::eventFilter(QObject *p_watched, QEvent *p_event)
{
    if (window && p_watched == window && p_event->type() == QEvent::WindowTitleChange)
        setTitle(window->windowTitle());
    if (window && p_watched == titleLabel) {
        if (p_event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(p_event)->button() == Qt::LeftButton) {
            // Leaves the move to the window manager, which knows the screens' edges.
            if (window->customWindowState() & ZoCustomWindowMaximized)
                window->restoreCustomState();
            if (window->windowHandle())
                window->windowHandle()->startSystemMove();
            return true;
        }
        if (p_event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent *>(p_event)->button() == Qt::LeftButton && isMaximizeAvailable()) {
            if (window->customWindowState() & ZoCustomWindowMaximized)
                window->restoreCustomState();
            else
                window->showCustomMaximized(QRect());
            return true;
        }
    }
    return QWidget::eventFilter(p_watched, p_event);
}

// The window class every window of the program uses.
#include "widgets/window/zocustomtitlebarwindow.h"

#include "widgets/window/zocustomtitlebar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

ZoCustomTitlebarWindow::ZoCustomTitlebarWindow(QWidget *p_parent) : ZoResizeableTitlebarlessWindow(p_parent)
{
    bar = new ZoCustomTitlebar(this);
    layout()->addWidget(bar);
    content = new QWidget(this);
    layout()->addWidget(content);
}

ZoCustomTitlebarWindow::~ZoCustomTitlebarWindow() = default;

void ZoCustomTitlebarWindow::setContentWidget(QWidget *p_widget)
{
    if (content) {
        layout()->removeWidget(content);
        content->deleteLater();
        content = nullptr;
    }
    if (!p_widget)
        return;
    content = p_widget;
    // A widget made with this window as its parent is not reparented: that would style its
    // whole tree once more.
    if (content->parentWidget() != this)
        content->setParent(this);
    layout()->addWidget(content);
    // A widget reparented into a visible window stays hidden unless shown.
    content->show();
}

void ZoCustomTitlebarWindow::setMinimizeEnabled(bool p_on)
{
    bar->setMinimizeEnabled(p_on);
}

void ZoCustomTitlebarWindow::setMinimizeButtonVisible(bool p_on)
{
    bar->setMinimizeButtonVisible(p_on);
}

void ZoCustomTitlebarWindow::setMaximizeButtonVisible(bool p_on)
{
    bar->setMaximizeButtonVisible(p_on);
}

void ZoCustomTitlebarWindow::setFullScreenButtonVisible(bool p_on)
{
    bar->setFullScreenButtonVisible(p_on);
}

void ZoCustomTitlebarWindow::setCloseEnabled(bool p_on)
{
    bar->setCloseEnabled(p_on);
}

void ZoCustomTitlebarWindow::setCloseButtonVisible(bool p_on)
{
    bar->setCloseButtonVisible(p_on);
}

void ZoCustomTitlebarWindow::setIconMenuButtonVisible(bool p_on)
{
    bar->setIconMenuButtonVisible(p_on);
}

bool ZoCustomTitlebarWindow::canMaximize() const
{
    return bar->isMaximizeAvailable() && ZoResizeableTitlebarlessWindow::canMaximize();
}

bool ZoCustomTitlebarWindow::canMinimize() const
{
    return bar->isMinimizeAvailable();
}

bool ZoCustomTitlebarWindow::canFullScreen() const
{
    return bar->isFullScreenAvailable() && ZoResizeableTitlebarlessWindow::canFullScreen();
}

bool ZoCustomTitlebarWindow::canClose() const
{
    return bar->isCloseAvailable();
}

void ZoCustomTitlebarWindow::customWindowStateChanged(ZoCustomWindowStates p_oldState,
                                                      ZoCustomWindowStates p_newState)
{
    ZoResizeableTitlebarlessWindow::customWindowStateChanged(p_oldState, p_newState);
    const bool wasFullScreen = p_oldState & ZoCustomWindowFullScreen;
    const bool isFullScreen = p_newState & ZoCustomWindowFullScreen;
    auto *box = static_cast<QVBoxLayout *>(layout());
    if (wasFullScreen && !isFullScreen) {
        // Without an alignment: an aligned item would take a share of the spare height
        // whenever the content does not expand, leaving a gap below the title bar.
        box->insertWidget(0, bar, 0);
        updateGeometry();
    } else if (isFullScreen && !wasFullScreen) {
        // In full screen only the restore button stays, floating over the content.
        box->removeWidget(bar);
        updateGeometry();
        bar->adjustSize();
        bar->move(int(width() - 2.0 * bar->width()), 0);
        bar->raise();
    }
}

void centerOnScreen(QWidget *p_widget)
{
    if (!p_widget)
        return;
    const QScreen *screen = p_widget->screen() ? p_widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    p_widget->move(available.center().x() - p_widget->width() / 2, available.center().y() - p_widget->height() / 2);
}

void closeContentWindow(QWidget *p_content)
{
    if (!p_content)
        return;
    if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(p_content->parentWidget()))
        window->close();
    else
        p_content->close();
}

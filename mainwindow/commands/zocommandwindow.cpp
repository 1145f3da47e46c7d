// Windows of the application commands.
#include "mainwindow/commands/zocommandwindow.h"

#include "widgets/window/zocustomtitlebarwindow.h"

#include <QEventLoop>
#include <QPointer>

// showCommandWindow builds a window and returns while it is still open; waitForWindowClosing turns
// that into a blocking call, so a caller can choose either. The window deletes itself on closing,
// so the returned pointer must not be used after the wait.
ZoCustomTitlebarWindow *showCommandWindow(QWidget *p_parent, QWidget *p_content, const QString &p_title)
{
    auto *window = new ZoCustomTitlebarWindow(p_parent);
    window->setContentWidget(p_content);
    window->setWindowTitle(p_title);
    window->setMaximizeButtonVisible(false);
    window->setIconMenuButtonVisible(false);
    window->setFullScreenButtonVisible(false);
    window->setResizable(false);
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    window->show();
    centerOnScreen(window);
    return window;
}

void waitForWindowClosing(ZoCustomTitlebarWindow *p_window)
{
    QPointer<ZoCustomTitlebarWindow> guard(p_window);
    if (!guard)
        return;
    QEventLoop loop;
    // The signal carries a veto flag by reference; a close that an earlier slot has refused keeps
    // the loop waiting.
    QObject::connect(p_window, &ZoResizeableTitlebarlessWindow::sClosing, &loop, [&loop](bool &p_preventClose) {
        if (!p_preventClose)
            loop.quit();
    });
    // Ends the wait for a window that is deleted without the closing signal; the loop would
    // otherwise never return.
    QObject::connect(p_window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

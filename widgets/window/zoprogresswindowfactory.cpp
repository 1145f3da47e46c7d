// The progress reporter's title-bar window.
#include "widgets/window/zoprogresswindowfactory.h"

#include "widgets/window/zocustomtitlebarwindow.h"

ZoProgressWindowFactory::~ZoProgressWindowFactory() = default;

QWidget *ZoProgressWindowFactory::createProgressWindow(QWidget *p_parent, QWidget *p_content, const QString &p_title)
{
    auto *window = new ZoCustomTitlebarWindow(p_parent);
    window->setContentWidget(p_content);
    window->setWindowTitle(p_title);
    // Nothing may end, shrink or hide the window while the operation runs: it goes when
    // the operation's reporter goes.
    window->setIconMenuButtonVisible(false);
    window->setMinimizeEnabled(false);
    window->setMaximizeButtonVisible(false);
    window->setFullScreenButtonVisible(false);
    window->setCloseButtonVisible(false);
    window->setResizable(false);
    return window;
}

// The window the print, settings and about commands show their content in: the program's
// title bar with only a close button, fixed size, application modal, gone when closed.
#pragma once

class QString;
class QWidget;
class ZoCustomTitlebarWindow;

// Shown and centred on its screen; deletes itself (and p_content) when closed.
ZoCustomTitlebarWindow *showCommandWindow(QWidget *p_parent, QWidget *p_content, const QString &p_title);

// Runs a local event loop until the window closes (or is deleted).
void waitForWindowClosing(ZoCustomTitlebarWindow *p_window);

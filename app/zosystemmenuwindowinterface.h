// What a window's system menu asks of the window it belongs to. The window kit
// implements it; the platform layer builds and shows the menu.
#pragma once

class QAction;
class QMenu;

class ZoSystemMenuWindowInterface
{
public:
    // The menu's commands; each action of the menu carries one as its data.
    enum SystemCommand
    {
        SystemRestore = 1,
        SystemMove = 2,
        SystemSize = 3,
        SystemMinimize = 4,
        SystemMaximize = 5,
        SystemClose = 6
    };

    ZoSystemMenuWindowInterface() = default;
    virtual ~ZoSystemMenuWindowInterface();

    ZoSystemMenuWindowInterface(const ZoSystemMenuWindowInterface &) = delete;
    ZoSystemMenuWindowInterface &operator=(const ZoSystemMenuWindowInterface &) = delete;

    // Enables and greys the menu's commands and sets its default one by the window's
    // state; run each time right before the menu opens.
    virtual void applySystemMenuState(QMenu *p_menu) const = 0;
    // Carries out a command chosen in the menu.
    virtual void executeSystemCommand(int p_command) = 0;

    // The action of p_menu that carries p_command; null when it has none.
    static QAction *systemMenuAction(const QMenu *p_menu, int p_command);
};

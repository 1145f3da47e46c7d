// The rules of the system menu.
#include "widgets/window/zosystemmenustate.h"

#include "app/zosystemmenuwindowinterface.h"
#include "widgets/window/zoresizeabletitlebarlesswindow.h"

// Starts from the full command set and only removes from it: one branch chosen by the window
// state, which also picks the default command, then the window's capabilities. Removing an absent
// command does nothing, so the passes may overlap.
ZoSystemMenuState ZoSystemMenuState::compute(const Input &p_input)
{
    using Menu = ZoSystemMenuWindowInterface;
    ZoSystemMenuState result;
    result.enabled = {Menu::SystemRestore, Menu::SystemSize,     Menu::SystemMove,
                      Menu::SystemMaximize, Menu::SystemMinimize, Menu::SystemClose};
    const int state = p_input.customState;
    // State 3 (minimized and maximized) with platformMinimized true skips this branch and takes
    // the minimized rules, making Restore the default.
    if ((state & (ZoCustomWindowFullScreen | ZoCustomWindowMaximized)) && !p_input.platformMinimized) {
        result.enabled -= {Menu::SystemSize, Menu::SystemMove, Menu::SystemMaximize};
        result.defaultCommand = Menu::SystemClose;
    } else if (state & ZoCustomWindowMinimized) {
        result.enabled -= {Menu::SystemSize, Menu::SystemMove, Menu::SystemMinimize};
        result.defaultCommand = Menu::SystemRestore;
    } else if (state == 0) {
        result.enabled.remove(Menu::SystemRestore);
        result.defaultCommand = Menu::SystemClose;
    }
    // State 2 with platformMinimized true matches no branch above, so only this test removes Size
    // there.
    if (!p_input.resizable || state != 0)
        result.enabled.remove(Menu::SystemSize);
    if (!p_input.canMinimize)
        result.enabled.remove(Menu::SystemMinimize);
    if (!p_input.canMaximize)
        result.enabled.remove(Menu::SystemMaximize);
    if (!p_input.canClose)
        result.enabled.remove(Menu::SystemClose);
    return result;
}

// What a window's system menu offers in a given window state: which commands are
// enabled and which is the default. A pure function of the state, so that the menu of
// the platform layer and the tests read the same rules.
#pragma once

#include <QSet>

class ZoSystemMenuState
{
public:
    // The window facts the rules read. customState holds the window's own state bits
    // (1 minimized, 2 maximized, 4 full screen).
    struct Input
    {
        int customState = 0;
        bool platformMinimized = false;
        bool resizable = true;
        bool canMinimize = true;
        bool canMaximize = true;
        bool canClose = true;
    };

    // The commands of ZoSystemMenuWindowInterface::SystemCommand that are enabled, and
    // the default one (0 for none).
    QSet<int> enabled;
    int defaultCommand = 0;

    static ZoSystemMenuState compute(const Input &p_input);
};

// An entry of the ribbon's tab button row, found by its name.
#pragma once

#include <QString>

class ZoRibbonTabBarItem
{
public:
    virtual ~ZoRibbonTabBarItem();
    virtual QString name() const = 0;
};

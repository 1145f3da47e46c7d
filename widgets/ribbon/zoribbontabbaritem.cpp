// The tab row entry interface.
#include "widgets/ribbon/zoribbontabbaritem.h"

ZoRibbonTabBarItem::~ZoRibbonTabBarItem() = default;

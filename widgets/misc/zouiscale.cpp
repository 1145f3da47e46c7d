// The widget kit's size factor.
#include "widgets/misc/zouiscale.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

double uiScale(const QWidget *p_widget)
{
    if (!p_widget)
        return 1.0;
    // In quarter steps: a screen a few dots off 96 dpi keeps the kit's exact pixel sizes.
    return std::max(1.0, std::round(p_widget->logicalDpiY() / 96.0 * 4.0) / 4.0);
}

int uiScaled(int p_pixels, const QWidget *p_widget)
{
    return int(std::lround(p_pixels * uiScale(p_widget)));
}

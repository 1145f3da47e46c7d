// Colour shades for comment pop-ups.
#include "app/zocolorhelpers.h"

#include <algorithm>
#include <cmath>

// Shades come from changing the lightness in HSL, brightness from a weighted root mean square of
// the RGB channels.
QColor adjustLightness(const QColor &p_color, double p_offset, double p_factor)
{
    const QColor hsl = p_color.toHsl();
    const double lightness = std::clamp(hsl.lightnessF() * p_factor + p_offset, 0.0, 1.0);
    QColor result;
    result.setHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, 1.0);
    return result.convertTo(p_color.spec());
}

double perceivedBrightness(const QColor &p_color)
{
    const double r = p_color.redF(), g = p_color.greenF(), b = p_color.blueF();
    // The weights add up to 1, so white gives 1; full green gives about 0.83, full blue only about
    // 0.26.
    return std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b);
}

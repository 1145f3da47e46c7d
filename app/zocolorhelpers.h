// Colour shades for comment pop-ups: lighter or darker variants of a comment's colour and
// the brightness that decides between them.
#pragma once

#include <QColor>

// HSL lightness L becomes L * p_factor + p_offset (limited to 0..1); hue and saturation
// stay, the result is opaque and in the colour model the input had.
QColor adjustLightness(const QColor &p_color, double p_offset, double p_factor);

// 0 for black, 1 for white; below 0.5 a colour counts as dark.
double perceivedBrightness(const QColor &p_color);

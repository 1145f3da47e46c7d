// Comparisons with a tolerance, shared by the test suites: floating-point geometry that went
// through the engine's single precision or a transform, and colours read back from rendered or
// grabbed pixels (anti-aliasing, colour management and the X server's depth all move them a little).
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cmath>
#include <cstdlib>

namespace ZoTest {

inline bool near(double p_a, double p_b, double p_tolerance = 1e-6)
{
    return std::abs(p_a - p_b) <= p_tolerance;
}

inline bool near(const QPointF &p_a, const QPointF &p_b, double p_tolerance = 1e-6)
{
    return near(p_a.x(), p_b.x(), p_tolerance) && near(p_a.y(), p_b.y(), p_tolerance);
}

inline bool near(const QSizeF &p_a, const QSizeF &p_b, double p_tolerance = 1e-6)
{
    return near(p_a.width(), p_b.width(), p_tolerance) && near(p_a.height(), p_b.height(), p_tolerance);
}

inline bool near(const QRectF &p_a, const QRectF &p_b, double p_tolerance = 1e-6)
{
    return near(p_a.x(), p_b.x(), p_tolerance) && near(p_a.y(), p_b.y(), p_tolerance) &&
           near(p_a.size(), p_b.size(), p_tolerance);
}

// Whether alpha takes part in a colour comparison.
enum class Channels
{
    Rgb,
    Rgba
};

// Each channel within p_tolerance (inclusive). An invalid colour, which is what a pixel outside
// an image reads as, is near nothing.
inline bool near(const QColor &p_a, const QColor &p_b, int p_tolerance = 8, Channels p_channels = Channels::Rgb)
{
    if (!p_a.isValid() || !p_b.isValid())
        return false;
    return std::abs(p_a.red() - p_b.red()) <= p_tolerance && std::abs(p_a.green() - p_b.green()) <= p_tolerance &&
           std::abs(p_a.blue() - p_b.blue()) <= p_tolerance &&
           (p_channels == Channels::Rgb || std::abs(p_a.alpha() - p_b.alpha()) <= p_tolerance);
}

} // namespace ZoTest

// The progress sink's clamping and throttle.
#include "app/zoprogressreportinterface.h"

#include <QTime>

#include <algorithm>
#include <limits>

// Keeps a progress value within range and passes changes on to subclasses. Both setters end in
// store, which clamps, ignores an unchanged value and otherwise calls progressChanged, where the
// throttle decides whether report runs.
ZoProgressReportInterface::ZoProgressReportInterface(int p_maximum) : max(p_maximum)
{
    lastReport.start();
}

ZoProgressReportInterface::~ZoProgressReportInterface() = default;

void ZoProgressReportInterface::setValue(int p_value)
{
    store(p_value);
}

void ZoProgressReportInterface::increaseValue(int p_delta)
{
    // Added in 64 bits, so a sum beyond int's range is clamped in store instead of overflowing.
    store(qint64(current) + p_delta);
}

void ZoProgressReportInterface::store(qint64 p_value)
{
    // A negative maximum sets no upper bound of its own; int's limit still applies below.
    if (max >= 0)
        p_value = std::min<qint64>(p_value, max);
    if (p_value < 1)
        p_value = 0;
    const int clamped = int(std::min<qint64>(p_value, std::numeric_limits<int>::max()));
    if (clamped == current)
        return;
    current = clamped;
    progressChanged();
}

void ZoProgressReportInterface::setReportThrottle(bool p_enabled, const QTime &p_interval)
{
    throttled = p_enabled;
    interval = p_interval.isValid() ? p_interval.msecsSinceStartOfDay() : 0;
}

void ZoProgressReportInterface::progressChanged()
{
    if (!throttled)
        return;
    if (lastReport.elapsed() > interval) {
        report();
        lastReport.restart();
    }
}

void ZoProgressReportInterface::report()
{
}

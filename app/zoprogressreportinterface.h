// The sink through which long operations on the GUI thread report how far they are: a
// maximum, a value kept within 0..maximum and an optional throttle on the reports.
#pragma once

#include <QElapsedTimer>

class QTime;

class ZoProgressReportInterface
{
public:
    // A maximum of 0 or less stands for an amount of work not known in advance.
    explicit ZoProgressReportInterface(int p_maximum);
    virtual ~ZoProgressReportInterface();

    ZoProgressReportInterface(const ZoProgressReportInterface &) = delete;
    ZoProgressReportInterface &operator=(const ZoProgressReportInterface &) = delete;

    int maximum() const { return max; }
    int value() const { return current; }
    bool isReportThrottled() const { return throttled; }
    int reportInterval() const { return interval; }

    void setValue(int p_value);
    void increaseValue(int p_delta);
    // The interval is the time's milliseconds since midnight: QTime(0, 0, 0, 40) is 40 ms.
    void setReportThrottle(bool p_enabled, const QTime &p_interval);

protected:
    // Called after every change of the value; with the throttle on it calls report at
    // most once per interval.
    virtual void progressChanged();
    virtual void report();

private:
    void store(qint64 p_value);

    int max = 0;
    int current = 0;
    bool throttled = false;
    int interval = 100;
    // Monotonic, so that a wall clock passing midnight or being set does not stop the
    // reports.
    QElapsedTimer lastReport;
};

// A scoped hold of the engine lock whose wait a thread that is being stopped can give up:
// a render thread's stopper may hold the engine lock itself, and a render thread that
// waited for it without end would never let the stop finish.
#pragma once

#include <QRecursiveMutex>

class ZoPDFEngineLocker
{
public:
    // Locks p_mutex (nothing for null). On a thread that turned interruptible waits on, the
    // wait ends without the lock once that thread's interruption is requested.
    explicit ZoPDFEngineLocker(QRecursiveMutex *p_mutex);
    ~ZoPDFEngineLocker();
    ZoPDFEngineLocker(const ZoPDFEngineLocker &) = delete;
    ZoPDFEngineLocker &operator=(const ZoPDFEngineLocker &) = delete;

    // False only when the wait was given up; the caller must then leave the engine alone.
    bool isLocked() const { return !mutex || locked; }

    // For the calling thread only; off unless turned on.
    static void setInterruptibleWaits(bool p_on);
    static bool hasInterruptibleWaits();

private:
    QRecursiveMutex *mutex;
    bool locked = false;
};

// The engine lock taken in slices on threads that may be asked to stop while waiting.
#include "pdf/zopdfenginelocker.h"

#include <QThread>

namespace {

thread_local bool interruptibleWaits = false;

// How often a waiting thread looks at its interruption flag: a stop waits at most this
// long for a thread that waits for the lock, and the lock's other users never notice.
constexpr int WaitSliceMs = 10;

} // namespace

ZoPDFEngineLocker::ZoPDFEngineLocker(QRecursiveMutex *p_mutex) : mutex(p_mutex)
{
    if (!mutex)
        return;
    if (!interruptibleWaits) {
        mutex->lock();
        locked = true;
        return;
    }
    QThread *thread = QThread::currentThread();
    while (!mutex->tryLock(WaitSliceMs)) {
        if (thread->isInterruptionRequested())
            return;
    }
    locked = true;
}

ZoPDFEngineLocker::~ZoPDFEngineLocker()
{
    if (locked)
        mutex->unlock();
}

void ZoPDFEngineLocker::setInterruptibleWaits(bool p_on)
{
    interruptibleWaits = p_on;
}

bool ZoPDFEngineLocker::hasInterruptibleWaits()
{
    return interruptibleWaits;
}

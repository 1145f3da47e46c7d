// Linked into the test programs of a ThreadSanitizer build only. Qt's mutexes lock inside a
// Qt library built without the sanitizer, so it cannot see that the engine lock orders what
// threads do under it and would report every page table and engine handle as raced. These
// definitions take the place of QMutex's out-of-line lock functions for the program's own
// calls (QMutexLocker reaches them too), run Qt's own and tell the sanitizer about the
// ordering. Waits on a condition are wrapped the same way, since they unlock and relock
// the mutex inside Qt.
#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

namespace {

template <typename Function>
Function qtFunction(const char *p_name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, p_name));
}

// QDeadlineTimer's layout: trivially copyable, so it travels by value in two registers.
struct DeadlineTimer
{
    long long t1;
    unsigned t2;
    unsigned type;
};

} // namespace

extern "C" {

void _ZN6QMutex4lockEv(void *p_mutex)
{
    static const auto lock = qtFunction<void (*)(void *)>("_ZN6QMutex4lockEv");
    lock(p_mutex);
    __tsan_acquire(p_mutex);
}

bool _ZN6QMutex7tryLockEi(void *p_mutex, int p_timeout)
{
    static const auto tryLock = qtFunction<bool (*)(void *, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = tryLock(p_mutex, p_timeout);
    if (locked)
        __tsan_acquire(p_mutex);
    return locked;
}

void _ZN6QMutex6unlockEv(void *p_mutex)
{
    static const auto unlock = qtFunction<void (*)(void *)>("_ZN6QMutex6unlockEv");
    __tsan_release(p_mutex);
    unlock(p_mutex);
}

// A wait on a condition unlocks the mutex and locks it again inside Qt, unseen.
bool _ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer(void *p_condition, void *p_mutex, DeadlineTimer p_deadline)
{
    static const auto wait =
        qtFunction<bool (*)(void *, void *, DeadlineTimer)>("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(p_mutex);
    const bool woken = wait(p_condition, p_mutex, p_deadline);
    __tsan_acquire(p_mutex);
    return woken;
}

bool _ZN14QWaitCondition4waitEP6QMutexm(void *p_condition, void *p_mutex, unsigned long p_time)
{
    static const auto wait = qtFunction<bool (*)(void *, void *, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(p_mutex);
    const bool woken = wait(p_condition, p_mutex, p_time);
    __tsan_acquire(p_mutex);
    return woken;
}

} // extern "C"

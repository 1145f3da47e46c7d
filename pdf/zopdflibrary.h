// The one owner of the PDF engine: starts and stops it, holds the process-wide engine
// lock every engine call is made under, the render and script-pump suspension counters,
// the pump of deferred script work, and turns the engine's unsupported-feature reports
// into a signal.
#pragma once

#include "app/zoenginelifecycleinterface.h"

#include <QAtomicInt>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QTimer>

#include <functional>

class ZoPDFLibrary : public QObject, public ZoEngineLifecycleInterface
{
    Q_OBJECT

public:
    // The pump runs at most this many script tasks in one timer tick, so that the event
    // loop gets its turn even while tasks keep arriving.
    static constexpr int MaxScriptTasksPerTick = 10001;
    // The pump's period while pending work waits behind a suspension or another thread's
    // engine lock. It turns at once again while tasks run, and rests when nothing is pending
    // until wakeScriptPump: a pump turning on its own would wake a processor for nothing.
    static constexpr int IdlePumpIntervalMs = 10;

    // Created on the first call; lives until the process ends.
    static ZoPDFLibrary *instance();

    ~ZoPDFLibrary() override;

    // Starts the engine and the pump; false when the engine cannot start. Called once, on
    // the GUI thread, before any other use.
    bool initialize() override;
    // Stops the pump and the engine and releases the lock; after every document is gone.
    void shutdown() override;

    // Null before initialize and after shutdown: a QMutexLocker over it then locks nothing.
    QRecursiveMutex *engineMutex() const { return mutex; }

    // Whether the calling thread holds the engine lock (it is recursive, so a thread cannot
    // tell by trying it). Costs a short-lived helper thread: for checks before waiting on a
    // thread that may need the lock, not for every engine call.
    bool isEngineLockHeldByCurrentThread() const;

    void suspendRendering();
    // Never below 0. Emits sRenderingResumed when the counter comes back to 0.
    void resumeRendering();
    bool isRenderingSuspended() const { return renderSuspension.loadAcquire() > 0; }

    void suspendScriptPump();
    // Never below 0.
    void resumeScriptPump();
    bool isScriptPumpSuspended() const { return scriptSuspension.loadAcquire() > 0; }

    // The source of deferred script work the engine queues: runs one pending task and
    // returns true, or returns false when nothing is pending. Called on the GUI thread
    // under the engine lock. The pump timer runs only while a source is installed, the
    // engine runs and work may be pending.
    void setScriptTaskRunner(std::function<bool()> p_runner);
    // Work was queued for the runner: the resting pump turns again. Any thread may call it.
    void wakeScriptPump();
    bool isPumpRunning() const { return pumpTimer.isActive(); }
    int pumpInterval() const { return pumpTimer.interval(); }

    // One tick of the pump: nothing while the script pump is suspended or while another
    // thread holds the engine lock; otherwise runs pending tasks, at most
    // MaxScriptTasksPerTick. Returns how many ran.
    int pumpScriptMessageLoop();

    // Looks the feature's description up and emits sUnsupportedFeatureReported, on the
    // thread that calls it (the one inside the engine).
    void reportUnsupportedFeature(int p_featureType);
    // The translated description of a feature code and whether the code is known.
    static QString unsupportedFeatureText(int p_featureType, bool *p_isKnownFeature = nullptr);

signals:
    void sUnsupportedFeatureReported(int p_featureType, QString p_featureDescription, bool p_isKnownFeature);
    // The render-suspension counter came back to 0, on the thread that lowered it: pages
    // rendered to nothing while it was raised, so whatever shows pages draws them again.
    void sRenderingResumed();

private:
    ZoPDFLibrary();
    void updatePumpTimer();
    void onPumpTimer();

    QTimer pumpTimer;
    QRecursiveMutex *mutex = nullptr;
    QAtomicInt renderSuspension;
    QAtomicInt scriptSuspension;
    std::function<bool()> scriptTaskRunner;
    bool engineRunning = false;
    // The last tick could not look for work (suspended, or the engine lock was taken).
    bool pumpBlocked = false;
};

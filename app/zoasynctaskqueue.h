// Runs asynchronous process tasks in the order they were added, a fixed number at a
// time, forwards their signals and reports on them as a whole.
#pragma once

#include "app/zoasynctaskstate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class ZoAsyncTask;

class ZoAsyncTaskQueue : public QObject
{
    Q_OBJECT

public:
    // p_maxRunning below 1 counts as 1.
    explicit ZoAsyncTaskQueue(int p_maxRunning = 1, QObject *p_parent = nullptr);
    ~ZoAsyncTaskQueue() override;

    // Takes ownership of a task that has not started; false (and nothing taken) for a
    // null or started task. A task added while the queue runs gets its turn in this run.
    bool addTask(ZoAsyncTask *p_task);
    QList<ZoAsyncTask *> tasks() const;
    int maxRunning() const { return runningLimit; }
    int pendingCount() const { return int(pending.size()); }
    int runningCount() const { return int(running.size()); }

    // Starts waiting tasks until the limit runs; sAllTasksFinished follows once no task
    // waits or runs any more.
    void start();
    bool isActive() const { return active; }
    // Pauses the running tasks and starts no new ones until resumed.
    void setPaused(bool p_paused);
    bool isPaused() const { return paused; }
    // Stops every waiting and running task; sAllTasksFinished(true) follows once the
    // running ones have ended.
    void stop();

signals:
    void sTaskProgressMade(const ZoAsyncTask *p_task, double p_progress);
    void sTaskFinished(const ZoAsyncTask *p_task, bool p_success, QString p_failureReason, bool p_wasStopped);
    void sTaskStateChanged(const ZoAsyncTask *p_task, ZoAsyncTaskState p_state);
    void sTaskPauseChanged(const ZoAsyncTask *p_task, bool p_paused);
    void sAllTasksFinished(bool p_wasStopped);
    void sPauseChanged(bool p_paused);

private slots:
    void onTaskFinished(const ZoAsyncTask *p_task, bool p_success, QString p_failureReason, bool p_wasStopped);
    void onTaskDestroyed();

private:
    void startNextTasks();
    void checkAllFinished();
    // Removes the task from the waiting and running lists, and every task that is gone.
    void forget(const ZoAsyncTask *p_task);

    // Guarded: an owner may delete a task it took back from the queue.
    QList<QPointer<ZoAsyncTask>> allTasks;
    QList<QPointer<ZoAsyncTask>> pending;
    QList<QPointer<ZoAsyncTask>> running;
    int runningLimit = 1;
    bool active = false;
    bool paused = false;
    bool stopping = false;
};

// The queue of asynchronous process tasks. A task that fails to start finishes like any
// other, so the queue moves on to the next one.
#include "app/zoasynctaskqueue.h"

#include "app/zoasynctask.h"

#include <algorithm>

ZoAsyncTaskQueue::ZoAsyncTaskQueue(int p_maxRunning, QObject *p_parent)
    : QObject(p_parent), runningLimit(std::max(1, p_maxRunning))
{
}

ZoAsyncTaskQueue::~ZoAsyncTaskQueue()
{
    // The tasks are children and go with the queue; nothing of theirs is reported any more.
    for (const QPointer<ZoAsyncTask> &task : qAsConst(allTasks)) {
        if (task)
            task->disconnect(this);
    }
}

QList<ZoAsyncTask *> ZoAsyncTaskQueue::tasks() const
{
    QList<ZoAsyncTask *> list;
    for (const QPointer<ZoAsyncTask> &task : allTasks) {
        if (task)
            list.append(task);
    }
    return list;
}

bool ZoAsyncTaskQueue::addTask(ZoAsyncTask *p_task)
{
    if (!p_task || allTasks.contains(p_task) || p_task->state() > ZoAsyncTaskQueued)
        return false;
    p_task->setParent(this);
    allTasks.append(p_task);
    pending.append(p_task);
    connect(p_task, &ZoAsyncTask::sProgressMade, this, &ZoAsyncTaskQueue::sTaskProgressMade);
    connect(p_task, &ZoAsyncTask::sStateChanged, this, &ZoAsyncTaskQueue::sTaskStateChanged);
    connect(p_task, &ZoAsyncTask::sPauseChanged, this, &ZoAsyncTaskQueue::sTaskPauseChanged);
    connect(p_task, &ZoAsyncTask::sFinished, this, &ZoAsyncTaskQueue::onTaskFinished);
    connect(p_task, &QObject::destroyed, this, &ZoAsyncTaskQueue::onTaskDestroyed);
    p_task->setQueued();
    if (active && !stopping)
        startNextTasks();
    return true;
}

void ZoAsyncTaskQueue::start()
{
    if (active)
        return;
    active = true;
    stopping = false;
    startNextTasks();
    checkAllFinished();
}

void ZoAsyncTaskQueue::setPaused(bool p_paused)
{
    if (paused == p_paused)
        return;
    paused = p_paused;
    const QList<QPointer<ZoAsyncTask>> current = running;
    for (const QPointer<ZoAsyncTask> &task : current) {
        if (task)
            task->setPaused(paused);
    }
    emit sPauseChanged(paused);
    if (!paused && active && !stopping)
        startNextTasks();
}

void ZoAsyncTaskQueue::stop()
{
    if (stopping)
        return;
    stopping = true;
    // Stopping a waiting task finishes it at once, which reaches onTaskFinished while
    // these lists are walked: walk copies. The last one to finish reports the end.
    const QList<QPointer<ZoAsyncTask>> waiting = pending;
    for (const QPointer<ZoAsyncTask> &task : waiting) {
        if (task)
            task->stop();
    }
    const QList<QPointer<ZoAsyncTask>> current = running;
    for (const QPointer<ZoAsyncTask> &task : current) {
        if (task)
            task->stop();
    }
    if (!active) {
        // Nothing ran: there is no run to report the end of.
        stopping = false;
        return;
    }
    checkAllFinished();
}

void ZoAsyncTaskQueue::startNextTasks()
{
    while (active && !paused && !stopping && running.size() < runningLimit && !pending.isEmpty()) {
        const QPointer<ZoAsyncTask> task = pending.takeFirst();
        if (!task)
            continue;
        running.append(task);
        task->start();
    }
}

void ZoAsyncTaskQueue::checkAllFinished()
{
    if (!active || !running.isEmpty() || !pending.isEmpty())
        return;
    const bool wasStopped = stopping;
    active = false;
    stopping = false;
    emit sAllTasksFinished(wasStopped);
}

void ZoAsyncTaskQueue::onTaskFinished(const ZoAsyncTask *p_task, bool p_success, QString p_failureReason,
                                      bool p_wasStopped)
{
    forget(p_task);
    emit sTaskFinished(p_task, p_success, p_failureReason, p_wasStopped);
    startNextTasks();
    checkAllFinished();
}

void ZoAsyncTaskQueue::onTaskDestroyed()
{
    // The guarded pointers of the task are null by now.
    allTasks.removeAll(QPointer<ZoAsyncTask>());
    forget(nullptr);
    startNextTasks();
    checkAllFinished();
}

void ZoAsyncTaskQueue::forget(const ZoAsyncTask *p_task)
{
    const auto matches = [p_task](const QPointer<ZoAsyncTask> &p_entry) {
        return !p_entry || p_entry.data() == p_task;
    };
    pending.erase(std::remove_if(pending.begin(), pending.end(), matches), pending.end());
    running.erase(std::remove_if(running.begin(), running.end(), matches), running.end());
}

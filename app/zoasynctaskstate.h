// The states of an asynchronous process task, in the order a task passes through them.
#pragma once

#include <QMetaType>

enum ZoAsyncTaskState : int
{
    // Made, not yet handed to a queue or started.
    ZoAsyncTaskCreated = 0,
    // Waiting in a queue for its turn.
    ZoAsyncTaskQueued = 1,
    ZoAsyncTaskStarting = 2,
    ZoAsyncTaskRunning = 3,
    ZoAsyncTaskFinished = 4
};

Q_DECLARE_METATYPE(ZoAsyncTaskState)

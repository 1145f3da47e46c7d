// Reads an external program's output as it arrives and derives the task's progress from
// it; one kind per program whose output tells how far it is.
#pragma once

#include <QObject>
#include <QString>

class ZoAsyncTask;

class ZoAsyncTaskProgressInterface : public QObject
{
    Q_OBJECT

public:
    explicit ZoAsyncTaskProgressInterface(QObject *p_parent = nullptr);
    ~ZoAsyncTaskProgressInterface() override;

    // p_output is everything captured so far (at most its last 1 MiB of characters),
    // p_chunk what was just read. Both do nothing in the base.
    virtual void onStandardOutput(const ZoAsyncTask *p_task, const QString &p_output, const QString &p_chunk);
    virtual void onStandardError(const ZoAsyncTask *p_task, const QString &p_output, const QString &p_chunk);

signals:
    // A value from 0 to 1.
    void sProgressMade(double p_progress);
};

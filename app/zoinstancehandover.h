// The exchange between the running instance and a later start of the program: the
// running instance keeps a shared block and reads it; a later start writes its command
// line into it and waits until the running instance has taken it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QSharedMemory;

class ZoInstanceHandOver
{
public:
    enum Result
    {
        ResultDelivered = 0,
        // No block to attach until the wait ran out: the running instance has none.
        ResultNoBlock = 1,
        // A block exists but may not be used: another error, too small, or not private.
        ResultNoAccess = 2,
        // An earlier hand-over stayed pending until the wait ran out.
        ResultBlockBusy = 3,
        // Written, but not taken until the wait ran out; withdrawn again.
        ResultNotTaken = 4,
        // The running instance ended while this start waited for it: nothing was handed
        // over, and this start may run as the instance itself.
        ResultInstanceEnded = 5
    };
    static QString resultText(int p_result);

    // The running instance's block under p_key: created, or attached when one is left
    // over from an instance that died, and cleared. Null when it cannot be had or is not
    // this user's alone; the caller then receives no hand-overs.
    static QSharedMemory *setUpBlock(const QString &p_key, QObject *p_parent);

    // The arguments of a pending hand-over, freeing the block; false when none is
    // pending or the block cannot be locked.
    static bool takePending(QSharedMemory *p_block, QStringList &p_arguments);

    // Writes p_arguments into the block under p_key and waits until the running instance
    // has taken them, p_timeoutMs at most in all. While it waits it asks p_instanceEnded,
    // when given, whether the running instance has ended in the meantime.
    static int handOver(const QString &p_key, const QStringList &p_arguments, int p_timeoutMs,
                        const std::function<bool()> &p_instanceEnded = {});
};

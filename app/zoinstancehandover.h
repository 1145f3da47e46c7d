// The exchange between the running instance and a later start of the program: the
// running instance keeps a shared block and reads it; a later start writes its command
// line into it, a block at a time, and waits until the running instance has taken each.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class ZoSharedBlock;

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
        // The running instance ended while this start waited for it: what was not taken
        // yet was not handed over, and this start may run as the instance itself.
        ResultInstanceEnded = 5,
        // The wait was cut short (Ctrl+C, SIGTERM); what was not taken yet was withdrawn.
        ResultCancelled = 6
    };
    static QString resultText(int p_result);

    // The running instance's block at p_path: created, or taken over from an instance
    // that died, and cleared. Null when it cannot be had or is not this user's alone;
    // the caller then receives no hand-overs.
    static ZoSharedBlock *setUpBlock(const QString &p_path);

    // The arguments of a pending hand-over, freeing the block; false when none is
    // pending or the block is locked at this moment (never waits).
    static bool takePending(ZoSharedBlock *p_block, QList<QByteArray> &p_arguments);
    // Whether a hand-over looks pending, read without the lock: a hint that lets the
    // running instance's poll skip all its other work while nothing is handed over.
    static bool looksPending(const ZoSharedBlock *p_block);

    // Writes p_arguments (the program path first) into the block at p_path, in as many
    // blocks as they need, and waits until the running instance has taken each; each
    // block may wait p_timeoutMs. While it waits it asks p_instanceEnded whether the
    // running instance has ended and p_cancelled whether to give up. The arguments that
    // were not handed over (too long for any block, or in blocks not taken) are added to
    // p_notHandedOver.
    static int handOver(const QString &p_path, const QList<QByteArray> &p_arguments, int p_timeoutMs,
                        const std::function<bool()> &p_instanceEnded = {},
                        const std::function<bool()> &p_cancelled = {}, QList<QByteArray> *p_notHandedOver = nullptr);
};

// The exchange between the running instance and a later start of the program.
#include "app/zoinstancehandover.h"

#include "app/zohandoverblock.h"
#include "app/zosharedblock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstring>
#include <memory>

namespace {

// How often a later start looks again: often enough that a hand-over costs no
// noticeable time next to the running instance's 100 ms poll.
constexpr int attachRetryMs = 50;
constexpr int busyRetryMs = 20;
// The longest a withdrawal waits for the lock, which the reader holds only while it
// copies a block.
constexpr int withdrawLockMs = 1000;

// One block's hand-over: written once the block is free, then waited for until the
// running instance has taken it.
int handOverOneBlock(ZoSharedBlock &p_block, const QByteArray &p_records, int p_timeoutMs,
                     const std::function<bool()> &p_ended, const std::function<bool()> &p_cancelled)
{
    const QDeadlineTimer deadline(p_timeoutMs);
    // An earlier hand-over may wait for the running instance, which may be busy; this
    // one waits its turn instead of being lost.
    for (bool written = false; !written;) {
        if (p_block.tryLock()) {
            char *data = p_block.data();
            if (data[0] == ZoHandOverBlock::stateFree) {
                memcpy(data, p_records.constData(), size_t(p_records.size()));
                written = true;
            }
            p_block.unlock();
        }
        if (!written) {
            if (p_cancelled())
                return ZoInstanceHandOver::ResultCancelled;
            if (p_ended())
                return ZoInstanceHandOver::ResultInstanceEnded;
            if (deadline.hasExpired())
                return ZoInstanceHandOver::ResultBlockBusy;
            QThread::msleep(busyRetryMs);
        }
    }

    for (;;) {
        QThread::msleep(busyRetryMs);
        const bool expired = deadline.hasExpired();
        const bool cancelled = p_cancelled();
        const bool ended = !cancelled && p_ended();
        const bool givingUp = expired || cancelled || ended;
        if (!(givingUp ? p_block.lock(withdrawLockMs) : p_block.tryLock())) {
            if (givingUp)
                return cancelled ? ZoInstanceHandOver::ResultCancelled
                                 : ended ? ZoInstanceHandOver::ResultInstanceEnded : ZoInstanceHandOver::ResultNotTaken;
            continue;
        }
        char *data = p_block.data();
        // Only a writer that found the block free writes to it, so while the block
        // still holds exactly these records it holds this hand-over.
        const bool ours = memcmp(data, p_records.constData(), size_t(p_records.size())) == 0;
        if (!ours) {
            p_block.unlock();
            return ZoInstanceHandOver::ResultDelivered;
        }
        if (givingUp) {
            // Withdrawn: files the user was told were not opened must not open later,
            // and a start that runs as the instance itself opens its own.
            memset(data, 0, size_t(p_block.size()));
            p_block.unlock();
            return cancelled ? ZoInstanceHandOver::ResultCancelled
                             : ended ? ZoInstanceHandOver::ResultInstanceEnded : ZoInstanceHandOver::ResultNotTaken;
        }
        p_block.unlock();
    }
}

} // namespace

QString ZoInstanceHandOver::resultText(int p_result)
{
    switch (p_result) {
    case ResultDelivered:
        return QCoreApplication::translate("ZoInstanceHandOver", "The files were handed over to the running instance.");
    case ResultNoBlock:
        return QCoreApplication::translate("ZoInstanceHandOver", "The running instance does not accept files.");
    case ResultNoAccess:
        return QCoreApplication::translate("ZoInstanceHandOver", "The running instance cannot be reached.");
    case ResultBlockBusy:
        return QCoreApplication::translate("ZoInstanceHandOver", "The running instance is busy with an earlier request.");
    case ResultNotTaken:
        return QCoreApplication::translate("ZoInstanceHandOver", "The running instance did not take the files.");
    case ResultInstanceEnded:
        return QCoreApplication::translate("ZoInstanceHandOver", "The running instance has ended.");
    case ResultCancelled:
        return QCoreApplication::translate("ZoInstanceHandOver", "The wait for the running instance was cancelled.");
    default:
        return QCoreApplication::translate("ZoInstanceHandOver", "Unknown result.");
    }
}

ZoSharedBlock *ZoInstanceHandOver::setUpBlock(const QString &p_path)
{
    return ZoSharedBlock::create(p_path, ZoHandOverBlock::blockSize);
}

bool ZoInstanceHandOver::takePending(ZoSharedBlock *p_block, QList<QByteArray> &p_arguments)
{
    p_arguments.clear();
    // Never waits: whoever holds the lock, the running instance's window goes on.
    if (!p_block || !p_block->tryLock())
        return false;
    char *data = p_block->data();
    const bool pending = data && p_block->size() >= ZoHandOverBlock::blockSize
                         && data[0] == ZoHandOverBlock::statePending;
    if (pending) {
        p_arguments = ZoHandOverBlock::decode(data, ZoHandOverBlock::blockSize);
        memset(data, 0, ZoHandOverBlock::blockSize);
    }
    p_block->unlock();
    return pending;
}

bool ZoInstanceHandOver::looksPending(const ZoSharedBlock *p_block)
{
    if (!p_block || !p_block->data() || p_block->size() < ZoHandOverBlock::blockSize)
        return false;
    // Another process writes the byte under the lock; a stale read only delays the
    // hand-over by one tick.
    const volatile char *state = p_block->data();
    return *state == ZoHandOverBlock::statePending;
}

int ZoInstanceHandOver::handOver(const QString &p_path, const QList<QByteArray> &p_arguments, int p_timeoutMs,
                                 const std::function<bool()> &p_instanceEnded,
                                 const std::function<bool()> &p_cancelled, QList<QByteArray> *p_notHandedOver)
{
    // An instance that is shutting down has given up its block but still holds its lock;
    // a start that waited for it until the end would open its files nowhere.
    const std::function<bool()> ended = [&p_instanceEnded] { return p_instanceEnded && p_instanceEnded(); };
    const std::function<bool()> cancelled = [&p_cancelled] { return p_cancelled && p_cancelled(); };
    QList<QByteArray> tooLong;
    const QList<QList<QByteArray>> blocks = ZoHandOverBlock::splitIntoBlocks(p_arguments, &tooLong);
    QList<QByteArray> notHandedOver = tooLong;
    const auto notHandedOverFrom = [&](int p_first) {
        for (int i = p_first; i < blocks.size(); ++i)
            notHandedOver += blocks.at(i).mid(1);
        if (p_notHandedOver)
            *p_notHandedOver += notHandedOver;
    };

    const QDeadlineTimer deadline(p_timeoutMs);
    std::unique_ptr<ZoSharedBlock> block;
    // The running instance may still be starting and not have made its block yet.
    for (;;) {
        ZoSharedBlock::Error error = ZoSharedBlock::NoAccess;
        block.reset(ZoSharedBlock::attach(p_path, ZoHandOverBlock::blockSize, &error));
        int result = ResultDelivered;
        if (!block && error != ZoSharedBlock::NotFound)
            result = ResultNoAccess;
        else if (!block && cancelled())
            result = ResultCancelled;
        else if (!block && ended())
            result = ResultInstanceEnded;
        else if (!block && deadline.hasExpired())
            result = ResultNoBlock;
        if (result != ResultDelivered) {
            notHandedOverFrom(0);
            return result;
        }
        if (block)
            break;
        QThread::msleep(attachRetryMs);
    }

    // Each block waits on its own: the running instance takes one per poll.
    for (int i = 0; i < blocks.size(); ++i) {
        const int result =
            handOverOneBlock(*block, ZoHandOverBlock::encode(blocks.at(i)), p_timeoutMs, ended, cancelled);
        if (result != ResultDelivered) {
            notHandedOverFrom(i);
            return result;
        }
    }
    notHandedOverFrom(int(blocks.size()));
    return ResultDelivered;
}

// The exchange between the running instance and a later start of the program.
#include "app/zoinstancehandover.h"

#include "app/zohandoverblock.h"
#include "app/zoplatformhelper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSharedMemory>
#include <QThread>

#include <cstring>
#include <memory>

namespace {

// How often a later start looks again: often enough that a hand-over costs no
// noticeable time next to the running instance's 100 ms poll.
constexpr int attachRetryMs = 50;
constexpr int busyRetryMs = 20;

bool usable(QSharedMemory &p_block)
{
    return p_block.size() >= ZoHandOverBlock::blockSize
           && ZoPlatformHelper::isPrivateSharedMemory(p_block.nativeKey());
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
    default:
        return QCoreApplication::translate("ZoInstanceHandOver", "Unknown result.");
    }
}

QSharedMemory *ZoInstanceHandOver::setUpBlock(const QString &p_key, QObject *p_parent)
{
    auto block = std::make_unique<QSharedMemory>(p_key, p_parent);
    const bool have = block->create(ZoHandOverBlock::blockSize, QSharedMemory::ReadWrite)
                      || block->attach(QSharedMemory::ReadWrite);
    if (!have || !usable(*block)) {
        block->detach();
        return nullptr;
    }
    // A block left over from an instance that died may still hold its last hand-over.
    if (block->lock()) {
        memset(block->data(), 0, ZoHandOverBlock::blockSize);
        block->unlock();
    }
    return block.release();
}

bool ZoInstanceHandOver::takePending(QSharedMemory *p_block, QStringList &p_arguments)
{
    p_arguments.clear();
    if (!p_block || !p_block->lock())
        return false;
    char *data = static_cast<char *>(p_block->data());
    const bool pending = data && p_block->size() >= ZoHandOverBlock::blockSize
                         && data[0] == ZoHandOverBlock::statePending;
    if (pending) {
        p_arguments = ZoHandOverBlock::decode(data, ZoHandOverBlock::blockSize);
        memset(data, 0, ZoHandOverBlock::blockSize);
    }
    p_block->unlock();
    return pending;
}

int ZoInstanceHandOver::handOver(const QString &p_key, const QStringList &p_arguments, int p_timeoutMs,
                                 const std::function<bool()> &p_instanceEnded)
{
    const QDeadlineTimer deadline(p_timeoutMs);
    // An instance that is shutting down has given up its block but still holds its lock;
    // a start that waited for it until the end would open its files nowhere.
    const auto ended = [&p_instanceEnded] { return p_instanceEnded && p_instanceEnded(); };
    QSharedMemory block(p_key);
    // The running instance may still be starting and not have made its block yet.
    while (!block.attach(QSharedMemory::ReadWrite)) {
        if (block.error() != QSharedMemory::NotFound)
            return ResultNoAccess;
        if (ended())
            return ResultInstanceEnded;
        if (deadline.hasExpired())
            return ResultNoBlock;
        QThread::msleep(attachRetryMs);
    }
    if (!usable(block))
        return ResultNoAccess;

    const QByteArray records = ZoHandOverBlock::encode(p_arguments);
    // An earlier hand-over may wait for the running instance, which may be busy; this
    // one waits its turn instead of being lost.
    for (bool written = false; !written;) {
        if (block.lock()) {
            char *data = static_cast<char *>(block.data());
            if (data && data[0] == ZoHandOverBlock::stateFree) {
                memcpy(data, records.constData(), size_t(records.size()));
                written = true;
            }
            block.unlock();
        }
        if (!written) {
            if (ended())
                return ResultInstanceEnded;
            if (deadline.hasExpired())
                return ResultBlockBusy;
            QThread::msleep(busyRetryMs);
        }
    }

    for (;;) {
        QThread::msleep(busyRetryMs);
        const bool expired = deadline.hasExpired();
        if (!block.lock()) {
            if (expired)
                return ResultNotTaken;
            continue;
        }
        char *data = static_cast<char *>(block.data());
        // Only a writer that found the block free writes to it, so while the block
        // still holds exactly these records it holds this hand-over.
        const bool ours = memcmp(data, records.constData(), size_t(records.size())) == 0;
        if (!ours) {
            block.unlock();
            return ResultDelivered;
        }
        const bool instanceEnded = ended();
        if (expired || instanceEnded) {
            // Withdrawn: files the user was told were not opened must not open later,
            // and a start that runs as the instance itself opens its own.
            memset(data, 0, ZoHandOverBlock::blockSize);
            block.unlock();
            return instanceEnded ? ResultInstanceEnded : ResultNotTaken;
        }
        block.unlock();
    }
}

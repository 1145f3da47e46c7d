// A block of memory shared by this user's processes through a file, guarded by a lock.
#include "app/zosharedblock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Short: the lock is held only while a few kilobytes are copied.
constexpr int lockRetryMs = 2;

} // namespace

ZoSharedBlock::~ZoSharedBlock()
{
    if (locked)
        unlock();
    if (memory)
        munmap(memory, size_t(bytes));
    if (descriptor >= 0)
        ::close(descriptor);
}

ZoSharedBlock *ZoSharedBlock::create(const QString &p_path, int p_size)
{
    ZoSharedBlock *block = open(p_path, p_size, true, nullptr);
    // A block left over from an instance that died may still hold its last hand-over.
    if (block && block->lock(1000)) {
        memset(block->memory, 0, size_t(block->bytes));
        block->unlock();
    }
    return block;
}

ZoSharedBlock *ZoSharedBlock::attach(const QString &p_path, int p_size, Error *p_error)
{
    return open(p_path, p_size, false, p_error);
}

ZoSharedBlock *ZoSharedBlock::open(const QString &p_path, int p_size, bool p_create, Error *p_error)
{
    if (p_error)
        *p_error = NoAccess;
    if (p_path.isEmpty() || p_size < 1)
        return nullptr;
    // No link followed, nothing that could block (a pipe), not inherited by programs
    // the instance starts.
    const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (p_create ? O_CREAT : 0);
    const int fd = ::open(QFile::encodeName(p_path).constData(), flags, 0600);
    if (fd < 0) {
        if (p_error && errno == ENOENT)
            *p_error = NotFound;
        return nullptr;
    }
    struct stat info = {};
    bool usable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()
                  && (info.st_mode & 077) == 0;
    // Only the running instance sizes the file; a later start never changes it, and a
    // file shorter than the mapping would end the reader with SIGBUS.
    if (usable && info.st_size < p_size)
        usable = p_create && ftruncate(fd, p_size) == 0;
    void *mapped = usable ? mmap(nullptr, size_t(p_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (mapped == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    auto *block = new ZoSharedBlock;
    block->filePath = p_path;
    block->descriptor = fd;
    block->memory = static_cast<char *>(mapped);
    block->bytes = p_size;
    if (p_error)
        *p_error = NoError;
    return block;
}

bool ZoSharedBlock::tryLock()
{
    if (locked)
        return true;
    int result;
    do {
        result = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    locked = result == 0;
    return locked;
}

bool ZoSharedBlock::lock(int p_timeoutMs)
{
    const QDeadlineTimer deadline(p_timeoutMs);
    while (!tryLock()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(lockRetryMs);
    }
    return true;
}

void ZoSharedBlock::unlock()
{
    if (!locked)
        return;
    flock(descriptor, LOCK_UN);
    locked = false;
}

void ZoSharedBlock::remove()
{
    ::unlink(QFile::encodeName(filePath).constData());
}

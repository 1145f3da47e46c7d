// Making, holding, marking and removing working copies.
#include "pdf/zoworkingcopy.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr int NameCount = 1000;
constexpr qint64 CopyBlock = 1024 * 1024;
// The kernel copies this much at a call; a stop is seen between calls.
constexpr qint64 KernelCopyStep = 16 * CopyBlock;
// How far into a file the engine looks for the version marker.
constexpr int HeaderWindow = 1024;
// The mark on a copy this program made. A file system without user attributes leaves the
// copy unmarked; it is then never taken for a stale copy, only removed by its document.
const char *const MarkAttribute = "user.paperlynx.working-copy";

qint64 systemFreeSpace(const QString &p_folder)
{
    struct statvfs info;
    if (::statvfs(QFile::encodeName(p_folder).constData(), &info) != 0)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
}

ZoWorkingCopy::FreeSpaceProbe freeSpaceProbe = &systemFreeSpace;
ZoWorkingCopy::CopyGate copyGate = nullptr;

QString candidateName(const QString &p_source, int p_number)
{
    return p_source + QStringLiteral(".%1.bak").arg(p_number, 3, 10, QLatin1Char('0'));
}

int openSource(const QString &p_path)
{
    return ::open(QFile::encodeName(p_path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

bool writeAll(int p_descriptor, const char *p_data, qint64 p_size)
{
    while (p_size > 0) {
        const ssize_t written = ::write(p_descriptor, p_data, static_cast<size_t>(p_size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p_data += written;
        p_size -= written;
    }
    return true;
}

// Through user memory, for file systems the kernel cannot copy within.
bool copyContent(int p_from, int p_to, const std::atomic<bool> &p_stopping)
{
    std::vector<char> buffer(static_cast<size_t>(CopyBlock));
    for (;;) {
        if (p_stopping.load())
            return false;
        const ssize_t got = ::read(p_from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(p_to, buffer.data(), got))
            return false;
    }
}

// Within the kernel: no bytes pass through this process, and a file system that shares
// blocks between files makes the copy without writing them. p_fallBack is set when this
// file system cannot copy so and nothing was copied yet.
bool copyInKernel(int p_from, int p_to, qint64 p_size, const std::atomic<bool> &p_stopping, bool *p_fallBack)
{
    *p_fallBack = false;
    if (::ioctl(p_to, FICLONE, p_from) == 0)
        return true;
    loff_t done = 0;
    while (done < p_size) {
        if (p_stopping.load())
            return false;
        loff_t in = done;
        loff_t out = done;
        const ssize_t copied = ::copy_file_range(p_from, &in, p_to, &out,
                                                 static_cast<size_t>(std::min(KernelCopyStep, p_size - done)), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && done == 0 &&
            (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)) {
            *p_fallBack = true;
            return false;
        }
        // Nothing copied before the size said: the file was cut short meanwhile.
        if (copied <= 0)
            return false;
        done += copied;
    }
    return true;
}

bool isMarked(int p_descriptor)
{
    char value[8];
    return ::fgetxattr(p_descriptor, MarkAttribute, value, sizeof value) > 0;
}

} // namespace

ZoWorkingCopy::~ZoWorkingCopy()
{
    stop();
    if (sourceDescriptor >= 0)
        ::close(sourceDescriptor);
    if (lockDescriptor >= 0)
        ::close(lockDescriptor);
}

ZoWorkingCopy::Result ZoWorkingCopy::reserve(const QString &p_source)
{
    const int source = openSource(p_source);
    if (source < 0)
        return Failed;
    struct stat sourceInfo;
    if (::fstat(source, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        ::close(source);
        return Failed;
    }
    const qint64 available = freeSpaceProbe(QFileInfo(p_source).absolutePath());
    if (available < static_cast<qint64>(sourceInfo.st_size) + ReservedSpace) {
        ::close(source);
        return NoRoom;
    }

    Result result = NoFreeName;
    for (int number = 0; number < NameCount; ++number) {
        const QString candidate = candidateName(p_source, number);
        const QByteArray name = QFile::encodeName(candidate);
        // Only the owner may read it: the document may be confidential.
        const int copy = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (copy < 0) {
            if (errno == EEXIST)
                continue;
            // Any other failure would repeat for every name.
            result = Failed;
            break;
        }
        // Locked before it is marked, so that nobody removes it as stale while it is made;
        // marked before a byte is copied, so that a run killed while copying leaves nothing
        // the next open would not remove.
        if (::flock(copy, LOCK_EX) != 0) {
            ::unlink(name.constData());
            ::close(copy);
            result = Failed;
            break;
        }
        ::fsetxattr(copy, MarkAttribute, "1", 1, 0);
        copyPath = candidate;
        lockDescriptor = copy;
        sourceDescriptor = source;
        sourceSize = static_cast<long long>(sourceInfo.st_size);
        sourceModifiedSeconds = static_cast<long long>(sourceInfo.st_mtim.tv_sec);
        sourceModifiedNanoseconds = static_cast<long long>(sourceInfo.st_mtim.tv_nsec);
        return Made;
    }
    ::close(source);
    return result;
}

void ZoWorkingCopy::copyInBackground(Adopt p_adopt, Dropped p_dropped)
{
    if (lockDescriptor < 0 || sourceDescriptor < 0 || copier.joinable())
        return;
    const auto finish = [this](bool p_taken, const Dropped &p_whenDropped) {
        // An unused copy gives its room back at once; its name goes with its owner, who
        // removes it whether or not it could be emptied here.
        if (!p_taken)
            static_cast<void>(::ftruncate(lockDescriptor, 0) == 0);
        ::close(sourceDescriptor);
        sourceDescriptor = -1;
        if (!p_taken && !stopping.load() && p_whenDropped)
            p_whenDropped();
    };
    try {
        copier = std::thread([this, finish, adopt = std::move(p_adopt), dropped = p_dropped] {
            finish(copyWhole() && !stopping.load() && adopt && adopt(sourceDescriptor), dropped);
        });
    } catch (const std::system_error &) {
        finish(false, p_dropped);
    }
}

bool ZoWorkingCopy::copyWhole()
{
    if (copyGate)
        copyGate(stopping);
    bool fallBack = false;
    if (!copyInKernel(sourceDescriptor, lockDescriptor, sourceSize, stopping, &fallBack) &&
        (!fallBack || !copyContent(sourceDescriptor, lockDescriptor, stopping)))
        return false;
    // Written to while it was copied: the copy may be neither the old file nor the new.
    struct stat now;
    struct stat copied;
    return !stopping.load() && ::fstat(sourceDescriptor, &now) == 0 && ::fstat(lockDescriptor, &copied) == 0 &&
           static_cast<long long>(now.st_size) == sourceSize && static_cast<long long>(copied.st_size) == sourceSize &&
           static_cast<long long>(now.st_mtim.tv_sec) == sourceModifiedSeconds &&
           static_cast<long long>(now.st_mtim.tv_nsec) == sourceModifiedNanoseconds;
}

void ZoWorkingCopy::stop()
{
    stopping.store(true);
    if (copier.joinable())
        copier.join();
}

void ZoWorkingCopy::remove()
{
    stop();
    if (!copyPath.isEmpty())
        ::unlink(QFile::encodeName(copyPath).constData());
    copyPath.clear();
    if (lockDescriptor >= 0)
        ::close(lockDescriptor);
    lockDescriptor = -1;
    if (sourceDescriptor >= 0)
        ::close(sourceDescriptor);
    sourceDescriptor = -1;
}

int ZoWorkingCopy::removeStale(const QString &p_source)
{
    int removed = 0;
    for (int number = 0; number < NameCount; ++number) {
        const QByteArray name = QFile::encodeName(candidateName(p_source, number));
        // Only regular files are opened: opening a device or a pipe can have effects of its own.
        struct stat named;
        if (::lstat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode))
            continue;
        const int copy = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (copy < 0)
            continue;
        struct stat opened;
        // A copy its maker still holds is locked; the name must still be the file checked.
        if (::fstat(copy, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(copy, LOCK_EX | LOCK_NB) == 0 &&
            isMarked(copy) && ::lstat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino && ::unlink(name.constData()) == 0)
            ++removed;
        ::close(copy);
    }
    return removed;
}

bool ZoWorkingCopy::beginsLikePdf(const QString &p_path)
{
    const int descriptor = openSource(p_path);
    if (descriptor < 0)
        return true;
    char head[HeaderWindow];
    qint64 size = 0;
    while (size < HeaderWindow) {
        const ssize_t got = ::read(descriptor, head + size, static_cast<size_t>(HeaderWindow - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        size += got;
    }
    ::close(descriptor);
    // The engine's search ends one byte short of its window.
    return QByteArray::fromRawData(head, static_cast<int>(std::max<qint64>(size - 1, 0))).contains("%PDF");
}

void ZoWorkingCopy::setFreeSpaceProbe(FreeSpaceProbe p_probe)
{
    freeSpaceProbe = p_probe ? p_probe : &systemFreeSpace;
}

void ZoWorkingCopy::setCopyGate(CopyGate p_gate)
{
    copyGate = p_gate;
}

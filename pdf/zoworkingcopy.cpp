// Making, holding, marking and removing working copies.
#include "pdf/zoworkingcopy.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int NameCount = 1000;
constexpr qint64 CopyBlock = 1024 * 1024;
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

bool copyContent(int p_from, int p_to)
{
    std::vector<char> buffer(static_cast<size_t>(CopyBlock));
    for (;;) {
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

bool isMarked(int p_descriptor)
{
    char value[8];
    return ::fgetxattr(p_descriptor, MarkAttribute, value, sizeof value) > 0;
}

} // namespace

ZoWorkingCopy::~ZoWorkingCopy()
{
    if (lockDescriptor >= 0)
        ::close(lockDescriptor);
}

ZoWorkingCopy::Result ZoWorkingCopy::make(const QString &p_source)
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
        // Locked before it is marked, so that nobody removes it as stale while it is made.
        const bool copied = ::flock(copy, LOCK_EX) == 0 && copyContent(source, copy);
        if (!copied) {
            ::unlink(name.constData());
            ::close(copy);
            result = Failed;
            break;
        }
        ::fsetxattr(copy, MarkAttribute, "1", 1, 0);
        copyPath = candidate;
        lockDescriptor = copy;
        result = Made;
        break;
    }
    ::close(source);
    return result;
}

void ZoWorkingCopy::remove()
{
    if (!copyPath.isEmpty())
        ::unlink(QFile::encodeName(copyPath).constData());
    copyPath.clear();
    if (lockDescriptor >= 0)
        ::close(lockDescriptor);
    lockDescriptor = -1;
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

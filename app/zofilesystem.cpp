// File identity and the reasons a path cannot be used, from the system's own answers.
#include "app/zofilesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Linux gives up after 40 links in a row.
constexpr int MaxLinkDepth = 40;

// Qt replaces bytes that are not valid in the file-name encoding; such a path names a file
// the system can never find under it.
bool isEncodable(const QString &p_path)
{
    // Characters the encoding lacks do not survive the round trip. The replacement character needs
    // its own test, because UTF-8 can encode it and it would come back unchanged.
    return !p_path.contains(QChar::ReplacementCharacter) && QFile::decodeName(QFile::encodeName(p_path)) == p_path;
}

QString cleanAbsolutePath(const QString &p_path)
{
    // Works on the text alone, so the path need not exist: "/a/./b/../c" becomes "/a/c", and links
    // are not resolved.
    return QDir::cleanPath(QFileInfo(p_path).absoluteFilePath());
}

} // namespace

bool isSameFile(const QString &p_first, const QString &p_second)
{
    // Two empty paths would otherwise both fail stat and then compare as equal text.
    if (p_first.isEmpty() || p_second.isEmpty())
        return false;
    struct stat first;
    struct stat second;
    const bool firstExists = ::stat(QFile::encodeName(p_first).constData(), &first) == 0;
    const bool secondExists = ::stat(QFile::encodeName(p_second).constData(), &second) == 0;
    // Inode numbers are unique only within one device, so both values must agree.
    if (firstExists && secondExists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    if (firstExists != secondExists)
        return false;
    return cleanAbsolutePath(p_first) == cleanAbsolutePath(p_second);
}

ZoFileProblem fileProblemFromError(int p_errorNumber)
{
    switch (p_errorNumber) {
    case 0:
        return ZoFileProblem::None;
    case ENOENT:
    // ENOTDIR means that something on the way is not a folder, so nothing can exist at the path.
    case ENOTDIR:
        return ZoFileProblem::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
        return ZoFileProblem::NoPermission;
    case ENAMETOOLONG:
    case EILSEQ:
        return ZoFileProblem::UnusableName;
    case ELOOP:
        return ZoFileProblem::LinkLoop;
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
        return ZoFileProblem::Busy;
    default:
        return ZoFileProblem::Other;
    }
}

ZoFileProblem findFileProblem(const QString &p_path)
{
    struct stat info;
    if (::stat(QFile::encodeName(p_path).constData(), &info) == 0)
        return ZoFileProblem::None;
    // errno is read at once, because the calls inside isEncodable may change it. As stat follows
    // links, a link to a vanished file counts as Missing.
    const ZoFileProblem problem = fileProblemFromError(errno);
    if (problem == ZoFileProblem::Missing && !isEncodable(p_path))
        return ZoFileProblem::UnusableName;
    return problem;
}

ZoFileProblem writeFileProblem(const QString &p_path)
{
    if (!isEncodable(p_path))
        return ZoFileProblem::UnusableName;
    // Without O_CREAT and O_TRUNC the probe neither makes nor changes anything.
    const int descriptor = ::open(QFile::encodeName(p_path).constData(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY);
    // A folder cannot be opened for writing; its EISDIR ends up as Other.
    if (descriptor < 0)
        return fileProblemFromError(errno);
    ::close(descriptor);
    return ZoFileProblem::None;
}

// Checks the name first and the folder second, and does not look at whether the file already
// exists.
ZoFileProblem createFileProblem(const QString &p_path)
{
    if (!isEncodable(p_path))
        return ZoFileProblem::UnusableName;
    const QByteArray name = QFile::encodeName(p_path);
    // PATH_MAX includes the terminating null, so a path of exactly that many bytes is already too
    // long, whereas NAME_MAX below excludes it. Both limits count encoded bytes: in UTF-8, 200
    // letters "ä" take 400 bytes.
    if (name.size() >= PATH_MAX)
        return ZoFileProblem::UnusableName;
    const QString fileName = QFileInfo(p_path).fileName();
    if (QFile::encodeName(fileName).size() > NAME_MAX)
        return ZoFileProblem::UnusableName;
    // The absolute path makes a bare file name refer to the current directory.
    const QByteArray folder = QFile::encodeName(QFileInfo(p_path).absolutePath());
    struct stat info;
    if (::stat(folder.constData(), &info) != 0)
        return fileProblemFromError(errno);
    // stat also succeeds on a regular file, so the type needs its own test.
    if (!S_ISDIR(info.st_mode))
        return ZoFileProblem::Other;
    // Making an entry needs write and search permission on the folder. On a read-only file system
    // access fails with EROFS, which maps to NoPermission.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return fileProblemFromError(errno);
    return ZoFileProblem::None;
}

QString finalLinkTarget(const QString &p_path)
{
    QFileInfo info(p_path);
    // Follows one link per pass and returns at the first path that is no link. A loop never gets
    // there, so the limit ends it and the result is empty.
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        if (!info.isSymLink())
            return info.absoluteFilePath();
        info.setFile(info.symLinkTarget());
    }
    return QString();
}

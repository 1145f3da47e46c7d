// What the file system says about a path: whether two paths name one file, and why a path
// cannot be read or written, so that the user is told the real reason (a permission, an
// unusable name, a file that is gone).
#pragma once

#include <QString>

enum class ZoFileProblem
{
    None,
    // Nothing at the path (or a folder on the way is missing).
    Missing,
    // The path or a folder on the way may not be read or written by this user, or the file
    // system is read-only.
    NoPermission,
    // The name is too long for the system or cannot be written in the file-name encoding.
    UnusableName,
    // Symbolic links that lead round in a circle.
    LinkLoop,
    // The file is busy (a running program, a lock).
    Busy,
    Other
};

// Whether two paths name one file. Existing files are compared by identity (device and
// inode), so links and other spellings of a path agree; a path that names nothing is
// compared by its cleaned absolute form, so that two vanished files never count as one.
bool isSameFile(const QString &p_first, const QString &p_second);

// The problem behind a system error number of a call on a file.
ZoFileProblem fileProblemFromError(int p_errorNumber);

// Why nothing can be found at the path, links followed: None when something is there. A
// name the file-name encoding cannot carry (Qt replaced its bytes) is UnusableName.
ZoFileProblem findFileProblem(const QString &p_path);

// Why the existing file cannot be opened for reading and writing (nothing is created or
// changed): None when it can.
ZoFileProblem writeFileProblem(const QString &p_path);

// Why no new file can be made in the folder of the path: None when the folder lets this
// user create files.
ZoFileProblem createFileProblem(const QString &p_path);

// The file a chain of symbolic links ends at (the path itself when it is no link); that
// file need not exist. Empty for a loop.
QString finalLinkTarget(const QString &p_path);

// The copy of a large document that the engine parses instead of the document's own file,
// so that saving may replace that file. A copy is made only where it fits, ends its search
// for a free name at the first failure that is not a taken name, is held locked while its
// document lives and is marked as this program's, so that copies a killed run left behind
// are recognised and removed at the next open of their file.
#pragma once

#include <QString>

class ZoWorkingCopy
{
public:
    enum Result
    {
        Made,
        // Every one of the 1,000 names is taken.
        NoFreeName,
        // The file system could not take the copy and still keep some room.
        NoRoom,
        // The copy could not be written (no permission, a full disk, a read error, ...).
        Failed
    };

    // Space the copy must leave free, so that it never fills the file system: the
    // document's own save and every other program still need room.
    static constexpr qint64 ReservedSpace = 16 * 1024 * 1024;

    ZoWorkingCopy() = default;
    // Releases the lock; the file stays unless remove was called.
    ~ZoWorkingCopy();
    ZoWorkingCopy(const ZoWorkingCopy &) = delete;
    ZoWorkingCopy &operator=(const ZoWorkingCopy &) = delete;

    // Copies p_source to the first free name "<p_source>.NNN.bak" (NNN from 000 to 999);
    // only a taken name moves on to the next one.
    Result make(const QString &p_source);
    // The copy's path; empty until make succeeded.
    QString path() const { return copyPath; }
    // Deletes the copy and releases its lock.
    void remove();

    // Removes the copies of p_source that this program made and no running instance
    // holds; other files with those names stay. The number removed.
    static int removeStale(const QString &p_source);

    // Whether the file begins like a PDF file: "%PDF" within its first 1,024 bytes, where
    // the engine looks for it. A file that cannot be read counts as one; reading it will
    // tell what is wrong.
    static bool beginsLikePdf(const QString &p_path);

    // The bytes this user may still write in the folder. Tests replace it to play a full
    // disk; null restores the system's answer.
    using FreeSpaceProbe = qint64 (*)(const QString &p_folder);
    static void setFreeSpaceProbe(FreeSpaceProbe p_probe);

private:
    QString copyPath;
    int lockDescriptor = -1;
};

// The copy of a large document that the engine parses instead of the document's own file,
// so that saving may replace that file. A copy is made only where it fits, ends its search
// for a free name at the first failure that is not a taken name, is held locked while its
// document lives and is marked as this program's from the moment its name is taken, so that
// copies a killed run left behind, whole or not, are recognised and removed at the next open
// of their file. The bytes are copied on a thread of their own: a book of gigabytes takes
// seconds to copy, and its first page need not wait for that.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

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

    // Run on the copying thread once the copy is whole and its source unchanged since the
    // name was taken, with the descriptor the copy was read through: whether the copy is
    // taken into use. It must give up, false, once isStopping() is true.
    using Adopt = std::function<bool(int p_copiedFrom)>;
    // Run on the copying thread when the copy failed or was not taken; the file then stays,
    // emptied, until remove() (only the owner of the name removes it).
    using Dropped = std::function<void()>;

    ZoWorkingCopy() = default;
    // Stops a copy under way and releases the lock; the file stays unless remove was called.
    ~ZoWorkingCopy();
    ZoWorkingCopy(const ZoWorkingCopy &) = delete;
    ZoWorkingCopy &operator=(const ZoWorkingCopy &) = delete;

    // Takes the first free name "<p_source>.NNN.bak" (NNN from 000 to 999) for a copy of
    // p_source, where the copy fits; only a taken name moves on to the next one. The file
    // stays empty until copyInBackground fills it.
    Result reserve(const QString &p_source);
    // Copies the source into the reserved file on a thread of its own, then runs p_adopt,
    // or p_dropped when the copy failed or p_adopt did not take it. Once, after reserve.
    void copyInBackground(Adopt p_adopt, Dropped p_dropped);
    // Tells a copy under way to stop and waits until its thread ended; p_adopt and p_dropped
    // have run, or never will, when it returns. Never call it from within them.
    void stop();
    bool isStopping() const { return stopping.load(); }
    // The copy's path; empty until reserve succeeded.
    QString path() const { return copyPath; }
    // Stops a copy under way, deletes the file and releases its lock.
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
    // Run on the copying thread before the first byte is copied, with the flag stop() sets.
    // Tests replace it to hold a copy under way; null runs nothing.
    using CopyGate = void (*)(const std::atomic<bool> &p_stopping);
    static void setCopyGate(CopyGate p_gate);

private:
    // The copying thread's work: whether the file now holds the whole source, unchanged.
    bool copyWhole();

    QString copyPath;
    // The copy, open for writing and locked while the document lives.
    int lockDescriptor = -1;
    // The source as it was when the name was taken; open until the copy ended.
    int sourceDescriptor = -1;
    long long sourceSize = 0;
    long long sourceModifiedSeconds = 0;
    long long sourceModifiedNanoseconds = 0;
    std::atomic<bool> stopping{false};
    std::thread copier;
};

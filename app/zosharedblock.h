// A block of memory that this user's processes share through a file in a folder only the
// user can enter, guarded by a lock on that file. Unlike a shared-memory segment and a
// system semaphore under well-known names in the shared temporary folder, nothing of it
// can be made first or held by another user, and every wait for it is bounded.
#pragma once

#include <QString>

class ZoSharedBlock
{
public:
    enum Error
    {
        NoError = 0,
        // There is no file yet: the running instance has not made its block.
        NotFound = 1,
        // The file may not be used: not a plain file, not the user's alone, too small, or
        // it cannot be opened or mapped.
        NoAccess = 2
    };

    ~ZoSharedBlock();
    ZoSharedBlock(const ZoSharedBlock &) = delete;
    ZoSharedBlock &operator=(const ZoSharedBlock &) = delete;

    // The running instance's block at p_path: made, or taken over from an instance that
    // died, grown to p_size bytes and cleared. Null when it cannot be had or is not this
    // user's alone.
    static ZoSharedBlock *create(const QString &p_path, int p_size);
    // A later start's view of the block at p_path; null with p_error set when it cannot
    // be used.
    static ZoSharedBlock *attach(const QString &p_path, int p_size, Error *p_error = nullptr);

    // Takes the lock when it is free at once; never waits, so that the running
    // instance's poll can never freeze its window.
    bool tryLock();
    // Tries for at most p_timeoutMs.
    bool lock(int p_timeoutMs);
    void unlock();

    char *data() const { return memory; }
    int size() const { return bytes; }
    QString path() const { return filePath; }
    // Removes the file, so that later starts no longer find a block nobody reads.
    void remove();

private:
    ZoSharedBlock() = default;
    static ZoSharedBlock *open(const QString &p_path, int p_size, bool p_create, Error *p_error);

    QString filePath;
    int descriptor = -1;
    char *memory = nullptr;
    int bytes = 0;
    bool locked = false;
};

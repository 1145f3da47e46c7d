// A file read whole into memory through a descriptor already open on it, on a thread of its
// own, so that the window goes on while megabytes are read and first touched.
#pragma once

#include <QByteArray>

#include <functional>
#include <thread>

class ZoWholeFileRead
{
public:
    // Takes p_descriptor, open on the file, and reads p_size bytes from its start. The
    // descriptor stays open until the read is destroyed, so that its owner can still tell
    // through it which file was read and whether it changed.
    ZoWholeFileRead(int p_descriptor, qint64 p_size);
    // Waits for a read under way and closes the descriptor.
    ~ZoWholeFileRead();
    ZoWholeFileRead(const ZoWholeFileRead &) = delete;
    ZoWholeFileRead &operator=(const ZoWholeFileRead &) = delete;

    int descriptor() const { return fileDescriptor; }
    // Reads on a thread of its own, then runs p_done on that thread. Once, before bytes().
    void start(std::function<void()> p_done);
    // The bytes: waits for the read started, or reads here when none was started. Empty when
    // the file held fewer bytes or could not be read.
    QByteArray bytes();

private:
    // The reading itself, on whichever thread reads.
    void readWhole();

    int fileDescriptor;
    qint64 size;
    QByteArray read;
    bool done = false;
    std::thread reader;
};

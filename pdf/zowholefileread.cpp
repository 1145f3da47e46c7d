// Reading a file whole into memory on a thread of its own.
#include "pdf/zowholefileread.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

ZoWholeFileRead::ZoWholeFileRead(int p_descriptor, qint64 p_size) : fileDescriptor(p_descriptor), size(p_size)
{
}

ZoWholeFileRead::~ZoWholeFileRead()
{
    if (reader.joinable())
        reader.join();
    if (fileDescriptor >= 0)
        ::close(fileDescriptor);
}

void ZoWholeFileRead::start(std::function<void()> p_done)
{
    if (done || reader.joinable())
        return;
    try {
        reader = std::thread([this, finished = std::move(p_done)] {
            readWhole();
            if (finished)
                finished();
        });
    } catch (const std::system_error &) {
        // Without a thread the owner reads when it asks for the bytes.
    }
}

QByteArray ZoWholeFileRead::bytes()
{
    if (reader.joinable())
        reader.join();
    if (!done)
        readWhole();
    return read;
}

void ZoWholeFileRead::readWhole()
{
    done = true;
    // A QByteArray holds at most a little under 2 GB.
    if (fileDescriptor < 0 || size <= 0 || size >= 0x7fff0000)
        return;
    QByteArray bytes(static_cast<int>(size), Qt::Uninitialized);
    qint64 at = 0;
    while (at < size) {
        const ssize_t length = ::pread(fileDescriptor, bytes.data() + at, static_cast<size_t>(size - at), at);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return;
        at += length;
    }
    read = bytes;
}

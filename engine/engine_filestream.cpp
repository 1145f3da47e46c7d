// The buffered file stream MuPDF parses documents on disk through.
#include "engine/engine_filestream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Objects in page order usually follow one another in the file, so one window holds many.
constexpr size_t WindowSize = 64 * 1024;

// State behind one stream, shared by its callbacks and the zo_buffered_file functions. Bytes come
// either from the descriptor through the window or from memory. The stream's rp and wp point into
// whichever is in use, and its pos is the file offset that belongs to wp.
struct BufferedFile
{
    // -1 once the stream reads memory instead.
    int descriptor;
    // The whole file in the caller's memory, which outlives the stream; null while the
    // stream reads its descriptor.
    const unsigned char *memory;
    size_t memorySize;
    // The window holds the file's bytes from windowStart on.
    int64_t windowStart;
    // Zero before the first read and after a read at the end of the file, which tells seekWindow
    // that there is nothing to reuse.
    size_t windowLength;
    unsigned char window[WindowSize];
};

// Refills the stream when its bytes are used up: sets rp, wp and pos, then returns the first new
// byte already consumed, or EOF. Its address also serves to recognise streams made by
// zo_open_buffered_file.
int nextWindow(fz_context *p_ctx, fz_stream *p_stream, size_t)
{
    auto *file = static_cast<BufferedFile *>(p_stream->state);
    // The stream's position is the end of what it handed out, which is where it goes on.
    const int64_t at = p_stream->pos;
    if (file->memory) {
        // A seek may have gone past the end; clamping then makes rp equal wp, which is reported as
        // EOF.
        const size_t from = std::min(static_cast<size_t>(at), file->memorySize);
        p_stream->rp = const_cast<unsigned char *>(file->memory) + from;
        p_stream->wp = const_cast<unsigned char *>(file->memory) + file->memorySize;
        // The whole rest of the memory is handed out at once, so pos moves to its end.
        p_stream->pos = static_cast<int64_t>(file->memorySize);
        if (p_stream->rp == p_stream->wp)
            return EOF;
        return *p_stream->rp++;
    }
    ssize_t length;
    do {
        // pread takes the offset explicitly and leaves the descriptor's own offset alone, so
        // descriptors duplicated from it cannot disturb the stream. A read interrupted by a signal
        // is repeated.
        length = pread(file->descriptor, file->window, WindowSize, static_cast<off_t>(at));
    } while (length < 0 && errno == EINTR);
    if (length < 0)
        fz_throw(p_ctx, FZ_ERROR_GENERIC, "read error: %s", std::strerror(errno));
    file->windowStart = at;
    file->windowLength = static_cast<size_t>(length);
    p_stream->rp = file->window;
    p_stream->wp = file->window + length;
    p_stream->pos = at + length;
    if (length == 0)
        return EOF;
    return *p_stream->rp++;
}

// fz_seek has made a relative seek absolute already.
void seekWindow(fz_context *p_ctx, fz_stream *p_stream, int64_t p_offset, int p_whence)
{
    auto *file = static_cast<BufferedFile *>(p_stream->state);
    int64_t target = p_offset;
    if (p_whence == SEEK_END && file->memory) {
        target = static_cast<int64_t>(file->memorySize) + p_offset;
    } else if (p_whence == SEEK_END) {
        struct stat info;
        if (fstat(file->descriptor, &info) != 0)
            fz_throw(p_ctx, FZ_ERROR_GENERIC, "cannot seek: %s", std::strerror(errno));
        target = static_cast<int64_t>(info.st_size) + p_offset;
    }
    if (target < 0)
        fz_throw(p_ctx, FZ_ERROR_GENERIC, "cannot seek before the start of the file");
    // A target inside the window needs no read. With windowStart 65536, a full window and target
    // 70000, rp moves to byte 4464 and pos becomes 131072; the 61072 bytes left before wp put the
    // logical position at 70000.
    const int64_t windowEnd = file->windowStart + static_cast<int64_t>(file->windowLength);
    if (file->windowLength > 0 && target >= file->windowStart && target < windowEnd) {
        p_stream->rp = file->window + (target - file->windowStart);
        p_stream->wp = file->window + file->windowLength;
        p_stream->pos = windowEnd;
        return;
    }
    // Leaves the stream with no bytes to hand out, so the next read calls nextWindow, which
    // continues at pos. Nothing is read here, and a target past the end shows up as EOF only then.
    p_stream->rp = p_stream->wp = file->window;
    p_stream->pos = target;
}

void dropFile(fz_context *p_ctx, void *p_state)
{
    auto *file = static_cast<BufferedFile *>(p_state);
    // The descriptor is -1 after the switch to memory, when it was closed already. The memory
    // itself belongs to the caller and is not freed.
    if (file->descriptor >= 0)
        close(file->descriptor);
    fz_free(p_ctx, file);
}

} // namespace

// Device and inode reveal a file replaced under the same name; size and modification time reveal
// one changed in place.
bool zo_file_identity_equal(const ZoFileIdentity &p_a, const ZoFileIdentity &p_b)
{
    return p_a.device == p_b.device && p_a.inode == p_b.inode && p_a.size == p_b.size &&
           p_a.modifiedSeconds == p_b.modifiedSeconds && p_a.modifiedNanoseconds == p_b.modifiedNanoseconds;
}

// Asks the open descriptor instead of a path, so the answer is about the file actually being read
// even if its name now leads elsewhere. On failure *p_identity is left unchanged.
bool zo_file_identity_of(int p_descriptor, ZoFileIdentity *p_identity)
{
    struct stat info;
    if (fstat(p_descriptor, &info) != 0)
        return false;
    p_identity->device = static_cast<unsigned long long>(info.st_dev);
    p_identity->inode = static_cast<unsigned long long>(info.st_ino);
    p_identity->size = static_cast<long long>(info.st_size);
    p_identity->modifiedSeconds = static_cast<long long>(info.st_mtim.tv_sec);
    p_identity->modifiedNanoseconds = static_cast<long long>(info.st_mtim.tv_nsec);
    return true;
}

bool zo_buffered_file_unchanged(fz_stream *p_stream, const ZoFileIdentity &p_expected)
{
    // The callback test must come before the cast below, as the state of any other stream is not a
    // BufferedFile. A stream switched to memory gives false, since fstat fails on descriptor -1.
    if (!p_stream || p_stream->next != nextWindow)
        return false;
    ZoFileIdentity now;
    return zo_file_identity_of(static_cast<BufferedFile *>(p_stream->state)->descriptor, &now) &&
           zo_file_identity_equal(now, p_expected);
}

// Makes the stream continue on a copy of its file. Everything is checked before the old descriptor
// is closed, so a false result leaves the stream reading as before.
bool zo_buffered_file_switch(fz_stream *p_stream, const char *p_copyPath, int p_copiedFrom,
                             const ZoFileIdentity &p_expected, ZoFileIdentity *p_copied)
{
    if (!p_stream || p_stream->next != nextWindow || !p_copyPath)
        return false;
    auto *file = static_cast<BufferedFile *>(p_stream->state);
    ZoFileIdentity read;
    ZoFileIdentity copiedFrom;
    // Both the file being read and the one the copy was made from must still match the expected
    // identity; otherwise the copy may hold other bytes than the stream has parsed so far.
    if (!zo_file_identity_of(file->descriptor, &read) || !zo_file_identity_equal(read, p_expected) ||
        !zo_file_identity_of(p_copiedFrom, &copiedFrom) || !zo_file_identity_equal(copiedFrom, p_expected))
        return false;
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    const int copy = open(p_copyPath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (copy < 0)
        return false;
    struct stat info;
    ZoFileIdentity copied;
    // The copy must be a regular file of the expected size and a different file from the original.
    // Contents are not compared, so the caller has to supply a true copy.
    if (fstat(copy, &info) != 0 || !S_ISREG(info.st_mode) || !zo_file_identity_of(copy, &copied) ||
        copied.size != p_expected.size || (copied.device == p_expected.device && copied.inode == p_expected.inode)) {
        close(copy);
        return false;
    }
    // The window holds the same bytes either file gives, so it stays.
    close(file->descriptor);
    file->descriptor = copy;
    if (p_copied)
        *p_copied = copied;
    return true;
}

// The caller owns the returned descriptor and must close it; -1 means that the file changed, the
// stream does not fit or the duplication failed.
int zo_buffered_file_duplicate(fz_stream *p_stream, const ZoFileIdentity &p_expected)
{
    if (!zo_buffered_file_unchanged(p_stream, p_expected))
        return -1;
    return fcntl(static_cast<BufferedFile *>(p_stream->state)->descriptor, F_DUPFD_CLOEXEC, 0);
}

bool zo_buffered_file_switch_to_memory(fz_stream *p_stream, const unsigned char *p_data, size_t p_size,
                                       int p_readFrom, const ZoFileIdentity &p_expected)
{
    // The negative size is ruled out before the cast to unsigned, which would turn it into a huge
    // number.
    if (!p_stream || p_stream->next != nextWindow || !p_data || p_expected.size < 0 ||
        static_cast<unsigned long long>(p_expected.size) != p_size)
        return false;
    ZoFileIdentity readFrom;
    if (!zo_buffered_file_unchanged(p_stream, p_expected) || !zo_file_identity_of(p_readFrom, &readFrom) ||
        !zo_file_identity_equal(readFrom, p_expected))
        return false;
    auto *file = static_cast<BufferedFile *>(p_stream->state);
    // The window holds the same bytes the memory does, so it stays.
    close(file->descriptor);
    // Makes the switch final: later identity checks fail on -1, so the stream can be neither
    // switched again nor duplicated.
    file->descriptor = -1;
    file->memory = p_data;
    file->memorySize = p_size;
    return true;
}

fz_stream *zo_open_buffered_file(fz_context *p_ctx, const char *p_path, ZoFileIdentity *p_opened,
                                 const ZoFileIdentity *p_expected)
{
    const int descriptor = open(p_path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        fz_throw(p_ctx, FZ_ERROR_GENERIC, "cannot open %s: %s", p_path, std::strerror(errno));
    ZoFileIdentity identity = {};
    // Taken from the descriptor just opened, so there is no gap in which the path could come to
    // mean another file. A failure matters only if the caller asked for an identity or a
    // comparison.
    const bool identified = zo_file_identity_of(descriptor, &identity);
    if ((p_opened || p_expected) && !identified) {
        close(descriptor);
        fz_throw(p_ctx, FZ_ERROR_GENERIC, "cannot look at %s: %s", p_path, std::strerror(errno));
    }
    if (p_expected && !zo_file_identity_equal(identity, *p_expected)) {
        close(descriptor);
        fz_throw(p_ctx, FZ_ERROR_GENERIC, "%s changed since the document was opened", p_path);
    }
    if (p_opened)
        *p_opened = identity;
    BufferedFile *file = nullptr;
    fz_try(p_ctx)
    {
        file = static_cast<BufferedFile *>(fz_malloc(p_ctx, sizeof(BufferedFile)));
    }
    fz_catch(p_ctx)
    {
        // Nothing owns the descriptor until it is stored in the state, so a failed allocation has
        // to close it here.
        close(descriptor);
        fz_rethrow(p_ctx);
    }
    file->descriptor = descriptor;
    file->memory = nullptr;
    file->memorySize = 0;
    file->windowStart = 0;
    file->windowLength = 0;
    // fz_new_stream drops the state through dropFile when it fails.
    fz_stream *stream = fz_new_stream(p_ctx, file, nextWindow, dropFile);
    // Set separately because fz_new_stream takes only the refill and drop callbacks.
    stream->seek = seekWindow;
    return stream;
}

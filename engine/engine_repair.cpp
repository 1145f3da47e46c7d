// The cross-reference check at open: every entry's offset must lead to the header of its
// own object, exactly as MuPDF's parser reads it; any entry in doubt is left to MuPDF.
#include "engine/engine_repair.h"

#include <algorithm>
#include <cstring>

namespace {

// The file is read in windows of this size, in the order of the offsets, so that a file
// with many objects is read once instead of once per object.
constexpr size_t WindowSize = 64 * 1024;
// A header longer than this (much white space, comments) is left to MuPDF.
constexpr size_t HeaderLimit = 64;
// MuPDF's parser refuses generation numbers from here on.
constexpr long GenerationLimit = 65536;

struct Offset
{
    int64_t offset;
    int number;
};

bool isWhite(unsigned char p_char)
{
    return p_char == 0 || p_char == '\t' || p_char == '\n' || p_char == '\f' || p_char == '\r' || p_char == ' ';
}

bool isDelimiter(unsigned char p_char)
{
    return std::strchr("()<>[]{}/%", p_char) != nullptr && p_char != 0;
}

// Reads a run of digits at *p_at as a number no larger than p_limit; false for none or a
// larger one.
bool readNumber(const unsigned char *p_bytes, size_t p_size, size_t *p_at, long p_limit, long *p_value)
{
    size_t at = *p_at;
    long value = 0;
    while (at < p_size && p_bytes[at] >= '0' && p_bytes[at] <= '9') {
        value = value * 10 + (p_bytes[at] - '0');
        if (value > p_limit)
            return false;
        ++at;
    }
    if (at == *p_at)
        return false;
    *p_at = at;
    *p_value = value;
    return true;
}

bool skipWhite(const unsigned char *p_bytes, size_t p_size, size_t *p_at)
{
    const size_t start = *p_at;
    while (*p_at < p_size && isWhite(p_bytes[*p_at]))
        ++*p_at;
    return *p_at > start;
}

// Whether the bytes begin with the plain header "p_number gen obj": integers of digits only,
// separated by white space, with "obj" ending at white space, a delimiter or the end of the
// file. Whatever MuPDF's lexer might read differently (signs, comments, a number running
// into a dot) is reported as not matching, so that MuPDF decides.
bool headerMatches(const unsigned char *p_bytes, size_t p_size, bool p_endOfFile, int p_number)
{
    size_t at = 0;
    long number = 0;
    long generation = 0;
    skipWhite(p_bytes, p_size, &at);
    if (!readNumber(p_bytes, p_size, &at, PDF_MAX_OBJECT_NUMBER, &number) || number != p_number)
        return false;
    if (!skipWhite(p_bytes, p_size, &at))
        return false;
    if (!readNumber(p_bytes, p_size, &at, GenerationLimit - 1, &generation))
        return false;
    if (!skipWhite(p_bytes, p_size, &at))
        return false;
    if (p_size - at < 3 || std::memcmp(p_bytes + at, "obj", 3) != 0)
        return false;
    at += 3;
    if (at == p_size)
        return p_endOfFile;
    return isWhite(p_bytes[at]) || isDelimiter(p_bytes[at]);
}

// Fills the window from p_offset on; a read error leaves it empty, which makes every entry
// in it doubtful.
size_t readWindow(fz_context *p_ctx, fz_stream *p_file, int64_t p_offset, unsigned char *p_window)
{
    size_t length = 0;
    fz_var(length);
    fz_try(p_ctx)
    {
        fz_seek(p_ctx, p_file, p_offset, SEEK_SET);
        length = fz_read(p_ctx, p_file, p_window, WindowSize);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow_if(p_ctx, FZ_ERROR_MEMORY);
        length = 0;
    }
    return length;
}

// Reads the file in windows as the offsets come, so that offsets in ascending order read
// each byte of it at most once.
struct HeaderReader
{
    fz_context *ctx;
    fz_stream *file;
    unsigned char *window;
    int64_t windowStart = -1;
    size_t windowLength = 0;
    bool windowAtEnd = false;

    bool matches(int64_t p_offset, int p_number)
    {
        if (p_offset < 0)
            return false;
        const bool inWindow =
            windowStart >= 0 && p_offset >= windowStart &&
            (p_offset + static_cast<int64_t>(HeaderLimit) <= windowStart + static_cast<int64_t>(windowLength) ||
             (windowAtEnd && p_offset <= windowStart + static_cast<int64_t>(windowLength)));
        if (!inWindow) {
            windowStart = p_offset;
            windowLength = readWindow(ctx, file, p_offset, window);
            windowAtEnd = windowLength < WindowSize;
        }
        const size_t at = static_cast<size_t>(p_offset - windowStart);
        const size_t available = std::min(windowLength - at, HeaderLimit);
        const bool endOfFile = windowAtEnd && at + available == windowLength;
        return headerMatches(window + at, available, endOfFile, p_number);
    }
};

// The entries still to be checked: in use, at a file offset, and not read yet (objects read
// already were read through MuPDF's own check).
bool needsCheck(const pdf_xref_entry *p_entry)
{
    return p_entry && p_entry->type == 'n' && !p_entry->obj;
}

// Has MuPDF read object p_number the way any later read would, which repairs the document
// when the entry does not lead to the object. Errors other than running out of memory are
// MuPDF's usual report of an unreadable object and are left for later reads to meet.
void readThroughMuPdf(fz_context *p_ctx, pdf_document *p_pdf, int p_number)
{
    fz_try(p_ctx)
    {
        pdf_cache_object(p_ctx, p_pdf, p_number);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow_if(p_ctx, FZ_ERROR_MEMORY);
    }
}

} // namespace

void zo_document_repair_now_if_needed(fz_context *p_ctx, pdf_document *p_pdf)
{
    // MuPDF tries to repair once; after that no read repairs again.
    if (pdf_was_repaired(p_ctx, p_pdf) || !p_pdf->file)
        return;

    const int length = pdf_xref_len(p_ctx, p_pdf);
    Offset *offsets = nullptr;
    int *doubtful = nullptr;
    unsigned char *window = nullptr;
    fz_var(offsets);
    fz_var(doubtful);
    fz_var(window);
    fz_try(p_ctx)
    {
        window = static_cast<unsigned char *>(fz_malloc(p_ctx, WindowSize));
        HeaderReader reader{p_ctx, p_pdf->file, window};
        int doubtfulCount = 0;
        int doubtfulCapacity = 0;
        auto check = [&](int64_t p_offset, int p_number) {
            if (reader.matches(p_offset, p_number))
                return;
            if (doubtfulCount == doubtfulCapacity) {
                doubtfulCapacity = std::max(64, doubtfulCapacity * 2);
                doubtful = fz_realloc_array(p_ctx, doubtful, doubtfulCapacity, int);
            }
            doubtful[doubtfulCount++] = p_number;
        };

        // The file is read in the order of the offsets. Writers mostly number objects in the
        // order they write them, so entries are checked as they come, with nothing gathered
        // or sorted, as long as their offsets ascend; from the first one that does not, the
        // rest are gathered and sorted.
        int number = 1;
        int64_t previous = -1;
        for (; number < length; ++number) {
            const pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, p_pdf, number);
            if (!needsCheck(entry))
                continue;
            if (entry->ofs < previous)
                break;
            previous = entry->ofs;
            check(entry->ofs, number);
        }
        if (number < length) {
            int count = 0;
            offsets = fz_malloc_array(p_ctx, length - number, Offset);
            for (; number < length; ++number) {
                const pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, p_pdf, number);
                if (needsCheck(entry))
                    offsets[count++] = Offset{entry->ofs, number};
            }
            std::sort(offsets, offsets + count,
                      [](const Offset &p_a, const Offset &p_b) { return p_a.offset < p_b.offset; });
            for (int i = 0; i < count; ++i)
                check(offsets[i].offset, offsets[i].number);
        }

        // One repair rebuilds every entry, so the first entry that repairs ends the work.
        for (int i = 0; i < doubtfulCount && !pdf_was_repaired(p_ctx, p_pdf); ++i)
            readThroughMuPdf(p_ctx, p_pdf, doubtful[i]);
    }
    fz_always(p_ctx)
    {
        fz_free(p_ctx, window);
        fz_free(p_ctx, doubtful);
        fz_free(p_ctx, offsets);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

bool zo_document_repaired_since_open(fz_context *p_ctx, const ZoEngineDocument *p_document)
{
    return pdf_was_repaired(p_ctx, p_document->pdf) && !p_document->repairedAtOpen;
}

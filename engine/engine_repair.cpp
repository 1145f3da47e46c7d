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
        int count = 0;
        offsets = fz_malloc_array(p_ctx, std::max(length, 1), Offset);
        for (int number = 1; number < length; ++number) {
            const pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, p_pdf, number);
            // Objects read already were read through MuPDF's own check.
            if (entry && entry->type == 'n' && !entry->obj)
                offsets[count++] = Offset{entry->ofs, number};
        }
        std::sort(offsets, offsets + count,
                  [](const Offset &p_a, const Offset &p_b) { return p_a.offset < p_b.offset; });

        int doubtfulCount = 0;
        doubtful = fz_malloc_array(p_ctx, std::max(count, 1), int);
        window = static_cast<unsigned char *>(fz_malloc(p_ctx, WindowSize));
        int64_t windowStart = -1;
        size_t windowLength = 0;
        bool windowAtEnd = false;
        for (int i = 0; i < count; ++i) {
            const int64_t offset = offsets[i].offset;
            const bool inWindow = windowStart >= 0 && offset >= windowStart &&
                                  (offset + static_cast<int64_t>(HeaderLimit) <=
                                       windowStart + static_cast<int64_t>(windowLength) ||
                                   (windowAtEnd && offset <= windowStart + static_cast<int64_t>(windowLength)));
            if (offset >= 0 && !inWindow) {
                windowStart = offset;
                windowLength = readWindow(p_ctx, p_pdf->file, offset, window);
                windowAtEnd = windowLength < WindowSize;
            }
            bool matches = false;
            if (offset >= 0) {
                const size_t at = static_cast<size_t>(offset - windowStart);
                const size_t available = std::min(windowLength - at, HeaderLimit);
                const bool endOfFile = windowAtEnd && at + available == windowLength;
                matches = headerMatches(window + at, available, endOfFile, offsets[i].number);
            }
            if (!matches)
                doubtful[doubtfulCount++] = offsets[i].number;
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

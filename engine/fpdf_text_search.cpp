// Search in a text page by character index. The rules:
// - A hit is a run of characters that reads as the query. Letters compare without case unless
//   FPDF_MATCHCASE is set. A run of whitespace in the query matches a run of one or more
//   whitespace characters of the text, generated spaces and line breaks included, so a query
//   finds words that a line break separates. Inside a word, a line-end hyphen (type 3) and the
//   line break after it are passed over: "example" and "exam-ple" both find "exam-" + "ple".
//   A hit never begins with a character passed over.
// - With FPDF_MATCHWHOLEWORD a hit that begins with a letter or digit must not continue a word
//   before it, and one that ends with a letter or digit must not be continued after it; a word
//   hyphenated at a line end is one word.
// - A search keeps two positions. FindNext takes the first hit that begins at or after the
//   next position, FindPrev the last hit (by its first character) that ends at or before the
//   previous position. FindStart sets both to the start index. After a hit the next position
//   is the character after it and the previous position the character before it, so the
//   steps never overlap; with FPDF_CONSECUTIVE they are the hit's second and last-but-one
//   characters, so overlapping hits come one by one. A find that fails moves nothing.
#include "engine/engine_internal.h"
#include "engine/engine_text.h"

#include <algorithm>

struct ZoEngineTextSearch
{
    ZoEngineTextPage *textPage;
    // Folded to lower case unless the search matches case.
    unsigned short *query;
    int queryLength;
    unsigned long flags;
    int nextPosition;
    int previousPosition;
    int resultFirst;
    int resultCount;
};

namespace {

bool isSpace(unsigned short p_unit)
{
    switch (p_unit) {
    case 0x09:
    case 0x0A:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return p_unit >= 0x2000 && p_unit <= 0x200A;
    }
}

unsigned short fold(unsigned short p_unit)
{
    // Most text is ASCII; MuPDF's Unicode table is a search.
    if (p_unit < 0x80)
        return p_unit >= 'A' && p_unit <= 'Z' ? static_cast<unsigned short>(p_unit + ('a' - 'A')) : p_unit;
    if (p_unit >= 0xD800 && p_unit <= 0xDFFF)
        return p_unit;
    const int lower = fz_tolower(p_unit);
    return lower > 0 && lower <= 0xFFFF ? static_cast<unsigned short>(lower) : p_unit;
}

bool isLineBreak(const ZoTextChar &p_char)
{
    return p_char.type == ZoTextCharGenerated && (p_char.unicode == 13 || p_char.unicode == 10);
}

bool isWordChar(const ZoTextChar &p_char)
{
    return zo_text_is_word_char(p_char.unicode);
}

int skipLineBreak(const ZoEngineTextPage *p_page, int p_index)
{
    while (p_index < p_page->count && isLineBreak(p_page->chars[p_index]))
        ++p_index;
    return p_index;
}

// The end (exclusive) of the hit that begins at p_first, or -1.
int matchAt(const ZoEngineTextSearch *p_search, int p_first)
{
    const ZoEngineTextPage *page = p_search->textPage;
    const bool matchCase = p_search->flags & FPDF_MATCHCASE;
    const unsigned short *query = p_search->query;
    const int length = p_search->queryLength;
    int i = p_first;
    int q = 0;
    while (q < length) {
        if (isSpace(query[q])) {
            while (q < length && isSpace(query[q]))
                ++q;
            if (i >= page->count || !isSpace(page->chars[i].unicode))
                return -1;
            while (i < page->count && isSpace(page->chars[i].unicode))
                ++i;
            continue;
        }
        if (i >= page->count)
            return -1;
        const ZoTextChar &character = page->chars[i];
        const unsigned short unit = matchCase ? character.unicode : fold(character.unicode);
        if (unit != query[q]) {
            if (character.type != ZoTextCharHyphen || i == p_first)
                return -1;
            i = skipLineBreak(page, i + 1);
            continue;
        }
        ++i;
        ++q;
        if (character.type == ZoTextCharHyphen && q < length && !isSpace(query[q]))
            i = skipLineBreak(page, i);
    }
    return i;
}

bool continuesWordBefore(const ZoEngineTextPage *p_page, int p_first)
{
    int i = p_first - 1;
    if (i >= 0 && isWordChar(p_page->chars[i]))
        return true;
    while (i >= 0 && isLineBreak(p_page->chars[i]))
        --i;
    return i >= 0 && i < p_first - 1 && p_page->chars[i].type == ZoTextCharHyphen;
}

bool continuesWordAfter(const ZoEngineTextPage *p_page, int p_end)
{
    return p_end < p_page->count && (isWordChar(p_page->chars[p_end]) || p_page->chars[p_end].type == ZoTextCharHyphen);
}

bool isWholeWord(const ZoEngineTextPage *p_page, int p_first, int p_end)
{
    if (isWordChar(p_page->chars[p_first]) && continuesWordBefore(p_page, p_first))
        return false;
    return !(isWordChar(p_page->chars[p_end - 1]) && continuesWordAfter(p_page, p_end));
}

// The end of an acceptable hit at p_first, or -1.
int hitAt(const ZoEngineTextSearch *p_search, int p_first)
{
    const int end = matchAt(p_search, p_first);
    if (end < 0)
        return -1;
    if ((p_search->flags & FPDF_MATCHWHOLEWORD) && !isWholeWord(p_search->textPage, p_first, end))
        return -1;
    return end;
}

void takeHit(ZoEngineTextSearch *p_search, int p_first, int p_end)
{
    p_search->resultFirst = p_first;
    p_search->resultCount = p_end - p_first;
    if (p_search->flags & FPDF_CONSECUTIVE) {
        p_search->nextPosition = p_first + 1;
        p_search->previousPosition = p_end - 2;
    } else {
        p_search->nextPosition = p_end;
        p_search->previousPosition = p_first - 1;
    }
}

void freeSearch(fz_context *p_ctx, ZoEngineTextSearch *p_search)
{
    fz_free(p_ctx, p_search->query);
    fz_free(p_ctx, p_search);
}

} // namespace

extern "C" {

FPDF_SCHHANDLE FPDFText_FindStart(FPDF_TEXTPAGE p_textPage, FPDF_WIDESTRING p_findWhat, unsigned long p_flags,
                                  int p_startIndex)
{
    if (!p_textPage || !p_findWhat)
        return nullptr;
    int length = 0;
    while (p_findWhat[length])
        ++length;
    return zo_engine_call<FPDF_SCHHANDLE>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_SCHHANDLE {
        auto *search = static_cast<ZoEngineTextSearch *>(fz_calloc(ctx, 1, sizeof(ZoEngineTextSearch)));
        fz_try(ctx)
        {
            search->query = fz_malloc_array(ctx, length + 1, unsigned short);
        }
        fz_catch(ctx)
        {
            fz_free(ctx, search);
            fz_rethrow(ctx);
        }
        const bool matchCase = p_flags & FPDF_MATCHCASE;
        for (int i = 0; i < length; ++i)
            search->query[i] = matchCase ? p_findWhat[i] : fold(p_findWhat[i]);
        search->query[length] = 0;
        search->queryLength = length;
        search->textPage = p_textPage;
        search->flags = p_flags;
        const int count = p_textPage->count;
        if (p_startIndex < 0) {
            search->nextPosition = count;
            search->previousPosition = count - 1;
        } else {
            search->nextPosition = std::min(p_startIndex, count);
            search->previousPosition = std::min(p_startIndex, count - 1);
        }
        return search;
    });
}

FPDF_BOOL FPDFText_FindNext(FPDF_SCHHANDLE p_search)
{
    if (!p_search)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *) -> FPDF_BOOL {
        if (p_search->queryLength == 0)
            return 0;
        const int count = p_search->textPage->count;
        for (int first = std::max(p_search->nextPosition, 0); first < count; ++first) {
            const int end = hitAt(p_search, first);
            if (end >= 0) {
                takeHit(p_search, first, end);
                return 1;
            }
        }
        return 0;
    });
}

FPDF_BOOL FPDFText_FindPrev(FPDF_SCHHANDLE p_search)
{
    if (!p_search)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *) -> FPDF_BOOL {
        if (p_search->queryLength == 0)
            return 0;
        const int limit = p_search->previousPosition;
        for (int first = std::min(limit, p_search->textPage->count - 1); first >= 0; --first) {
            const int end = hitAt(p_search, first);
            if (end >= 0 && end - 1 <= limit) {
                takeHit(p_search, first, end);
                return 1;
            }
        }
        return 0;
    });
}

int FPDFText_GetSchResultIndex(FPDF_SCHHANDLE p_search)
{
    if (!p_search)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *) { return p_search->resultFirst; });
}

int FPDFText_GetSchCount(FPDF_SCHHANDLE p_search)
{
    if (!p_search)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *) { return p_search->resultCount; });
}

void FPDFText_FindClose(FPDF_SCHHANDLE p_search)
{
    if (!p_search)
        return;
    freeSearch(zo_engine_release_context(), p_search);
}

} // extern "C"

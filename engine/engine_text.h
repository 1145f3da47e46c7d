// What a text page is made of, for the text functions of engine/ and engine_ext/.
#pragma once

#include "engine/engine_internal.h"
#include "engine/fpdf_text.h"

#include <mupdf/fitz.h>

// Character types (FPDFText_GetCharType).
enum ZoTextCharType
{
    ZoTextCharNormal = 0,
    // A space or line break the layer generated; no glyph.
    ZoTextCharGenerated = 1,
    // A glyph without a Unicode mapping; its code is U+FFFD.
    ZoTextCharNotUnicode = 2,
    // A hyphen that ends a line in the middle of a word.
    ZoTextCharHyphen = 3,
};

struct ZoTextChar
{
    // One UTF-16 code unit.
    unsigned short unicode;
    unsigned char type;
    float angle;
    // User space. The baseline runs from origin in the text's direction.
    fz_point origin;
    // User space, as its names say for upright text: ll to lr runs along the text's
    // direction on the descent side, ul to ur on the ascent side.
    fz_quad quad;
};

struct ZoEngineTextPage
{
    ZoTextChar *chars;
    int count;
    int capacity;
    // The page read and its content version at that moment; the page must outlive the text
    // page. The map from characters to the page's text objects is built by engine_ext on first
    // use and freed through dropObjectMap.
    FPDF_PAGE page;
    unsigned long contentVersion;
    void *objectMap;
    void (*dropObjectMap)(void *p_objectMap);
    // Set when the array is scratch that the next page fills again (engine_ext's text
    // readers): it keeps the size it grew to instead of being allocated, grown and trimmed
    // for every page, which on a worker thread costs fresh memory pages each time.
    int reuse;
};

// Fills p_textPage (zeroed, its `page` set by the caller or null) with the text of MuPDF's
// page, whose dictionary is p_pageObject, by the rules of fpdf_text.cpp. p_document keeps
// the measured Type 3 glyphs; p_cookie, when given, can stop the content's run from another
// thread: false then, with no characters. Only p_ctx's thread uses the page and the document
// meanwhile. Throws; p_textPage's characters are the caller's to free either way.
bool zo_text_page_fill(fz_context *p_ctx, pdf_page *p_page, pdf_obj *p_pageObject, ZoEngineDocument *p_document,
                       fz_cookie *p_cookie, ZoEngineTextPage *p_textPage);

// The character at p_index, or null for a null page or a bad index.
const ZoTextChar *zo_text_char(FPDF_TEXTPAGE p_textPage, int p_index);

// The boundary of the per-character readers: p_read(character) for the character at
// p_index, p_failValue for a null page or a bad index.
template <typename T, typename Read>
T zo_text_char_read(FPDF_TEXTPAGE p_textPage, int p_index, T p_failValue, Read &&p_read)
{
    return zo_engine_call<T>(p_failValue, FPDF_ERR_UNKNOWN, [&](fz_context *) -> T {
        const ZoTextChar *character = zo_text_char(p_textPage, p_index);
        return character ? p_read(*character) : p_failValue;
    });
}

// Letters, marks and digits: what whole words and hyphenated words are made of. UTF-16
// surrogates count as letters.
bool zo_text_is_word_char(unsigned int p_unit);

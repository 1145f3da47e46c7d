// Text and number conventions of the interface.
#include "engine/engine_conventions.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Converts text, byte strings and numbers between callers' buffers and PDF objects. Incoming UTF-8
// first becomes UTF-16LE units, and zo_encode_text then picks PDFDocEncoding or UTF-16BE for the
// string as a whole. On the way out zo_string_bytes finds an object's bytes, and a ZoTextDecoder
// in one of these modes turns them into UTF-16 units for copying or comparing. The encoders and
// output functions report the size they need when given no buffer, and write on a second call with
// enough room. A decoder must be initialised before units are read from it.
enum DecoderMode { PdfDocMode, Utf16BeMode, Utf16LeMode, Utf8Mode };

constexpr unsigned short ReplacementCharacter = 0xFFFD;

// The PDFDocEncoding byte for a code unit, or -1 when it has none. Bytes 0x00-0x17 other
// than tab, line feed and carriage return, and 0x7F, 0x9F and 0xAD have no character;
// 0x18-0x1F and 0x80-0xA0 hold characters outside Latin-1.
int pdfDocByte(unsigned short p_unit)
{
    if (p_unit == 0x09 || p_unit == 0x0A || p_unit == 0x0D)
        return p_unit;
    if (p_unit >= 0x20 && p_unit < 0x7F)
        return p_unit;
    // The direct range starts at 0xA1 because byte 0xA0 is the euro sign in PDFDocEncoding. A
    // no-break space, U+00A0, therefore has no byte and forces its string into UTF-16BE.
    if (p_unit >= 0xA1 && p_unit <= 0xFF && p_unit != 0xAD)
        return p_unit;
    for (int byte = 0x18; byte < 0x20; ++byte) {
        if (fz_unicode_from_pdf_doc_encoding[byte] == p_unit)
            return byte;
    }
    for (int byte = 0x80; byte <= 0xA0; ++byte) {
        // Undefined table entries are zero; without the first test U+0000 would match one of them
        // and be stored as a byte that has no character.
        if (fz_unicode_from_pdf_doc_encoding[byte] && fz_unicode_from_pdf_doc_encoding[byte] == p_unit)
            return byte;
    }
    return -1;
}

// Assembles the unit from single bytes, so the result does not depend on the host's byte order and
// the input needs no 2-byte alignment. p_index counts units, not bytes.
unsigned short readLittleEndian(const unsigned char *p_bytes, size_t p_index)
{
    return static_cast<unsigned short>(p_bytes[2 * p_index] | (p_bytes[2 * p_index + 1] << 8));
}

// One UTF-8 sequence from *p_at; invalid or truncated sequences give U+FFFD and consume one
// byte.
unsigned int decodeUtf8(const unsigned char **p_at, const unsigned char *p_end)
{
    // The lead byte is read before any length check, so the caller must make sure that *p_at lies
    // before p_end.
    const unsigned char *at = *p_at;
    const unsigned int lead = *at;
    int length = 0;
    unsigned int codePoint = 0;
    // The smallest code point that needs this sequence length; anything below it is an overlong
    // form. The bytes C0 80 decode to 0, which is under 0x80, and are refused.
    unsigned int minimum = 0;
    if (lead < 0x80) {
        *p_at = at + 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        *p_at = at + 1;
        // Reached for a stray continuation byte (0x80-0xBF) and for 0xF8-0xFF, neither of which
        // can start a sequence.
        return ReplacementCharacter;
    }
    if (p_end - at < length) {
        *p_at = at + 1;
        return ReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80) {
            *p_at = at + 1;
            return ReplacementCharacter;
        }
        // Each continuation byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82 to
        // 0x20AC, the euro sign.
        codePoint = (codePoint << 6) | (at[i] & 0x3F);
    }
    // Surrogate values are refused here as well, so the callers can split code points from 0x10000
    // up into pairs without meeting a lone half from UTF-8 input.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        *p_at = at + 1;
        return ReplacementCharacter;
    }
    *p_at = at + length;
    return codePoint;
}

// UTF-16 code units of UTF-8 bytes; p_out (may be null) holds at least p_length units.
size_t utf8ToUtf16(const unsigned char *p_bytes, size_t p_length, unsigned short *p_out)
{
    // Runs the same loop whether or not there is an output, so a first call with null gives
    // exactly the count that the writing call fills.
    const unsigned char *at = p_bytes;
    const unsigned char *end = p_bytes + p_length;
    size_t count = 0;
    while (at < end) {
        const unsigned int codePoint = decodeUtf8(&at, end);
        if (codePoint >= 0x10000) {
            if (p_out) {
                // Above U+FFFF a character takes two units. U+1F600 minus 0x10000 is 0xF600; its
                // upper bits give 0xD83D and its low ten bits 0xDE00.
                p_out[count] = static_cast<unsigned short>(0xD800 + ((codePoint - 0x10000) >> 10));
                p_out[count + 1] = static_cast<unsigned short>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
            }
            count += 2;
        } else {
            if (p_out)
                p_out[count] = static_cast<unsigned short>(codePoint);
            ++count;
        }
    }
    return count;
}

// Encodes in two passes, one for the size and one for the bytes, and wraps the result in a string
// object. May throw; the caller owns the returned reference.
pdf_obj *newTextStringFromUnits(fz_context *p_ctx, const unsigned char *p_utf16le, size_t p_units)
{
    const size_t needed = zo_encode_text(p_utf16le, p_units, nullptr, 0);
    // At least one byte is requested, because fz_malloc returns null for a size of zero. The
    // allocation stands before fz_try since there is nothing to free if it throws.
    unsigned char *bytes = static_cast<unsigned char *>(fz_malloc(p_ctx, needed ? needed : 1));
    zo_encode_text(p_utf16le, p_units, bytes, needed);
    pdf_obj *string = nullptr;
    // fz_try is built on setjmp, so a local assigned inside it needs fz_var to keep its value
    // reliably after a throw.
    fz_var(string);
    fz_try(p_ctx)
    {
        string = pdf_new_string(p_ctx, reinterpret_cast<const char *>(bytes), needed);
    }
    fz_always(p_ctx)
    {
        // The string object holds its own copy of the bytes, so the buffer is released on success
        // and on failure alike.
        fz_free(p_ctx, bytes);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return string;
}

// Drops trailing zeros of a fixed-point text, and the point when nothing follows it.
size_t trimFraction(char *p_text, size_t p_length)
{
    // Without a point the zeros are part of the number: "1200" must stay as it is, while "0.500"
    // becomes "0.5" and "3.000" becomes "3".
    if (!std::memchr(p_text, '.', p_length))
        return p_length;
    while (p_length > 0 && p_text[p_length - 1] == '0')
        --p_length;
    if (p_length > 0 && p_text[p_length - 1] == '.')
        --p_length;
    return p_length;
}

} // namespace

pdf_obj *zo_new_text_string(fz_context *p_ctx, FPDF_WIDESTRING p_text, unsigned long p_byteLength)
{
    // Fewer than two bytes hold no complete unit, so a length of 1 also gives the empty string.
    if (!p_text || p_byteLength < 2)
        return pdf_new_string(p_ctx, "", 0);
    return newTextStringFromUnits(p_ctx, reinterpret_cast<const unsigned char *>(p_text), p_byteLength / 2);
}

pdf_obj *zo_new_text_string_from_utf8(fz_context *p_ctx, const char *p_utf8, unsigned long p_length)
{
    if (!p_utf8 || p_length == 0)
        return pdf_new_string(p_ctx, "", 0);
    const auto *bytes = reinterpret_cast<const unsigned char *>(p_utf8);
    // The first pass counts units so that the allocation fits exactly. A non-empty input yields at
    // least one unit, as even an invalid byte becomes U+FFFD.
    const size_t units = utf8ToUtf16(bytes, p_length, nullptr);
    auto *utf16 = static_cast<unsigned short *>(fz_malloc(p_ctx, units * sizeof(unsigned short)));
    utf8ToUtf16(bytes, p_length, utf16);
    // The units become little-endian bytes in place, as the encoder reads them.
    auto *utf16le = reinterpret_cast<unsigned char *>(utf16);
    for (size_t i = 0; i < units; ++i) {
        // The unit is copied out before its two bytes are overwritten, since input and output
        // share the same storage.
        const unsigned short unit = utf16[i];
        utf16le[2 * i] = static_cast<unsigned char>(unit & 0xFF);
        utf16le[2 * i + 1] = static_cast<unsigned char>(unit >> 8);
    }
    pdf_obj *string = nullptr;
    fz_var(string);
    fz_try(p_ctx)
    {
        string = newTextStringFromUnits(p_ctx, utf16le, units);
    }
    fz_always(p_ctx)
    {
        fz_free(p_ctx, utf16);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return string;
}

pdf_obj *zo_new_ascii_string(fz_context *p_ctx, const char *p_bytes, unsigned long p_length)
{
    if (!p_bytes || p_length == 0)
        return pdf_new_string(p_ctx, "", 0);
    const auto *bytes = reinterpret_cast<const unsigned char *>(p_bytes);
    // Sizes the escaped form first; it is never zero here because empty input has returned
    // already.
    const size_t needed = zo_encode_uri_bytes(bytes, p_length, nullptr, 0);
    auto *encoded = static_cast<unsigned char *>(fz_malloc(p_ctx, needed));
    zo_encode_uri_bytes(bytes, p_length, encoded, needed);
    pdf_obj *string = nullptr;
    fz_var(string);
    fz_try(p_ctx)
    {
        string = pdf_new_string(p_ctx, reinterpret_cast<const char *>(encoded), needed);
    }
    fz_always(p_ctx)
    {
        fz_free(p_ctx, encoded);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return string;
}

// Escapes by byte, not by character: the UTF-8 bytes C3 A9 become "%C3%A9", six bytes for two. A
// '%' already present is copied unchanged, so an address that is escaped already is not escaped
// twice.
size_t zo_encode_uri_bytes(const unsigned char *p_bytes, size_t p_length, unsigned char *p_out, size_t p_capacity)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    size_t needed = 0;
    for (size_t i = 0; i < p_length; ++i)
        needed += p_bytes[i] > 0x7F ? 3 : 1;
    // A buffer that is too small is left untouched; the caller sees from the returned size that
    // nothing was written.
    if (!p_out || p_capacity < needed)
        return needed;
    unsigned char *out = p_out;
    for (size_t i = 0; i < p_length; ++i) {
        const unsigned char byte = p_bytes[i];
        if (byte > 0x7F) {
            *out++ = '%';
            *out++ = static_cast<unsigned char>(hexDigits[byte >> 4]);
            *out++ = static_cast<unsigned char>(hexDigits[byte & 0x0F]);
        } else {
            *out++ = byte;
        }
    }
    return needed;
}

pdf_obj *zo_new_name_from_bytes(fz_context *p_ctx, const char *p_bytes, unsigned long p_length)
{
    // A name cannot hold a zero byte (not even escaped as #00); cutting it there would
    // write another name than the caller's.
    if (!p_bytes || p_length == 0 || std::memchr(p_bytes, 0, p_length))
        return nullptr;
    const size_t length = p_length;
    // The extra byte is for the terminator: pdf_new_name takes a zero-ended string, while p_bytes
    // comes with a length and need not be terminated.
    char *name = static_cast<char *>(fz_malloc(p_ctx, length + 1));
    std::memcpy(name, p_bytes, length);
    name[length] = 0;
    pdf_obj *result = nullptr;
    fz_var(result);
    fz_try(p_ctx)
    {
        result = pdf_new_name(p_ctx, name);
    }
    fz_always(p_ctx)
    {
        fz_free(p_ctx, name);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return result;
}

size_t zo_encode_text(const unsigned char *p_utf16le, size_t p_unitCount, unsigned char *p_out,
                      size_t p_capacity)
{
    // One unit without a PDFDocEncoding byte switches the entire string to UTF-16BE, because an
    // encoding applies to a string as a whole. Three units take 3 bytes if all fit, otherwise 2 +
    // 2 * 3 = 8.
    bool fitsPdfDoc = true;
    for (size_t i = 0; i < p_unitCount && fitsPdfDoc; ++i)
        fitsPdfDoc = pdfDocByte(readLittleEndian(p_utf16le, i)) >= 0;
    const size_t needed = fitsPdfDoc ? p_unitCount : 2 + 2 * p_unitCount;
    if (!p_out || p_capacity < needed)
        return needed;
    if (fitsPdfDoc) {
        for (size_t i = 0; i < p_unitCount; ++i)
            p_out[i] = static_cast<unsigned char>(pdfDocByte(readLittleEndian(p_utf16le, i)));
    } else {
        // The byte-order mark FE FF is what makes zo_text_decoder_init read the string as UTF-16BE
        // instead of PDFDocEncoding.
        p_out[0] = 0xFE;
        p_out[1] = 0xFF;
        for (size_t i = 0; i < p_unitCount; ++i) {
            const unsigned short unit = readLittleEndian(p_utf16le, i);
            // Input units are little-endian and the stored form is big-endian, so the high byte
            // goes first. Surrogate pairs pass through unit by unit.
            p_out[2 + 2 * i] = static_cast<unsigned char>(unit >> 8);
            p_out[3 + 2 * i] = static_cast<unsigned char>(unit & 0xFF);
        }
    }
    return needed;
}

unsigned long zo_utf16_out(const unsigned short *p_units, size_t p_count, void *p_buffer,
                           unsigned long p_bufferLength)
{
    // Counted in bytes with the terminator: three units need (3 + 1) * 2 = 8. A shorter buffer
    // gets nothing at all, not a cut text.
    const unsigned long needed = static_cast<unsigned long>((p_count + 1) * 2);
    if (!p_buffer || p_bufferLength < needed)
        return needed;
    auto *out = static_cast<unsigned char *>(p_buffer);
    for (size_t i = 0; i < p_count; ++i) {
        out[2 * i] = static_cast<unsigned char>(p_units[i] & 0xFF);
        out[2 * i + 1] = static_cast<unsigned char>(p_units[i] >> 8);
    }
    out[2 * p_count] = 0;
    out[2 * p_count + 1] = 0;
    return needed;
}

unsigned long zo_empty_text_out(void *p_buffer, unsigned long p_bufferLength)
{
    // The null unit pointer is never read, since the count is 0 and just the terminator is
    // written.
    return zo_utf16_out(nullptr, 0, p_buffer, p_bufferLength);
}

unsigned long zo_decoded_text_out(const unsigned char *p_bytes, size_t p_length, void *p_buffer,
                                  unsigned long p_bufferLength)
{
    // Decodes twice, once to count and once to write, which avoids a temporary buffer. Both passes
    // start from a fresh init on the same bytes, so they yield the same number of units.
    ZoTextDecoder decoder;
    unsigned short unit = 0;
    size_t count = 0;
    zo_text_decoder_init(&decoder, p_bytes, p_length);
    while (zo_text_decoder_next(&decoder, &unit))
        ++count;
    const unsigned long needed = static_cast<unsigned long>((count + 1) * 2);
    if (!p_buffer || p_bufferLength < needed)
        return needed;
    auto *out = static_cast<unsigned char *>(p_buffer);
    size_t i = 0;
    zo_text_decoder_init(&decoder, p_bytes, p_length);
    while (zo_text_decoder_next(&decoder, &unit)) {
        out[2 * i] = static_cast<unsigned char>(unit & 0xFF);
        out[2 * i + 1] = static_cast<unsigned char>(unit >> 8);
        ++i;
    }
    out[2 * i] = 0;
    out[2 * i + 1] = 0;
    return needed;
}

unsigned long zo_text_out(fz_context *p_ctx, pdf_obj *p_obj, void *p_buffer, unsigned long p_bufferLength)
{
    size_t length = 0;
    const unsigned char *bytes = zo_string_bytes(p_ctx, p_obj, &length);
    // A result of 0 means that there is no text object, whereas an empty string still returns 2
    // for its terminator. Callers can tell the two apart.
    if (!bytes)
        return 0;
    return zo_decoded_text_out(bytes, length, p_buffer, p_bufferLength);
}

unsigned long zo_stream_text_out(fz_context *p_ctx, pdf_obj *p_stream, void *p_buffer, unsigned long p_bufferLength)
{
    // Loaded outside fz_try: if this throws there is no buffer to drop yet, and the error goes
    // straight to the caller.
    fz_buffer *data = pdf_load_stream(p_ctx, p_stream);
    unsigned long needed = 0;
    fz_var(needed);
    fz_try(p_ctx)
    {
        unsigned char *bytes = nullptr;
        const size_t length = fz_buffer_storage(p_ctx, data, &bytes);
        // The text is copied out while the buffer is still held, because bytes points into its
        // storage and becomes invalid once it is dropped.
        needed = zo_decoded_text_out(bytes, length, p_buffer, p_bufferLength);
    }
    fz_always(p_ctx)
    {
        fz_drop_buffer(p_ctx, data);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return needed;
}

unsigned long zo_bytes_out(const void *p_bytes, size_t p_length, void *p_buffer, unsigned long p_bufferLength)
{
    // The bytes may contain zeros themselves, so a caller should take the length from the result
    // minus one and not search for the terminator.
    const unsigned long needed = static_cast<unsigned long>(p_length + 1);
    if (!p_buffer || p_bufferLength < needed)
        return needed;
    // With no bytes p_bytes may be null, and memcpy must not be given a null pointer even for a
    // length of 0.
    if (p_length > 0)
        std::memcpy(p_buffer, p_bytes, p_length);
    static_cast<unsigned char *>(p_buffer)[p_length] = 0;
    return needed;
}

unsigned long zo_byte_string_out(fz_context *p_ctx, pdf_obj *p_obj, void *p_buffer,
                                 unsigned long p_bufferLength)
{
    size_t length = 0;
    const unsigned char *bytes = zo_string_bytes(p_ctx, p_obj, &length);
    if (!bytes)
        return 0;
    // Hands the stored bytes over without decoding; a byte-order mark, if present, is copied along
    // with the rest.
    return zo_bytes_out(bytes, length, p_buffer, p_bufferLength);
}

// Picks the mode from the leading byte-order mark and steps over it, so the mark is not returned
// as a character. The decoder keeps pointers into p_bytes, which must stay valid while it is used.
void zo_text_decoder_init(ZoTextDecoder *p_decoder, const unsigned char *p_bytes, size_t p_length)
{
    p_decoder->at = p_bytes;
    p_decoder->end = p_bytes + p_length;
    p_decoder->mode = PdfDocMode;
    p_decoder->pendingLowSurrogate = 0;
    if (p_length >= 2 && p_bytes[0] == 0xFE && p_bytes[1] == 0xFF) {
        p_decoder->mode = Utf16BeMode;
        p_decoder->at += 2;
    } else if (p_length >= 2 && p_bytes[0] == 0xFF && p_bytes[1] == 0xFE) {
        p_decoder->mode = Utf16LeMode;
        p_decoder->at += 2;
    } else if (p_length >= 3 && p_bytes[0] == 0xEF && p_bytes[1] == 0xBB && p_bytes[2] == 0xBF) {
        p_decoder->mode = Utf8Mode;
        p_decoder->at += 3;
    }
}

int zo_text_decoder_next(ZoTextDecoder *p_decoder, unsigned short *p_unit)
{
    // Checked before the end of input, because the second half of a pair can still be owed when
    // all bytes are consumed. Zero can mean "none", as a low surrogate is at least 0xDC00.
    if (p_decoder->pendingLowSurrogate) {
        *p_unit = p_decoder->pendingLowSurrogate;
        p_decoder->pendingLowSurrogate = 0;
        return 1;
    }
    const unsigned char *at = p_decoder->at;
    switch (p_decoder->mode) {
    case Utf16BeMode:
    case Utf16LeMode:
        // A trailing odd byte is not a character.
        if (p_decoder->end - at < 2)
            return 0;
        *p_unit = p_decoder->mode == Utf16BeMode ? static_cast<unsigned short>((at[0] << 8) | at[1])
                                                 : static_cast<unsigned short>(at[0] | (at[1] << 8));
        p_decoder->at = at + 2;
        return 1;
    case Utf8Mode: {
        if (at >= p_decoder->end)
            return 0;
        // Advances the decoder's own position past the whole sequence, even when it returns just
        // the first half of a pair.
        const unsigned int codePoint = decodeUtf8(&p_decoder->at, p_decoder->end);
        if (codePoint >= 0x10000) {
            *p_unit = static_cast<unsigned short>(0xD800 + ((codePoint - 0x10000) >> 10));
            p_decoder->pendingLowSurrogate = static_cast<unsigned short>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        } else {
            *p_unit = static_cast<unsigned short>(codePoint);
        }
        return 1;
    }
    default: {
        if (at >= p_decoder->end)
            return 0;
        // Bytes without a PDFDocEncoding character keep their Latin-1 meaning rather than
        // becoming zeros that would cut the text short.
        const unsigned short mapped = fz_unicode_from_pdf_doc_encoding[*at];
        *p_unit = (mapped || *at == 0) ? mapped : *at;
        p_decoder->at = at + 1;
        return 1;
    }
    }
}

bool zo_text_equal(const unsigned char *p_a, size_t p_aLength, const unsigned char *p_b, size_t p_bLength)
{
    // Identical bytes decode identically, so this shortcut skips decoding. The length test keeps
    // memcmp away from possibly null pointers of empty strings.
    if (p_aLength == p_bLength && (p_aLength == 0 || std::memcmp(p_a, p_b, p_aLength) == 0))
        return true;
    ZoTextDecoder a;
    ZoTextDecoder b;
    zo_text_decoder_init(&a, p_a, p_aLength);
    zo_text_decoder_init(&b, p_b, p_bLength);
    // Compares unit by unit in step: the byte 41 and the bytes FE FF 00 41 both give 0x41 and then
    // end, so they are equal. There is no case folding or normalisation.
    for (;;) {
        unsigned short unitA = 0;
        unsigned short unitB = 0;
        const int moreA = zo_text_decoder_next(&a, &unitA);
        const int moreB = zo_text_decoder_next(&b, &unitB);
        // One text ended before the other, so it is at most a prefix of it.
        if (moreA != moreB)
            return false;
        if (!moreA)
            return true;
        if (unitA != unitB)
            return false;
    }
}

// The returned pointer belongs to the object and is valid only as long as the object lives.
// *p_length is set to 0 even when the result is null.
const unsigned char *zo_string_bytes(fz_context *p_ctx, pdf_obj *p_obj, size_t *p_length)
{
    *p_length = 0;
    // A string's length comes from the object because it may contain zero bytes; a name is
    // zero-ended, so strlen suffices for it.
    if (pdf_is_string(p_ctx, p_obj)) {
        *p_length = pdf_to_str_len(p_ctx, p_obj);
        return reinterpret_cast<const unsigned char *>(pdf_to_str_buf(p_ctx, p_obj));
    }
    if (pdf_is_name(p_ctx, p_obj)) {
        const char *name = pdf_to_name(p_ctx, p_obj);
        *p_length = std::strlen(name);
        return reinterpret_cast<const unsigned char *>(name);
    }
    return nullptr;
}

size_t zo_format_number(double p_value, char *p_out, size_t p_capacity)
{
    char text[ZoNumberTextCapacity];
    size_t length = 0;
    const double magnitude = std::fabs(p_value);
    // Besides NaN and infinity this catches negative zero, which would otherwise come out as "-0".
    if (!std::isfinite(p_value) || magnitude < 1e-10) {
        text[0] = '0';
        length = 1;
    } else {
        char *const end = text + sizeof(text) - 1;
        // The general format switches to an exponent when the decimal exponent is below -4 or at
        // least 6, and those are the cases rewritten below. Other values are finished here.
        std::to_chars_result result = std::to_chars(text, end, p_value, std::chars_format::general, 6);
        length = static_cast<size_t>(result.ptr - text);
        if (std::memchr(text, 'e', length)) {
            if (magnitude >= 1) {
                // Large values are written as whole numbers with all their digits: 1234567 first
                // gives "1.23457e+06" and then "1234567".
                result = std::to_chars(text, end, p_value, std::chars_format::fixed, 0);
            } else {
                // Six significant digits after the leading zeros.
                const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
                // For 0.0000123456789 the exponent is -5, so 5 + 5 = 10 decimals give
                // "0.0000123457". For 0.00002 the padding zeros are trimmed afterwards.
                result = std::to_chars(text, end, p_value, std::chars_format::fixed, 5 - exponent);
            }
            length = trimFraction(text, static_cast<size_t>(result.ptr - text));
        }
    }
    // Strictly greater, to leave room for the terminator, which the returned length does not
    // count.
    if (p_out && p_capacity > length) {
        std::memcpy(p_out, text, length);
        p_out[length] = 0;
    }
    return length;
}

void zo_append_number(fz_context *p_ctx, fz_buffer *p_buffer, double p_value)
{
    char text[ZoNumberTextCapacity];
    const size_t length = zo_format_number(p_value, text, sizeof(text));
    // Appends the digits alone, without terminator or separator; the caller adds the space between
    // operands.
    fz_append_data(p_ctx, p_buffer, text, length);
}

// How text, byte strings and numbers cross the interface, in one place for every function:
// text comes in as UTF-16LE with a length in bytes and is stored as a PDF text string; text
// goes out through the caller's buffer as UTF-16LE with a terminator, by the rule "return the
// bytes needed, copy only when they fit"; numbers are written without regard to the locale.
#pragma once

#include "engine/fpdf_view.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstddef>

// ---------------------------------------------------------------------------------------
// Text in (may throw MuPDF errors)
// ---------------------------------------------------------------------------------------

// A new PDF text string: PDFDocEncoding when every character has a code there, otherwise
// UTF-16BE with a byte-order mark. The text is the first p_byteLength / 2 code units (an odd
// last byte is ignored); a null pointer or a length of 0 gives the empty string.
pdf_obj *zo_new_text_string(fz_context *p_ctx, FPDF_WIDESTRING p_text, unsigned long p_byteLength);

// The same for UTF-8 bytes (file names, action names); invalid sequences become U+FFFD.
pdf_obj *zo_new_text_string_from_utf8(fz_context *p_ctx, const char *p_utf8, unsigned long p_length);

// A byte string for a URI or URL: ASCII bytes as they are, every byte above 0x7F as "%XX"
// (upper-case hex), so that a UTF-8 address stays the address the user gave instead of
// turning into another one when its bytes lose their top bit.
pdf_obj *zo_new_ascii_string(fz_context *p_ctx, const char *p_bytes, unsigned long p_length);

// The bytes that zo_new_ascii_string stores: returns how many there are and writes them
// only when p_capacity holds them.
size_t zo_encode_uri_bytes(const unsigned char *p_bytes, size_t p_length, unsigned char *p_out, size_t p_capacity);

// A name object made of the bytes; null for no bytes or bytes holding a zero byte.
pdf_obj *zo_new_name_from_bytes(fz_context *p_ctx, const char *p_bytes, unsigned long p_length);

// The PDF string bytes for p_unitCount UTF-16 code units read little-endian from p_utf16le:
// returns how many bytes the string needs and writes them only when p_capacity holds them.
size_t zo_encode_text(const unsigned char *p_utf16le, size_t p_unitCount, unsigned char *p_out,
                      size_t p_capacity);

// ---------------------------------------------------------------------------------------
// Text out (never throw)
// ---------------------------------------------------------------------------------------

// Writes the code units as UTF-16LE followed by a 2-byte zero, only when p_buffer is not
// null and p_bufferLength holds all of it; returns the bytes needed.
unsigned long zo_utf16_out(const unsigned short *p_units, size_t p_count, void *p_buffer,
                           unsigned long p_bufferLength);

// The empty text: its terminator alone (2 bytes needed).
unsigned long zo_empty_text_out(void *p_buffer, unsigned long p_bufferLength);

// The Unicode text of PDF text-string bytes (PDFDocEncoding, or UTF-16BE, UTF-16LE or UTF-8
// with a byte-order mark), out as above.
unsigned long zo_decoded_text_out(const unsigned char *p_bytes, size_t p_length, void *p_buffer,
                                  unsigned long p_bufferLength);

// The Unicode text of a string or name object, out as above; 0 when the object is neither.
unsigned long zo_text_out(fz_context *p_ctx, pdf_obj *p_obj, void *p_buffer, unsigned long p_bufferLength);

// The decoded data of a stream read as PDF text-string bytes (scripts and rich text may be
// streams), out as above. Unlike the rest of this group it may throw: the stream is loaded.
unsigned long zo_stream_text_out(fz_context *p_ctx, pdf_obj *p_stream, void *p_buffer, unsigned long p_bufferLength);

// Bytes followed by one zero byte, by the same rule.
unsigned long zo_bytes_out(const void *p_bytes, size_t p_length, void *p_buffer, unsigned long p_bufferLength);

// The bytes of a string or name object, out as above; 0 when the object is neither.
unsigned long zo_byte_string_out(fz_context *p_ctx, pdf_obj *p_obj, void *p_buffer,
                                 unsigned long p_bufferLength);

// Reads PDF text-string bytes as UTF-16 code units, one at a time, without allocating.
struct ZoTextDecoder
{
    const unsigned char *at;
    const unsigned char *end;
    int mode;
    unsigned short pendingLowSurrogate;
};

void zo_text_decoder_init(ZoTextDecoder *p_decoder, const unsigned char *p_bytes, size_t p_length);
// 1 and the next code unit, or 0 at the end.
int zo_text_decoder_next(ZoTextDecoder *p_decoder, unsigned short *p_unit);

// Whether two PDF text strings hold the same Unicode text, whatever their encodings.
bool zo_text_equal(const unsigned char *p_a, size_t p_aLength, const unsigned char *p_b, size_t p_bLength);

// The bytes of a string or name object (null otherwise), without copying.
const unsigned char *zo_string_bytes(fz_context *p_ctx, pdf_obj *p_obj, size_t *p_length);

// ---------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------

// Room that zo_format_number never exceeds, terminator included.
constexpr size_t ZoNumberTextCapacity = 400;

// A number as PDF writes it, independent of the locale: six significant digits, trailing
// zeros dropped, never an exponent (PDF has none), "0" for values below 1e-10 in size and
// for NaN and infinity. Returns the length; writes the text and a terminator when
// p_capacity holds them.
size_t zo_format_number(double p_value, char *p_out, size_t p_capacity);

// Appends the number as above to a content stream buffer (may throw).
void zo_append_number(fz_context *p_ctx, fz_buffer *p_buffer, double p_value);

// The text of a pop-up's appearance: its title, a line break and its contents in Helvetica
// 12 with WinAnsi encoding, broken into lines that fit the box, inset by 3 points.
#include "engine_ext/appearance_content.h"

#include "engine/engine_conventions.h"

namespace {

constexpr float FontSize = 12;
constexpr float Inset = 3;

// One line of bytes [start, end) of the laid-out text.
void writeLine(fz_context *p_ctx, fz_buffer *p_buffer, const unsigned char *p_bytes, size_t p_start, size_t p_end)
{
    fz_append_byte(p_ctx, p_buffer, '(');
    for (size_t index = p_start; index < p_end; ++index) {
        const unsigned char byte = p_bytes[index];
        if (byte == '(' || byte == ')' || byte == '\\') {
            fz_append_byte(p_ctx, p_buffer, '\\');
            fz_append_byte(p_ctx, p_buffer, byte);
        } else if (byte < 32 || byte > 126) {
            fz_append_printf(p_ctx, p_buffer, "\\%03o", byte);
        } else {
            fz_append_byte(p_ctx, p_buffer, byte);
        }
    }
    zo_ap_text(p_ctx, p_buffer, ") Tj\n");
}

// The text string's characters in WinAnsi, '?' for those it lacks, line ends as '\n'.
void appendWinAnsi(fz_context *p_ctx, fz_buffer *p_out, pdf_obj *p_string)
{
    size_t length = 0;
    const unsigned char *bytes = zo_string_bytes(p_ctx, p_string, &length);
    if (!bytes)
        return;
    ZoTextDecoder decoder;
    zo_text_decoder_init(&decoder, bytes, length);
    unsigned short unit = 0;
    bool afterReturn = false;
    while (zo_text_decoder_next(&decoder, &unit)) {
        // The second half of a surrogate pair stands for the whole character.
        if (unit >= 0xD800 && unit <= 0xDBFF)
            continue;
        if (unit == '\n' && afterReturn) {
            afterReturn = false;
            continue;
        }
        afterReturn = unit == '\r';
        if (unit == '\r' || unit == '\n') {
            fz_append_byte(p_ctx, p_out, '\n');
            continue;
        }
        const int code = unit >= 0xDC00 && unit <= 0xDFFF ? -1 : fz_windows_1252_from_unicode(unit);
        fz_append_byte(p_ctx, p_out, code > 0 ? code : '?');
    }
}

} // namespace

int zo_ap_popup_text(fz_context *p_ctx, fz_buffer *p_buffer, pdf_obj *p_annot, ZoAnnotBox p_box)
{
    fz_font *font = fz_new_base14_font(p_ctx, "Helvetica");
    fz_buffer *textBuffer = nullptr;
    int written = 0;
    fz_var(textBuffer);
    fz_var(written);
    fz_try(p_ctx)
    {
        textBuffer = fz_new_buffer(p_ctx, 256);
        appendWinAnsi(p_ctx, textBuffer, pdf_dict_get(p_ctx, p_annot, PDF_NAME(T)));
        fz_append_byte(p_ctx, textBuffer, '\n');
        appendWinAnsi(p_ctx, textBuffer, pdf_dict_get(p_ctx, p_annot, PDF_NAME(Contents)));
        unsigned char *bytes = nullptr;
        const size_t count = fz_buffer_storage(p_ctx, textBuffer, &bytes);

        float widths[256];
        for (int code = 0; code < 256; ++code) {
            const int unicode = fz_unicode_from_windows_1252[code];
            widths[code] = FontSize * fz_advance_glyph(p_ctx, font, fz_encode_character(p_ctx, font, unicode), 0);
        }
        const float ascent = FontSize * fz_font_ascender(p_ctx, font);
        const float lineHeight = ascent - FontSize * fz_font_descender(p_ctx, font);
        const float available = p_box.right - p_box.left - 2 * Inset;
        const float firstBaseline = p_box.top - Inset - ascent;

        // Greedy breaking: a line ends at its last space that fits, or inside a word that
        // is wider than the box. Lines below the box are not written, so a long text costs
        // no more than the box can show.
        float baseline = firstBaseline;
        float lastWritten = firstBaseline;
        size_t start = 0;
        while (start <= count && baseline >= p_box.bottom) {
            size_t end = start;
            size_t lastSpace = count + 1;
            float width = 0;
            while (end < count && bytes[end] != '\n') {
                const float advance = widths[bytes[end]];
                if (width + advance > available && end > start)
                    break;
                if (bytes[end] == ' ')
                    lastSpace = end;
                width += advance;
                ++end;
            }
            size_t next = end;
            if (end < count && bytes[end] != '\n' && lastSpace <= count && lastSpace > start) {
                end = lastSpace;
                next = lastSpace + 1;
            } else if (end < count && bytes[end] == '\n') {
                next = end + 1;
            } else if (end >= count) {
                next = count + 1;
            }
            size_t trimmed = end;
            while (trimmed > start && bytes[trimmed - 1] == ' ')
                --trimmed;
            if (trimmed > start) {
                if (!written) {
                    fz_append_printf(p_ctx, p_buffer, "/FONT %d Tf\n", static_cast<int>(FontSize));
                    zo_ap_point(p_ctx, p_buffer, fz_make_point(p_box.left + Inset, baseline));
                } else {
                    zo_ap_point(p_ctx, p_buffer, fz_make_point(0, baseline - lastWritten));
                }
                zo_ap_text(p_ctx, p_buffer, " Td\n");
                writeLine(p_ctx, p_buffer, bytes, start, trimmed);
                lastWritten = baseline;
                written = 1;
            }
            baseline -= lineHeight;
            start = next;
        }
    }
    fz_always(p_ctx)
    {
        fz_drop_buffer(p_ctx, textBuffer);
        fz_drop_font(p_ctx, font);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return written;
}

// Reading actions: their kind, the destination of go-to actions, the file of launch and
// remote go-to actions and the address of URI actions.
#include "engine/engine_conventions.h"
#include "engine/engine_destinations.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"
#include "engine/fpdf_doc.h"

#include <cstring>

namespace {

// The position of a name is the kind that zo_action_raw_kind returns, so the order here must
// follow the ZoAction constants: a swapped pair would make every caller take one kind for the
// other. A name left out at the end leaves a null pointer in the array, which std::strlen cannot
// take.
const char *const RawKindNames[ZoActionRawKindCount] = {
    "Unknown",   "GoTo",       "GoToR",      "GoToE",      "Launch",      "Thread",    "URI",
    "Sound",     "Movie",      "Hide",       "Named",      "SubmitForm",  "ResetForm", "ImportData",
    "JavaScript", "SetOCGState", "Rendition", "Trans",     "GoTo3DView"};

// Takes three bytes in UTF-8 (EF BF BD), through the third branch of appendUtf8.
constexpr unsigned short ReplacementCharacter = 0xFFFD;

// Appends the UTF-8 bytes of one code point; p_out (may be null) has room for 4 bytes.
size_t appendUtf8(unsigned int p_codePoint, unsigned char *p_out)
{
    // Each branch returns its length whether or not it writes, so a measuring pass with a null
    // p_out and a writing pass count the same.
    if (p_codePoint < 0x80) {
        if (p_out)
            p_out[0] = static_cast<unsigned char>(p_codePoint);
        return 1;
    }
    // Five bits go into the lead byte and six into the next: U+00E9 becomes C3 A9.
    if (p_codePoint < 0x800) {
        if (p_out) {
            p_out[0] = static_cast<unsigned char>(0xC0 | (p_codePoint >> 6));
            p_out[1] = static_cast<unsigned char>(0x80 | (p_codePoint & 0x3F));
        }
        return 2;
    }
    // Four, six and six bits: U+20AC becomes E2 82 AC. Surrogates would land here too, so
    // textToUtf8 replaces them before it calls.
    if (p_codePoint < 0x10000) {
        if (p_out) {
            p_out[0] = static_cast<unsigned char>(0xE0 | (p_codePoint >> 12));
            p_out[1] = static_cast<unsigned char>(0x80 | ((p_codePoint >> 6) & 0x3F));
            p_out[2] = static_cast<unsigned char>(0x80 | (p_codePoint & 0x3F));
        }
        return 3;
    }
    // Three bits and three times six: U+1F600 becomes F0 9F 98 80. Only a joined surrogate pair
    // gets this far.
    if (p_out) {
        p_out[0] = static_cast<unsigned char>(0xF0 | (p_codePoint >> 18));
        p_out[1] = static_cast<unsigned char>(0x80 | ((p_codePoint >> 12) & 0x3F));
        p_out[2] = static_cast<unsigned char>(0x80 | ((p_codePoint >> 6) & 0x3F));
        p_out[3] = static_cast<unsigned char>(0x80 | (p_codePoint & 0x3F));
    }
    return 4;
}

// The UTF-8 bytes of PDF text-string bytes; writes them only when p_out is not null (it then
// holds the number a first call returned). Unpaired surrogates become U+FFFD.
size_t textToUtf8(const unsigned char *p_bytes, size_t p_length, unsigned char *p_out)
{
    ZoTextDecoder decoder;
    zo_text_decoder_init(&decoder, p_bytes, p_length);
    size_t count = 0;
    unsigned short unit = 0;
    bool pending = false;
    unsigned short high = 0;
    // A high surrogate is held back in `high` for one round, until the next unit shows whether it
    // belongs to a pair.
    while (true) {
        const bool more = zo_text_decoder_next(&decoder, &unit) != 0;
        unsigned int codePoint = 0;
        // The held unit is settled before the end of the text is tested; otherwise a high
        // surrogate as the very last unit would vanish instead of becoming U+FFFD.
        if (pending) {
            pending = false;
            if (more && unit >= 0xDC00 && unit <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                codePoint = 0x10000 + ((high - 0xD800u) << 10) + (unit - 0xDC00u);
                count += appendUtf8(codePoint, p_out ? p_out + count : nullptr);
                continue;
            }
            // The current unit did not complete the pair. It is not used up by this: it goes on
            // below and is treated on its own, so D83D followed by "A" gives U+FFFD and then "A".
            count += appendUtf8(ReplacementCharacter, p_out ? p_out + count : nullptr);
        }
        if (!more)
            break;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            pending = true;
            high = unit;
            continue;
        }
        // A low surrogate that reaches this line had no high one in front of it.
        codePoint = (unit >= 0xDC00 && unit <= 0xDFFF) ? ReplacementCharacter : unit;
        count += appendUtf8(codePoint, p_out ? p_out + count : nullptr);
    }
    return count;
}

// The text of a string object out as UTF-8 with a terminating zero byte.
unsigned long utf8Out(fz_context *p_ctx, pdf_obj *p_string, void *p_buffer, unsigned long p_bufferLength)
{
    size_t length = 0;
    const unsigned char *bytes = zo_string_bytes(p_ctx, p_string, &length);
    if (!bytes)
        return zo_bytes_out(nullptr, 0, p_buffer, p_bufferLength);
    // The first pass only measures, so that the size can be reported and the buffer checked before
    // a byte is written.
    const size_t utf8Length = textToUtf8(bytes, length, nullptr);
    const unsigned long needed = static_cast<unsigned long>(utf8Length + 1);
    // A buffer that is too small is left untouched rather than filled with a cut-off name; the
    // caller allocates the returned size and calls again.
    if (!p_buffer || p_bufferLength < needed)
        return needed;
    auto *out = static_cast<unsigned char *>(p_buffer);
    // The same bytes decode to the same length, so this pass ends exactly where the terminator
    // goes.
    textToUtf8(bytes, length, out);
    out[utf8Length] = 0;
    return needed;
}

// The file name an action's `F` names: the string itself, or the first string among the file
// dictionary's `UF`, `F`, `Unix`, `Mac` and `DOS`.
pdf_obj *fileName(fz_context *p_ctx, pdf_obj *p_file)
{
    pdf_obj *file = pdf_resolve_indirect_chain(p_ctx, p_file);
    if (pdf_is_string(p_ctx, file))
        return file;
    if (!pdf_is_dict(p_ctx, file))
        return nullptr;
    // The order is the preference: `UF`, the Unicode name, wins over the others. An entry that is
    // not a string is passed over and the next key is tried.
    static const char *const keys[] = {"UF", "F", "Unix", "Mac", "DOS"};
    for (const char *key : keys) {
        pdf_obj *name = pdf_dict_gets(p_ctx, file, key);
        if (pdf_is_string(p_ctx, name))
            return name;
    }
    return nullptr;
}

// Tells whether the catalog's base address is left out. The first colon decides, and it needs at
// least one byte before it: "mailto:x" has a scheme, ":x", "a.html" and an empty address have
// none.
bool hasScheme(const unsigned char *p_bytes, size_t p_length)
{
    const void *colon = std::memchr(p_bytes, ':', p_length);
    return colon && colon != p_bytes;
}

} // namespace

// Works out the kind from the `S` entry; the other functions here rely on it to refuse anything
// that is not an action dictionary before they use its entries.
int zo_action_raw_kind(fz_context *p_ctx, pdf_obj *p_action)
{
    pdf_obj *action = pdf_resolve_indirect_chain(p_ctx, p_action);
    if (!pdf_is_dict(p_ctx, action))
        return ZoActionUnknown;
    pdf_obj *type = pdf_dict_get(p_ctx, action, PDF_NAME(Type));
    // `Type` is optional in an action, so a missing one is accepted; only one that names something
    // else rules the dictionary out.
    if (type && !pdf_name_eq(p_ctx, type, PDF_NAME(Action)))
        return ZoActionUnknown;
    size_t length = 0;
    const unsigned char *kind = zo_string_bytes(p_ctx, pdf_dict_get(p_ctx, action, PDF_NAME(S)), &length);
    if (!kind || length == 0)
        return ZoActionUnknown;
    // Starts at 1 because entry 0 is the label for "no match", not an action type.
    for (int i = 1; i < ZoActionRawKindCount; ++i) {
        const auto *name = reinterpret_cast<const unsigned char *>(RawKindNames[i]);
        if (zo_text_equal(kind, length, name, std::strlen(RawKindNames[i])))
            return i;
    }
    return ZoActionUnknown;
}

// Callers may pass any object: for one that is not a dictionary the kind is ZoActionUnknown and
// the result null.
pdf_obj *zo_action_destination(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_action)
{
    pdf_obj *action = pdf_resolve_indirect_chain(p_ctx, p_action);
    const int kind = zo_action_raw_kind(p_ctx, action);
    pdf_obj *dest = pdf_dict_get(p_ctx, action, PDF_NAME(D));
    if (kind == ZoActionGoTo)
        return zo_destination_array(p_ctx, p_document, dest);
    if (kind == ZoActionGoToR) {
        // The array is returned as it stands and not looked up in p_document, since its page
        // belongs to the remote file.
        dest = pdf_resolve_indirect_chain(p_ctx, dest);
        return pdf_is_array(p_ctx, dest) ? dest : nullptr;
    }
    return nullptr;
}

// The common path for outline items and link annotations, which both carry `Dest` and `A`. The
// action is consulted whenever `Dest` yields no array, not only when the key is missing.
pdf_obj *zo_target_destination(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_dict)
{
    pdf_obj *dest = zo_destination_array(p_ctx, p_document, pdf_dict_get(p_ctx, p_dict, PDF_NAME(Dest)));
    return dest ? dest : zo_action_destination(p_ctx, p_document, pdf_dict_get(p_ctx, p_dict, PDF_NAME(A)));
}

extern "C" {

FPDF_DEST FPDFAction_GetDest(FPDF_DOCUMENT p_document, FPDF_ACTION p_action)
{
    if (!p_document || !p_action)
        return nullptr;
    return zo_engine_call<FPDF_DEST>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_DEST {
        return zo_dest_handle(ctx, zo_action_destination(ctx, p_document->pdf, zo_obj(p_action)));
    });
}

unsigned long FPDFAction_GetFilePath(FPDF_ACTION p_action, void *p_buffer, unsigned long p_bufferLength)
{
    if (!p_action)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *action = zo_obj(p_action);
        const int kind = zo_action_raw_kind(ctx, action);
        // 0 tells the caller that this kind of action has no file at all; a matching action
        // without a usable name goes on to utf8Out instead.
        if (kind != ZoActionLaunch && kind != ZoActionGoToR)
            return 0;
        pdf_obj *file = pdf_dict_get(ctx, action, PDF_NAME(F));
        pdf_obj *name = fileName(ctx, file);
        // `Win` is a fallback for a missing `F` only. An `F` that is present but names no file
        // does not lead here.
        if (!file && kind == ZoActionLaunch) {
            pdf_obj *windows = pdf_dict_gets(ctx, action, "Win");
            if (pdf_is_dict(ctx, windows)) {
                // The Windows launch parameters name the file as a plain byte string.
                pdf_obj *file = pdf_dict_get(ctx, windows, PDF_NAME(F));
                // The inner `file` hides the outer one. Anything but a string leaves `name` null.
                if (pdf_is_string(ctx, file))
                    name = file;
            }
        }
        return utf8Out(ctx, name, p_buffer, p_bufferLength);
    });
}

unsigned long FPDFAction_GetURIPath(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, void *p_buffer,
                                    unsigned long p_bufferLength)
{
    if (!p_document || !p_action)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *action = zo_obj(p_action);
        if (zo_action_raw_kind(ctx, action) != ZoActionURI)
            return 0;
        size_t length = 0;
        const unsigned char *uri = zo_string_bytes(ctx, pdf_dict_get(ctx, action, PDF_NAME(URI)), &length);
        // zo_string_bytes is also used above for `S`, which is a name, so getting bytes back does
        // not prove a string. An address of another type is treated as missing.
        if (!uri || !pdf_is_string(ctx, pdf_dict_get(ctx, action, PDF_NAME(URI)))) {
            uri = nullptr;
            length = 0;
        }
        size_t baseLength = 0;
        const unsigned char *base = nullptr;
        // A missing address also takes this path, so the result is then the base alone, or just
        // the terminator when there is no base either.
        if (!uri || !hasScheme(uri, length)) {
            pdf_obj *uriDict = pdf_dict_get(ctx, zo_catalog(ctx, p_document->pdf), PDF_NAME(URI));
            pdf_obj *baseObj = pdf_dict_gets(ctx, uriDict, "Base");
            if (pdf_is_string(ctx, baseObj))
                base = zo_string_bytes(ctx, baseObj, &baseLength);
        }
        // Base and address are joined byte for byte, with no separator added: a base of 20 bytes
        // and an address of 9 need 30 with the terminator.
        const unsigned long needed = static_cast<unsigned long>(baseLength + length + 1);
        if (!p_buffer || p_bufferLength < needed)
            return needed;
        auto *out = static_cast<unsigned char *>(p_buffer);
        // Either pointer may be null when its length is 0, and std::memcpy must not be given a
        // null pointer even for no bytes.
        if (baseLength)
            std::memcpy(out, base, baseLength);
        if (length)
            std::memcpy(out + baseLength, uri, length);
        out[baseLength + length] = 0;
        return needed;
    });
}

} // extern "C"

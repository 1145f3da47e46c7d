// Reading the outline: an item's first child and next sibling, its title, destination and
// action, straight from the outline dictionaries.
#include "engine/engine_conventions.h"
#include "engine/engine_destinations.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"
#include "engine/fpdf_doc.h"

namespace {

pdf_obj *dictOrNull(fz_context *p_ctx, pdf_obj *p_obj)
{
    pdf_obj *resolved = pdf_resolve_indirect_chain(p_ctx, p_obj);
    return pdf_is_dict(p_ctx, resolved) ? resolved : nullptr;
}

// An entry that leads back to the item itself ends the chain there, so that a caller
// stepping through it cannot circle on one item.
pdf_obj *linkedItem(fz_context *p_ctx, pdf_obj *p_item, pdf_obj *p_key)
{
    pdf_obj *linked = dictOrNull(p_ctx, pdf_dict_get(p_ctx, p_item, p_key));
    return linked == p_item ? nullptr : linked;
}

} // namespace

extern "C" {

FPDF_BOOKMARK FPDFBookmark_GetFirstChild(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark)
{
    if (!p_document)
        return nullptr;
    return zo_engine_call<FPDF_BOOKMARK>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOKMARK {
        pdf_obj *item = p_bookmark ? zo_obj(p_bookmark)
                                   : dictOrNull(ctx, pdf_dict_get(ctx, zo_catalog(ctx, p_document->pdf), PDF_NAME(Outlines)));
        if (!item)
            return nullptr;
        return reinterpret_cast<FPDF_BOOKMARK>(linkedItem(ctx, item, PDF_NAME(First)));
    });
}

FPDF_BOOKMARK FPDFBookmark_GetNextSibling(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark)
{
    if (!p_document || !p_bookmark)
        return nullptr;
    return zo_engine_call<FPDF_BOOKMARK>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOKMARK {
        return reinterpret_cast<FPDF_BOOKMARK>(linkedItem(ctx, zo_obj(p_bookmark), PDF_NAME(Next)));
    });
}

unsigned long FPDFBookmark_GetTitle(FPDF_BOOKMARK p_bookmark, void *p_buffer, unsigned long p_bufferLength)
{
    if (!p_bookmark)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *title = pdf_dict_get(ctx, zo_obj(p_bookmark), PDF_NAME(Title));
        if (!pdf_is_string(ctx, title))
            return zo_empty_text_out(p_buffer, p_bufferLength);
        size_t length = 0;
        const unsigned char *bytes = zo_string_bytes(ctx, title, &length);
        const unsigned long needed = zo_decoded_text_out(bytes, length, p_buffer, p_bufferLength);
        // Line breaks and other control characters in a title would break the one-line
        // display of outline entries.
        if (p_buffer && p_bufferLength >= needed) {
            auto *out = static_cast<unsigned char *>(p_buffer);
            for (unsigned long i = 0; i + 2 < needed; i += 2) {
                if (out[i + 1] == 0 && out[i] < 0x20)
                    out[i] = ' ';
            }
        }
        return needed;
    });
}

FPDF_DEST FPDFBookmark_GetDest(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark)
{
    if (!p_document || !p_bookmark)
        return nullptr;
    return zo_engine_call<FPDF_DEST>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_DEST {
        return zo_dest_handle(ctx, zo_target_destination(ctx, p_document->pdf, zo_obj(p_bookmark)));
    });
}

FPDF_ACTION FPDFBookmark_GetAction(FPDF_BOOKMARK p_bookmark)
{
    if (!p_bookmark)
        return nullptr;
    return zo_engine_call<FPDF_ACTION>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_ACTION {
        return zo_action_handle(ctx, dictOrNull(ctx, pdf_dict_get(ctx, zo_obj(p_bookmark), PDF_NAME(A))));
    });
}

} // extern "C"

// Test hooks into the engine layer.
#include "engine/testing/engine_testing.h"

#include "engine/engine_conventions.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"

#include <cstring>

namespace {

// Copies out the bytes of a string made for the call and drops it.
unsigned long takeStringBytesOut(fz_context *p_ctx, pdf_obj *p_string, void *p_out, unsigned long p_capacity)
{
    // Takes over the caller's reference to p_string and drops it also when reading the bytes
    // throws. The length is set inside the try and read after it, hence the fz_var.
    unsigned long length = 0;
    fz_var(length);
    fz_try(p_ctx)
    {
        size_t size = 0;
        const unsigned char *bytes = zo_string_bytes(p_ctx, p_string, &size);
        // Copies all the bytes or none. The size is returned either way, so a caller can ask with
        // a null buffer first and call again with enough room; no terminator is added.
        if (p_out && p_capacity >= size && size > 0)
            std::memcpy(p_out, bytes, size);
        length = static_cast<unsigned long>(size);
    }
    fz_always(p_ctx)
    {
        pdf_drop_obj(p_ctx, p_string);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return length;
}

} // namespace

extern "C" {

unsigned long ZoEngineTesting_EncodeText(FPDF_WIDESTRING p_text, unsigned long p_byteLength, void *p_out,
                                         unsigned long p_capacity)
{
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        // The new string is handed straight to takeStringBytesOut, which drops it, so nothing is
        // left to free here.
        return takeStringBytesOut(ctx, zo_new_text_string(ctx, p_text, p_byteLength), p_out, p_capacity);
    });
}

unsigned long ZoEngineTesting_EncodeUtf8Text(const char *p_utf8, unsigned long p_length, void *p_out,
                                             unsigned long p_capacity)
{
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        return takeStringBytesOut(ctx, zo_new_text_string_from_utf8(ctx, p_utf8, p_length), p_out, p_capacity);
    });
}

// Takes raw bytes with a length, so they need no terminator and no PDF string object is made for
// them, unlike in the two encoding hooks.
unsigned long ZoEngineTesting_DecodeText(const void *p_bytes, unsigned long p_length, void *p_buffer,
                                         unsigned long p_bufferLength)
{
    return zo_decoded_text_out(static_cast<const unsigned char *>(p_bytes), p_length, p_buffer, p_bufferLength);
}

unsigned long ZoEngineTesting_FormatNumber(double p_value, char *p_out, unsigned long p_capacity)
{
    return static_cast<unsigned long>(zo_format_number(p_value, p_out, p_capacity));
}

// *p_number is written only when 1 is returned; on 0 the caller's value stays as it was.
FPDF_BOOL ZoEngineTesting_ReferTo(FPDF_DOCUMENT p_document, const char *p_key, int *p_number)
{
    if (!p_document || !p_key || !p_number)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *catalog = zo_catalog(ctx, p_document->pdf);
        // The key goes through pdf_dict_getp, so a slash-separated path such as "Pages/Kids" works
        // as well as a single key.
        pdf_obj *target = *p_key ? pdf_dict_getp(ctx, catalog, p_key) : catalog;
        // The target is resolved first, so the reference is made from the object itself and not
        // from the way the catalog happens to store it. A null result means that no reference can
        // be made, as for a direct object.
        pdf_obj *reference = zo_new_reference(ctx, p_document->pdf, pdf_resolve_indirect_chain(ctx, target));
        if (!reference)
            return 0;
        *p_number = pdf_to_num(ctx, reference);
        pdf_drop_obj(ctx, reference);
        return 1;
    });
}

FPDF_BOOL ZoEngineTesting_InsertPage(FPDF_DOCUMENT p_document, int p_index, double p_width, double p_height)
{
    if (!p_document)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_document *pdf = p_document->pdf;
        // Makes the page object with no rotation, resources or contents given, its box running
        // from 0,0 to the width and height. It is not part of the page tree until pdf_insert_page
        // links it there.
        pdf_obj *page = pdf_add_page(ctx, pdf, fz_make_rect(0, 0, static_cast<float>(p_width), static_cast<float>(p_height)),
                                     0, nullptr, nullptr);
        fz_try(ctx)
        {
            pdf_insert_page(ctx, pdf, p_index, page);
        }
        fz_always(ctx)
        {
            // Drops only this function's own reference, on success and on failure; a page that was
            // inserted stays held by the document.
            pdf_drop_obj(ctx, page);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        // Reached only when the insertion succeeded, since a failure is rethrown above; a failed
        // insertion leaves the generation as it was.
        zo_document_bump_generation(p_document);
        return 1;
    });
}

FPDF_BOOL ZoEngineTesting_AppendAnnotation(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_subtype)
{
    if (!p_document || !p_subtype)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_document *pdf = p_document->pdf;
        // An index without a page makes MuPDF throw, so the call ends before anything is edited.
        pdf_obj *page = pdf_lookup_page_obj(ctx, pdf, p_pageIndex);
        pdf_obj *annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        // An existing array is extended in place, also when the page stores it as a reference. A
        // missing entry, or one that is not an array, is replaced by a new array; the pointer is
        // borrowed from the page either way.
        if (!pdf_is_array(ctx, annots))
            annots = pdf_dict_put_array(ctx, page, PDF_NAME(Annots), 1);
        // Adds the dictionary to the document as an object of its own and returns a reference to
        // it. The puts below reach the dictionary through that reference, and the array receives
        // the reference, not a direct dictionary.
        pdf_obj *reference = pdf_add_new_dict(ctx, pdf, 4);
        fz_try(ctx)
        {
            pdf_dict_put(ctx, reference, PDF_NAME(Type), PDF_NAME(Annot));
            // The name is created for this call, and the put takes over its reference; a plain
            // pdf_dict_put would leak it.
            pdf_dict_put_drop(ctx, reference, PDF_NAME(Subtype), pdf_new_name(ctx, p_subtype));
            pdf_dict_put_rect(ctx, reference, PDF_NAME(Rect), fz_make_rect(10, 10, 50, 50));
            // Pushed last, so that a failure while the dictionary is being filled leaves no
            // half-made annotation in the page's array.
            pdf_array_push(ctx, annots, reference);
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, reference);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        zo_document_bump_generation(p_document);
        return 1;
    });
}

FPDF_BOOL ZoEngineTesting_RepairNow(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_document *pdf = p_document->pdf;
        // The order matters: the table is rebuilt from the file first, then the entries for
        // objects inside object streams, which are found through that table, then the trailer. The
        // generation is not raised here, unlike in the two editing hooks.
        pdf_repair_xref(ctx, pdf);
        pdf_repair_obj_stms(ctx, pdf);
        pdf_repair_trailer(ctx, pdf);
        // This is a state of the document, not of this call, so one that was already repaired
        // while opening also counts.
        return pdf_was_repaired(ctx, pdf) ? 1 : 0;
    });
}

int ZoEngineTesting_HasUnsavedChanges(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN,
                          [&](fz_context *ctx) { return pdf_has_unsaved_changes(ctx, p_document->pdf) ? 1 : 0; });
}

int ZoEngineTesting_LoadedAnnotationCount(FPDF_PAGE p_page)
{
    if (!p_page)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_PAGE, [&](fz_context *ctx) {
        // Counts in the MuPDF page that the handle stands for now, not in the `Annots` array of
        // the page dictionary.
        pdf_page *page = zo_page_current(ctx, p_page);
        int count = 0;
        for (pdf_annot *annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot))
            ++count;
        // MuPDF keeps widgets in a list apart from the other annotations, so both are walked: 3
        // annotations and 2 widgets give 5.
        for (pdf_annot *widget = pdf_first_widget(ctx, page); widget; widget = pdf_next_widget(ctx, widget))
            ++count;
        return count;
    });
}

int ZoEngineTesting_IsObjectParsed(FPDF_DOCUMENT p_document, int p_number)
{
    if (!p_document)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        // A number outside the table is a failure here, whereas ZoEngineTesting_ObjectIsLoaded
        // answers 0 for it.
        if (p_number <= 0 || p_number >= pdf_xref_len(ctx, p_document->pdf))
            return -1;
        // Only the table entry is read, which does not parse the object. This lookup throws
        // instead of returning null, so the entry needs no check.
        return pdf_get_xref_entry_no_null(ctx, p_document->pdf, p_number)->obj ? 1 : 0;
    });
}

} // extern "C"

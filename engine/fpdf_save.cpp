// Saving: MuPDF's writer, fed through an output that hands every block to the caller's
// FPDF_FILEWRITE and counts the bytes, since MuPDF asks where it is in the file to write
// the cross-reference table.
#include "engine/engine_internal.h"
#include "engine/engine_repair.h"
#include "engine/fpdf_save.h"
#include "engine/save_mending.h"

namespace {

// Blocks of this size reach the caller's writer (the last one smaller).
constexpr int WriteBufferSize = 64 * 1024;

struct CountingWriter
{
    FPDF_FILEWRITE *writer;
    int64_t written;
};

void writeBlock(fz_context *p_ctx, void *p_state, const void *p_data, size_t p_size)
{
    auto *state = static_cast<CountingWriter *>(p_state);
    if (p_size == 0)
        return;
    int ok = 0;
    // The caller's writer is C++ and may throw; nothing may unwind through MuPDF.
    try {
        ok = state->writer->WriteBlock(state->writer, p_data, static_cast<unsigned long>(p_size));
    } catch (...) {
        ok = 0;
    }
    if (!ok)
        fz_throw(p_ctx, FZ_ERROR_GENERIC, "the caller's writer refused a block");
    state->written += static_cast<int64_t>(p_size);
}

int64_t tellWritten(fz_context *, void *p_state)
{
    return static_cast<CountingWriter *>(p_state)->written;
}

bool isEmptyName(fz_context *p_ctx, pdf_obj *p_obj)
{
    return !pdf_is_indirect(p_ctx, p_obj) && pdf_is_name(p_ctx, p_obj) && pdf_to_name(p_ctx, p_obj)[0] == 0;
}

// Whether the object holds the empty name `/` (legal, and what damaged files often make of
// a stray slash) anywhere in its direct parts. MuPDF's compact writer puts nothing between
// that name and a following number, name or keyword ("/ 0" becomes "/0"), which a reader
// takes for another name: the written file loses the dictionary around it.
bool holdsEmptyName(fz_context *p_ctx, pdf_obj *p_obj)
{
    pdf_obj *stack[256];
    int depth = 0;
    stack[depth++] = p_obj;
    while (depth > 0) {
        pdf_obj *obj = stack[--depth];
        if (pdf_is_indirect(p_ctx, obj))
            continue;
        const bool dict = pdf_is_dict(p_ctx, obj);
        if (!dict && !pdf_is_array(p_ctx, obj)) {
            if (isEmptyName(p_ctx, obj))
                return true;
            continue;
        }
        const int count = dict ? pdf_dict_len(p_ctx, obj) : pdf_array_len(p_ctx, obj);
        for (int i = 0; i < count; ++i) {
            if (dict && isEmptyName(p_ctx, pdf_dict_get_key(p_ctx, obj, i)))
                return true;
            pdf_obj *part = dict ? pdf_dict_get_val(p_ctx, obj, i) : pdf_array_get(p_ctx, obj, i);
            if (pdf_is_dict(p_ctx, part) || pdf_is_array(p_ctx, part)) {
                if (pdf_is_indirect(p_ctx, part))
                    continue;
                // Direct nesting deeper than the stack is beyond what any writer makes;
                // the spaced writer is the safe answer for it too.
                if (depth == 256)
                    return true;
                stack[depth++] = part;
            } else if (isEmptyName(p_ctx, part)) {
                return true;
            }
        }
    }
    return false;
}

// Whether any object or the trailer holds an empty name; objects that cannot be loaded are
// skipped here.
bool documentHoldsEmptyName(fz_context *p_ctx, pdf_document *p_pdf)
{
    if (holdsEmptyName(p_ctx, pdf_trailer(p_ctx, p_pdf)))
        return true;
    const int count = pdf_xref_len(p_ctx, p_pdf);
    bool found = false;
    fz_var(found);
    for (int number = 1; number < count && !found; ++number) {
        pdf_obj *obj = nullptr;
        fz_var(obj);
        fz_try(p_ctx)
        {
            obj = pdf_load_object(p_ctx, p_pdf, number);
            found = holdsEmptyName(p_ctx, obj);
        }
        fz_always(p_ctx)
        {
            pdf_drop_obj(p_ctx, obj);
        }
        fz_catch(p_ctx)
        {
            fz_rethrow_if(p_ctx, FZ_ERROR_MEMORY);
        }
    }
    return found;
}

} // namespace

extern "C" {

FPDF_BOOL FPDF_SaveAsCopy(FPDF_DOCUMENT p_document, FPDF_FILEWRITE *p_writer, FPDF_DWORD p_flags)
{
    if (!p_document || !p_writer || !p_writer->WriteBlock)
        return 0;
    CountingWriter state = {p_writer, 0};
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        // Before writing, which may leave MuPDF's own record of the edits behind.
        zo_document_changed_since_open(ctx, p_document);
        pdf_write_options options = pdf_default_write_options;
        // Only marking: compacting would renumber the objects of the open document, and
        // borrowed handles and loaded pages are tied to those numbers.
        options.do_garbage = 1;
        // New streams (appearances, generated content) are written compressed; streams
        // that are compressed already are copied as they are.
        options.do_compress = 1;
        options.do_encrypt = p_flags == FPDF_REMOVE_SECURITY ? PDF_ENCRYPT_NONE : PDF_ENCRYPT_KEEP;

        // Writing without encryption removes the trailer's `Encrypt` from the open
        // document; the document stays encrypted, so it goes back afterwards.
        pdf_obj *trailer = pdf_trailer(ctx, p_document->pdf);
        pdf_obj *encrypt = pdf_keep_obj(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(Encrypt)));
        fz_output *out = nullptr;
        ZoSaveMending mending = {};
        bool written = false;
        fz_var(out);
        fz_var(mending);
        fz_var(written);
        fz_try(ctx)
        {
            // A repair after opening rebuilt the document from the file: the edits are
            // gone, and a file without them must not pass for the saved document.
            if (zo_document_repaired_since_open(ctx, p_document))
                fz_throw(ctx, FZ_ERROR_GENERIC, "the document was repaired after it was opened; its edits are lost");
            // What cannot be read is saved as what it reads as: nothing.
            zo_save_delete_unreadable_objects(ctx, p_document->pdf);
            // The spaced writer keeps an empty name apart from what follows it.
            options.do_pretty = documentHoldsEmptyName(ctx, p_document->pdf) ? 1 : 0;
            zo_save_mend_structures(ctx, p_document->pdf, &mending);
            out = fz_new_output(ctx, WriteBufferSize, &state, writeBlock, nullptr, nullptr);
            out->tell = tellWritten;
            pdf_write_document(ctx, p_document->pdf, out, &options);
            fz_close_output(ctx, out);
            // Writing reads every object and may be what set off the repair.
            if (zo_document_repaired_since_open(ctx, p_document))
                fz_throw(ctx, FZ_ERROR_GENERIC, "the document was repaired while it was written; its edits are lost");
            written = true;
        }
        fz_always(ctx)
        {
            fz_drop_output(ctx, out);
        }
        fz_catch(ctx)
        {
            zo_engine_caught(ctx, FPDF_ERR_UNKNOWN);
        }
        fz_try(ctx)
        {
            if (encrypt && !pdf_dict_get(ctx, trailer, PDF_NAME(Encrypt)))
                pdf_dict_put(ctx, trailer, PDF_NAME(Encrypt), encrypt);
            zo_save_undo_mending(ctx, p_document->pdf, &mending);
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, encrypt);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return written ? 1 : 0;
    });
}

} // extern "C"

// Test hooks for annotations and the object store.
#include "engine/testing/annot_testing.h"

#include "engine/engine_internal.h"

#include <cstring>

extern "C" {

// Number 0 and numbers at or past the table's length answer 0 before a reference is made for them;
// -1 is kept for a null document or an error thrown inside the call.
int ZoEngineTesting_ObjectExists(FPDF_DOCUMENT p_document, int p_number)
{
    if (!p_document)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        if (p_number <= 0 || p_number >= pdf_xref_len(ctx, p_document->pdf))
            return 0;
        // The new reference is owned here while what it resolves to is only borrowed, so the
        // answer is worked out before the reference is dropped.
        pdf_obj *reference = pdf_new_indirect(ctx, p_document->pdf, p_number, 0);
        pdf_obj *resolved = pdf_resolve_indirect(ctx, reference);
        const int exists = resolved && !pdf_is_null(ctx, resolved) ? 1 : 0;
        pdf_drop_obj(ctx, reference);
        return exists;
    });
}

int ZoEngineTesting_NextObjectNumber(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return -1;
    // Numbers start at 0, so the table's length is one past the last number: a table holding 0 to
    // 11 has length 12, and 12 comes next.
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) { return pdf_xref_len(ctx, p_document->pdf); });
}

int ZoEngineTesting_ObjectIsLoaded(FPDF_DOCUMENT p_document, int p_number)
{
    if (!p_document)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        if (p_number <= 0 || p_number >= pdf_xref_len(ctx, p_document->pdf))
            return 0;
        // Looks at the table entry instead of resolving a reference, because resolving would load
        // the very object the caller asks about.
        const pdf_xref_entry *entry = pdf_get_xref_entry(ctx, p_document->pdf, p_number);
        return entry && entry->obj ? 1 : 0;
    });
}

unsigned long ZoEngineTesting_PrintValue(const void *p_dict, const char *p_path, char *p_buffer,
                                         unsigned long p_capacity)
{
    if (!p_dict || !p_path)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *dict = static_cast<pdf_obj *>(const_cast<void *>(p_dict));
        // The value is not resolved at the end of the path, which is why a stored reference prints
        // as a reference.
        pdf_obj *value = *p_path ? pdf_dict_getp(ctx, dict, p_path) : dict;
        if (!value)
            return 0;
        size_t length = 0;
        char *text = pdf_sprint_obj(ctx, nullptr, 0, &length, value, 1, 1);
        // The length leaves out the terminator, so the comparison is strict: "/Square" has 7 bytes
        // and is copied from a capacity of 8 on, while a capacity of 7 copies nothing and still
        // returns 7.
        if (p_buffer && p_capacity > length) {
            std::memcpy(p_buffer, text, length);
            p_buffer[length] = 0;
        }
        fz_free(ctx, text);
        return static_cast<unsigned long>(length);
    });
}

const void *ZoEngineTesting_Value(const void *p_dict, const char *p_path)
{
    if (!p_dict || !p_path)
        return nullptr;
    return zo_engine_call<const void *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> const void * {
        // The result is borrowed from the document: no reference is taken, so the caller must not
        // drop it.
        return pdf_resolve_indirect_chain(ctx, pdf_dict_getp(ctx, static_cast<pdf_obj *>(const_cast<void *>(p_dict)), p_path));
    });
}

} // extern "C"

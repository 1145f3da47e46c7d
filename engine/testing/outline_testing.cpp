// Test hooks for the outline, action and destination suites.
#include "engine/testing/outline_testing.h"

#include "engine/engine_internal.h"

#include <cstdlib>
#include <cstring>

namespace {

// Returns the size including the terminator, unlike ZoEngineTesting_PrintValue: "abc" needs 4, and
// a buffer of 3 is left untouched. The text need not be terminated, as only its length counts.
unsigned long textOut(const char *p_text, size_t p_length, char *p_buffer, unsigned long p_bufferLength)
{
    const unsigned long needed = static_cast<unsigned long>(p_length + 1);
    if (p_buffer && p_bufferLength >= needed) {
        std::memcpy(p_buffer, p_text, p_length);
        p_buffer[p_length] = 0;
    }
    return needed;
}

// Writes one line per item, siblings by the loop and children by recursion, so each item comes
// right before its descendants. A closed item "Intro" at depth 1 with page 2 gives "
// Intro|2|closed". A null list writes nothing, which ends the recursion.
void appendOutline(fz_context *p_ctx, fz_buffer *p_out, fz_outline *p_item, int p_depth)
{
    for (fz_outline *item = p_item; item; item = item->next) {
        for (int i = 0; i < p_depth; ++i)
            fz_append_string(p_ctx, p_out, "  ");
        fz_append_printf(p_ctx, p_out, "%s|%d|%s\n", item->title ? item->title : "", item->page.page,
                         item->is_open ? "open" : "closed");
        appendOutline(p_ctx, p_out, item->down, p_depth + 1);
    }
}

} // namespace

extern "C" {

// Walks from the trailer, one path segment at a time, so paths start with a trailer key:
// "Root/Pages/Kids/0" goes through two dictionaries and the page-tree node to the first element of
// its array. An empty path gives the trailer itself. The result is borrowed.
void *ZoEngineTesting_Lookup(FPDF_DOCUMENT p_document, const char *p_path)
{
    if (!p_document || !p_path)
        return nullptr;
    return zo_engine_call<void *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> void * {
        pdf_obj *node = pdf_trailer(ctx, p_document->pdf);
        const char *at = p_path;
        char part[256];
        while (*at && node) {
            const char *end = std::strchr(at, '/');
            const size_t length = end ? static_cast<size_t>(end - at) : std::strlen(at);
            // An empty segment, from a leading or doubled slash, gives null, and so does one of
            // 256 bytes or more, which would leave no room for the terminator. One slash at the
            // end is accepted, because the loop stops there.
            if (length == 0 || length >= sizeof(part))
                return nullptr;
            std::memcpy(part, at, length);
            part[length] = 0;
            // References are followed before the type is looked at, as it decides whether the
            // segment is an index or a key.
            node = pdf_resolve_indirect_chain(ctx, node);
            if (pdf_is_array(ctx, node))
                node = pdf_array_get(ctx, node, std::atoi(part));
            else
                node = pdf_dict_gets(ctx, node, part);
            at += length;
            if (*at == '/')
                ++at;
        }
        return pdf_resolve_indirect_chain(ctx, node);
    });
}

unsigned long ZoEngineTesting_ObjectText(void *p_object, const char *p_key, char *p_buffer,
                                         unsigned long p_bufferLength)
{
    if (!p_object)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *object = static_cast<pdf_obj *>(p_object);
        // The key is a single one, not a path, and the value is not resolved: a stored reference
        // prints as "5 0 R".
        pdf_obj *value = (p_key && *p_key) ? pdf_dict_gets(ctx, object, p_key) : object;
        if (!value)
            return 0;
        size_t length = 0;
        char *text = pdf_sprint_obj(ctx, nullptr, 0, &length, value, 1, 1);
        // Copied out before the text is freed. The result counts the terminator, so 0 can only
        // mean that there is no value or that the call failed.
        const unsigned long needed = textOut(text, length, p_buffer, p_bufferLength);
        fz_free(ctx, text);
        return needed;
    });
}

int ZoEngineTesting_ObjectNumber(void *p_object)
{
    if (!p_object)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *object = static_cast<pdf_obj *>(p_object);
        pdf_document *document = pdf_get_bound_document(ctx, object);
        const int number = pdf_obj_parent_num(ctx, object);
        // An object that belongs to no document, or that lies in no numbered object, has no number
        // to give.
        if (!document || number <= 0 || number >= pdf_xref_len(ctx, document))
            return 0;
        // A direct object inside an indirect one carries that object's number too.
        pdf_obj *top = pdf_load_object(ctx, document, number);
        // Compares identity, not content: for a direct dictionary inside object 12 the parent
        // number is 12, but loading 12 gives the outer object, so the answer is 0.
        const bool same = top == object;
        pdf_drop_obj(ctx, top);
        return same ? number : 0;
    });
}

FPDF_BOOL ZoEngineTesting_SaveAs(FPDF_DOCUMENT p_document, const char *p_path)
{
    if (!p_document || !p_path)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        // Goes straight to MuPDF's writer with its default options; none of the zo_save_ mending
        // steps run before it.
        pdf_write_options options = pdf_default_write_options;
        pdf_save_document(ctx, p_document->pdf, p_path, &options);
        return 1;
    });
}

unsigned long ZoEngineTesting_MuPdfOutline(FPDF_DOCUMENT p_document, char *p_buffer, unsigned long p_bufferLength)
{
    if (!p_document)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        // Loaded before the try, as nothing else is owned yet if it throws. From here on the
        // fz_always block frees it.
        fz_outline *outline = fz_load_outline(ctx, &p_document->pdf->super);
        fz_buffer *text = nullptr;
        unsigned long needed = 0;
        // The buffer may still be null when the cleanup runs, which fz_drop_buffer accepts; fz_var
        // keeps both values reliable after a jump out of the try.
        fz_var(text);
        fz_var(needed);
        fz_try(ctx)
        {
            text = fz_new_buffer(ctx, 256);
            appendOutline(ctx, text, outline, 0);
            unsigned char *bytes = nullptr;
            const size_t length = fz_buffer_storage(ctx, text, &bytes);
            // The buffer's bytes carry no terminator, so the length goes along. A document without
            // an outline gives empty text and a result of 1, which sets it apart from the 0 of a
            // failure.
            needed = textOut(reinterpret_cast<const char *>(bytes), length, p_buffer, p_bufferLength);
        }
        fz_always(ctx)
        {
            fz_drop_buffer(ctx, text);
            fz_drop_outline(ctx, outline);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return needed;
    });
}

int ZoEngineTesting_CountObjects(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        const int length = pdf_xref_len(ctx, p_document->pdf);
        int count = 0;
        // Starts at 1 because entry 0 is the head of the free list and not an object.
        for (int number = 1; number < length; ++number) {
            const pdf_xref_entry *entry = pdf_get_xref_entry_no_null(ctx, p_document->pdf, number);
            // Counts entries stored on their own ('n') and inside an object stream ('o') by their
            // type alone, so nothing is loaded and an unreadable object counts too.
            if (entry->type == 'n' || entry->type == 'o')
                ++count;
        }
        return count;
    });
}

unsigned long ZoEngineTesting_Generation(FPDF_DOCUMENT p_document)
{
    return p_document ? p_document->generation : 0;
}

FPDF_FORMHANDLE ZoEngineTesting_NewFormHandle(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return nullptr;
    // Everything but the document stays zero, so the handle has no form state behind it. It does
    // not own the document, and it must go back through ZoEngineTesting_FreeFormHandle, whose
    // std::free matches this calloc and releases only the handle.
    auto *form = static_cast<ZoEngineFormHandle *>(std::calloc(1, sizeof(ZoEngineFormHandle)));
    if (form)
        form->document = p_document;
    return form;
}

void ZoEngineTesting_FreeFormHandle(FPDF_FORMHANDLE p_form)
{
    std::free(p_form);
}

} // extern "C"

// Test hooks for rendering, saving and page editing.
#include "engine/testing/render_testing.h"

#include "engine/engine_conventions.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"

#include <cstring>
#include <initializer_list>

namespace {

// Tests the index first because pdf_lookup_page_obj throws when it finds no such page; callers get
// null instead. The dictionary is borrowed from the document, so it must not be dropped.
pdf_obj *pageAt(fz_context *p_ctx, pdf_document *p_pdf, int p_index)
{
    if (p_index < 0 || p_index >= pdf_count_pages(p_ctx, p_pdf))
        return nullptr;
    return pdf_resolve_indirect_chain(p_ctx, pdf_lookup_page_obj(p_ctx, p_pdf, p_index));
}

// Writes the content, the form XObject and the annotation dictionary with plain object calls and
// pushes the annotation on the page's list last, so that a throw on the way leaves no half-made
// annotation there. Expects the page dictionary as pageAt gives it; raising the generation is left
// to the caller.
void appendAnnotation(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_page, const char *p_subtype, int p_flags,
                      fz_rect p_rect, unsigned int p_rgb)
{
    pdf_obj *annots = pdf_dict_get(p_ctx, p_page, PDF_NAME(Annots));
    // A missing or malformed `Annots` is replaced by an empty array; one held by reference is
    // extended where it is, because MuPDF's array calls follow references.
    if (!pdf_is_array(p_ctx, annots))
        annots = pdf_dict_put_array(p_ctx, p_page, PDF_NAME(Annots), 1);

    fz_buffer *content = fz_new_buffer(p_ctx, 64);
    pdf_obj *annot = nullptr;
    pdf_obj *appearance = nullptr;
    // Both are assigned inside fz_try and read in fz_always; without fz_var their values could be
    // lost when an error jumps out.
    fz_var(annot);
    fz_var(appearance);
    fz_try(p_ctx)
    {
        // Takes red, green and blue in that order and scales each to 0..1: 0xFF8000 gives 1, about
        // 0.502 and 0. The space after each number also separates the last one from `rg`.
        for (int shift : {16, 8, 0}) {
            zo_append_number(p_ctx, content, ((p_rgb >> shift) & 0xFF) / 255.0);
            fz_append_byte(p_ctx, content, ' ');
        }
        // The rectangle starts at the form's own origin, not at the annotation's corner: a box
        // [100 200 150 220] gives `0 0 50 20 re f`. With a `BBox` of the same size, a viewer has
        // to shift the form onto `Rect` but not to scale it.
        fz_append_string(p_ctx, content, "rg 0 0 ");
        zo_append_number(p_ctx, content, p_rect.x1 - p_rect.x0);
        fz_append_byte(p_ctx, content, ' ');
        zo_append_number(p_ctx, content, p_rect.y1 - p_rect.y0);
        fz_append_string(p_ctx, content, " re f");

        pdf_obj *streamDict = pdf_new_dict(p_ctx, p_pdf, 4);
        pdf_dict_put(p_ctx, streamDict, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(p_ctx, streamDict, PDF_NAME(Subtype), PDF_NAME(Form));
        pdf_dict_put_rect(p_ctx, streamDict, PDF_NAME(BBox), fz_make_rect(0, 0, p_rect.x1 - p_rect.x0, p_rect.y1 - p_rect.y0));
        // The last argument says that the bytes are not compressed. The result is a reference to
        // the new object, which `N` stores below.
        appearance = pdf_add_stream(p_ctx, p_pdf, content, streamDict, 0);
        pdf_drop_obj(p_ctx, streamDict);

        annot = pdf_add_new_dict(p_ctx, p_pdf, 6);
        pdf_dict_put(p_ctx, annot, PDF_NAME(Type), PDF_NAME(Annot));
        pdf_dict_put_drop(p_ctx, annot, PDF_NAME(Subtype), pdf_new_name(p_ctx, p_subtype));
        pdf_dict_put_rect(p_ctx, annot, PDF_NAME(Rect), p_rect);
        pdf_dict_put_int(p_ctx, annot, PDF_NAME(F), p_flags);
        pdf_obj *ap = pdf_dict_put_dict(p_ctx, annot, PDF_NAME(AP), 1);
        pdf_dict_put(p_ctx, ap, PDF_NAME(N), appearance);
        // A widget doubles as its own field here and so needs a field type and a name. Nothing in
        // this function lists it in the form's `Fields`.
        if (!std::strcmp(p_subtype, "Widget")) {
            pdf_dict_put(p_ctx, annot, PDF_NAME(FT), PDF_NAME(Btn));
            pdf_dict_put_text_string(p_ctx, annot, PDF_NAME(T), "field");
        }
        pdf_array_push(p_ctx, annots, annot);
    }
    fz_always(p_ctx)
    {
        fz_drop_buffer(p_ctx, content);
        pdf_drop_obj(p_ctx, annot);
        pdf_drop_obj(p_ctx, appearance);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

} // namespace

extern "C" {

FPDF_BOOL ZoEngineTesting_AppendPaintedAnnotation(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_subtype,
                                                  int p_flags, double p_left, double p_bottom, double p_right,
                                                  double p_top, unsigned int p_rgb)
{
    if (!p_document || !p_subtype)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *page = pageAt(ctx, p_document->pdf, p_pageIndex);
        if (!page)
            return 0;
        const fz_rect rect = fz_make_rect(static_cast<float>(p_left), static_cast<float>(p_bottom),
                                          static_cast<float>(p_right), static_cast<float>(p_top));
        appendAnnotation(ctx, p_document->pdf, page, p_subtype, p_flags, rect, p_rgb);
        zo_document_bump_generation(p_document);
        return 1;
    });
}

int ZoEngineTesting_AddUnreferencedObject(FPDF_DOCUMENT p_document, const char *p_marker)
{
    if (!p_document || !p_marker)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        // The document's object table keeps the new dictionary after the local reference is
        // dropped, so the number stays valid although nothing refers to it.
        pdf_obj *reference = pdf_add_new_dict(ctx, p_document->pdf, 1);
        int number = 0;
        fz_var(number);
        fz_try(ctx)
        {
            pdf_dict_puts_drop(ctx, reference, "ZoMark", pdf_new_string(ctx, p_marker, std::strlen(p_marker)));
            number = pdf_to_num(ctx, reference);
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, reference);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return number;
    });
}

int ZoEngineTesting_PageObjectNumber(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    if (!p_document)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        if (p_pageIndex < 0 || p_pageIndex >= pdf_count_pages(ctx, p_document->pdf))
            return 0;
        // pageAt would not do here: it follows the reference, and pdf_to_num gives 0 for anything
        // but a reference.
        return pdf_to_num(ctx, pdf_lookup_page_obj(ctx, p_document->pdf, p_pageIndex));
    });
}

int ZoEngineTesting_PageHasOwnKey(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_key)
{
    if (!p_document || !p_key)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *page = pageAt(ctx, p_document->pdf, p_pageIndex);
        return page && pdf_dict_gets(ctx, page, p_key) ? 1 : 0;
    });
}

FPDF_BOOL ZoEngineTesting_AddPageResource(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_category,
                                          const char *p_name)
{
    if (!p_document || !p_category || !p_name)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        // A bad index needs no test of its own: MuPDF's getters pass null through, and pdf_is_dict
        // then refuses it.
        pdf_obj *resources = pdf_dict_get(ctx, pageAt(ctx, p_document->pdf, p_pageIndex), PDF_NAME(Resources));
        if (!pdf_is_dict(ctx, resources))
            return 0;
        pdf_obj *category = pdf_dict_gets(ctx, resources, p_category);
        if (!pdf_is_dict(ctx, category)) {
            category = pdf_new_dict(ctx, p_document->pdf, 1);
            pdf_dict_puts_drop(ctx, resources, p_category, category);
        }
        // An entry already listed under this name is replaced by the empty dictionary.
        pdf_dict_puts_drop(ctx, category, p_name, pdf_new_dict(ctx, p_document->pdf, 1));
        zo_document_bump_generation(p_document);
        return 1;
    });
}

int ZoEngineTesting_PageHasResource(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_category,
                                    const char *p_name)
{
    if (!p_document || !p_category || !p_name)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *page = pageAt(ctx, p_document->pdf, p_pageIndex);
        pdf_obj *resources = page ? zo_dict_get_inherited(ctx, page, PDF_NAME(Resources)) : nullptr;
        // A missing category passes through the outer lookup as null and ends as 0.
        return pdf_dict_gets(ctx, pdf_dict_gets(ctx, resources, p_category), p_name) ? 1 : 0;
    });
}

int ZoEngineTesting_PageIntegerKey(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_key)
{
    // Zero is an ordinary value for a key such as `Rotate`, so absence needs a number outside the
    // usual range. A value that is not a number counts as absent too.
    if (!p_document || !p_key)
        return -1000;
    return zo_engine_call(-1000, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *page = pageAt(ctx, p_document->pdf, p_pageIndex);
        pdf_obj *key = pdf_new_name(ctx, p_key);
        pdf_obj *value = nullptr;
        fz_var(value);
        fz_try(ctx)
        {
            value = zo_dict_get_inherited(ctx, page, key);
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, key);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return pdf_is_number(ctx, value) ? pdf_to_int(ctx, value) : -1000;
    });
}

} // extern "C"

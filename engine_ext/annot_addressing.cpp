// Annotations by document and page index: creating, counting, finding and removing them in
// the page's `Annots` without loading the page, subtype numbers and flags.
#include "engine_ext/annot_support.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/object_sweep.h"

namespace {

// The range test relies on the FPDF_ANNOT_ constants being consecutive: text to stamp are 1 to 13,
// so caret (14) falls just outside, while ink (15), pop-up (16) and widget (20) have to be named
// one by one.
bool isCreatableSubtype(int p_subtype)
{
    // Caret and the subtypes from FileAttachment on (Widget excepted) are made elsewhere or
    // not at all.
    return (p_subtype >= FPDF_ANNOT_TEXT && p_subtype <= FPDF_ANNOT_STAMP) || p_subtype == FPDF_ANNOT_INK
           || p_subtype == FPDF_ANNOT_POPUP || p_subtype == FPDF_ANNOT_WIDGET;
}

// Index of the first entry of `Annots` that resolves to p_annot, -1 when none does. Never
// reads p_annot itself: a removed annotation's handle may point to freed memory.
int indexOf(fz_context *p_ctx, pdf_obj *p_annots, pdf_obj *p_annot)
{
    const int count = pdf_array_len(p_ctx, p_annots);
    for (int index = 0; index < count; ++index) {
        // Compares addresses after resolving, so p_annot must be the resolved dictionary, not a
        // reference to it.
        if (pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, p_annots, index)) == p_annot)
            return index;
    }
    return -1;
}

// Shared by both removal entry points. MuPDF errors leave it by throwing, so it must run inside
// zo_engine_call, as both callers do. Returns 0 with nothing changed when the page has no such
// entry.
int removeAt(fz_context *p_ctx, ZoEngineDocument *p_document, int p_pageIndex, int p_index)
{
    if (p_pageIndex < 0 || p_index < 0)
        return 0;
    pdf_obj *annots = zo_annot_list(p_ctx, zo_annot_page(p_ctx, p_document->pdf, p_pageIndex));
    // pdf_array_delete throws on an index out of bounds, so a bad one is turned into a plain 0
    // here.
    if (!annots || p_index >= pdf_array_len(p_ctx, annots))
        return 0;
    pdf_obj *entry = pdf_array_get(p_ctx, annots, p_index);
    // Only an indirect entry has an object number to delete; a dictionary written directly in the
    // array goes away with its slot. The number is read while the array still holds the entry.
    if (pdf_is_indirect(p_ctx, entry))
        zo_delete_object_permanently(p_ctx, p_document, pdf_to_num(p_ctx, entry));
    // Later entries move down by one: after removing index 1 of four, the old index 2 is the new
    // 1. A caller removing several by index should go from the highest down.
    pdf_array_delete(p_ctx, annots, p_index);
    zo_document_bump_generation(p_document);
    return 1;
}

} // namespace

extern "C" {

// The new annotation holds only `Type` and `Subtype`; the rectangle and everything else are left
// to the caller.
FPDF_ZOANNOTATION FPDFZoAnnot_Create(FPDF_DOCUMENT p_document, int p_pageIndex, int p_subtype)
{
    if (!p_document || !isCreatableSubtype(p_subtype))
        return nullptr;
    return zo_engine_call<FPDF_ZOANNOTATION>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_ZOANNOTATION {
        pdf_document *pdf = p_document->pdf;
        pdf_obj *page = zo_annot_page(ctx, pdf, p_pageIndex);
        if (!page)
            return nullptr;
        pdf_obj *annots = zo_annot_list(ctx, page);
        pdf_obj *reference = pdf_add_new_dict(ctx, pdf, 2);
        pdf_obj *annot = nullptr;
        bool linked = false;
        // These are assigned inside fz_try, which is built on setjmp; without fz_var their values
        // could be lost after a throw.
        fz_var(annots);
        fz_var(annot);
        fz_var(linked);
        fz_try(ctx)
        {
            // The resolved dictionary, not the reference, becomes the handle, because indexOf
            // looks for that address. The document's object table keeps it alive once the
            // reference is dropped.
            annot = pdf_resolve_indirect_chain(ctx, reference);
            pdf_dict_put(ctx, annot, PDF_NAME(Type), PDF_NAME(Annot));
            pdf_dict_put_name(ctx, annot, PDF_NAME(Subtype), zo_annot_subtype_name(p_subtype));
            if (!annots)
                annots = pdf_dict_put_array(ctx, page, PDF_NAME(Annots), 1);
            // Pushing the reference makes the entry indirect, which is what lets removeAt find an
            // object to delete.
            pdf_array_push(ctx, annots, reference);
            // Set last, so that a throw from any step above leaves it false and the cleanup
            // deletes the object.
            linked = true;
        }
        fz_always(ctx)
        {
            // Half made: the object must not stay behind.
            if (!linked)
                pdf_delete_object(ctx, pdf, pdf_to_num(ctx, reference));
            // The array took its own reference on the push, so this one is dropped on success and
            // failure alike.
            pdf_drop_obj(ctx, reference);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        zo_document_bump_generation(p_document);
        return zo_annotation_handle(ctx, annot);
    });
}

unsigned long long FPDFZoAnnot_ChangeStamp(FPDF_DOCUMENT p_document)
{
    return p_document ? p_document->stamp : 0;
}

int FPDFZoAnnot_Count(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    if (!p_document)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        // Counts raw entries, including those that are not dictionaries, so a loop up to this
        // count must expect null from FPDFZoAnnot_Get.
        return pdf_array_len(ctx, zo_annot_list(ctx, zo_annot_page(ctx, p_document->pdf, p_pageIndex)));
    });
}

FPDF_ZOANNOTATION FPDFZoAnnot_Get(FPDF_DOCUMENT p_document, int p_pageIndex, int p_index)
{
    if (!p_document || p_index < 0)
        return nullptr;
    return zo_engine_call<FPDF_ZOANNOTATION>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_ZOANNOTATION {
        pdf_obj *annots = zo_annot_list(ctx, zo_annot_page(ctx, p_document->pdf, p_pageIndex));
        // A missing list has length 0, so every index is refused.
        if (p_index >= pdf_array_len(ctx, annots))
            return nullptr;
        pdf_obj *annot = pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, annots, p_index));
        return pdf_is_dict(ctx, annot) ? zo_annotation_handle(ctx, annot) : nullptr;
    });
}

int FPDFZoAnnot_GetIndex(FPDF_DOCUMENT p_document, int p_pageIndex, FPDF_ZOANNOTATION p_annot)
{
    if (!p_document || !p_annot || p_pageIndex < 0)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *annots = zo_annot_list(ctx, zo_annot_page(ctx, p_document->pdf, p_pageIndex));
        return annots ? indexOf(ctx, annots, zo_obj(p_annot)) : -1;
    });
}

FPDF_BOOL FPDFZoAnnot_RemoveAt(FPDF_DOCUMENT p_document, int p_pageIndex, int p_index)
{
    if (!p_document)
        return 0;
    return zo_engine_call<FPDF_BOOL>(
        0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL { return removeAt(ctx, p_document, p_pageIndex, p_index); });
}

FPDF_BOOL FPDFZoAnnot_Remove(FPDF_DOCUMENT p_document, int p_pageIndex, FPDF_ZOANNOTATION p_annot)
{
    if (!p_document || !p_annot || p_pageIndex < 0)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annots = zo_annot_list(ctx, zo_annot_page(ctx, p_document->pdf, p_pageIndex));
        const int index = annots ? indexOf(ctx, annots, zo_obj(p_annot)) : -1;
        return index >= 0 ? removeAt(ctx, p_document, p_pageIndex, index) : 0;
    });
}

int FPDFZoAnnot_GetSubtype(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return FPDF_ANNOT_UNKNOWN;
    return zo_engine_call(static_cast<int>(FPDF_ANNOT_UNKNOWN), FPDF_ERR_UNKNOWN,
                          [&](fz_context *ctx) { return zo_annot_subtype(ctx, zo_obj(p_annot)); });
}

FPDF_BOOL FPDFZoAnnot_IsCommentSubtype(int p_subtype)
{
    return zo_annot_is_markup(p_subtype) ? 1 : 0;
}

FPDF_BOOL FPDFZoAnnot_IsTextMarkupSubtype(int p_subtype)
{
    // Highlight, underline, squiggly and strikeout are 9 to 12 in a row; stamp, 13, is already
    // outside.
    return p_subtype >= FPDF_ANNOT_HIGHLIGHT && p_subtype <= FPDF_ANNOT_STRIKEOUT ? 1 : 0;
}

FPDF_LINK FPDFZoAnnot_GetLink(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return nullptr;
    return zo_engine_call<FPDF_LINK>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_LINK {
        // The link handle is the same pointer under another type: nothing is allocated.
        return zo_annot_subtype(ctx, zo_obj(p_annot)) == FPDF_ANNOT_LINK ? reinterpret_cast<FPDF_LINK>(p_annot)
                                                                          : nullptr;
    });
}

FPDF_BOOL FPDFZoAnnot_SetFlags(FPDF_ZOANNOTATION p_annot, int p_flags)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        // Replaces the whole of `F`. To add hidden (2) to an annotation that has 4, pass 6;
        // passing 2 would clear the 4.
        pdf_dict_put_int(ctx, zo_obj(p_annot), PDF_NAME(F), p_flags);
        zo_annot_changed(ctx, zo_obj(p_annot));
        return 1;
    });
}

} // extern "C"

// New documents and pages, page deletion and page moves. Every change of the page tree
// raises the document's generation, so loaded pages find their dictionaries again.
#include "engine/engine_conventions.h"
#include "engine/engine_geometry.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"
#include "engine_ext/fpdf_zopages.h"
#include "engine_ext/page_tree.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

void putBox(fz_context *p_ctx, pdf_obj *p_dict, pdf_obj *p_key, const ZoBox &p_box)
{
    pdf_obj *array = pdf_dict_put_array(p_ctx, p_dict, p_key, 4);
    pdf_array_push_real(p_ctx, array, p_box.left);
    pdf_array_push_real(p_ctx, array, p_box.bottom);
    pdf_array_push_real(p_ctx, array, p_box.right);
    pdf_array_push_real(p_ctx, array, p_box.top);
}

// The information dictionary of a new document: who made it and when.
void stampNewDocument(fz_context *p_ctx, pdf_document *p_pdf)
{
    pdf_obj *info = zo_dict_put_new_indirect_dict(p_ctx, p_pdf, pdf_trailer(p_ctx, p_pdf), PDF_NAME(Info));
    pdf_dict_put_drop(p_ctx, info, PDF_NAME(Creator),
                      zo_new_text_string_from_utf8(p_ctx, ZOPDF_PRODUCT_NAME, std::strlen(ZOPDF_PRODUCT_NAME)));
    const std::time_t now = std::time(nullptr);
    std::tm local;
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local)) {
        char date[32];
        const int length = std::snprintf(date, sizeof(date), "D:%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                                         local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        if (length > 0 && length < static_cast<int>(sizeof(date)))
            pdf_dict_put_string(p_ctx, info, PDF_NAME(CreationDate), date, static_cast<size_t>(length));
    }
}

// A new page dictionary as the original engine makes it (referenced, not yet in the tree).
pdf_obj *newPageObject(fz_context *p_ctx, pdf_document *p_pdf, double p_width, double p_height)
{
    pdf_obj *reference = pdf_add_new_dict(p_ctx, p_pdf, 4);
    fz_try(p_ctx)
    {
        pdf_dict_put(p_ctx, reference, PDF_NAME(Type), PDF_NAME(Page));
        putBox(p_ctx, reference, PDF_NAME(MediaBox), ZoBox{0, 0, p_width, p_height});
        pdf_dict_put_dict(p_ctx, reference, PDF_NAME(Resources), 1);
        pdf_dict_put_int(p_ctx, reference, PDF_NAME(Rotate), 0);
    }
    fz_catch(p_ctx)
    {
        pdf_drop_obj(p_ctx, reference);
        fz_rethrow(p_ctx);
    }
    return reference;
}

// A new resources dictionary for a page that inherited p_inherited. Editing a page's
// content adds entries to its category dictionaries (`Font`, `XObject`, ...), so those are
// copied too, direct or not; the fonts, images and forms they name stay shared.
pdf_obj *copyResources(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_inherited)
{
    const int count = pdf_dict_len(p_ctx, p_inherited);
    pdf_obj *copy = pdf_new_dict(p_ctx, p_pdf, count > 0 ? count : 1);
    fz_try(p_ctx)
    {
        for (int i = 0; i < count; ++i) {
            pdf_obj *value = pdf_dict_get_val(p_ctx, p_inherited, i);
            pdf_obj *category = pdf_resolve_indirect_chain(p_ctx, value);
            if (pdf_is_dict(p_ctx, category))
                pdf_dict_put_drop(p_ctx, copy, pdf_dict_get_key(p_ctx, p_inherited, i), pdf_copy_dict(p_ctx, category));
            else
                pdf_dict_put(p_ctx, copy, pdf_dict_get_key(p_ctx, p_inherited, i), value);
        }
    }
    fz_catch(p_ctx)
    {
        pdf_drop_obj(p_ctx, copy);
        fz_rethrow(p_ctx);
    }
    return copy;
}

// Writes what the page inherits into its own dictionary, so that it looks the same under
// another parent and keeps no resources in common with the pages that still inherit them.
void makeSelfContained(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_page)
{
    ZoPageGeometry geometry;
    zo_page_geometry(p_ctx, p_page, &geometry);
    if (!pdf_dict_get(p_ctx, p_page, PDF_NAME(MediaBox)))
        putBox(p_ctx, p_page, PDF_NAME(MediaBox), geometry.mediaBox);
    if (!pdf_dict_get(p_ctx, p_page, PDF_NAME(CropBox)))
        putBox(p_ctx, p_page, PDF_NAME(CropBox), geometry.cropBox);
    if (!pdf_dict_get(p_ctx, p_page, PDF_NAME(Rotate)))
        pdf_dict_put_int(p_ctx, p_page, PDF_NAME(Rotate), geometry.rotation * 90);
    if (!pdf_dict_get(p_ctx, p_page, PDF_NAME(Resources))) {
        pdf_obj *inherited = pdf_resolve_indirect_chain(
            p_ctx, zo_dict_get_inherited(p_ctx, p_page, PDF_NAME(Resources)));
        pdf_obj *copy = pdf_is_dict(p_ctx, inherited) ? copyResources(p_ctx, p_pdf, inherited) : pdf_new_dict(p_ctx, p_pdf, 1);
        pdf_dict_put_drop(p_ctx, p_page, PDF_NAME(Resources), pdf_add_object_drop(p_ctx, p_pdf, copy));
    }
}

// Removes the page at the index from the tree; false when MuPDF must not be let at it.
bool deletePage(fz_context *p_ctx, FPDF_DOCUMENT p_document, int p_index)
{
    pdf_document *pdf = p_document->pdf;
    if (p_index < 0 || p_index >= pdf_count_pages(p_ctx, pdf) || !zo_page_tree_editable_at(p_ctx, pdf, p_index, false))
        return false;
    zo_document_bump_generation(p_document);
    pdf_delete_page(p_ctx, pdf, p_index);
    return true;
}

void insertPage(fz_context *p_ctx, FPDF_DOCUMENT p_document, int p_index, pdf_obj *p_pageReference)
{
    pdf_document *pdf = p_document->pdf;
    if (!zo_page_tree_editable_at(p_ctx, pdf, p_index, true))
        fz_throw(p_ctx, FZ_ERROR_GENERIC, "the page tree's parent chain loops");
    zo_document_bump_generation(p_document);
    pdf_insert_page(p_ctx, pdf, p_index, p_pageReference);
}

} // namespace

extern "C" {

FPDF_DOCUMENT FPDF_CreateNewDocument(void)
{
    return zo_engine_call<FPDF_DOCUMENT>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_DOCUMENT {
        pdf_document *pdf = pdf_create_document(ctx);
        ZoEngineDocument *document = nullptr;
        fz_try(ctx)
        {
            stampNewDocument(ctx, pdf);
            document = zo_document_new(ctx, pdf, 1);
        }
        fz_catch(ctx)
        {
            pdf_drop_document(ctx, pdf);
            fz_rethrow(ctx);
        }
        return document;
    });
}

FPDF_PAGE FPDFPage_New(FPDF_DOCUMENT p_document, int p_pageIndex, double p_width, double p_height)
{
    if (!p_document)
        return nullptr;
    const int index = zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_document *pdf = p_document->pdf;
        const int count = pdf_count_pages(ctx, pdf);
        const int at = p_pageIndex < 0 ? 0 : p_pageIndex > count ? count : p_pageIndex;
        pdf_obj *page = newPageObject(ctx, pdf, p_width, p_height);
        fz_try(ctx)
        {
            insertPage(ctx, p_document, at, page);
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, page);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return at;
    });
    return index < 0 ? nullptr : FPDF_LoadPage(p_document, index);
}

void FPDFPage_Delete(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    FPDF_ZoDeletePage(p_document, p_pageIndex);
}

FPDF_BOOL FPDF_ZoDeletePage(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    if (!p_document)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        return deletePage(ctx, p_document, p_pageIndex) ? 1 : 0;
    });
}

FPDF_BOOL FPDF_ZoMovePage(FPDF_DOCUMENT p_document, int p_from, int p_to)
{
    if (!p_document)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_document *pdf = p_document->pdf;
        const int count = pdf_count_pages(ctx, pdf);
        if (p_from < 0 || p_from >= count || p_to < 0 || p_to > count)
            return 0;
        if (p_to == p_from || p_to == p_from + 1)
            return 1;
        const int target = p_from < p_to ? p_to - 1 : p_to;
        // Both edits are checked before the first, so a refused move changes nothing.
        if (!zo_page_tree_editable_at(ctx, pdf, p_from, false) || !zo_page_tree_editable_at(ctx, pdf, p_to, true))
            return 0;
        // The kid as the tree holds it: a reference, which is what goes back in.
        pdf_obj *kid = pdf_keep_obj(ctx, pdf_lookup_page_obj(ctx, pdf, p_from));
        FPDF_BOOL moved = 0;
        fz_var(moved);
        fz_try(ctx)
        {
            makeSelfContained(ctx, pdf, pdf_resolve_indirect_chain(ctx, kid));
            if (deletePage(ctx, p_document, p_from)) {
                insertPage(ctx, p_document, target, kid);
                moved = 1;
            }
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, kid);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return moved;
    });
}

} // extern "C"

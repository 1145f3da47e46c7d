// Loading and closing pages, their size, the unsupported annotations they carry, and the
// rule that a page handle follows its page dictionary through edits of the page tree and of
// its annotations.
#include "engine/engine_geometry.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"
#include "engine/fpdf_ext.h"
#include "engine/page_lists.h"

#include <atomic>
#include <cstring>

namespace {

void detectAnnotationFeatures(fz_context *p_ctx, pdf_obj *p_pageObject, ZoUnsupportedFeatures *p_features)
{
    pdf_obj *annots = pdf_dict_get(p_ctx, p_pageObject, PDF_NAME(Annots));
    const int count = pdf_array_len(p_ctx, annots);
    for (int i = 0; i < count; ++i) {
        pdf_obj *annot = pdf_array_get(p_ctx, annots, i);
        const char *subtype = pdf_to_name(p_ctx, pdf_dict_get(p_ctx, annot, PDF_NAME(Subtype)));
        if (!std::strcmp(subtype, "3D")) {
            zo_unsupported_add(p_features, FPDF_UNSP_ANNOT_3DANNOT);
        } else if (!std::strcmp(subtype, "Movie")) {
            zo_unsupported_add(p_features, FPDF_UNSP_ANNOT_MOVIE);
        } else if (!std::strcmp(subtype, "Sound")) {
            zo_unsupported_add(p_features, FPDF_UNSP_ANNOT_SOUND);
        } else if (!std::strcmp(subtype, "Screen")) {
            // A screen annotation that only shows an image is drawn like any other.
            if (std::strcmp(pdf_to_name(p_ctx, pdf_dict_gets(p_ctx, annot, "IT")), "Img") != 0)
                zo_unsupported_add(p_features, FPDF_UNSP_ANNOT_SCREEN_MEDIA);
        } else if (!std::strcmp(subtype, "RichMedia")) {
            zo_unsupported_add(p_features, FPDF_UNSP_ANNOT_SCREEN_RICHMEDIA);
        } else if (!std::strcmp(subtype, "FileAttachment")) {
            zo_unsupported_add(p_features, FPDF_UNSP_ANNOT_ATTACHMENT);
        } else if (!std::strcmp(subtype, "Widget")) {
            // The field type is inheritable: a signature field's widgets usually carry none.
            pdf_obj *fieldType = zo_dict_get_inherited(p_ctx, annot, PDF_NAME(FT));
            if (pdf_name_eq(p_ctx, fieldType, PDF_NAME(Sig)))
                zo_unsupported_add(p_features, FPDF_UNSP_ANNOT_SIG);
        }
    }
}

double pageSize(FPDF_PAGE p_page, bool p_width)
{
    if (!p_page)
        return 0;
    return zo_engine_call(0.0, FPDF_ERR_PAGE, [&](fz_context *ctx) {
        ZoPageGeometry geometry;
        zo_page_geometry(ctx, p_page->object, &geometry);
        return p_width ? geometry.width : geometry.height;
    });
}

std::atomic<ZoPageLoadHook> pageLoadHook{nullptr};

} // namespace

void zo_engine_set_page_load_hook(ZoPageLoadHook p_hook)
{
    pageLoadHook.store(p_hook);
}

pdf_page *zo_page_load_private(fz_context *p_ctx, pdf_document *p_pdf, int p_index)
{
    if (ZoPageLoadHook hook = pageLoadHook.load())
        hook(p_ctx, p_pdf, pdf_resolve_indirect_chain(p_ctx, pdf_lookup_page_obj(p_ctx, p_pdf, p_index)));
    // pdf_load_page goes through MuPDF's cache of open pages, which is keyed by index and not
    // renumbered when pages are inserted, moved or deleted behind its back; the loader under
    // it makes a fresh page every time.
    ZoEngineDocument *document = zo_document_of_pdf(p_pdf);
    pdf_page *page = nullptr;
    fz_var(page);
    fz_try(p_ctx)
    {
        page = reinterpret_cast<pdf_page *>(pdf_load_page_imp(p_ctx, &p_pdf->super, 0, p_index));
    }
    fz_always(p_ctx)
    {
        // Also after a failed load: the annotations loaded before the failure may have moved.
        fz_try(p_ctx)
        {
            zo_handles_follow_relocations(p_ctx, document);
        }
        fz_catch(p_ctx)
        {
            // Out of memory: such handles then fail as stale, which loses nothing.
        }
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return page;
}

int zo_page_index_of(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_pageObject)
{
    // MuPDF finds a page's index from its object number, which only a reference carries.
    pdf_obj *reference = zo_new_reference(p_ctx, p_pdf, pdf_resolve_indirect_chain(p_ctx, p_pageObject));
    if (!reference)
        return -1;
    int index = -1;
    fz_var(index);
    fz_try(p_ctx)
    {
        index = pdf_lookup_page_number(p_ctx, p_pdf, reference);
    }
    fz_always(p_ctx)
    {
        pdf_drop_obj(p_ctx, reference);
    }
    fz_catch(p_ctx)
    {
        // A page removed from the tree still names its old parent, which no longer lists it.
        fz_rethrow_if(p_ctx, FZ_ERROR_MEMORY);
        index = -1;
    }
    return index;
}

pdf_page *zo_page_current(fz_context *p_ctx, ZoEnginePage *p_page)
{
    ZoEngineDocument *document = p_page->document;
    if (p_page->generation == document->generation && p_page->fieldGeneration == document->fieldGeneration)
        return p_page->page;
    const int index = zo_page_index_of(p_ctx, document->pdf, p_page->object);
    if (index >= 0) {
        pdf_page *fresh = zo_page_load_private(p_ctx, document->pdf, index);
        if (pdf_resolve_indirect_chain(p_ctx, fresh->obj) == p_page->object) {
            fz_drop_page(p_ctx, &p_page->page->super);
            p_page->page = fresh;
        } else {
            // The tree's counts disagree with its kids; keep what we have.
            fz_drop_page(p_ctx, &fresh->super);
        }
    }
    p_page->generation = document->generation;
    p_page->fieldGeneration = document->fieldGeneration;
    return p_page->page;
}

extern "C" {

FPDF_PAGE FPDF_LoadPage(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    if (!p_document) {
        zo_engine_set_last_error(FPDF_ERR_PAGE);
        return nullptr;
    }
    ZoUnsupportedFeatures features = {};
    FPDF_PAGE page = zo_engine_call<FPDF_PAGE>(nullptr, FPDF_ERR_PAGE, [&](fz_context *ctx) -> FPDF_PAGE {
        pdf_document *pdf = p_document->pdf;
        if (p_pageIndex < 0 || p_pageIndex >= pdf_count_pages(ctx, pdf)) {
            zo_engine_set_last_error(FPDF_ERR_PAGE);
            return nullptr;
        }
        pdf_page *loaded = zo_page_load_private(ctx, pdf, p_pageIndex);
        ZoEnginePage *result = nullptr;
        fz_var(result);
        fz_try(ctx)
        {
            detectAnnotationFeatures(ctx, loaded->obj, &features);
            result = static_cast<ZoEnginePage *>(fz_calloc(ctx, 1, sizeof(ZoEnginePage)));
            result->object = pdf_keep_obj(ctx, pdf_resolve_indirect_chain(ctx, loaded->obj));
        }
        fz_catch(ctx)
        {
            fz_free(ctx, result);
            fz_drop_page(ctx, &loaded->super);
            fz_rethrow(ctx);
        }
        result->document = p_document;
        result->page = loaded;
        result->generation = p_document->generation;
        result->fieldGeneration = p_document->fieldGeneration;
        zo_document_keep(p_document);
        zo_engine_set_last_error(FPDF_ERR_SUCCESS);
        return result;
    });
    if (page)
        zo_unsupported_report(&features);
    return page;
}

void FPDF_ClosePage(FPDF_PAGE p_page)
{
    if (!p_page)
        return;
    if (p_page->dropObjects)
        p_page->dropObjects(p_page->objects);
    zo_form_forget_page(p_page);
    fz_context *ctx = zo_engine_release_context();
    fz_try(ctx)
    {
        zo_page_drop_lists(ctx, p_page);
        fz_drop_page(ctx, &p_page->page->super);
        pdf_drop_obj(ctx, p_page->object);
    }
    fz_catch(ctx)
    {
        // Dropping only frees memory; nothing is left to undo.
    }
    ZoEngineDocument *document = p_page->document;
    fz_free(ctx, p_page);
    zo_document_release(document);
}

double FPDF_GetPageWidth(FPDF_PAGE p_page)
{
    return pageSize(p_page, true);
}

double FPDF_GetPageHeight(FPDF_PAGE p_page)
{
    return pageSize(p_page, false);
}

float FPDF_GetPageWidthF(FPDF_PAGE p_page)
{
    return static_cast<float>(pageSize(p_page, true));
}

float FPDF_GetPageHeightF(FPDF_PAGE p_page)
{
    return static_cast<float>(pageSize(p_page, false));
}

FPDF_BOOL FPDF_GetPageBoundingBox(FPDF_PAGE p_page, FS_RECTF *p_rect)
{
    if (!p_page || !p_rect)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_PAGE, [&](fz_context *ctx) -> FPDF_BOOL {
        ZoPageGeometry geometry;
        zo_page_geometry(ctx, p_page->object, &geometry);
        p_rect->left = static_cast<float>(geometry.cropBox.left);
        p_rect->top = static_cast<float>(geometry.cropBox.top);
        p_rect->right = static_cast<float>(geometry.cropBox.right);
        p_rect->bottom = static_cast<float>(geometry.cropBox.bottom);
        return 1;
    });
}

} // extern "C"

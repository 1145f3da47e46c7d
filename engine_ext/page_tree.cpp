// Page dictionaries by index, and the loop check that MuPDF's page-tree edits lack.
#include "engine_ext/page_tree.h"

#include "engine/engine_objects.h"

// Exported by MuPDF 1.21 but missing from its public headers: the page at an index with the
// page-tree node that lists it and its position in that node's `Kids`. It is the lookup
// pdf_insert_page and pdf_delete_page use, so checking its node checks the one they change.
extern "C" pdf_obj *pdf_lookup_page_loc(fz_context *p_ctx, pdf_document *p_pdf, int p_needle, pdf_obj **p_parent,
                                        int *p_index);

pdf_obj *zo_page_object_at(fz_context *p_ctx, pdf_document *p_pdf, int p_index)
{
    if (p_index < 0 || p_index >= pdf_count_pages(p_ctx, p_pdf))
        return nullptr;
    pdf_obj *page = pdf_resolve_indirect_chain(p_ctx, pdf_lookup_page_obj(p_ctx, p_pdf, p_index));
    return pdf_is_dict(p_ctx, page) ? page : nullptr;
}

bool zo_parent_chain_ends(fz_context *p_ctx, pdf_obj *p_node)
{
    ZoObjectSet visited = {};
    bool ends = true;
    fz_var(ends);
    fz_try(p_ctx)
    {
        pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_node);
        while (pdf_is_dict(p_ctx, node)) {
            if (!zo_object_set_insert(p_ctx, &visited, node)) {
                ends = false;
                break;
            }
            node = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, node, PDF_NAME(Parent)));
        }
    }
    fz_always(p_ctx)
    {
        zo_object_set_free(p_ctx, &visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return ends;
}

bool zo_page_tree_editable_at(fz_context *p_ctx, pdf_document *p_pdf, int p_at, bool p_insert)
{
    const int count = pdf_count_pages(p_ctx, p_pdf);
    pdf_obj *parent = nullptr;
    int index = 0;
    if (p_insert && count == 0) {
        pdf_obj *catalog = zo_catalog(p_ctx, p_pdf);
        parent = pdf_dict_get(p_ctx, catalog, PDF_NAME(Pages));
    } else {
        // The node MuPDF will change: the parent of the page at the index, or of the last
        // page when appending.
        const int at = p_insert && p_at == count ? count - 1 : p_at;
        if (at < 0 || at >= count)
            return false;
        pdf_lookup_page_loc(p_ctx, p_pdf, at, &parent, &index);
    }
    return pdf_is_dict(p_ctx, parent) && zo_parent_chain_ends(p_ctx, parent);
}

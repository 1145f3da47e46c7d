// The document made fit for MuPDF's writer before a save, and put back afterwards (see
// save_mending.h).
#include "engine/save_mending.h"

#include "engine/engine_objects.h"

namespace {

void reserveChange(fz_context *p_ctx, ZoSaveMending *p_mending)
{
    if (p_mending->count < p_mending->capacity)
        return;
    const int capacity = p_mending->capacity ? 2 * p_mending->capacity : 16;
    p_mending->changes = static_cast<ZoSaveChange *>(
        fz_realloc(p_ctx, p_mending->changes, static_cast<size_t>(capacity) * sizeof(ZoSaveChange)));
    p_mending->capacity = capacity;
}

// Whether an entry of an array leads to no object: `null`, a number outside the table, a
// free entry or one that reads as null. MuPDF's writer would write each as `null`.
bool leadsToNothing(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_entry)
{
    if (!pdf_is_indirect(p_ctx, p_entry))
        return pdf_is_null(p_ctx, p_entry);
    const int number = pdf_to_num(p_ctx, p_entry);
    if (number <= 0 || number >= pdf_xref_len(p_ctx, p_pdf))
        return true;
    pdf_obj *target = pdf_resolve_indirect_chain(p_ctx, p_entry);
    return !target || pdf_is_null(p_ctx, target);
}

// Takes element p_index out of the array, or puts p_replacement in its place, recorded. The
// record has room before the array changes, so that no change goes unrecorded.
void change(fz_context *p_ctx, ZoSaveMending *p_mending, pdf_obj *p_array, int p_index, pdf_obj *p_replacement)
{
    reserveChange(p_ctx, p_mending);
    pdf_obj *element = pdf_keep_obj(p_ctx, pdf_array_get(p_ctx, p_array, p_index));
    fz_try(p_ctx)
    {
        if (p_replacement)
            pdf_array_put(p_ctx, p_array, p_index, p_replacement);
        else
            pdf_array_delete(p_ctx, p_array, p_index);
    }
    fz_catch(p_ctx)
    {
        pdf_drop_obj(p_ctx, element);
        fz_rethrow(p_ctx);
    }
    p_mending->changes[p_mending->count++] = {pdf_keep_obj(p_ctx, p_array), p_index, element, p_replacement != nullptr};
}

// A reference the writer keeps as it is but whose object it leaves out, so that the file
// refers to no object where the document does. The writer garbage-collects a reference to
// nothing into `null`, and writes no object stream (it writes the objects they hold on their
// own): a dictionary typed as one is marked as reached, then left out and listed as free.
pdf_obj *placeholder(fz_context *p_ctx, pdf_document *p_pdf, ZoSaveMending *p_mending)
{
    if (!p_mending->placeholder) {
        pdf_obj *dict = pdf_new_dict(p_ctx, p_pdf, 1);
        fz_try(p_ctx)
        {
            pdf_dict_put(p_ctx, dict, PDF_NAME(Type), PDF_NAME(ObjStm));
            p_mending->placeholder = pdf_add_object(p_ctx, p_pdf, dict);
        }
        fz_always(p_ctx)
        {
            pdf_drop_obj(p_ctx, dict);
        }
        fz_catch(p_ctx)
        {
            fz_rethrow(p_ctx);
        }
    }
    return p_mending->placeholder;
}

// Content streams are drawn one after the other; one that is missing draws nothing here,
// so leaving it out changes nothing drawn.
void mendContents(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_page, ZoSaveMending *p_mending)
{
    pdf_obj *contents = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, p_page, PDF_NAME(Contents)));
    if (!pdf_is_array(p_ctx, contents))
        return;
    for (int i = pdf_array_len(p_ctx, contents) - 1; i >= 0; --i) {
        if (leadsToNothing(p_ctx, p_pdf, pdf_array_get(p_ctx, contents, i)))
            change(p_ctx, p_mending, contents, i, nullptr);
    }
}

// Mends the node's part of the page tree, each node and page once.
void mendPageTreeNode(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_node, int p_depth, ZoObjectSet *p_visited,
                      ZoSaveMending *p_mending)
{
    pdf_obj *kids = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, p_node, PDF_NAME(Kids)));
    const int length = pdf_array_len(p_ctx, kids);
    for (int i = 0; i < length; ++i) {
        pdf_obj *kid = pdf_array_get(p_ctx, kids, i);
        if (leadsToNothing(p_ctx, p_pdf, kid)) {
            change(p_ctx, p_mending, kids, i, placeholder(p_ctx, p_pdf, p_mending));
            continue;
        }
        kid = pdf_resolve_indirect_chain(p_ctx, kid);
        if (!pdf_is_dict(p_ctx, kid) || !zo_object_set_insert(p_ctx, p_visited, kid))
            continue;
        if (!zo_is_page_tree_node(p_ctx, kid))
            mendContents(p_ctx, p_pdf, kid, p_mending);
        else if (p_depth < ZoPageTreeMaxDepth)
            mendPageTreeNode(p_ctx, p_pdf, kid, p_depth + 1, p_visited, p_mending);
    }
}

// Whether object p_number of the table can be read (MuPDF keeps what it read).
bool canRead(fz_context *p_ctx, pdf_document *p_pdf, int p_number)
{
    fz_try(p_ctx)
    {
        pdf_cache_object(p_ctx, p_pdf, p_number);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow_if(p_ctx, FZ_ERROR_MEMORY);
        fz_rethrow_if(p_ctx, FZ_ERROR_TRYLATER);
        return false;
    }
    return true;
}

// Undoes one change; false when that failed.
bool undo(fz_context *p_ctx, const ZoSaveChange &p_change)
{
    fz_try(p_ctx)
    {
        if (p_change.replaced)
            pdf_array_put(p_ctx, p_change.array, p_change.index, p_change.element);
        else
            pdf_array_insert(p_ctx, p_change.array, p_change.element, p_change.index);
    }
    fz_catch(p_ctx)
    {
        return false;
    }
    return true;
}

} // namespace

int zo_save_delete_unreadable_objects(fz_context *p_ctx, pdf_document *p_pdf)
{
    int deleted = 0;
    // Reading may repair the document and change the table's length (the save then fails).
    for (int number = 1; number < pdf_xref_len(p_ctx, p_pdf); ++number) {
        const pdf_xref_entry *entry = pdf_get_xref_entry_no_null(p_ctx, p_pdf, number);
        if ((entry->type != 'n' && entry->type != 'o') || entry->obj)
            continue;
        if (!canRead(p_ctx, p_pdf, number)) {
            // The object reads as nothing everywhere already (references to it resolve to
            // null); now it also does for the writer. MuPDF never hands the number out again.
            pdf_delete_object(p_ctx, p_pdf, number);
            ++deleted;
        }
    }
    return deleted;
}

void zo_save_mend_structures(fz_context *p_ctx, pdf_document *p_pdf, ZoSaveMending *p_mending)
{
    pdf_obj *root = pdf_resolve_indirect_chain(p_ctx, pdf_dict_getp(p_ctx, pdf_trailer(p_ctx, p_pdf), "Root/Pages"));
    if (!pdf_is_dict(p_ctx, root))
        return;
    ZoObjectSet visited = {};
    fz_try(p_ctx)
    {
        zo_object_set_insert(p_ctx, &visited, root);
        mendPageTreeNode(p_ctx, p_pdf, root, 0, &visited, p_mending);
    }
    fz_always(p_ctx)
    {
        zo_object_set_free(p_ctx, &visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

void zo_save_undo_mending(fz_context *p_ctx, pdf_document *p_pdf, ZoSaveMending *p_mending)
{
    // Every change is undone even when one fails (memory runs out), so that as little as
    // possible of the document stays changed; the failure is reported afterwards.
    bool failed = false;
    for (int i = p_mending->count - 1; i >= 0; --i) {
        const ZoSaveChange &change = p_mending->changes[i];
        if (!undo(p_ctx, change))
            failed = true;
        pdf_drop_obj(p_ctx, change.array);
        pdf_drop_obj(p_ctx, change.element);
    }
    fz_free(p_ctx, p_mending->changes);
    pdf_obj *placeholder = p_mending->placeholder;
    *p_mending = ZoSaveMending();
    if (placeholder) {
        // Nothing refers to it any more; its number is never handed out again.
        const int number = pdf_to_num(p_ctx, placeholder);
        pdf_drop_obj(p_ctx, placeholder);
        if (!failed)
            pdf_delete_object(p_ctx, p_pdf, number);
    }
    if (failed)
        fz_throw(p_ctx, FZ_ERROR_GENERIC, "the document could not be put back as it was before the save");
}

// Annotation handles: made unique for the document's lifetime and checked for staleness
// before every use.
#include "engine/engine_internal.h"

namespace {

// Direct dictionaries are searched this deep below their object: a page's `Annots` array
// and the annotations in it.
constexpr int DirectSearchDepth = 2;

bool holdsDirectly(fz_context *p_ctx, pdf_obj *p_container, pdf_obj *p_dict, int p_depth)
{
    if (p_depth <= 0 || pdf_is_indirect(p_ctx, p_container))
        return false;
    if (pdf_is_array(p_ctx, p_container)) {
        const int count = pdf_array_len(p_ctx, p_container);
        for (int i = 0; i < count; ++i) {
            pdf_obj *item = pdf_array_get(p_ctx, p_container, i);
            if (item == p_dict || holdsDirectly(p_ctx, item, p_dict, p_depth - 1))
                return true;
        }
    } else if (pdf_is_dict(p_ctx, p_container)) {
        const int count = pdf_dict_len(p_ctx, p_container);
        for (int i = 0; i < count; ++i) {
            pdf_obj *value = pdf_dict_get_val(p_ctx, p_container, i);
            if (value == p_dict || holdsDirectly(p_ctx, value, p_dict, p_depth - 1))
                return true;
        }
    }
    return false;
}

} // namespace

bool zo_object_is_live(fz_context *p_ctx, pdf_obj *p_dict)
{
    if (!p_dict || pdf_is_indirect(p_ctx, p_dict))
        return false;
    const ZoEngineDocument *document = zo_document_of_object(p_ctx, p_dict);
    if (!document)
        return false;
    const int number = pdf_obj_parent_num(p_ctx, p_dict);
    if (number <= 0 || number >= pdf_xref_len(p_ctx, document->pdf))
        return false;
    const pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, document->pdf, number);
    if (!entry || !entry->obj)
        return false;
    return entry->obj == p_dict || holdsDirectly(p_ctx, entry->obj, p_dict, DirectSearchDepth);
}

ZoEngineAnnotationObject *zo_annotation_handle(fz_context *p_ctx, pdf_obj *p_annot)
{
    pdf_obj *annot = pdf_resolve_indirect_chain(p_ctx, p_annot);
    if (!annot)
        return nullptr;
    ZoEngineDocument *document = zo_document_of_object(p_ctx, annot);
    if (!document)
        return nullptr;
    if (zo_object_set_insert(p_ctx, &document->keptHandles, annot))
        pdf_keep_obj(p_ctx, annot);
    return reinterpret_cast<ZoEngineAnnotationObject *>(annot);
}

pdf_obj *zo_obj(ZoEngineAnnotationObject *p_annot)
{
    fz_context *ctx = zo_engine_context();
    pdf_obj *annot = reinterpret_cast<pdf_obj *>(p_annot);
    if (!zo_object_is_live(ctx, annot))
        fz_throw(ctx, FZ_ERROR_GENERIC, "the annotation handle names an annotation that was removed");
    return annot;
}

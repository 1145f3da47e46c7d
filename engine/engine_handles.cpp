// Annotation, action and destination handles: made unique for the document's lifetime and
// checked for staleness before every use.
#include "engine/engine_internal.h"

#include <cstdint>

namespace {

// Direct dictionaries are searched this deep below their object: a page's `Annots` array
// and the annotations in it.
constexpr int DirectSearchDepth = 2;
// Actions and destinations lie deeper: in an annotation's `AA`, down a `Next` chain of direct
// dictionaries (one or two levels each), in the leaves of a name tree. Deeper than any chain
// the program reads (64 levels) in arrays; what lies deeper still counts as gone.
constexpr int TargetSearchDepth = 2 + 2 * 64 + 2;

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

// Depth of the parallel walk over a moved object and its copy: the same as the depth at
// which direct dictionaries count as live.
constexpr int RelocationWalkDepth = DirectSearchDepth;

} // namespace

struct ZoRelocatedHandle
{
    pdf_obj *handle;
    pdf_obj *current;
};

namespace {

unsigned int hashPointer(const pdf_obj *p_obj)
{
    auto value = reinterpret_cast<std::uintptr_t>(p_obj);
    value ^= value >> 17;
    value *= 0x9E3779B1u;
    return static_cast<unsigned int>(value ^ (value >> 15));
}

// The record a handle or a current copy is filed under in the document's index, -1 when
// none. Entries are never removed: a record found is checked by the caller.
int indexLookup(const ZoEngineDocument *p_document, pdf_obj *p_key)
{
    const int capacity = p_document->relocationIndexCapacity;
    if (!capacity)
        return -1;
    unsigned int at = hashPointer(p_key) & (capacity - 1);
    while (p_document->relocationKeys[at]) {
        if (p_document->relocationKeys[at] == p_key) {
            const int record = p_document->relocationRecords[at];
            return record < p_document->relocatedCount ? record : -1;
        }
        at = (at + 1) & (capacity - 1);
    }
    return -1;
}

// True when the key was new.
bool indexSlotPut(pdf_obj **p_keys, int *p_records, int p_capacity, pdf_obj *p_key, int p_record)
{
    unsigned int at = hashPointer(p_key) & (p_capacity - 1);
    while (p_keys[at] && p_keys[at] != p_key)
        at = (at + 1) & (p_capacity - 1);
    const bool added = !p_keys[at];
    p_keys[at] = p_key;
    p_records[at] = p_record;
    return added;
}

// Open addressing; the capacity is a power of two and at most half full. Throws before it
// changes anything.
void indexPut(fz_context *p_ctx, ZoEngineDocument *p_document, pdf_obj *p_key, int p_record)
{
    if ((p_document->relocationIndexCount + 1) * 2 > p_document->relocationIndexCapacity) {
        const int capacity = p_document->relocationIndexCapacity ? p_document->relocationIndexCapacity * 2 : 32;
        auto **keys = static_cast<pdf_obj **>(fz_calloc(p_ctx, capacity, sizeof(pdf_obj *)));
        int *records = static_cast<int *>(fz_calloc_no_throw(p_ctx, capacity, sizeof(int)));
        if (!records) {
            fz_free(p_ctx, keys);
            fz_throw(p_ctx, FZ_ERROR_MEMORY, "out of memory for the relocated handles");
        }
        for (int i = 0; i < p_document->relocationIndexCapacity; ++i) {
            if (p_document->relocationKeys[i])
                indexSlotPut(keys, records, capacity, p_document->relocationKeys[i], p_document->relocationRecords[i]);
        }
        fz_free(p_ctx, p_document->relocationKeys);
        fz_free(p_ctx, p_document->relocationRecords);
        p_document->relocationKeys = keys;
        p_document->relocationRecords = records;
        p_document->relocationIndexCapacity = capacity;
    }
    if (indexSlotPut(p_document->relocationKeys, p_document->relocationRecords, p_document->relocationIndexCapacity,
                     p_key, p_record))
        ++p_document->relocationIndexCount;
}

ZoRelocatedHandle *relocationOfHandle(ZoEngineDocument *p_document, pdf_obj *p_handle)
{
    const int record = indexLookup(p_document, p_handle);
    return record >= 0 && p_document->relocated[record].handle == p_handle ? &p_document->relocated[record] : nullptr;
}

ZoRelocatedHandle *relocationToCurrent(ZoEngineDocument *p_document, pdf_obj *p_current)
{
    const int record = indexLookup(p_document, p_current);
    return record >= 0 && p_document->relocated[record].current == p_current ? &p_document->relocated[record] : nullptr;
}

// p_moved left the document and p_copy took its place: whoever followed p_moved now follows
// p_copy.
void retarget(fz_context *p_ctx, ZoEngineDocument *p_document, pdf_obj *p_moved, pdf_obj *p_copy)
{
    if (p_moved == p_copy || !pdf_is_dict(p_ctx, p_copy))
        return;
    if (ZoRelocatedHandle *earlier = relocationToCurrent(p_document, p_moved)) {
        indexPut(p_ctx, p_document, p_copy, static_cast<int>(earlier - p_document->relocated));
        earlier->current = pdf_keep_obj(p_ctx, p_copy);
        pdf_drop_obj(p_ctx, p_moved);
        return;
    }
    if (!zo_object_set_contains(p_ctx, &p_document->keptHandles, p_moved) || relocationOfHandle(p_document, p_moved))
        return;
    if (p_document->relocatedCount == p_document->relocatedCapacity) {
        const int capacity = p_document->relocatedCapacity ? p_document->relocatedCapacity * 2 : 8;
        p_document->relocated = static_cast<ZoRelocatedHandle *>(
            fz_realloc_array(p_ctx, p_document->relocated, capacity, ZoRelocatedHandle));
        p_document->relocatedCapacity = capacity;
    }
    // Filed under a record number not yet counted, so a failure in between finds nothing.
    const int record = p_document->relocatedCount;
    indexPut(p_ctx, p_document, p_moved, record);
    indexPut(p_ctx, p_document, p_copy, record);
    p_document->relocated[record] = {p_moved, pdf_keep_obj(p_ctx, p_copy)};
    ++p_document->relocatedCount;
}

// The copy is a deep one, so its direct parts sit where the moved object's did.
void retargetTree(fz_context *p_ctx, ZoEngineDocument *p_document, pdf_obj *p_moved, pdf_obj *p_copy, int p_depth)
{
    if (pdf_is_indirect(p_ctx, p_moved) || pdf_is_indirect(p_ctx, p_copy))
        return;
    if (pdf_is_dict(p_ctx, p_moved))
        retarget(p_ctx, p_document, p_moved, p_copy);
    if (p_depth <= 0)
        return;
    if (pdf_is_array(p_ctx, p_moved) && pdf_is_array(p_ctx, p_copy)) {
        const int count = pdf_array_len(p_ctx, p_moved);
        if (pdf_array_len(p_ctx, p_copy) != count)
            return;
        for (int i = 0; i < count; ++i)
            retargetTree(p_ctx, p_document, pdf_array_get(p_ctx, p_moved, i), pdf_array_get(p_ctx, p_copy, i), p_depth - 1);
    } else if (pdf_is_dict(p_ctx, p_moved) && pdf_is_dict(p_ctx, p_copy)) {
        const int count = pdf_dict_len(p_ctx, p_moved);
        for (int i = 0; i < count; ++i) {
            pdf_obj *value = pdf_dict_get_val(p_ctx, p_moved, i);
            if (pdf_is_array(p_ctx, value) || pdf_is_dict(p_ctx, value))
                retargetTree(p_ctx, p_document, value, pdf_dict_get(p_ctx, p_copy, pdf_dict_get_key(p_ctx, p_moved, i)),
                             p_depth - 1);
        }
    }
}

// If MuPDF moved the object numbered like p_followed into its local table, retargets what
// followed the moved object and its direct parts.
void followMove(fz_context *p_ctx, ZoEngineDocument *p_document, pdf_obj *p_followed)
{
    pdf_document *pdf = p_document->pdf;
    pdf_xref *local = pdf->local_xref;
    const int number = pdf_obj_parent_num(p_ctx, p_followed);
    if (!local || number <= 0 || number >= pdf_xref_len(p_ctx, pdf))
        return;
    pdf_obj *moved = nullptr;
    for (pdf_xref_subsec *sub = local->subsec; sub && !moved; sub = sub->next) {
        if (number >= sub->start && number < sub->start + sub->len && sub->table[number - sub->start].type)
            moved = sub->table[number - sub->start].obj;
    }
    const pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, pdf, number);
    pdf_obj *copy = entry ? entry->obj : nullptr;
    if (!moved || !copy || moved == copy)
        return;
    // MuPDF's deep copy numbers only its top level; direct parts need the number too, or
    // they would not count as the document's and their edits would go unrecorded.
    pdf_set_obj_parent(p_ctx, copy, number);
    retargetTree(p_ctx, p_document, moved, copy, RelocationWalkDepth);
}

} // namespace

void zo_handles_follow_relocations(fz_context *p_ctx, ZoEngineDocument *p_document)
{
    // Only while the local table is in force: an edit outside it throws the table away, and
    // with it what shows which objects moved. Page loads are the only calls that fill it.
    if (!p_document || !p_document->pdf->local_xref || p_document->pdf->local_xref_nesting != 0)
        return;
    const ZoObjectSet &kept = p_document->keptHandles;
    for (int i = 0; i < kept.capacity; ++i) {
        if (kept.slots[i] && !relocationOfHandle(p_document, kept.slots[i]))
            followMove(p_ctx, p_document, kept.slots[i]);
    }
    for (int i = 0; i < p_document->relocatedCount; ++i)
        followMove(p_ctx, p_document, p_document->relocated[i].current);
}

void zo_handles_free_relocations(fz_context *p_ctx, ZoEngineDocument *p_document)
{
    for (int i = 0; i < p_document->relocatedCount; ++i)
        pdf_drop_obj(p_ctx, p_document->relocated[i].current);
    fz_free(p_ctx, p_document->relocated);
    fz_free(p_ctx, p_document->relocationKeys);
    fz_free(p_ctx, p_document->relocationRecords);
    p_document->relocationKeys = nullptr;
    p_document->relocationRecords = nullptr;
    p_document->relocationIndexCapacity = 0;
    p_document->relocationIndexCount = 0;
    p_document->relocated = nullptr;
    p_document->relocatedCount = 0;
    p_document->relocatedCapacity = 0;
}

bool zo_object_is_live(fz_context *p_ctx, pdf_obj *p_dict)
{
    return zo_object_is_live_within(p_ctx, p_dict, DirectSearchDepth);
}

bool zo_object_is_live_within(fz_context *p_ctx, pdf_obj *p_dict, int p_depth)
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
    return entry->obj == p_dict || holdsDirectly(p_ctx, entry->obj, p_dict, p_depth);
}

namespace {

// The handle for an object of an open document (resolved first), kept by the document until
// it closes; null for null or an object outside every open document.
pdf_obj *keptHandle(fz_context *p_ctx, pdf_obj *p_obj)
{
    pdf_obj *obj = pdf_resolve_indirect_chain(p_ctx, p_obj);
    if (!obj)
        return nullptr;
    ZoEngineDocument *document = zo_document_of_object(p_ctx, obj);
    if (!document)
        return nullptr;
    if (ZoRelocatedHandle *relocation = relocationToCurrent(document, obj))
        return relocation->handle;
    if (zo_object_set_insert(p_ctx, &document->keptHandles, obj))
        pdf_keep_obj(p_ctx, obj);
    return obj;
}

// The object a handle names now; throws when it left the document.
pdf_obj *liveObject(pdf_obj *p_handle, int p_depth, const char *p_what)
{
    fz_context *ctx = zo_engine_context();
    if (zo_object_is_live_within(ctx, p_handle, p_depth))
        return p_handle;
    // A handle's object stays kept until its document closes, so it can still be asked which
    // document it came from. Handles made before keeping (plain object pointers) are only
    // ever live ones.
    ZoEngineDocument *document = p_handle ? zo_document_of_object(ctx, p_handle) : nullptr;
    ZoRelocatedHandle *relocation = document ? relocationOfHandle(document, p_handle) : nullptr;
    if (!relocation || !zo_object_is_live_within(ctx, relocation->current, p_depth))
        fz_throw(ctx, FZ_ERROR_GENERIC, "the %s handle names an object that left the document", p_what);
    return relocation->current;
}

} // namespace

ZoEngineAnnotationObject *zo_annotation_handle(fz_context *p_ctx, pdf_obj *p_annot)
{
    return reinterpret_cast<ZoEngineAnnotationObject *>(keptHandle(p_ctx, p_annot));
}

ZoEngineActionObject *zo_action_handle(fz_context *p_ctx, pdf_obj *p_action)
{
    pdf_obj *action = pdf_resolve_indirect_chain(p_ctx, p_action);
    return pdf_is_dict(p_ctx, action) ? reinterpret_cast<ZoEngineActionObject *>(keptHandle(p_ctx, action)) : nullptr;
}

ZoEngineDestObject *zo_dest_handle(fz_context *p_ctx, pdf_obj *p_dest)
{
    return reinterpret_cast<ZoEngineDestObject *>(keptHandle(p_ctx, p_dest));
}

pdf_obj *zo_obj(ZoEngineAnnotationObject *p_annot)
{
    return liveObject(reinterpret_cast<pdf_obj *>(p_annot), DirectSearchDepth, "annotation");
}

pdf_obj *zo_obj(ZoEngineActionObject *p_action)
{
    return liveObject(reinterpret_cast<pdf_obj *>(p_action), TargetSearchDepth, "action");
}

pdf_obj *zo_obj(ZoEngineDestObject *p_dest)
{
    return liveObject(reinterpret_cast<pdf_obj *>(p_dest), TargetSearchDepth, "destination");
}

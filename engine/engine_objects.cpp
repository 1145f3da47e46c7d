// Safe walks over the object tree and the writing of references and new dictionaries.
#include "engine/engine_objects.h"

#include <cstdint>

namespace {

// Callers mask off all but the low bits of the result, and the lowest bits of an aligned heap
// address hardly differ. The shifts fold higher bits down before and after the multiplication,
// which by itself only carries differences upwards.
unsigned int hashPointer(const pdf_obj *p_obj)
{
    auto value = reinterpret_cast<std::uintptr_t>(p_obj);
    value ^= value >> 17;
    value *= 0x9E3779B1u;
    return static_cast<unsigned int>(value ^ (value >> 15));
}

// Open addressing; the capacity is a power of two and at most half full.
void growObjectSet(fz_context *p_ctx, ZoObjectSet *p_set)
{
    const int capacity = p_set->capacity ? p_set->capacity * 2 : 32;
    // The new table is allocated before the set is touched: if this throws, the old slots are
    // still in place for the caller's fz_always to free.
    pdf_obj **slots = static_cast<pdf_obj **>(fz_calloc(p_ctx, capacity, sizeof(pdf_obj *)));
    for (int i = 0; i < p_set->capacity; ++i) {
        pdf_obj *obj = p_set->slots[i];
        if (!obj)
            continue;
        // Slots can't be copied one to one, because the mask, and with it an object's place,
        // changes with the capacity.
        unsigned int at = hashPointer(obj) & (capacity - 1);
        while (slots[at])
            at = (at + 1) & (capacity - 1);
        slots[at] = obj;
    }
    fz_free(p_ctx, p_set->slots);
    p_set->slots = slots;
    p_set->capacity = capacity;
}

struct NameTreeWalk
{
    // Freed by the function that starts the walk, since a throw from deep in the recursion jumps
    // straight to its fz_always.
    ZoObjectSet visited;
    // Null to count the pairs without visiting them.
    ZoNameTreeVisitor visit;
    void *user;
    // Tested by the loops at every level, so one stop from the visitor ends the whole recursion.
    int stopped;
    // Filled in only when there is no visitor.
    long long count;
};

// Depth is tested before the node is marked as visited, so a node first met too deep can still be
// walked when a shallower path leads to it. The root is depth 0.
void walkNameTreeNode(fz_context *p_ctx, NameTreeWalk *p_walk, pdf_obj *p_node, int p_depth)
{
    pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_node);
    if (!pdf_is_dict(p_ctx, node) || p_depth > ZoNameTreeMaxDepth || !zo_object_set_insert(p_ctx, &p_walk->visited, node))
        return;
    pdf_obj *names = pdf_dict_get(p_ctx, node, PDF_NAME(Names));
    if (pdf_is_array(p_ctx, names)) {
        const int length = pdf_array_len(p_ctx, names);
        if (!p_walk->visit) {
            // An odd last entry is no pair: length 5 counts 2, just as the loop below visits i = 0
            // and 2 and stops at 4.
            p_walk->count += length / 2;
            return;
        }
        for (int i = 0; i + 1 < length && !p_walk->stopped; i += 2) {
            pdf_obj *key = pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, names, i));
            pdf_obj *value = pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, names, i + 1));
            if (p_walk->visit(p_ctx, key, value, p_walk->user))
                p_walk->stopped = 1;
        }
        return;
    }
    pdf_obj *kids = pdf_dict_get(p_ctx, node, PDF_NAME(Kids));
    const int count = pdf_array_len(p_ctx, kids);
    for (int i = 0; i < count && !p_walk->stopped; ++i)
        walkNameTreeNode(p_ctx, p_walk, pdf_array_get(p_ctx, kids, i), p_depth + 1);
}

} // namespace

// The set stores the bare pointer and takes no reference, so the objects must outlive it. Null
// gives 0 like a duplicate, which ends a caller's walk in both cases.
int zo_object_set_insert(fz_context *p_ctx, ZoObjectSet *p_set, pdf_obj *p_obj)
{
    pdf_obj *obj = pdf_resolve_indirect_chain(p_ctx, p_obj);
    if (!obj)
        return 0;
    // Growing first guarantees an empty slot, without which the probe below would not end, and
    // gives a zeroed set its first table. The 17th object makes 34 > 32, so 32 slots become 64.
    if ((p_set->count + 1) * 2 > p_set->capacity)
        growObjectSet(p_ctx, p_set);
    unsigned int at = hashPointer(obj) & (p_set->capacity - 1);
    while (p_set->slots[at]) {
        if (p_set->slots[at] == obj)
            return 0;
        at = (at + 1) & (p_set->capacity - 1);
    }
    p_set->slots[at] = obj;
    ++p_set->count;
    return 1;
}

int zo_object_set_contains(fz_context *p_ctx, const ZoObjectSet *p_set, pdf_obj *p_obj)
{
    pdf_obj *obj = pdf_resolve_indirect_chain(p_ctx, p_obj);
    // A set that never grew has no slots to probe.
    if (!obj || !p_set->capacity)
        return 0;
    unsigned int at = hashPointer(obj) & (p_set->capacity - 1);
    while (p_set->slots[at]) {
        if (p_set->slots[at] == obj)
            return 1;
        at = (at + 1) & (p_set->capacity - 1);
    }
    return 0;
}

// Leaves the set as if zero-initialised, ready to be filled again. The objects themselves are not
// dropped.
void zo_object_set_free(fz_context *p_ctx, ZoObjectSet *p_set)
{
    fz_free(p_ctx, p_set->slots);
    p_set->slots = nullptr;
    p_set->capacity = 0;
    p_set->count = 0;
}

namespace {

// Parent chains are short (a page tree a few levels deep), and the page geometry of a long
// document asks a million times: the first levels are checked for loops against a small
// list, and only a longer chain goes on with a set, which allocates.
constexpr int ShortChain = 16;

// Continues at p_node, which is not yet in p_seen. The earlier dictionaries are inserted first, so
// a `Parent` leading back to one of them also ends the walk.
pdf_obj *inheritedAlongLongChain(fz_context *p_ctx, pdf_obj *p_node, pdf_obj *p_key, pdf_obj *const *p_seen,
                                 int p_seenCount)
{
    ZoObjectSet visited = {};
    pdf_obj *found = nullptr;
    fz_var(found);
    fz_try(p_ctx)
    {
        for (int i = 0; i < p_seenCount; ++i)
            zo_object_set_insert(p_ctx, &visited, p_seen[i]);
        pdf_obj *node = p_node;
        while (pdf_is_dict(p_ctx, node) && zo_object_set_insert(p_ctx, &visited, node)) {
            found = pdf_dict_get(p_ctx, node, p_key);
            if (found)
                break;
            node = pdf_dict_get(p_ctx, node, PDF_NAME(Parent));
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
    return found;
}

} // namespace

// The nearest dictionary with the key wins. The result is borrowed and may still be an indirect
// reference.
pdf_obj *zo_dict_get_inherited(fz_context *p_ctx, pdf_obj *p_dict, pdf_obj *p_key)
{
    pdf_obj *seen[ShortChain];
    int seenCount = 0;
    pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_dict);
    while (pdf_is_dict(p_ctx, node)) {
        for (int i = 0; i < seenCount; ++i) {
            if (seen[i] == node)
                return nullptr;
        }
        // Reached with the 17th distinct dictionary; a loop among the first 16 has already
        // returned null above without allocating.
        if (seenCount == ShortChain)
            return inheritedAlongLongChain(p_ctx, node, p_key, seen, seenCount);
        seen[seenCount++] = node;
        if (pdf_obj *found = pdf_dict_get(p_ctx, node, p_key))
            return found;
        // Resolved at each step because the loop check compares pointers, and two references to
        // one dictionary can be different objects.
        node = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, node, PDF_NAME(Parent)));
    }
    return nullptr;
}

// The visitor runs inside this fz_try, so it may throw: the set is freed and the error passed on.
void zo_walk_name_tree(fz_context *p_ctx, pdf_obj *p_root, ZoNameTreeVisitor p_visit, void *p_user)
{
    NameTreeWalk walk = {};
    walk.visit = p_visit;
    walk.user = p_user;
    fz_try(p_ctx)
    {
        walkNameTreeNode(p_ctx, &walk, p_root, 0);
    }
    fz_always(p_ctx)
    {
        zo_object_set_free(p_ctx, &walk.visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

long long zo_count_name_tree(fz_context *p_ctx, pdf_obj *p_root)
{
    NameTreeWalk walk = {};
    fz_try(p_ctx)
    {
        walkNameTreeNode(p_ctx, &walk, p_root, 0);
    }
    fz_always(p_ctx)
    {
        zo_object_set_free(p_ctx, &walk.visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return walk.count;
}

// The caller owns the returned reference and must drop it or hand it over.
pdf_obj *zo_new_reference(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_target)
{
    if (!p_target || !p_document)
        return nullptr;
    // Number and generation are copied without loading the target, so the reference must belong to
    // p_document.
    if (pdf_is_indirect(p_ctx, p_target))
        return pdf_new_indirect(p_ctx, p_document, pdf_to_num(p_ctx, p_target), pdf_to_gen(p_ctx, p_target));
    // A resolved object is the indirect object itself only when its number's entry holds
    // this very object; a direct dictionary inside that object carries the same number.
    const int number = pdf_obj_parent_num(p_ctx, p_target);
    if (number <= 0 || number >= pdf_xref_len(p_ctx, p_document))
        return nullptr;
    // Loading returns a kept object, hence the drop. For a direct dictionary inside object 12 the
    // number is 12 too, but the load yields the outer object, so the result is null.
    pdf_obj *top = pdf_load_object(p_ctx, p_document, number);
    const bool same = top == p_target;
    pdf_drop_obj(p_ctx, top);
    if (!same)
        return nullptr;
    const pdf_xref_entry *entry = pdf_get_xref_entry_no_null(p_ctx, p_document, number);
    return pdf_new_indirect(p_ctx, p_document, number, entry->gen);
}

int zo_dict_put_reference(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_dict, pdf_obj *p_key,
                          pdf_obj *p_target)
{
    pdf_obj *reference = zo_new_reference(p_ctx, p_document, p_target);
    if (!reference) {
        // Otherwise the key would go on naming its previous target.
        pdf_dict_del(p_ctx, p_dict, p_key);
        return 0;
    }
    pdf_dict_put_drop(p_ctx, p_dict, p_key, reference);
    return 1;
}

pdf_obj *zo_dict_put_new_direct_dict(fz_context *p_ctx, pdf_obj *p_parent, pdf_obj *p_key)
{
    return pdf_dict_put_dict(p_ctx, p_parent, p_key, 4);
}

pdf_obj *zo_dict_put_new_indirect_dict(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_parent,
                                       pdf_obj *p_key)
{
    pdf_obj *reference = pdf_add_new_dict(p_ctx, p_document, 4);
    // Resolved while the reference is still held, as the next call gives it up. The document's
    // cross-reference table keeps the dictionary alive for the borrowed result.
    pdf_obj *dict = pdf_resolve_indirect_chain(p_ctx, reference);
    pdf_dict_put_drop(p_ctx, p_parent, p_key, reference);
    return dict;
}

// `Type` decides alone when present: a dictionary with another type is a page even if it has
// `Kids`. Without it, `Kids` makes a node unless a `MediaBox` is there too.
int zo_is_page_tree_node(fz_context *p_ctx, pdf_obj *p_kid)
{
    pdf_obj *type = pdf_dict_get(p_ctx, p_kid, PDF_NAME(Type));
    if (type)
        return pdf_name_eq(p_ctx, type, PDF_NAME(Pages));
    return pdf_dict_get(p_ctx, p_kid, PDF_NAME(Kids)) && !pdf_dict_get(p_ctx, p_kid, PDF_NAME(MediaBox));
}

pdf_obj *zo_catalog(fz_context *p_ctx, pdf_document *p_document)
{
    pdf_obj *root = pdf_dict_get(p_ctx, pdf_trailer(p_ctx, p_document), PDF_NAME(Root));
    // The dictionary test also accepts a reference, so the result is resolved to give callers the
    // object itself.
    return pdf_is_dict(p_ctx, root) ? pdf_resolve_indirect_chain(p_ctx, root) : nullptr;
}

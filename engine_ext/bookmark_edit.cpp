// Outline editing: insertion, unlinking and moving of items with the upkeep of `Count` up
// the tree, the open state, title, colour and style, and the target of an item or link.
//
// The `Count` rule: V(D) is the number of visible descendants of D (every child counts 1, a
// child's own children count only while that child is open); an item is closed when its
// `Count` is negative; the correct `Count` is V(D), or -V(D) for a closed item, and the root
// is always open. Every walk here keeps a visited set, so that a damaged outline whose links
// form a cycle ends instead of looping.
#include "engine/engine_conventions.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"
#include "engine_ext/engine_ext_internal.h"
#include "engine_ext/fpdf_zobookmark.h"

#include <cstdlib>

namespace {

// Shared by the two backup functions at the end, which must agree on it. It is passed as a C
// string, hence the `puts` and `dels` calls.
const char BackupKey[] = "ZO_PDF_BKP_A";

// Resolving first lets nodes be compared by pointer further down: two references to one object
// lead to the same dictionary. The result is borrowed from the document.
pdf_obj *dictOrNull(fz_context *p_ctx, pdf_obj *p_obj)
{
    pdf_obj *resolved = pdf_resolve_indirect_chain(p_ctx, p_obj);
    return pdf_is_dict(p_ctx, resolved) ? resolved : nullptr;
}

// Tree links are read through here, so a missing link and one that leads to something other than a
// dictionary both come back as null and end a walk.
pdf_obj *linked(fz_context *p_ctx, pdf_obj *p_item, pdf_obj *p_key)
{
    return dictOrNull(p_ctx, pdf_dict_get(p_ctx, p_item, p_key));
}

// Unlike `linked`, this is also true for an entry that is not a dictionary, which lets `linkItem`
// notice a damaged `First`.
bool hasEntry(fz_context *p_ctx, pdf_obj *p_dict, pdf_obj *p_key)
{
    pdf_obj *value = pdf_dict_get(p_ctx, p_dict, p_key);
    return value && !pdf_is_null(p_ctx, value);
}

// Null when the document has no outline; `FPDFBookmark_Insert` then makes one, while
// `FPDFBookmark_Move` without a parent fails.
pdf_obj *outlineRoot(fz_context *p_ctx, pdf_document *p_document)
{
    return linked(p_ctx, zo_catalog(p_ctx, p_document), PDF_NAME(Outlines));
}

// Tells a missing `Count` from a stored 0, which `isOpen` treats alike.
bool hasCount(fz_context *p_ctx, pdf_obj *p_item)
{
    return pdf_is_number(p_ctx, pdf_dict_get(p_ctx, p_item, PDF_NAME(Count)));
}

// Only the sign matters: 3, 0 and a missing `Count` mean open, -3 means closed.
bool isOpen(fz_context *p_ctx, pdf_obj *p_item)
{
    pdf_obj *count = pdf_dict_get(p_ctx, p_item, PDF_NAME(Count));
    return !pdf_is_number(p_ctx, count) || pdf_to_int(p_ctx, count) >= 0;
}

// V(p_dict), counted afresh over the current children.
int visibleDescendants(fz_context *p_ctx, pdf_obj *p_dict)
{
    ZoObjectSet visited = {};
    // An explicit stack of nodes whose children are still to be counted, so a deeply nested
    // outline does not deepen the call stack.
    pdf_obj **stack = nullptr;
    int stackSize = 0;
    int stackCapacity = 0;
    int count = 0;
    // These change inside the try block and are read after it, where a thrown error would
    // otherwise leave their values undefined.
    fz_var(stack);
    fz_var(stackCapacity);
    fz_var(count);
    fz_try(p_ctx)
    {
        // The starting node goes in first, so a damaged link back to it is not counted as a child.
        zo_object_set_insert(p_ctx, &visited, p_dict);
        stack = static_cast<pdf_obj **>(fz_malloc(p_ctx, 16 * sizeof(pdf_obj *)));
        stackCapacity = 16;
        // Pushed without asking whether it is open: V is the same for a closed node, and the
        // caller applies the sign.
        stack[stackSize++] = p_dict;
        while (stackSize > 0) {
            pdf_obj *node = stack[--stackSize];
            // The insertion fails for a node seen before, which ends this chain of siblings.
            for (pdf_obj *child = linked(p_ctx, node, PDF_NAME(First));
                 child && zo_object_set_insert(p_ctx, &visited, child); child = linked(p_ctx, child, PDF_NAME(Next))) {
                // Counted before the open test, since a closed child is itself visible. For an
                // open child with two leaves and a closed child with five, the result is 1 + 2 + 1
                // = 4.
                ++count;
                if (!isOpen(p_ctx, child))
                    continue;
                if (stackSize == stackCapacity) {
                    // The capacity is doubled only after the call succeeds. If it throws, `stack`
                    // still holds the old block, which is freed below.
                    stack = static_cast<pdf_obj **>(fz_realloc(p_ctx, stack, 2 * stackCapacity * sizeof(pdf_obj *)));
                    stackCapacity *= 2;
                }
                stack[stackSize++] = child;
            }
        }
    }
    fz_always(p_ctx)
    {
        fz_free(p_ctx, stack);
        zo_object_set_free(p_ctx, &visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return count;
}

// Calls p_visit(node) for p_start and then each ancestor through `Parent` while p_visit
// returns true.
template <typename Visit>
void walkUp(fz_context *p_ctx, pdf_obj *p_start, Visit &&p_visit)
{
    ZoObjectSet visited = {};
    // The visitor may throw, so the set is freed in the always block before the error is passed
    // on.
    fz_try(p_ctx)
    {
        for (pdf_obj *node = p_start; node && zo_object_set_insert(p_ctx, &visited, node);
             node = linked(p_ctx, node, PDF_NAME(Parent))) {
            if (!p_visit(node))
                break;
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
}

// Recomputes `Count` of p_dict by the rule, then of each ancestor up to the outline root.
void updateCounts(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_dict)
{
    pdf_obj *root = outlineRoot(p_ctx, p_document);
    walkUp(p_ctx, p_dict, [&](pdf_obj *p_node) {
        // Counted from the links and the signs below, not from stored sizes, so wrong sizes left
        // in a document are replaced on the way up.
        const int visible = visibleDescendants(p_ctx, p_node);
        // Counts the root as open even if its stored `Count` is negative, which the write below
        // then turns positive.
        const bool open = p_node == root || isOpen(p_ctx, p_node);
        // The sign carries the open state over to the new value. A closed item that has lost its
        // last child gets 0 and so reads as open from then on.
        pdf_dict_put_int(p_ctx, p_node, PDF_NAME(Count), open ? visible : -visible);
        // Stops at the root, whose own `Parent`, if a damaged file has one, is not followed.
        return p_node != root;
    });
}

// Links p_item under p_parent next to p_sibling (see FPDFBookmark_Insert). Fails before
// writing anything, so a failed link leaves the tree as it was.
bool linkItem(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_item, pdf_obj *p_parent,
              pdf_obj *p_sibling, bool p_after)
{
    pdf_obj *sibling = p_sibling;
    bool after = p_after;
    if (!sibling) {
        // Without a sibling the item goes to the end of the parent's children, and the caller's
        // `p_after` has no effect.
        sibling = linked(p_ctx, p_parent, PDF_NAME(Last));
        after = true;
        if (!sibling) {
            // `First` without `Last`: an inconsistent parent, not repaired here.
            if (hasEntry(p_ctx, p_parent, PDF_NAME(First)))
                return false;
            // The first child is both ends of the list. Its own `Prev` and `Next` are removed
            // because they must not point at former neighbours.
            zo_dict_put_reference(p_ctx, p_document, p_parent, PDF_NAME(First), p_item);
            zo_dict_put_reference(p_ctx, p_document, p_parent, PDF_NAME(Last), p_item);
            pdf_dict_del(p_ctx, p_item, PDF_NAME(Prev));
            pdf_dict_del(p_ctx, p_item, PDF_NAME(Next));
            sibling = nullptr;
        }
    }
    if (sibling) {
        // Tested before the first write: a sibling from elsewhere in the tree would tie two lists
        // of children together.
        if (linked(p_ctx, sibling, PDF_NAME(Parent)) != p_parent)
            return false;
        if (after) {
            // Read before the sibling's `Next` is overwritten, or the rest of the list would be
            // lost. With A and C as children, putting B after A finds C here, then sets A to B, C
            // back to B, and B to both.
            pdf_obj *next = linked(p_ctx, sibling, PDF_NAME(Next));
            zo_dict_put_reference(p_ctx, p_document, sibling, PDF_NAME(Next), p_item);
            if (next)
                zo_dict_put_reference(p_ctx, p_document, next, PDF_NAME(Prev), p_item);
            zo_dict_put_reference(p_ctx, p_document, p_item, PDF_NAME(Next), next);
            zo_dict_put_reference(p_ctx, p_document, p_item, PDF_NAME(Prev), sibling);
            // The sibling was the last child, so the parent's end of the list moves to the new
            // item.
            if (!next)
                zo_dict_put_reference(p_ctx, p_document, p_parent, PDF_NAME(Last), p_item);
        } else {
            // The mirror case: the old `Prev` is read before it is replaced, and an item placed
            // before the first child becomes the parent's `First`.
            pdf_obj *previous = linked(p_ctx, sibling, PDF_NAME(Prev));
            zo_dict_put_reference(p_ctx, p_document, sibling, PDF_NAME(Prev), p_item);
            if (previous)
                zo_dict_put_reference(p_ctx, p_document, previous, PDF_NAME(Next), p_item);
            zo_dict_put_reference(p_ctx, p_document, p_item, PDF_NAME(Next), sibling);
            zo_dict_put_reference(p_ctx, p_document, p_item, PDF_NAME(Prev), previous);
            if (!previous)
                zo_dict_put_reference(p_ctx, p_document, p_parent, PDF_NAME(First), p_item);
        }
    }
    zo_dict_put_reference(p_ctx, p_document, p_item, PDF_NAME(Parent), p_parent);
    // Runs once the links are in place, because the recount follows `First` and `Next`. The item's
    // own `Count` is not touched, so a moved branch keeps its open state.
    updateCounts(p_ctx, p_document, p_parent);
    return true;
}

// Takes the item out of its parent's list but leaves its children, its `Count` and the object
// itself alone, so that `linkItem` can put the whole branch back elsewhere. Returns false, with
// nothing changed, for an item without a parent.
bool unlinkItem(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_item)
{
    pdf_obj *parent = linked(p_ctx, p_item, PDF_NAME(Parent));
    if (!parent)
        return false;
    // Both neighbours are read before the item's links are deleted, as they are needed to close
    // the gap.
    pdf_obj *previous = linked(p_ctx, p_item, PDF_NAME(Prev));
    pdf_obj *next = linked(p_ctx, p_item, PDF_NAME(Next));
    pdf_dict_del(p_ctx, p_item, PDF_NAME(Parent));
    pdf_dict_del(p_ctx, p_item, PDF_NAME(Prev));
    pdf_dict_del(p_ctx, p_item, PDF_NAME(Next));
    // No previous item means this was the first child, so the parent's `First` moves on to the
    // next one; the test after it does the same for `Last`.
    if (!previous)
        zo_dict_put_reference(p_ctx, p_document, parent, PDF_NAME(First), next);
    if (!next)
        zo_dict_put_reference(p_ctx, p_document, parent, PDF_NAME(Last), previous);
    if (previous)
        zo_dict_put_reference(p_ctx, p_document, previous, PDF_NAME(Next), next);
    if (next)
        zo_dict_put_reference(p_ctx, p_document, next, PDF_NAME(Prev), previous);
    // The item's visible descendants leave the count with it: an open parent at 3 that loses an
    // open item with one leaf drops to 1.
    updateCounts(p_ctx, p_document, parent);
    return true;
}

// Whether p_candidate is p_item or lies under it, following `Parent` upwards.
bool isSelfOrDescendant(fz_context *p_ctx, pdf_obj *p_candidate, pdf_obj *p_item)
{
    bool found = false;
    // Goes up from the candidate, so the cost follows its depth and not the size of the item's
    // branch. The candidate is visited first, which covers the case of both being the same.
    walkUp(p_ctx, p_candidate, [&](pdf_obj *p_node) {
        found = p_node == p_item;
        return !found;
    });
    return found;
}

// The setters below are also handed link annotation dictionaries.
void dictionaryEdited(fz_context *p_ctx, pdf_obj *p_dict)
{
    zo_note_dictionary_edit(p_ctx, p_dict);
}

} // namespace

extern "C" {

FPDF_BOOKMARK FPDFBookmark_GetParent(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark)
{
    if (!p_document || !p_bookmark)
        return nullptr;
    return zo_engine_call<FPDF_BOOKMARK>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOKMARK {
        pdf_obj *root = outlineRoot(ctx, p_document->pdf);
        pdf_obj *parent = linked(ctx, zo_obj(p_bookmark), PDF_NAME(Parent));
        // A top-level item has the root as its parent, but the root is not a bookmark, so the
        // caller gets null as it does for a missing parent.
        if (!root || !parent || parent == root)
            return nullptr;
        return reinterpret_cast<FPDF_BOOKMARK>(parent);
    });
}

// A null `p_parent` stands for the outline root and a null `p_sibling` for the end of the parent's
// children. The result is null if the title is empty or the item could not be linked.
FPDF_BOOKMARK FPDFBookmark_Insert(FPDF_DOCUMENT p_document, FPDF_WIDESTRING p_title, unsigned long p_titleLength,
                                  FPDF_BOOKMARK p_parent, FPDF_BOOKMARK p_sibling, int p_after)
{
    if (!p_document || !p_title || p_titleLength == 0)
        return nullptr;
    return zo_engine_call<FPDF_BOOKMARK>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOKMARK {
        pdf_document *pdf = p_document->pdf;
        pdf_obj *catalog = zo_catalog(ctx, pdf);
        if (!catalog)
            return nullptr;
        pdf_obj *root = outlineRoot(ctx, pdf);
        // Stays 0 when the outline already existed, so that the cleanup below removes only a root
        // made by this call.
        int createdRootNumber = 0;
        if (!root) {
            root = zo_dict_put_new_indirect_dict(ctx, pdf, catalog, PDF_NAME(Outlines));
            pdf_dict_put(ctx, root, PDF_NAME(Type), PDF_NAME(Outlines));
            // `root` is the resolved dictionary, so the object number is taken from the reference
            // stored in the catalog.
            createdRootNumber = pdf_to_num(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Outlines)));
        }
        pdf_obj *reference = pdf_add_new_dict(ctx, pdf, 4);
        // Kept apart because the cleanup needs the number after the reference has been dropped.
        const int itemNumber = pdf_to_num(ctx, reference);
        // The handle and the tree functions work with the resolved dictionary, not with the
        // reference.
        pdf_obj *item = pdf_resolve_indirect_chain(ctx, reference);
        bool linkedOk = false;
        fz_var(linkedOk);
        fz_try(ctx)
        {
            // Set before linking, so an error while building the string finds the tree still
            // untouched. The dictionary takes over the new string.
            pdf_dict_put_drop(ctx, item, PDF_NAME(Title), zo_new_text_string(ctx, p_title, p_titleLength));
            pdf_obj *parent = p_parent ? zo_obj(p_parent) : root;
            linkedOk = linkItem(ctx, pdf, item, parent, p_sibling ? zo_obj(p_sibling) : nullptr, p_after != 0);
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, reference);
            // Reached both when `linkItem` returns false and when an error was thrown, since the
            // flag is still false in either case.
            if (!linkedOk) {
                // A failed insertion leaves nothing behind, not even an outline root made for it.
                pdf_delete_object(ctx, pdf, itemNumber);
                if (createdRootNumber > 0) {
                    pdf_dict_del(ctx, catalog, PDF_NAME(Outlines));
                    pdf_delete_object(ctx, pdf, createdRootNumber);
                }
            }
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return linkedOk ? reinterpret_cast<FPDF_BOOKMARK>(item) : nullptr;
    });
}

// Takes the item and the branch below it out of the outline and recounts the ancestors. The
// dictionaries themselves are not deleted.
FPDF_BOOL FPDFBookmark_Delete(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark)
{
    if (!p_document || !p_bookmark)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        return unlinkItem(ctx, p_document->pdf, zo_obj(p_bookmark)) ? 1 : 0;
    });
}

FPDF_BOOL FPDFBookmark_Move(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, FPDF_BOOKMARK p_parent,
                            FPDF_BOOKMARK p_sibling, int p_after)
{
    if (!p_document || !p_bookmark)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_document *pdf = p_document->pdf;
        pdf_obj *item = zo_obj(p_bookmark);
        pdf_obj *parent = p_parent ? zo_obj(p_parent) : outlineRoot(ctx, pdf);
        pdf_obj *sibling = p_sibling ? zo_obj(p_sibling) : nullptr;
        // A parent inside the item's own branch would cut that branch off as a closed loop, and an
        // item cannot be placed next to itself because unlinking clears its links.
        if (!parent || sibling == item || isSelfOrDescendant(ctx, parent, item))
            return 0;
        // `linkItem` makes the same test, but by then the item would already be out of the tree.
        if (sibling && linked(ctx, sibling, PDF_NAME(Parent)) != parent)
            return 0;
        if (!unlinkItem(ctx, pdf, item))
            return 0;
        // Neighbours are read again after the unlinking, so moves within one parent work: with A,
        // B, C, moving A after C first leaves B, C and then gives B, C, A.
        return linkItem(ctx, pdf, item, parent, sibling, p_after != 0) ? 1 : 0;
    });
}

FPDF_BOOL FPDFBookmark_IsOpen(FPDF_BOOKMARK p_bookmark)
{
    // A null handle or an error reads as open, in line with an item that has no `Count`.
    if (!p_bookmark)
        return 1;
    return zo_engine_call<FPDF_BOOL>(1, FPDF_ERR_UNKNOWN,
                                     [&](fz_context *ctx) -> FPDF_BOOL { return isOpen(ctx, zo_obj(p_bookmark)) ? 1 : 0; });
}

void FPDFBookmark_SetOpen(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, FPDF_BOOL p_open)
{
    if (!p_document || !p_bookmark)
        return;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_document *pdf = p_document->pdf;
        pdf_obj *item = zo_obj(p_bookmark);
        const bool open = p_open != 0;
        // Nothing is written when the state already matches.
        if (isOpen(ctx, item) == open)
            return;
        if (hasCount(ctx, item)) {
            // Only the sign has to be right here, as `updateCounts` then works out the size.
            // Closing an item at 2 under an open parent at 5 gives -2 and 3.
            const int magnitude = std::abs(pdf_dict_get_int(ctx, item, PDF_NAME(Count)));
            pdf_dict_put_int(ctx, item, PDF_NAME(Count), open ? magnitude : -magnitude);
        } else if (!open && linked(ctx, item, PDF_NAME(First))) {
            // Only a negative `Count` keeps an item closed; its size is set just below.
            pdf_dict_put_int(ctx, item, PDF_NAME(Count), -1);
        }
        // An item that still has no `Count` here is a leaf being closed. Starting at its parent
        // avoids giving it a needless entry, and it goes on reading as open.
        if (hasCount(ctx, item))
            updateCounts(ctx, pdf, item);
        else if (pdf_obj *parent = linked(ctx, item, PDF_NAME(Parent)))
            updateCounts(ctx, pdf, parent);
    });
}

void FPDFBookmark_SetTitle(FPDF_BOOKMARK p_bookmark, FPDF_WIDESTRING p_title, unsigned long p_titleLength)
{
    if (!p_bookmark)
        return;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_dict_put_drop(ctx, zo_obj(p_bookmark), PDF_NAME(Title), zo_new_text_string(ctx, p_title, p_titleLength));
        dictionaryEdited(ctx, zo_obj(p_bookmark));
    });
}

FPDF_BOOL FPDFBookmark_GetColor(FPDF_BOOKMARK p_bookmark, float *p_red, float *p_green, float *p_blue)
{
    if (!p_bookmark || !p_red || !p_green || !p_blue)
        return 0;
    // Read into a local array first, so the caller's variables keep their values if reading fails.
    float components[3] = {0, 0, 0};
    const bool read = zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        // An item without `C` yields 0, 0, 0, which is black, and still counts as success.
        pdf_obj *color = pdf_dict_get(ctx, zo_obj(p_bookmark), PDF_NAME(C));
        for (int i = 0; i < 3; ++i)
            components[i] = pdf_array_get_real(ctx, color, i);
    });
    if (!read)
        return 0;
    *p_red = components[0];
    *p_green = components[1];
    *p_blue = components[2];
    return 1;
}

void FPDFBookmark_SetColor(FPDF_BOOKMARK p_bookmark, float p_red, float p_green, float p_blue)
{
    if (!p_bookmark)
        return;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        // A fresh array replaces the old one, so exactly three components remain whatever was
        // stored before.
        pdf_obj *color = pdf_dict_put_array(ctx, zo_obj(p_bookmark), PDF_NAME(C), 3);
        pdf_array_push_real(ctx, color, p_red);
        pdf_array_push_real(ctx, color, p_green);
        pdf_array_push_real(ctx, color, p_blue);
        dictionaryEdited(ctx, zo_obj(p_bookmark));
    });
}

int FPDFBookmark_GetStyle(FPDF_BOOKMARK p_bookmark)
{
    if (!p_bookmark)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN,
                          [&](fz_context *ctx) { return pdf_dict_get_int(ctx, zo_obj(p_bookmark), PDF_NAME(F)); });
}

void FPDFBookmark_SetStyle(FPDF_BOOKMARK p_bookmark, int p_flags)
{
    if (!p_bookmark)
        return;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        // Keeps the two style bits, 1 for italic and 2 for bold: 7 is stored as 3.
        pdf_dict_put_int(ctx, zo_obj(p_bookmark), PDF_NAME(F), p_flags & 3);
        dictionaryEdited(ctx, zo_obj(p_bookmark));
    });
}

int FPDFBookmark_GetTargetType(FPDF_BOOKMARK p_bookmark)
{
    if (!p_bookmark)
        return ZOPDF_TARGET_NONE;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) { return zo_target_type(ctx, zo_obj(p_bookmark)); });
}

unsigned long FPDFBookmark_GetNamedDest(FPDF_BOOKMARK p_bookmark, void *p_buffer, unsigned long p_bufferLength)
{
    if (!p_bookmark)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *item = zo_obj(p_bookmark);
        // `Dest` may also hold an explicit destination array, which is not text, so other kinds of
        // target give 0.
        if (zo_target_type(ctx, item) != ZOPDF_TARGET_NAMED_DEST)
            return 0;
        return zo_text_out(ctx, pdf_dict_get(ctx, item, PDF_NAME(Dest)), p_buffer, p_bufferLength);
    });
}

// A target can sit in `Dest` or in `A`, so both go. Having neither is also a success, and an
// action backup is left in place.
FPDF_BOOL FPDFBookmark_ClearTarget(FPDF_BOOKMARK p_bookmark)
{
    if (!p_bookmark)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *item = zo_obj(p_bookmark);
        pdf_dict_del(ctx, item, PDF_NAME(Dest));
        pdf_dict_del(ctx, item, PDF_NAME(A));
        dictionaryEdited(ctx, item);
        return 1;
    });
}

FPDF_BOOL FPDFBookmark_SetNamedDest(FPDF_BOOKMARK p_bookmark, const char *p_name, unsigned long p_length)
{
    if (!p_bookmark || !p_name)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        // Made before the item is changed, so the old target survives if no name can be built.
        pdf_obj *name = zo_new_name_from_bytes(ctx, p_name, p_length);
        if (!name)
            return 0;
        pdf_obj *item = zo_obj(p_bookmark);
        pdf_dict_put_drop(ctx, item, PDF_NAME(Dest), name);
        // An item may not have both a destination and an action, so setting one removes the other.
        pdf_dict_del(ctx, item, PDF_NAME(A));
        dictionaryEdited(ctx, item);
        return 1;
    });
}

FPDF_BOOL FPDFBookmark_SetExplicitDest(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, int p_pageIndex,
                                       int p_zoomMode, int p_paramCount, const int *p_hasValue,
                                       const float *p_values)
{
    if (!p_document || !p_bookmark)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *item = zo_obj(p_bookmark);
        // Room for the page, the zoom mode and up to four parameters. The item owns the array,
        // which is filled in place below.
        pdf_obj *dest = pdf_dict_put_array(ctx, item, PDF_NAME(Dest), 6);
        pdf_dict_del(ctx, item, PDF_NAME(A));
        const int built = zo_build_explicit_dest(ctx, p_document->pdf, dest, p_pageIndex, p_zoomMode, p_paramCount,
                                                 p_hasValue, p_values);
        dictionaryEdited(ctx, item);
        return built;
    });
}

FPDF_BOOL FPDFBookmark_CreateAction(FPDF_BOOKMARK p_bookmark)
{
    if (!p_bookmark)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *item = zo_obj(p_bookmark);
        pdf_dict_del(ctx, item, PDF_NAME(Dest));
        // Replaces an existing action with a new dictionary held directly in the item. It carries
        // only its `Type`; the kind of action is not set here.
        pdf_obj *action = zo_dict_put_new_direct_dict(ctx, item, PDF_NAME(A));
        pdf_dict_put(ctx, action, PDF_NAME(Type), PDF_NAME(Action));
        dictionaryEdited(ctx, item);
        return 1;
    });
}

FPDF_BOOL FPDFBookmark_BackUpAction(FPDF_BOOKMARK p_bookmark)
{
    if (!p_bookmark)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *item = zo_obj(p_bookmark);
        // Read without resolving, so an action that is an indirect object is moved as a reference
        // and not copied. Without an action the call succeeds and an earlier backup stays.
        pdf_obj *action = pdf_dict_get(ctx, item, PDF_NAME(A));
        if (!action)
            return 1;
        // Stored under the new key before the old one is deleted: `action` is only borrowed, and
        // the entry in `A` may be what keeps it alive.
        pdf_dict_puts(ctx, item, BackupKey, action);
        pdf_dict_del(ctx, item, PDF_NAME(A));
        dictionaryEdited(ctx, item);
        return 1;
    });
}

// Discards the backup without restoring it to `A`; an item that has none also counts as success.
FPDF_BOOL FPDFBookmark_RemoveActionBackup(FPDF_BOOKMARK p_bookmark)
{
    if (!p_bookmark)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *item = zo_obj(p_bookmark);
        pdf_dict_dels(ctx, item, BackupKey);
        dictionaryEdited(ctx, item);
        return 1;
    });
}

} // extern "C"

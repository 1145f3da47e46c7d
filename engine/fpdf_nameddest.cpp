// Named destinations: the `Dests` name tree of the catalog's `Names`, then the older `Dests`
// dictionary of the catalog. Indexes count the name tree's pairs first, in tree order, then
// the dictionary's keys in byte order.
#include "engine/engine_conventions.h"
#include "engine/engine_destinations.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"

#include <cstdlib>
#include <cstring>

namespace {

// Finds a document's named destinations by name or by index, and counts them. A tree lookup hands
// zo_walk_name_tree a visitor and a small search struct that carries the question in and the
// answer out; the dictionary is scanned or sorted directly. A lookup by index depends on the tree
// walk running first, because the pairs it counted are subtracted to get the dictionary index.
// Values found either way go through zo_named_destination_value_array, so callers get an explicit
// destination array or null.
struct IndexSearch
{
    int remaining;
    // Pairs visited so far. After a walk without a match this is the number of indexes the tree
    // takes up.
    int count;
    // Stays null until the wanted pair is reached, which is how the caller tells a miss.
    pdf_obj *key;
    pdf_obj *value;
};

// With remaining at 2, the first two pairs lower it to 0 and the third is stored, leaving count at
// 3. Returns 1 on the match, otherwise 0.
int visitForIndex(fz_context *, pdf_obj *p_key, pdf_obj *p_value, void *p_user)
{
    auto *search = static_cast<IndexSearch *>(p_user);
    ++search->count;
    if (search->remaining-- == 0) {
        search->key = p_key;
        search->value = p_value;
        return 1;
    }
    return 0;
}

struct NameSearch
{
    const unsigned char *name;
    size_t length;
    pdf_obj *value;
};

// Keys that give no string bytes are passed over. Both lengths go into the comparison, so the
// searched name needs no terminator.
int visitForName(fz_context *p_ctx, pdf_obj *p_key, pdf_obj *p_value, void *p_user)
{
    auto *search = static_cast<NameSearch *>(p_user);
    size_t keyLength = 0;
    const unsigned char *key = zo_string_bytes(p_ctx, p_key, &keyLength);
    if (key && zo_text_equal(key, keyLength, search->name, search->length)) {
        search->value = p_value;
        return 1;
    }
    return 0;
}

// A key name paired with its place in the dictionary, so that the place survives sorting.
struct KeyOrder
{
    const char *name;
    int position;
};

// Equal names fall back to their dictionary position, because qsort is not stable and the index of
// a key must not vary between calls.
int compareKeys(const void *p_a, const void *p_b)
{
    const auto *a = static_cast<const KeyOrder *>(p_a);
    const auto *b = static_cast<const KeyOrder *>(p_b);
    const int order = std::strcmp(a->name, b->name);
    return order ? order : a->position - b->position;
}

// The position of the dictionary's p_index-th key in byte order of the key names, -1 when
// there is none. MuPDF keeps keys in file order, which would make indexes depend on how the
// file was written.
int oldStyleKeyAt(fz_context *p_ctx, pdf_obj *p_dests, int p_index)
{
    const int length = pdf_dict_len(p_ctx, p_dests);
    // Also turns away every index when the dictionary is empty, so nothing is allocated for zero
    // keys.
    if (p_index < 0 || p_index >= length)
        return -1;
    auto *keys = static_cast<KeyOrder *>(fz_malloc(p_ctx, sizeof(KeyOrder) * length));
    int position = -1;
    fz_var(position);
    fz_try(p_ctx)
    {
        for (int i = 0; i < length; ++i)
            keys[i] = {pdf_to_name(p_ctx, pdf_dict_get_key(p_ctx, p_dests, i)), i};
        std::qsort(keys, length, sizeof(KeyOrder), compareKeys);
        // Keys stored as b, a, c sort to a, b, c, so index 0 yields position 1.
        position = keys[p_index].position;
    }
    fz_always(p_ctx)
    {
        fz_free(p_ctx, keys);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return position;
}

} // namespace

pdf_obj *zo_named_destination_tree(fz_context *p_ctx, pdf_obj *p_catalog)
{
    pdf_obj *names = pdf_dict_get(p_ctx, p_catalog, PDF_NAME(Names));
    pdf_obj *root = pdf_dict_get(p_ctx, names, PDF_NAME(Dests));
    return pdf_is_dict(p_ctx, root) ? root : nullptr;
}

pdf_obj *zo_old_style_destinations(fz_context *p_ctx, pdf_obj *p_catalog)
{
    pdf_obj *dests = pdf_dict_get(p_ctx, p_catalog, PDF_NAME(Dests));
    return pdf_is_dict(p_ctx, dests) ? pdf_resolve_indirect_chain(p_ctx, dests) : nullptr;
}

// A value is either the array itself or a dictionary holding it under D, and each may be an
// indirect reference. Anything else, a missing D included, gives null.
pdf_obj *zo_named_destination_value_array(fz_context *p_ctx, pdf_obj *p_value)
{
    pdf_obj *value = pdf_resolve_indirect_chain(p_ctx, p_value);
    if (pdf_is_dict(p_ctx, value))
        value = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, value, PDF_NAME(D)));
    return pdf_is_array(p_ctx, value) ? value : nullptr;
}

pdf_obj *zo_lookup_named_destination(fz_context *p_ctx, pdf_document *p_document, const unsigned char *p_name,
                                     size_t p_length)
{
    pdf_obj *catalog = zo_catalog(p_ctx, p_document);
    NameSearch search = {p_name, p_length, nullptr};
    pdf_obj *root = zo_named_destination_tree(p_ctx, catalog);
    if (root)
        zo_walk_name_tree(p_ctx, root, visitForName, &search);
    pdf_obj *value = search.value;
    // The dictionary is consulted only when the tree gave no value, so the tree wins when both
    // hold the name.
    if (!value) {
        pdf_obj *dests = zo_old_style_destinations(p_ctx, catalog);
        const int length = dests ? pdf_dict_len(p_ctx, dests) : 0;
        for (int i = 0; i < length && !value; ++i) {
            size_t keyLength = 0;
            const unsigned char *key = zo_string_bytes(p_ctx, pdf_dict_get_key(p_ctx, dests, i), &keyLength);
            if (key && zo_text_equal(key, keyLength, p_name, p_length))
                value = pdf_dict_get_val(p_ctx, dests, i);
        }
    }
    return zo_named_destination_value_array(p_ctx, value);
}

// Accepts an explicit array as it is and treats a value with string bytes as a name to look up. An
// empty name gives null without a search.
pdf_obj *zo_destination_array(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_value)
{
    pdf_obj *value = pdf_resolve_indirect_chain(p_ctx, p_value);
    if (pdf_is_array(p_ctx, value))
        return value;
    size_t length = 0;
    const unsigned char *name = zo_string_bytes(p_ctx, value, &length);
    if (!name || length == 0)
        return nullptr;
    return zo_lookup_named_destination(p_ctx, p_document, name, length);
}

extern "C" {

// Counts entries without checking their values, so FPDF_GetNamedDest can still return null for an
// index below this count.
FPDF_DWORD FPDF_CountNamedDests(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return 0;
    return zo_engine_call<FPDF_DWORD>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_DWORD {
        pdf_obj *catalog = zo_catalog(ctx, p_document->pdf);
        pdf_obj *tree = zo_named_destination_tree(ctx, catalog);
        const long long treeCount = tree ? zo_count_name_tree(ctx, tree) : 0;
        pdf_obj *dests = zo_old_style_destinations(ctx, catalog);
        return static_cast<FPDF_DWORD>(treeCount) + static_cast<FPDF_DWORD>(dests ? pdf_dict_len(ctx, dests) : 0);
    });
}

FPDF_DEST FPDF_GetNamedDestByName(FPDF_DOCUMENT p_document, FPDF_BYTESTRING p_name)
{
    if (!p_document || !p_name)
        return nullptr;
    return zo_engine_call<FPDF_DEST>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_DEST {
        return zo_dest_handle(ctx, zo_lookup_named_destination(ctx, p_document->pdf,
                                                               reinterpret_cast<const unsigned char *>(p_name),
                                                               std::strlen(p_name)));
    });
}

// p_length carries the buffer size in and the name's size in bytes out, or -1 when the buffer is
// too small. It is left untouched when no destination is found.
FPDF_DEST FPDF_GetNamedDest(FPDF_DOCUMENT p_document, int p_index, void *p_buffer, long *p_length)
{
    if (!p_document || !p_length || p_index < 0)
        return nullptr;
    return zo_engine_call<FPDF_DEST>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_DEST {
        pdf_obj *catalog = zo_catalog(ctx, p_document->pdf);
        IndexSearch search = {p_index, 0, nullptr, nullptr};
        pdf_obj *root = zo_named_destination_tree(ctx, catalog);
        if (root)
            zo_walk_name_tree(ctx, root, visitForIndex, &search);
        pdf_obj *key = search.key;
        pdf_obj *value = search.value;
        if (!key) {
            pdf_obj *dests = zo_old_style_destinations(ctx, catalog);
            // With three pairs in the tree, index 4 becomes the dictionary's sorted key 1.
            const int at = dests ? oldStyleKeyAt(ctx, dests, p_index - search.count) : -1;
            if (at < 0)
                return nullptr;
            key = pdf_dict_get_key(ctx, dests, at);
            value = pdf_dict_get_val(ctx, dests, at);
        }
        pdf_obj *destination = zo_named_destination_value_array(ctx, value);
        if (!destination)
            return nullptr;
        // The caller's length is signed; a buffer of any size it can state is compared as such.
        const long bufferLength = *p_length;
        // A null buffer only measures. A result of 0 means the key gave no text, and the size of
        // an empty text is used instead.
        const unsigned long needed = zo_text_out(ctx, key, nullptr, 0);
        const unsigned long nameBytes = needed ? needed : zo_empty_text_out(nullptr, 0);
        // The sign is tested before the cast, since -1 as an unsigned long would pass for a huge
        // buffer.
        if (!p_buffer) {
            *p_length = static_cast<long>(nameBytes);
        } else if (bufferLength >= 0 && static_cast<unsigned long>(bufferLength) >= nameBytes) {
            if (needed)
                zo_text_out(ctx, key, p_buffer, nameBytes);
            else
                zo_empty_text_out(p_buffer, nameBytes);
            *p_length = static_cast<long>(nameBytes);
        } else {
            *p_length = -1;
        }
        // Reached for a size query and a too small buffer as well, so the handle is valid output
        // even when no name was written.
        return zo_dest_handle(ctx, destination);
    });
}

} // extern "C"

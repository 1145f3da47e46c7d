// Reading every named destination's name in one walk, a batch at a time. Looking names up
// by index walks the name tree from its start for every index, which costs the square of
// the count for a long list; this reader keeps its place between batches instead, so that
// its caller can let go of the engine lock after each one.
#include "engine/engine_conventions.h"
#include "engine/engine_destinations.h"
#include "engine_ext/engine_ext_internal.h"
#include "engine_ext/fpdf_zodest.h"

#include <cstdlib>
#include <cstring>

namespace {

// A node on the way down: the `Names` array of a leaf or the `Kids` array of an inner node,
// with the position of the next entry to read.
struct ReaderFrame
{
    pdf_obj *list;
    int next;
    int depth;
    int leaf;
};

// A key of the older `Dests` dictionary: its name and where it was when the reader sorted
// the keys.
struct OldKey
{
    char *name;
    int position;
};

int compareOldKeys(const void *p_a, const void *p_b)
{
    const auto *a = static_cast<const OldKey *>(p_a);
    const auto *b = static_cast<const OldKey *>(p_b);
    const int order = std::strcmp(a->name, b->name);
    return order ? order : a->position - b->position;
}

enum ReaderPhase
{
    PhaseTreeNotStarted = 0,
    PhaseTree = 1,
    PhaseOldNotStarted = 2,
    PhaseOld = 3,
    PhaseDone = 4
};

} // namespace

// Everything the reader holds stays valid while the document is edited between two reads:
// the nodes and lists on its way are kept (an edit that replaces one leaves the reader on
// the old one), and the older dictionary's keys are held by name.
struct ZoNamedDestReader
{
    ZoEngineDocument *document;
    int phase;
    // The walk's set of nodes met, each kept while it is in the set, so that no other object
    // can take its address and be skipped as met before.
    ZoObjectSet visited;
    ReaderFrame frames[ZoNameTreeMaxDepth + 1];
    int frameCount;
    pdf_obj *oldDests;
    OldKey *oldKeys;
    int oldKeyCount;
    int oldNext;
    // The names of the last read, one after the other without terminators.
    unsigned short *units;
    size_t unitCount;
    size_t unitCapacity;
    // Where each name of the last read starts in units, and one past the last.
    size_t *starts;
    int nameCount;
    int startCapacity;
};

namespace {

void pushList(fz_context *p_ctx, ZoNamedDestReader *p_reader, pdf_obj *p_list, int p_depth, int p_leaf)
{
    ReaderFrame &frame = p_reader->frames[p_reader->frameCount++];
    frame.list = pdf_keep_obj(p_ctx, p_list);
    frame.next = 0;
    frame.depth = p_depth;
    frame.leaf = p_leaf;
}

void popList(fz_context *p_ctx, ZoNamedDestReader *p_reader)
{
    pdf_drop_obj(p_ctx, p_reader->frames[--p_reader->frameCount].list);
}

// The same rules as zo_walk_name_tree: a node met before or deeper than the limit is
// skipped, a node with a `Names` array is a leaf whatever its `Kids`.
void enterNode(fz_context *p_ctx, ZoNamedDestReader *p_reader, pdf_obj *p_node, int p_depth)
{
    pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_node);
    if (!pdf_is_dict(p_ctx, node) || p_depth > ZoNameTreeMaxDepth)
        return;
    if (!zo_object_set_insert(p_ctx, &p_reader->visited, node))
        return;
    pdf_keep_obj(p_ctx, node);
    pdf_obj *names = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, node, PDF_NAME(Names)));
    if (pdf_is_array(p_ctx, names)) {
        pushList(p_ctx, p_reader, names, p_depth, 1);
        return;
    }
    pdf_obj *kids = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, node, PDF_NAME(Kids)));
    if (pdf_is_array(p_ctx, kids))
        pushList(p_ctx, p_reader, kids, p_depth, 0);
}

void ensureUnits(fz_context *p_ctx, ZoNamedDestReader *p_reader, size_t p_more)
{
    if (p_reader->unitCount + p_more <= p_reader->unitCapacity)
        return;
    size_t capacity = p_reader->unitCapacity ? p_reader->unitCapacity : 1024;
    while (capacity < p_reader->unitCount + p_more)
        capacity *= 2;
    p_reader->units =
        static_cast<unsigned short *>(fz_realloc(p_ctx, p_reader->units, capacity * sizeof(unsigned short)));
    p_reader->unitCapacity = capacity;
}

// Appends the key's text as the next name, or the empty name when the key is no text or its
// value no destination: the same name FPDF_GetNamedDest gives for that index.
void appendName(fz_context *p_ctx, ZoNamedDestReader *p_reader, pdf_obj *p_key, pdf_obj *p_value)
{
    if (p_reader->nameCount + 2 > p_reader->startCapacity) {
        const int capacity = p_reader->startCapacity ? p_reader->startCapacity * 2 : 256;
        p_reader->starts = static_cast<size_t *>(fz_realloc(p_ctx, p_reader->starts, capacity * sizeof(size_t)));
        p_reader->startCapacity = capacity;
    }
    p_reader->starts[p_reader->nameCount] = p_reader->unitCount;
    size_t length = 0;
    const unsigned char *bytes =
        p_key && zo_named_destination_value_array(p_ctx, p_value) ? zo_string_bytes(p_ctx, p_key, &length) : nullptr;
    if (bytes) {
        // Decoded once, straight into the buffer, which rarely needs more code units than the
        // text has bytes.
        ensureUnits(p_ctx, p_reader, length + 1);
        ZoTextDecoder decoder;
        zo_text_decoder_init(&decoder, bytes, length);
        unsigned short unit = 0;
        while (zo_text_decoder_next(&decoder, &unit)) {
            if (p_reader->unitCount == p_reader->unitCapacity)
                ensureUnits(p_ctx, p_reader, 1);
            p_reader->units[p_reader->unitCount++] = unit;
        }
    }
    ++p_reader->nameCount;
    p_reader->starts[p_reader->nameCount] = p_reader->unitCount;
}

void sortOldKeys(fz_context *p_ctx, ZoNamedDestReader *p_reader)
{
    pdf_obj *dests = zo_old_style_destinations(p_ctx, zo_catalog(p_ctx, p_reader->document->pdf));
    const int length = dests ? pdf_dict_len(p_ctx, dests) : 0;
    if (length <= 0)
        return;
    p_reader->oldDests = pdf_keep_obj(p_ctx, dests);
    p_reader->oldKeys = static_cast<OldKey *>(fz_calloc(p_ctx, length, sizeof(OldKey)));
    // Counted as they are filled, so that a throw halfway leaves only filled keys to free.
    for (int i = 0; i < length; ++i) {
        p_reader->oldKeys[i].name = fz_strdup(p_ctx, pdf_to_name(p_ctx, pdf_dict_get_key(p_ctx, dests, i)));
        p_reader->oldKeys[i].position = i;
        p_reader->oldKeyCount = i + 1;
    }
    std::qsort(p_reader->oldKeys, length, sizeof(OldKey), compareOldKeys);
}

void readOldKey(fz_context *p_ctx, ZoNamedDestReader *p_reader, const OldKey &p_key)
{
    pdf_obj *dests = p_reader->oldDests;
    const int length = pdf_dict_len(p_ctx, dests);
    int at = p_key.position;
    if (at >= length || std::strcmp(pdf_to_name(p_ctx, pdf_dict_get_key(p_ctx, dests, at)), p_key.name) != 0) {
        // The dictionary changed since the keys were sorted: the key is looked for by name.
        at = -1;
        for (int i = 0; i < length && at < 0; ++i) {
            if (std::strcmp(pdf_to_name(p_ctx, pdf_dict_get_key(p_ctx, dests, i)), p_key.name) == 0)
                at = i;
        }
    }
    if (at < 0)
        appendName(p_ctx, p_reader, nullptr, nullptr);
    else
        appendName(p_ctx, p_reader, pdf_dict_get_key(p_ctx, dests, at), pdf_dict_get_val(p_ctx, dests, at));
}

bool stopAsked(const int *p_stop)
{
    return p_stop && __atomic_load_n(p_stop, __ATOMIC_RELAXED) != 0;
}

int readNames(fz_context *p_ctx, ZoNamedDestReader *p_reader, int p_maxCount, const int *p_stop)
{
    while (p_reader->nameCount < p_maxCount && !stopAsked(p_stop)) {
        switch (p_reader->phase) {
        case PhaseTreeNotStarted: {
            p_reader->phase = PhaseTree;
            pdf_obj *root = zo_named_destination_tree(p_ctx, zo_catalog(p_ctx, p_reader->document->pdf));
            if (root)
                enterNode(p_ctx, p_reader, root, 0);
            break;
        }
        case PhaseTree: {
            if (p_reader->frameCount == 0) {
                p_reader->phase = PhaseOldNotStarted;
                break;
            }
            ReaderFrame &frame = p_reader->frames[p_reader->frameCount - 1];
            const int length = pdf_array_len(p_ctx, frame.list);
            if (frame.leaf) {
                if (frame.next + 1 >= length) {
                    popList(p_ctx, p_reader);
                    break;
                }
                pdf_obj *key = pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, frame.list, frame.next));
                pdf_obj *value = pdf_array_get(p_ctx, frame.list, frame.next + 1);
                frame.next += 2;
                appendName(p_ctx, p_reader, key, value);
            } else {
                if (frame.next >= length) {
                    popList(p_ctx, p_reader);
                    break;
                }
                const int depth = frame.depth + 1;
                pdf_obj *kid = pdf_array_get(p_ctx, frame.list, frame.next++);
                // frame is not used after this: entering may add a frame.
                enterNode(p_ctx, p_reader, kid, depth);
            }
            break;
        }
        case PhaseOldNotStarted:
            p_reader->phase = PhaseOld;
            sortOldKeys(p_ctx, p_reader);
            break;
        case PhaseOld:
            if (p_reader->oldNext >= p_reader->oldKeyCount) {
                p_reader->phase = PhaseDone;
                break;
            }
            readOldKey(p_ctx, p_reader, p_reader->oldKeys[p_reader->oldNext++]);
            break;
        default:
            return p_reader->nameCount;
        }
    }
    return p_reader->nameCount;
}

} // namespace

extern "C" {

FPDF_ZONAMEDDESTREADER FPDF_ZoOpenNamedDestReader(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return nullptr;
    return zo_engine_call<FPDF_ZONAMEDDESTREADER>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        auto *reader = static_cast<ZoNamedDestReader *>(fz_calloc(ctx, 1, sizeof(ZoNamedDestReader)));
        reader->document = p_document;
        zo_document_keep(p_document);
        return reader;
    });
}

int FPDF_ZoReadNamedDests(FPDF_ZONAMEDDESTREADER p_reader, int p_maxCount, const int *p_stop)
{
    if (!p_reader || p_maxCount < 0)
        return -1;
    p_reader->unitCount = 0;
    p_reader->nameCount = 0;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN,
                          [&](fz_context *ctx) { return readNames(ctx, p_reader, p_maxCount, p_stop); });
}

unsigned long FPDF_ZoGetReadNamedDestName(FPDF_ZONAMEDDESTREADER p_reader, int p_index, void *p_buffer,
                                          unsigned long p_bufferLength)
{
    if (!p_reader || p_index < 0 || p_index >= p_reader->nameCount)
        return 0;
    const size_t start = p_reader->starts[p_index];
    return zo_utf16_out(p_reader->units + start, p_reader->starts[p_index + 1] - start, p_buffer, p_bufferLength);
}

void FPDF_ZoCloseNamedDestReader(FPDF_ZONAMEDDESTREADER p_reader)
{
    if (!p_reader)
        return;
    fz_context *ctx = zo_engine_release_context();
    while (p_reader->frameCount > 0)
        popList(ctx, p_reader);
    ZoObjectSet &visited = p_reader->visited;
    for (int i = 0; i < visited.capacity; ++i)
        pdf_drop_obj(ctx, visited.slots[i]);
    zo_object_set_free(ctx, &visited);
    for (int i = 0; i < p_reader->oldKeyCount; ++i)
        fz_free(ctx, p_reader->oldKeys[i].name);
    fz_free(ctx, p_reader->oldKeys);
    pdf_drop_obj(ctx, p_reader->oldDests);
    fz_free(ctx, p_reader->units);
    fz_free(ctx, p_reader->starts);
    zo_document_release(p_reader->document);
    fz_free(ctx, p_reader);
}

} // extern "C"

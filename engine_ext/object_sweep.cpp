// Indirect objects: permanent deletion, file object numbers, object-stream numbers, and the
// sweep that finds unreachable objects. The sweep first reads every object inside the
// boundary into plain arrays (what each refers to, where it was stored), then builds and
// marks the reference graph outside it, where standard containers may live.
#include "engine_ext/object_sweep.h"

#include "engine_ext/fpdf_zosweep.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <new>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

// Direct objects nested deeper than this are not looked into: no sane file comes near it,
// and a damaged one must not exhaust the stack.
constexpr int MaxNestingDepth = 256;

// A growable list of numbers in MuPDF memory, plain data so that it can cross fz_try.
struct NumberList
{
    unsigned int *items;
    int count;
    int capacity;
};

void pushNumber(fz_context *p_ctx, NumberList *p_list, unsigned int p_number)
{
    if (p_list->count == p_list->capacity) {
        const int capacity = p_list->capacity ? 2 * p_list->capacity : 64;
        p_list->items = static_cast<unsigned int *>(
            fz_realloc(p_ctx, p_list->items, static_cast<size_t>(capacity) * sizeof(unsigned int)));
        p_list->capacity = capacity;
    }
    p_list->items[p_list->count++] = p_number;
}

struct ScannedObject
{
    unsigned int number;
    // Slice of ScanResult::references.
    int firstReference;
    int referenceCount;
    unsigned int archive;
    int crossReference;
};

// What the scan read from the document. Plain data, freed with freeScan.
struct ScanResult
{
    ScannedObject *objects;
    int objectCount;
    int objectCapacity;
    NumberList references;
    int hasRoot;
    NumberList rootReferences;
};

void freeScan(fz_context *p_ctx, ScanResult *p_scan)
{
    fz_free(p_ctx, p_scan->objects);
    fz_free(p_ctx, p_scan->references.items);
    fz_free(p_ctx, p_scan->rootReferences.items);
    *p_scan = ScanResult();
}

// Every reference inside p_obj, in order: dictionary values and array elements at every
// depth. References are not followed.
void collectReferences(fz_context *p_ctx, pdf_obj *p_obj, NumberList *p_out, int p_depth)
{
    if (!p_obj)
        return;
    if (pdf_is_indirect(p_ctx, p_obj)) {
        pushNumber(p_ctx, p_out, static_cast<unsigned int>(pdf_to_num(p_ctx, p_obj)));
        return;
    }
    if (p_depth > MaxNestingDepth)
        return;
    if (pdf_is_array(p_ctx, p_obj)) {
        const int length = pdf_array_len(p_ctx, p_obj);
        for (int index = 0; index < length; ++index)
            collectReferences(p_ctx, pdf_array_get(p_ctx, p_obj, index), p_out, p_depth + 1);
    } else if (pdf_is_dict(p_ctx, p_obj)) {
        const int length = pdf_dict_len(p_ctx, p_obj);
        for (int index = 0; index < length; ++index)
            collectReferences(p_ctx, pdf_dict_get_val(p_ctx, p_obj, index), p_out, p_depth + 1);
    }
}

// The largest object number of the file's own cross-reference sections (MuPDF keeps the
// edits of the session in separate sections in front of them); -1 for a document that was
// not read from a file.
int lastFileObjectNumber(pdf_document *p_pdf)
{
    if (!p_pdf->file)
        return -1;
    int count = 0;
    for (int section = p_pdf->num_incremental_sections; section < p_pdf->num_xref_sections; ++section)
        count = fz_maxi(count, p_pdf->xref_sections[section].num_objects);
    return count - 1;
}

bool isFileObjectNumber(pdf_document *p_pdf, int p_number)
{
    return p_number >= 0 && p_number <= lastFileObjectNumber(p_pdf);
}

// The object stream the file stores p_number in, from the file's newest section that has
// an entry for it. Edits of the session do not change where the file keeps an object.
unsigned int archiveNumber(pdf_document *p_pdf, int p_number)
{
    for (int section = p_pdf->num_incremental_sections; section < p_pdf->num_xref_sections; ++section) {
        const pdf_xref &xref = p_pdf->xref_sections[section];
        if (p_number >= xref.num_objects)
            continue;
        for (const pdf_xref_subsec *sub = xref.subsec; sub; sub = sub->next) {
            if (p_number < sub->start || p_number >= sub->start + sub->len)
                continue;
            const pdf_xref_entry &entry = sub->table[p_number - sub->start];
            if (!entry.type)
                continue;
            return entry.type == 'o' && entry.ofs > 0 ? static_cast<unsigned int>(entry.ofs) : 0u;
        }
    }
    return 0;
}

// The object under p_number, or null when there is none or it cannot be parsed.
pdf_obj *loadForScan(fz_context *p_ctx, pdf_document *p_pdf, int p_number)
{
    pdf_obj *obj = nullptr;
    fz_var(obj);
    fz_try(p_ctx)
    {
        obj = pdf_load_object(p_ctx, p_pdf, p_number);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow_if(p_ctx, FZ_ERROR_MEMORY);
        obj = nullptr;
    }
    if (obj && pdf_is_null(p_ctx, obj)) {
        pdf_drop_obj(p_ctx, obj);
        obj = nullptr;
    }
    return obj;
}

void scanObject(fz_context *p_ctx, pdf_document *p_pdf, int p_number, pdf_obj *p_obj, ScanResult *p_scan)
{
    if (p_scan->objectCount == p_scan->objectCapacity) {
        const int capacity = p_scan->objectCapacity ? 2 * p_scan->objectCapacity : 64;
        p_scan->objects = static_cast<ScannedObject *>(
            fz_realloc(p_ctx, p_scan->objects, static_cast<size_t>(capacity) * sizeof(ScannedObject)));
        p_scan->objectCapacity = capacity;
    }
    const int first = p_scan->references.count;
    collectReferences(p_ctx, p_obj, &p_scan->references, 0);
    ScannedObject &object = p_scan->objects[p_scan->objectCount++];
    object.number = static_cast<unsigned int>(p_number);
    object.firstReference = first;
    object.referenceCount = p_scan->references.count - first;
    object.archive = archiveNumber(p_pdf, p_number);
    object.crossReference = pdf_name_eq(p_ctx, pdf_dict_get(p_ctx, p_obj, PDF_NAME(Type)), PDF_NAME(XRef));
}

void scanNumber(fz_context *p_ctx, pdf_document *p_pdf, int p_number, ScanResult *p_scan)
{
    pdf_obj *obj = loadForScan(p_ctx, p_pdf, p_number);
    if (!obj)
        return;
    fz_try(p_ctx)
    {
        scanObject(p_ctx, p_pdf, p_number, obj, p_scan);
    }
    fz_always(p_ctx)
    {
        pdf_drop_obj(p_ctx, obj);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

// Drops the cached copies of file objects that were not loaded before the scan and that
// nothing else holds. Only frees memory; a failure leaves the objects cached.
void releaseScanned(fz_context *p_ctx, pdf_document *p_pdf, const unsigned char *p_loadedBefore, int p_last)
{
    fz_try(p_ctx)
    {
        for (int number = 1; number <= p_last; ++number) {
            if (p_loadedBefore[number] || !isFileObjectNumber(p_pdf, number))
                continue;
            pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, p_pdf, number);
            // Never an object with edited stream data.
            if (entry && entry->obj && !entry->stm_buf && pdf_obj_refs(p_ctx, entry->obj) == 1) {
                pdf_drop_obj(p_ctx, entry->obj);
                entry->obj = nullptr;
            }
        }
    }
    fz_catch(p_ctx)
    {
        // Nothing to undo: what is still cached stays valid.
    }
}

// Reads every object and the roots. Objects that were not loaded before and come from the
// file are released again at the end, so the scan leaves MuPDF's cache as it found it.
void scanDocument(fz_context *p_ctx, pdf_document *p_pdf, bool p_withRoots, ScanResult *p_scan)
{
    const int last = pdf_xref_len(p_ctx, p_pdf) - 1;
    unsigned char *loadedBefore = static_cast<unsigned char *>(fz_calloc(p_ctx, static_cast<size_t>(last) + 2, 1));
    fz_try(p_ctx)
    {
        for (int number = 1; number <= last; ++number) {
            const pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, p_pdf, number);
            loadedBefore[number] = entry && entry->obj;
        }
        for (int number = 1; number <= last; ++number)
            scanNumber(p_ctx, p_pdf, number, p_scan);
        pdf_obj *trailer = pdf_trailer(p_ctx, p_pdf);
        if (p_withRoots && p_pdf->file && trailer) {
            p_scan->hasRoot = 1;
            collectReferences(p_ctx, trailer, &p_scan->rootReferences, 0);
        }
    }
    fz_always(p_ctx)
    {
        releaseScanned(p_ctx, p_pdf, loadedBefore, last);
        fz_free(p_ctx, loadedBefore);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

enum Colour : std::int32_t { Black = 0, Grey = 1, White = 2 };

struct Node
{
    std::set<std::uint32_t> referrers;
    std::set<std::uint32_t> references;
    std::int32_t rootReferences = 0;
    std::int32_t crossReference = 0;
    std::int32_t colour = White;
};

// The dump goes nowhere unless the caller gave a stream.
class Dump
{
public:
    explicit Dump(FILE *p_out) : out(p_out) {}

    template <typename... Args>
    void print(const char *p_format, Args... p_args)
    {
        if (out)
            std::fprintf(out, p_format, p_args...);
    }

    void text(const char *p_text)
    {
        if (out)
            std::fputs(p_text, out);
    }

private:
    FILE *out;
};

// Builds the graph from the scan, marks from the roots and collects the unreachable numbers.
std::set<std::uint32_t> sweep(const ScanResult &p_scan, FILE *p_out)
{
    Dump dump(p_out);
    std::unordered_map<std::uint32_t, Node> graph;
    std::map<std::uint32_t, std::set<std::uint32_t>> archives;
    std::set<std::uint32_t> queue;

    for (int index = 0; index < p_scan.objectCount; ++index) {
        const ScannedObject &object = p_scan.objects[index];
        const std::uint32_t number = object.number;
        graph[number];
        dump.print("obj %5d:\n   refs=[ ", static_cast<int>(number));
        for (int at = 0; at < object.referenceCount; ++at) {
            const std::uint32_t target = p_scan.references.items[object.firstReference + at];
            dump.print("%5d ", static_cast<int>(target));
            if (target == number)
                continue;
            graph[number].references.insert(target);
            graph[target].referrers.insert(number);
        }
        dump.text(" ]\n");
        if (object.archive) {
            archives[object.archive].insert(number);
            dump.print("   arch=%5d\n", static_cast<int>(object.archive));
        }
        if (object.crossReference) {
            dump.text("   xref=yes\n");
            Node &node = graph[number];
            node.crossReference = 1;
            node.colour = Grey;
            queue.insert(number);
        }
    }

    // An object stream counts as referred to by whatever refers to an object inside it.
    for (const auto &archive : archives) {
        const std::uint32_t stream = archive.first;
        graph[stream];
        dump.print("arch %5d:\n   children=[ ", static_cast<int>(stream));
        for (const std::uint32_t child : archive.second) {
            dump.print("%5d ", static_cast<int>(child));
            const auto found = graph.find(child);
            if (found == graph.end())
                continue;
            const std::set<std::uint32_t> referrers = found->second.referrers;
            for (const std::uint32_t referrer : referrers) {
                if (referrer == stream)
                    continue;
                graph[stream].referrers.insert(referrer);
                graph[referrer].references.insert(stream);
            }
        }
        dump.text(" ]\n   refBy=[ ");
        for (const std::uint32_t referrer : graph[stream].referrers)
            dump.print("%5d ", static_cast<int>(referrer));
        dump.text(" ]\n");
    }

    if (p_scan.hasRoot) {
        // The trailer is the only root; it is identified by its index among the roots.
        dump.print("extern obj %10lld:\n   refs=[ ", 0LL);
        for (int at = 0; at < p_scan.rootReferences.count; ++at) {
            const std::uint32_t target = p_scan.rootReferences.items[at];
            dump.print("%5d ", static_cast<int>(target));
            Node &node = graph[target];
            ++node.rootReferences;
            node.colour = Grey;
            queue.insert(target);
        }
        dump.text(" ]\n");
    }

    while (!queue.empty()) {
        const std::uint32_t number = *queue.begin();
        queue.erase(queue.begin());
        Node &node = graph[number];
        node.colour = Black;
        for (const std::uint32_t target : node.references) {
            Node &referenced = graph[target];
            if (referenced.colour == White) {
                referenced.colour = Grey;
                queue.insert(target);
            }
        }
    }

    std::set<std::uint32_t> white;
    for (const auto &entry : graph) {
        if (entry.second.colour == White)
            white.insert(entry.first);
    }
    dump.text("white set:\n   objs=[ ");
    for (const std::uint32_t number : white)
        dump.print("%5d ", static_cast<int>(number));
    dump.text(" ]\n");

    // Passes: take what nothing keeps alive, let go of what it referred to, repeat.
    std::set<std::uint32_t> result;
    for (;;) {
        std::vector<std::uint32_t> taken;
        for (const auto &entry : graph) {
            const Node &node = entry.second;
            const bool unheld = node.referrers.empty() && node.rootReferences == 0 && node.crossReference == 0;
            if (unheld || node.colour == White)
                taken.push_back(entry.first);
        }
        if (taken.empty())
            break;
        std::sort(taken.begin(), taken.end());
        for (const std::uint32_t number : taken) {
            result.insert(number);
            const auto found = graph.find(number);
            if (found == graph.end())
                continue;
            for (const std::uint32_t target : found->second.references) {
                const auto referenced = graph.find(target);
                if (referenced != graph.end())
                    referenced->second.referrers.erase(number);
            }
            graph.erase(found);
        }
    }
    if (p_out)
        std::fflush(p_out);
    return result;
}

} // namespace

int zo_delete_object_permanently(fz_context *p_ctx, ZoEngineDocument *p_document, int p_number)
{
    pdf_document *pdf = p_document->pdf;
    if (p_number <= 0 || p_number >= pdf_xref_len(p_ctx, pdf))
        return 0;
    const pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, pdf, p_number);
    if (!entry || (entry->type != 'n' && entry->type != 'o'))
        return 0;
    // MuPDF marks the entry free in the session's section, which hides the file's copy, and
    // never hands a number out twice (new objects are numbered from the end of the table).
    pdf_delete_object(p_ctx, pdf, p_number);
    zo_document_bump_generation(p_document);
    return 1;
}

extern "C" {

FPDF_BOOL FPDFZoDoc_DeleteObjectPermanently(FPDF_DOCUMENT p_document, unsigned int p_number)
{
    if (!p_document || p_number > static_cast<unsigned int>(PDF_MAX_OBJECT_NUMBER))
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        return zo_delete_object_permanently(ctx, p_document, static_cast<int>(p_number));
    });
}

FPDF_BOOL FPDFZoDoc_IsFileObjectNumber(FPDF_DOCUMENT p_document, unsigned int p_number)
{
    if (!p_document || p_number > static_cast<unsigned int>(PDF_MAX_OBJECT_NUMBER))
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *) -> FPDF_BOOL {
        return isFileObjectNumber(p_document->pdf, static_cast<int>(p_number)) ? 1 : 0;
    });
}

unsigned int FPDFZoDoc_GetObjectArchiveNumber(FPDF_DOCUMENT p_document, unsigned int p_number)
{
    if (!p_document || p_number > static_cast<unsigned int>(PDF_MAX_OBJECT_NUMBER))
        return 0;
    return zo_engine_call<unsigned int>(0, FPDF_ERR_UNKNOWN, [&](fz_context *) {
        return archiveNumber(p_document->pdf, static_cast<int>(p_number));
    });
}

int FPDFZoDoc_CollectUnreferencedObjects(FPDF_DOCUMENT p_document, int p_flags, FILE *p_dump,
                                         unsigned int *p_numbers, int p_capacity)
{
    if (!p_document)
        return -1;
    ScanResult scan = ScanResult();
    const bool scanned = zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        fz_try(ctx)
        {
            scanDocument(ctx, p_document->pdf, !(p_flags & FPDFZO_SWEEP_NO_ROOTS), &scan);
        }
        fz_catch(ctx)
        {
            freeScan(ctx, &scan);
            fz_rethrow(ctx);
        }
    });
    if (!scanned)
        return -1;
    int count = -1;
    try {
        const std::set<std::uint32_t> result = sweep(scan, p_dump);
        count = static_cast<int>(result.size());
        int stored = 0;
        for (auto at = result.begin(); p_numbers && at != result.end() && stored < p_capacity; ++at)
            p_numbers[stored++] = *at;
    } catch (const std::bad_alloc &) {
        count = -1;
    }
    freeScan(zo_engine_release_context(), &scan);
    return count;
}

} // extern "C"

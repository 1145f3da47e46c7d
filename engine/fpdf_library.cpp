// Library start and stop, the MuPDF context with its locks, allocator and the contexts of
// its own that work outside the engine lock, the last error, the debug output of MuPDF's
// messages and the unsupported-feature handler.
#include "engine/engine_internal.h"
#include "engine/engine_render.h"
#include "engine/fpdf_ext.h"
#include "engine/type3_bounds.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {

// MuPDF's shared parts (allocator bookkeeping, the resource store, FreeType, the glyph
// cache) are used by the engine-lock holder and by rasterising threads at once; these are
// their locks. Never destroyed: a context may be dropped during process exit.
std::mutex *g_muPdfLocks = new std::mutex[FZ_LOCK_MAX];

void lockMuPdf(void *, int p_lock)
{
    g_muPdfLocks[p_lock].lock();
}

void unlockMuPdf(void *, int p_lock)
{
    g_muPdfLocks[p_lock].unlock();
}

const fz_locks_context g_lockFunctions = {nullptr, lockMuPdf, unlockMuPdf};

// What MuPDF holds on each thread, so that the cost of a page's display list can be told
// from what building it allocated.
thread_local long long t_heapBytes = 0;

void *countedMalloc(void *, size_t p_size)
{
    void *block = std::malloc(p_size);
    if (block)
        t_heapBytes += static_cast<long long>(malloc_usable_size(block));
    return block;
}

void *countedRealloc(void *, void *p_old, size_t p_size)
{
    const long long before = p_old ? static_cast<long long>(malloc_usable_size(p_old)) : 0;
    void *block = std::realloc(p_old, p_size);
    if (block)
        t_heapBytes += static_cast<long long>(malloc_usable_size(block)) - before;
    return block;
}

void countedFree(void *, void *p_block)
{
    if (!p_block)
        return;
    t_heapBytes -= static_cast<long long>(malloc_usable_size(p_block));
    std::free(p_block);
}

const fz_alloc_context g_allocator = {nullptr, countedMalloc, countedRealloc, countedFree};

// Decoded images, fonts and colour links MuPDF keeps for reuse; display lists have a budget
// of their own (page_lists.h).
constexpr size_t StoreBudget = 128u << 20;

fz_context *g_context = nullptr;
// Raised whenever a new context is made, so that contexts cloned from an older one are
// dropped instead of reused: they share that context's store, not the current one's.
std::atomic<unsigned> g_contextEpoch{0};
// Cloned contexts returned by finished renders, ready for the next one.
std::mutex g_spareMutex;
constexpr int MaxSpareContexts = 16;
ZoWorkContext g_spares[MaxSpareContexts];
int g_spareCount = 0;
bool g_running = false;
// Documents (with their pages) not yet released; the context lives until they are.
int g_liveDocuments = 0;
ZoEngineDocument *g_firstLiveDocument = nullptr;
UNSUPPORT_INFO *g_unsupportedHandler = nullptr;
thread_local unsigned long t_lastError = FPDF_ERR_SUCCESS;

// A damaged file can make MuPDF warn thousands of times; the debug output shows the first
// few messages of every ten seconds and how many it left out.
constexpr int MessagesPerWindow = 20;
constexpr std::time_t MessageWindowSeconds = 10;
std::time_t g_messageWindowStart = 0;
int g_messagesInWindow = 0;
unsigned long g_messagesSuppressed = 0;

// Rasterising threads report through the same callbacks as the lock holder.
std::mutex g_messageMutex;

void writeDebugMessage(const char *p_kind, const char *p_message)
{
    std::lock_guard<std::mutex> guard(g_messageMutex);
    const std::time_t now = std::time(nullptr);
    if (now - g_messageWindowStart >= MessageWindowSeconds) {
        if (g_messagesSuppressed)
            std::fprintf(stderr, "engine: %lu further messages left out\n", g_messagesSuppressed);
        g_messageWindowStart = now;
        g_messagesInWindow = 0;
        g_messagesSuppressed = 0;
    }
    if (g_messagesInWindow >= MessagesPerWindow) {
        ++g_messagesSuppressed;
        return;
    }
    ++g_messagesInWindow;
    std::fprintf(stderr, "engine %s: %s\n", p_kind, p_message);
}

void onMuPdfWarning(void *, const char *p_message)
{
    writeDebugMessage("warning", p_message);
}

void onMuPdfError(void *, const char *p_message)
{
    writeDebugMessage("error", p_message);
}

void dropSpareContexts()
{
    std::lock_guard<std::mutex> guard(g_spareMutex);
    // Contexts still out with renders are dropped when they come back.
    ++g_contextEpoch;
    for (int i = 0; i < g_spareCount; ++i)
        fz_drop_context(g_spares[i].ctx);
    g_spareCount = 0;
}

void dropContextWhenUnused()
{
    if (g_running || g_liveDocuments > 0 || !g_context)
        return;
    zo_render_pool_stop();
    dropSpareContexts();
    fz_drop_context(g_context);
    g_context = nullptr;
}

} // namespace

fz_context *zo_engine_context()
{
    return g_running ? g_context : nullptr;
}

fz_context *zo_engine_release_context()
{
    return g_context;
}

fz_context *zo_engine_new_private_context(size_t p_storeBudget)
{
    fz_context *ctx = fz_new_context(&g_allocator, nullptr, p_storeBudget);
    if (ctx) {
        fz_set_warning_callback(ctx, onMuPdfWarning, nullptr);
        fz_set_error_callback(ctx, onMuPdfError, nullptr);
    }
    return ctx;
}

ZoWorkContext zo_engine_take_context()
{
    ZoWorkContext taken = {nullptr, 0};
    if (!zo_engine_context())
        return taken;
    const unsigned epoch = g_contextEpoch.load();
    {
        std::lock_guard<std::mutex> guard(g_spareMutex);
        while (g_spareCount > 0) {
            const ZoWorkContext spare = g_spares[--g_spareCount];
            if (spare.epoch == epoch)
                return spare;
            fz_drop_context(spare.ctx);
        }
    }
    taken.ctx = fz_clone_context(g_context);
    taken.epoch = epoch;
    return taken;
}

void zo_engine_give_back_context(ZoWorkContext p_context)
{
    if (!p_context.ctx)
        return;
    {
        std::lock_guard<std::mutex> guard(g_spareMutex);
        if (p_context.epoch == g_contextEpoch.load() && g_spareCount < MaxSpareContexts) {
            g_spares[g_spareCount++] = p_context;
            return;
        }
    }
    fz_drop_context(p_context.ctx);
}

long long zo_engine_thread_heap_bytes()
{
    return t_heapBytes;
}

void zo_engine_set_last_error(unsigned long p_code)
{
    t_lastError = p_code;
}

void zo_engine_caught(fz_context *p_ctx, unsigned long p_code)
{
    zo_engine_set_last_error(fz_caught(p_ctx) == FZ_ERROR_MEMORY ? FPDF_ERR_UNKNOWN : p_code);
}

ZoEngineDocument *zo_document_new(fz_context *p_ctx, pdf_document *p_pdf, int p_authentication)
{
    auto *document = static_cast<ZoEngineDocument *>(fz_calloc(p_ctx, 1, sizeof(ZoEngineDocument)));
    document->pdf = p_pdf;
    document->refs = 1;
    document->generation = 1;
    document->stamp = zo_next_document_stamp();
    document->authentication = p_authentication;
    document->repairedAtOpen = pdf_was_repaired(p_ctx, p_pdf);
    document->nextLive = g_firstLiveDocument;
    if (g_firstLiveDocument)
        g_firstLiveDocument->previousLive = document;
    g_firstLiveDocument = document;
    ++g_liveDocuments;
    return document;
}

void zo_document_keep(ZoEngineDocument *p_document)
{
    ++p_document->refs;
}

bool zo_document_changed_since_open(fz_context *p_ctx, ZoEngineDocument *p_document)
{
    // A new handle starts at generation 1; a saved document keeps its edits in MuPDF's
    // incremental section until it is reopened, so the flag is also set when saving.
    if (!p_document->changedSinceOpen &&
        (p_document->generation != 1 || p_document->fieldGeneration != 0 ||
         pdf_has_unsaved_changes(p_ctx, p_document->pdf)))
        p_document->changedSinceOpen = 1;
    return p_document->changedSinceOpen != 0;
}

void zo_document_release(ZoEngineDocument *p_document)
{
    if (!p_document || --p_document->refs > 0)
        return;
    fz_context *ctx = zo_engine_release_context();
    ZoObjectSet &kept = p_document->keptHandles;
    for (int i = 0; i < kept.capacity; ++i)
        pdf_drop_obj(ctx, kept.slots[i]);
    zo_object_set_free(ctx, &kept);
    zo_handles_free_relocations(ctx, p_document);
    // Before the document: it holds the fonts' procedures and resources.
    zo_type3_bounds_free(ctx, p_document);
    fz_free(ctx, p_document->sourcePath);
    fz_try(ctx)
    {
        pdf_drop_document(ctx, p_document->pdf);
    }
    fz_catch(ctx)
    {
        // Nothing left to do for a document that could not be dropped cleanly.
    }
    if (p_document->previousLive)
        p_document->previousLive->nextLive = p_document->nextLive;
    else
        g_firstLiveDocument = p_document->nextLive;
    if (p_document->nextLive)
        p_document->nextLive->previousLive = p_document->previousLive;
    fz_free(ctx, p_document);
    --g_liveDocuments;
    dropContextWhenUnused();
}

unsigned long long zo_next_document_stamp()
{
    static std::atomic<unsigned long long> counter{0};
    return ++counter;
}

void zo_document_bump_generation(ZoEngineDocument *p_document)
{
    ++p_document->generation;
    p_document->stamp = zo_next_document_stamp();
}

void zo_document_bump_field_generation(ZoEngineDocument *p_document)
{
    ++p_document->fieldGeneration;
    ++p_document->formLayerVersion;
}

void zo_document_bump_form_layer(ZoEngineDocument *p_document)
{
    ++p_document->formLayerVersion;
}

void zo_document_bump_annot_layer(ZoEngineDocument *p_document)
{
    ++p_document->annotLayerVersion;
    // Where a comment lies may have changed: the hit test reads the comments again.
    p_document->stamp = zo_next_document_stamp();
}

ZoEngineDocument *zo_document_of_object(fz_context *p_ctx, pdf_obj *p_obj)
{
    return zo_document_of_pdf(pdf_get_bound_document(p_ctx, p_obj));
}

ZoEngineDocument *zo_document_of_pdf(pdf_document *p_pdf)
{
    if (!p_pdf)
        return nullptr;
    for (ZoEngineDocument *document = g_firstLiveDocument; document; document = document->nextLive) {
        if (document->pdf == p_pdf)
            return document;
    }
    return nullptr;
}

void zo_unsupported_add(ZoUnsupportedFeatures *p_features, int p_code)
{
    const int capacity = static_cast<int>(sizeof(p_features->codes) / sizeof(p_features->codes[0]));
    for (int i = 0; i < p_features->count; ++i) {
        if (p_features->codes[i] == p_code)
            return;
    }
    if (p_features->count < capacity)
        p_features->codes[p_features->count++] = p_code;
}

void zo_unsupported_report(const ZoUnsupportedFeatures *p_features)
{
    for (int i = 0; i < p_features->count; ++i) {
        UNSUPPORT_INFO *handler = g_unsupportedHandler;
        if (handler && handler->FSDK_UnSupport_Handler)
            handler->FSDK_UnSupport_Handler(handler, p_features->codes[i]);
    }
}

extern "C" {

void FPDF_InitLibrary(void)
{
    FPDF_InitLibraryWithConfig(nullptr);
}

void FPDF_InitLibraryWithConfig(const FPDF_LIBRARY_CONFIG *)
{
    if (g_running)
        return;
    // A context kept alive for documents that outlived the last stop serves again.
    if (!g_context) {
        g_context = fz_new_context(&g_allocator, &g_lockFunctions, StoreBudget);
        if (!g_context)
            return;
        ++g_contextEpoch;
        fz_set_warning_callback(g_context, onMuPdfWarning, nullptr);
        fz_set_error_callback(g_context, onMuPdfError, nullptr);
    }
    g_running = true;
}

void FPDF_DestroyLibrary(void)
{
    g_running = false;
    g_unsupportedHandler = nullptr;
    dropContextWhenUnused();
}

unsigned long FPDF_GetLastError(void)
{
    return t_lastError;
}

FPDF_BOOL FSDK_SetUnSpObjProcessHandler(UNSUPPORT_INFO *p_info)
{
    if (p_info && p_info->version != 1)
        return 0;
    g_unsupportedHandler = p_info;
    return 1;
}

} // extern "C"

// Library start and stop, the MuPDF context, the last error, the debug output of MuPDF's
// messages and the unsupported-feature handler.
#include "engine/engine_internal.h"
#include "engine/fpdf_ext.h"

#include <cstdio>
#include <ctime>

namespace {

fz_context *g_context = nullptr;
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

void writeDebugMessage(const char *p_kind, const char *p_message)
{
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

void dropContextWhenUnused()
{
    if (g_running || g_liveDocuments > 0 || !g_context)
        return;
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
    document->authentication = p_authentication;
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

void zo_document_release(ZoEngineDocument *p_document)
{
    if (!p_document || --p_document->refs > 0)
        return;
    fz_context *ctx = zo_engine_release_context();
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

void zo_document_bump_generation(ZoEngineDocument *p_document)
{
    ++p_document->generation;
}

ZoEngineDocument *zo_document_of_object(fz_context *p_ctx, pdf_obj *p_obj)
{
    pdf_document *pdf = pdf_get_bound_document(p_ctx, p_obj);
    if (!pdf)
        return nullptr;
    for (ZoEngineDocument *document = g_firstLiveDocument; document; document = document->nextLive) {
        if (document->pdf == pdf)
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
        g_context = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        if (!g_context)
            return;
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

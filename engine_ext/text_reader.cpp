// Text readers: a document's bytes parsed again on a context of their own, pages made past
// MuPDF's page cache and the page-load hook with only what their content needs (their
// annotations are no part of the text and nothing here is ever saved), and their text built
// by the same code as the engine's text pages.
#include "engine/engine_internal.h"
#include "engine/engine_repair.h"
#include "engine/engine_text.h"
#include "engine/type3_bounds.h"
#include "engine_ext/fpdf_zotext.h"
#include "engine_ext/fpdf_zotextreader.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// What each reader keeps of fonts and decoded resources for the pages it reads next.
constexpr size_t ReaderStoreBudget = 24u << 20;

} // namespace

struct ZoEngineTextReader
{
    // The reader's own context (zo_engine_new_private_context): it shares no lock with the
    // engine or with other readers.
    fz_context *ctx;
    // A copy of the source record of the document read.
    char *path;
    ZoFileIdentity identity;
    const unsigned char *data;
    size_t size;
    char *password;
    int repairedAtOpen;
    // The reader's own instance, opened on first use; `document` is a handle of its own for
    // what the text builder keeps per document (never in the engine's list of documents).
    fz_stream *stream;
    ZoEngineDocument document;
    bool opened;
    bool failed;
    fz_cookie cookie;
    std::atomic<bool> stopped;
    ZoEngineTextPage page;
};

namespace {

void openInstance(fz_context *p_ctx, ZoEngineTextReader *p_reader)
{
    fz_stream *stream = p_reader->path ? zo_open_buffered_file(p_ctx, p_reader->path, nullptr, &p_reader->identity)
                                       : fz_open_memory(p_ctx, p_reader->data, p_reader->size);
    pdf_document *pdf = nullptr;
    fz_var(pdf);
    fz_try(p_ctx)
    {
        pdf = pdf_open_document_with_stream(p_ctx, stream);
        if (pdf->crypt && !pdf_authenticate_password(p_ctx, pdf, p_reader->password ? p_reader->password : ""))
            fz_throw(p_ctx, FZ_ERROR_GENERIC, "password not accepted");
        // As the document itself was opened, so that both read the same objects. The check
        // found nothing to repair in these bytes when the document was opened, and would
        // find nothing now: it is only run again to repeat a repair.
        if (p_reader->repairedAtOpen)
            zo_document_repair_now_if_needed(p_ctx, pdf);
        if (pdf_was_repaired(p_ctx, pdf) != p_reader->repairedAtOpen)
            fz_throw(p_ctx, FZ_ERROR_GENERIC, "the instance was not read as the document was");
    }
    fz_catch(p_ctx)
    {
        pdf_drop_document(p_ctx, pdf);
        fz_drop_stream(p_ctx, stream);
        fz_rethrow(p_ctx);
    }
    p_reader->stream = stream;
    p_reader->document.pdf = pdf;
    p_reader->document.refs = 1;
    p_reader->document.generation = 1;
}

void dropLightPage(fz_context *p_ctx, fz_page *p_page)
{
    pdf_drop_obj(p_ctx, reinterpret_cast<pdf_page *>(p_page)->obj);
}

// MuPDF's page for the dictionary at p_index with what running its content reads (document,
// dictionary), without the links and annotations a full page load resolves, which are no
// part of the text; running the content sees no transparency group, which the text device
// ignores anyway.
pdf_page *loadLightPage(fz_context *p_ctx, pdf_document *p_pdf, int p_index)
{
    pdf_obj *object = pdf_lookup_page_obj(p_ctx, p_pdf, p_index);
    pdf_page *page = fz_new_derived_page(p_ctx, pdf_page, &p_pdf->super);
    page->doc = p_pdf;
    page->obj = pdf_keep_obj(p_ctx, object);
    page->super.drop_page = dropLightPage;
    return page;
}

// The page read last is forgotten; its array stays for the next.
void clearPage(ZoEngineTextReader *p_reader)
{
    p_reader->page.count = 0;
    p_reader->page.reuse = 1;
}

} // namespace

extern "C" {

FPDF_BOOL FPDF_ZoDocumentChangedSinceOpen(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return 1;
    return zo_engine_call<FPDF_BOOL>(1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        return zo_document_changed_since_open(ctx, p_document) ? 1 : 0;
    });
}

FPDF_ZOTEXTREADER FPDF_ZoOpenTextReader(FPDF_DOCUMENT p_document, FPDF_BYTESTRING p_password)
{
    if (!p_document)
        return nullptr;
    return zo_engine_call<FPDF_ZOTEXTREADER>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_ZOTEXTREADER {
        if (zo_document_changed_since_open(ctx, p_document) || (!p_document->sourcePath && !p_document->sourceData))
            return nullptr;
        auto *reader = new (std::nothrow) ZoEngineTextReader();
        if (!reader)
            return nullptr;
        reader->repairedAtOpen = p_document->repairedAtOpen;
        reader->identity = p_document->sourceIdentity;
        reader->data = p_document->sourceData;
        reader->size = p_document->sourceSize;
        // Copied with the C library's allocator: the reader may be closed on any thread,
        // after the context that would have allocated them is gone.
        if (p_document->sourcePath)
            reader->path = strdup(p_document->sourcePath);
        if (p_password)
            reader->password = strdup(p_password);
        if ((p_document->sourcePath && !reader->path) || (p_password && !reader->password)) {
            FPDF_ZoCloseTextReader(reader);
            return nullptr;
        }
        // The reader's context is made on its thread, when it first reads: making one costs
        // more than the window may wait.
        return reader;
    });
}

int FPDF_ZoTextReaderLoadPage(FPDF_ZOTEXTREADER p_reader, int p_index)
{
    if (!p_reader || p_reader->failed || p_reader->stopped.load())
        return -1;
    if (!p_reader->ctx)
        p_reader->ctx = zo_engine_new_private_context(ReaderStoreBudget);
    fz_context *ctx = p_reader->ctx;
    if (!ctx) {
        p_reader->failed = true;
        return -1;
    }
    clearPage(p_reader);
    pdf_page *page = nullptr;
    int result = -1;
    fz_var(page);
    fz_var(result);
    fz_try(ctx)
    {
        if (!p_reader->opened) {
            p_reader->opened = true;
            openInstance(ctx, p_reader);
        }
        pdf_document *pdf = p_reader->document.pdf;
        if (p_index < 0 || p_index >= pdf_count_pages(ctx, pdf))
            fz_throw(ctx, FZ_ERROR_GENERIC, "no such page");
        page = loadLightPage(ctx, pdf, p_index);
        if (!zo_text_page_fill(ctx, page, pdf_resolve_indirect_chain(ctx, page->obj), &p_reader->document,
                               &p_reader->cookie, &p_reader->page))
            clearPage(p_reader);
        // Written to while it was read: what was read may be neither the old nor the new file.
        if (p_reader->path && !zo_buffered_file_unchanged(p_reader->stream, p_reader->identity))
            fz_throw(ctx, FZ_ERROR_GENERIC, "the file changed while it was read");
        result = p_reader->page.count;
    }
    fz_always(ctx)
    {
        if (page)
            fz_drop_page(ctx, &page->super);
    }
    fz_catch(ctx)
    {
        clearPage(p_reader);
        // A damaged page fails alone; a file that cannot be opened or changed fails them all.
        if (!p_reader->document.pdf || (p_reader->path && !zo_buffered_file_unchanged(p_reader->stream, p_reader->identity)))
            p_reader->failed = true;
        result = -1;
    }
    return p_reader->stopped.load() ? -1 : result;
}

int FPDF_ZoTextReaderGetPage(FPDF_ZOTEXTREADER p_reader, unsigned short *p_units, unsigned char *p_types,
                             int p_capacity)
{
    if (!p_reader)
        return 0;
    const ZoEngineTextPage &page = p_reader->page;
    const int count = std::min(page.count, std::max(p_capacity, 0));
    for (int i = 0; i < count; ++i) {
        if (p_units)
            p_units[i] = page.chars[i].unicode;
        if (p_types)
            p_types[i] = page.chars[i].type;
    }
    return page.count;
}

void FPDF_ZoStopTextReader(FPDF_ZOTEXTREADER p_reader)
{
    if (!p_reader)
        return;
    p_reader->stopped.store(true);
    // MuPDF's interpreter polls the cookie's abort flag; setting it is how MuPDF means it to
    // be stopped from another thread.
    reinterpret_cast<volatile int &>(p_reader->cookie.abort) = 1;
}

void FPDF_ZoCloseTextReader(FPDF_ZOTEXTREADER p_reader)
{
    if (!p_reader)
        return;
    // What the reader made lives in its own context; what FPDF_ZoOpenTextReader copied
    // before the context existed came from the engine's.
    fz_context *ctx = p_reader->ctx;
    if (ctx) {
        fz_free(ctx, p_reader->page.chars);
        zo_type3_bounds_free(ctx, &p_reader->document);
        fz_try(ctx)
        {
            pdf_drop_document(ctx, p_reader->document.pdf);
            fz_drop_stream(ctx, p_reader->stream);
        }
        fz_catch(ctx)
        {
            // Nothing left to do for an instance that could not be dropped cleanly.
        }
        fz_drop_context(ctx);
    }
    std::free(p_reader->path);
    if (p_reader->password) {
        // Not left behind in freed memory.
        volatile char *password = p_reader->password;
        while (*password)
            *password++ = 0;
        std::free(p_reader->password);
    }
    delete p_reader;
}

FPDF_TEXTPAGE FPDF_ZoTextPageFromUnits(const unsigned short *p_units, const unsigned char *p_types, int p_count)
{
    if (p_count < 0 || (p_count > 0 && (!p_units || !p_types)))
        return nullptr;
    return zo_engine_call<FPDF_TEXTPAGE>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_TEXTPAGE {
        auto *textPage = static_cast<ZoEngineTextPage *>(fz_calloc(ctx, 1, sizeof(ZoEngineTextPage)));
        if (p_count > 0) {
            fz_try(ctx)
            {
                textPage->chars = static_cast<ZoTextChar *>(fz_calloc(ctx, p_count, sizeof(ZoTextChar)));
            }
            fz_catch(ctx)
            {
                fz_free(ctx, textPage);
                fz_rethrow(ctx);
            }
        }
        for (int i = 0; i < p_count; ++i) {
            textPage->chars[i].unicode = p_units[i];
            textPage->chars[i].type = p_types[i];
        }
        textPage->count = p_count;
        textPage->capacity = p_count;
        return textPage;
    });
}

int FPDF_ZoGetTextPageUnits(FPDF_TEXTPAGE p_textPage, unsigned short *p_units, unsigned char *p_types,
                            int p_capacity)
{
    if (!p_textPage)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *) {
        const int count = std::min(p_textPage->count, std::max(p_capacity, 0));
        for (int i = 0; i < count; ++i) {
            if (p_units)
                p_units[i] = p_textPage->chars[i].unicode;
            if (p_types)
                p_types[i] = p_textPage->chars[i].type;
        }
        return p_textPage->count;
    });
}

} // extern "C"

// The start-up manual (6.5 MB, 2,415 pages; ZO_BENCH_MANUAL names another) opened to its
// first page loaded, as the program opens a file below the working-copy size: read whole into
// memory and then opened (BM_OpenAfterReadingWhole), or opened on the file (BM_OpenOnFile),
// whose whole read follows on a thread of its own once the page is shown (that read and the
// move onto its bytes: BM_TakeIntoMemoryLater); beside MuPDF's own open of the file and its
// first page (BM_MuPdfOpen). Large blocks are always mapped fresh, as in a starting program,
// where every page of them is touched first.
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zosource.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string manualPath()
{
    const char *given = std::getenv("ZO_BENCH_MANUAL");
    return given && *given ? given : "/usr/share/doc/r-doc-pdf/manual/refman.pdf";
}

// A starting program maps a block of this size afresh; a loop would reuse freed memory.
void mapLargeBlocksFresh()
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

// Left uninitialised, as the program's buffer is: the read touches each page first.
struct Bytes
{
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

bool readWhole(const std::string &p_path, Bytes *p_bytes)
{
    FILE *file = std::fopen(p_path.c_str(), "rb");
    if (!file)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    bool read = false;
    if (size > 0) {
        p_bytes->data.reset(new char[static_cast<size_t>(size)]);
        p_bytes->size = static_cast<size_t>(size);
        read = std::fread(p_bytes->data.get(), 1, p_bytes->size, file) == p_bytes->size;
    }
    std::fclose(file);
    return read;
}

// Whether the document opened and its first page loads; the document is closed either way.
bool firstPageLoadsThenClose(FPDF_DOCUMENT p_document)
{
    bool loaded = false;
    if (p_document && FPDF_GetPageCount(p_document) > 0) {
        FPDF_PAGE page = FPDF_LoadPage(p_document, 0);
        loaded = page != nullptr;
        if (page)
            FPDF_ClosePage(page);
    }
    FPDF_CloseDocument(p_document);
    return loaded;
}

void BM_OpenAfterReadingWhole(benchmark::State &p_state)
{
    mapLargeBlocksFresh();
    const std::string path = manualPath();
    FPDF_InitLibrary();
    for (auto _ : p_state) {
        Bytes bytes;
        if (!readWhole(path, &bytes)) {
            p_state.SkipWithError("the manual cannot be read");
            break;
        }
        if (!firstPageLoadsThenClose(FPDF_LoadMemDocument64(bytes.data.get(), bytes.size, nullptr))) {
            p_state.SkipWithError("the engine did not open the manual");
            break;
        }
    }
    FPDF_DestroyLibrary();
}

void BM_OpenOnFile(benchmark::State &p_state)
{
    mapLargeBlocksFresh();
    const std::string path = manualPath();
    FPDF_InitLibrary();
    for (auto _ : p_state) {
        if (!firstPageLoadsThenClose(FPDF_LoadDocument(path.c_str(), nullptr))) {
            p_state.SkipWithError("the engine did not open the manual");
            break;
        }
    }
    FPDF_DestroyLibrary();
}

void BM_TakeIntoMemoryLater(benchmark::State &p_state)
{
    mapLargeBlocksFresh();
    const std::string path = manualPath();
    FPDF_InitLibrary();
    for (auto _ : p_state) {
        p_state.PauseTiming();
        FPDF_DOCUMENT document = FPDF_LoadDocument(path.c_str(), nullptr);
        const long long size = FPDF_ZoGetSourceFileSize(document);
        p_state.ResumeTiming();
        bool taken = false;
        const int descriptor = FPDF_ZoOpenSourceDescriptor(document);
        if (size > 0 && descriptor >= 0) {
            std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(size)]);
            long long at = 0;
            while (at < size) {
                const ssize_t length = ::pread(descriptor, bytes.get() + at, static_cast<size_t>(size - at), at);
                if (length <= 0)
                    break;
                at += length;
            }
            taken = at == size &&
                    FPDF_ZoReadSourceFromMemory(document, bytes.get(), static_cast<size_t>(size), descriptor) == 1;
            // The document reads the bytes until it closes.
            FPDF_CloseDocument(document);
        } else {
            FPDF_CloseDocument(document);
        }
        if (descriptor >= 0)
            ::close(descriptor);
        if (!taken) {
            p_state.SkipWithError("the manual was not taken into memory");
            break;
        }
    }
    FPDF_DestroyLibrary();
}

void BM_MuPdfOpen(benchmark::State &p_state)
{
    mapLargeBlocksFresh();
    const std::string path = manualPath();
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    for (auto _ : p_state) {
        bool loaded = false;
        fz_var(loaded);
        fz_try(ctx)
        {
            pdf_document *document = pdf_open_document(ctx, path.c_str());
            fz_try(ctx)
            {
                fz_page *page = fz_load_page(ctx, &document->super, 0);
                fz_drop_page(ctx, page);
                loaded = pdf_count_pages(ctx, document) > 0;
            }
            fz_always(ctx)
            {
                pdf_drop_document(ctx, document);
            }
            fz_catch(ctx)
            {
                fz_rethrow(ctx);
            }
        }
        fz_catch(ctx)
        {
            loaded = false;
        }
        if (!loaded) {
            p_state.SkipWithError("MuPDF did not open the manual");
            break;
        }
    }
    fz_drop_context(ctx);
}

} // namespace

BENCHMARK(BM_OpenAfterReadingWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenOnFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TakeIntoMemoryLater)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MuPdfOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

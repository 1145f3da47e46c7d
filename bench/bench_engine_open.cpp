// Opening a generated document of many objects: the engine layer's FPDF_LoadDocument (which
// checks the header at every cross-reference offset) and MuPDF's own pdf_open_document of the
// same file, each followed by the page count. The difference is the cost of the check; the
// goal is the engine within 1.5 times MuPDF's own open.
// Argument 0: 20,000 pages with their own contents; 1000000: the million-page book whose pages
// share one content stream (145 MB, a million objects), as the program's start benchmark has it.
#include "bench/zobenchdocument.h"
#include "engine/fpdf_view.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>

namespace {

// Two objects per page (page and content stream), as long documents have.
constexpr int PageCount = 20000;

std::string shortPage(int p_page)
{
    return "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(p_page + 1) + ") Tj ET";
}

constexpr int BookPageCount = 1000000;

const std::string &documentPath(int p_pageCount)
{
    if (p_pageCount == BookPageCount) {
        static const ZoBenchDocument book("bench_engine_open_book", BookPageCount,
                                          "BT /F1 24 Tf 72 700 Td (A page of a long book) Tj ET");
        return book.path();
    }
    static const ZoBenchDocument document("bench_engine_open", PageCount, shortPage, 100);
    return document.path();
}

int pageCountOf(const benchmark::State &p_state)
{
    return p_state.range(0) == BookPageCount ? BookPageCount : PageCount;
}

void BM_EngineOpen(benchmark::State &p_state)
{
    const int pageCount = pageCountOf(p_state);
    const std::string &path = documentPath(pageCount);
    FPDF_InitLibrary();
    for (auto _ : p_state) {
        FPDF_DOCUMENT document = FPDF_LoadDocument(path.c_str(), nullptr);
        if (!document || FPDF_GetPageCount(document) != pageCount) {
            p_state.SkipWithError("the engine did not open the document");
            break;
        }
        if (!FPDF_DocumentHasValidCrossReferenceTable(document)) {
            p_state.SkipWithError("the generated document was repaired");
            break;
        }
        FPDF_CloseDocument(document);
    }
    FPDF_DestroyLibrary();
}

void BM_MuPdfOpen(benchmark::State &p_state)
{
    const int pageCount = pageCountOf(p_state);
    const std::string &path = documentPath(pageCount);
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    for (auto _ : p_state) {
        pdf_document *document = pdf_open_document(ctx, path.c_str());
        if (pdf_count_pages(ctx, document) != pageCount) {
            p_state.SkipWithError("MuPDF did not open the document");
            pdf_drop_document(ctx, document);
            break;
        }
        pdf_drop_document(ctx, document);
    }
    fz_drop_context(ctx);
}

} // namespace

BENCHMARK(BM_EngineOpen)->Arg(0)->Arg(BookPageCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MuPdfOpen)->Arg(0)->Arg(BookPageCount)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

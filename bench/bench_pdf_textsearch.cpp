// Every occurrence of a word in a generated 1,000-page document, found one by one through
// the document model's page-text search as the search command steps through them (each page
// loaded with its text layer, the search going round the document until it comes back to
// its start). Beside it, MuPDF opens the same file and, page by page, extracts the
// structured text and searches it (fz_new_stext_page_from_page, fz_search_stext_page). The
// paired run times both in every iteration, after one untimed run of each; its ratio is the
// model's time over MuPDF's, the goal at most 1.2.
#include "bench/zobenchdocument.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int PageCount = 1000;
const char *const SearchedWord = ZoBenchDocument::wordsPageRareWord();

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_pdf_textsearch", PageCount, ZoBenchDocument::wordsPage, 32);
    return document.path();
}

// Opens the document and finds every hit; the number of hits.
long layerSearch()
{
    ZoPDFDocument document(QString::fromStdString(documentPath()), QString(), nullptr);
    ZoPDFDocumentTextSearchState state(QString::fromLatin1(SearchedWord), 0, 0);
    while (document.findDocumentText(state, false, false, true, false, nullptr)) {
    }
    return state.isFinished() ? state.hitCount() : -1;
}

long mupdfSearch(fz_context *p_ctx)
{
    long hits = 0;
    fz_quad quads[512];
    fz_document *document = fz_open_document(p_ctx, documentPath().c_str());
    const int count = fz_count_pages(p_ctx, document);
    for (int index = 0; index < count; ++index) {
        fz_page *page = fz_load_page(p_ctx, document, index);
        fz_stext_page *text = fz_new_stext_page_from_page(p_ctx, page, nullptr);
        hits += fz_search_stext_page(p_ctx, text, SearchedWord, nullptr, quads, 512);
        fz_drop_stext_page(p_ctx, text);
        fz_drop_page(p_ctx, page);
    }
    fz_drop_document(p_ctx, document);
    return hits;
}

fz_context *newContext()
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    return ctx;
}

void perPage(benchmark::State &p_state)
{
    p_state.counters["per_page"] =
        benchmark::Counter(PageCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LayerSearch(benchmark::State &p_state)
{
    long hits = 0;
    for (auto _ : p_state)
        hits = layerSearch();
    p_state.counters["hits"] = hits;
    perPage(p_state);
}

void BM_MuPdfSearch(benchmark::State &p_state)
{
    fz_context *ctx = newContext();
    long hits = 0;
    for (auto _ : p_state)
        hits = mupdfSearch(ctx);
    p_state.counters["hits"] = hits;
    perPage(p_state);
    fz_drop_context(ctx);
}

// Both in every iteration, in turn, so that a change of the machine's load falls on both.
void BM_Paired(benchmark::State &p_state)
{
    using Clock = std::chrono::steady_clock;
    fz_context *ctx = newContext();
    double layerSeconds = 0.0;
    double mupdfSeconds = 0.0;
    // One untimed run of each first: whichever runs first in the process pays alone for
    // growing its heap and faulting in its pages (about a quarter of a run), which the other
    // then reuses.
    long layerHits = layerSearch();
    long mupdfHits = mupdfSearch(ctx);
    for (auto _ : p_state) {
        const auto start = Clock::now();
        layerHits = layerSearch();
        const auto middle = Clock::now();
        mupdfHits = mupdfSearch(ctx);
        const auto end = Clock::now();
        layerSeconds += std::chrono::duration<double>(middle - start).count();
        mupdfSeconds += std::chrono::duration<double>(end - middle).count();
    }
    if (layerHits != mupdfHits)
        p_state.SkipWithError("the two searches found different numbers of hits");
    const double iterations = static_cast<double>(p_state.iterations());
    p_state.counters["layer_ms"] = layerSeconds * 1000.0 / iterations;
    p_state.counters["mupdf_ms"] = mupdfSeconds * 1000.0 / iterations;
    p_state.counters["ratio"] = mupdfSeconds > 0.0 ? layerSeconds / mupdfSeconds : 0.0;
    p_state.counters["hits"] = layerHits;
    fz_drop_context(ctx);
}

} // namespace

BENCHMARK(BM_LayerSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MuPdfSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Paired)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

int main(int p_argc, char **p_argv)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    benchmark::Initialize(&p_argc, p_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZoPDFLibrary::instance()->shutdown();
    return 0;
}

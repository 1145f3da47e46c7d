// The names of 100,000 named destinations listed as the named-destination chooser lists them:
// the count, then every name in batches of 2,000, each batch read under the engine lock and
// handed over as Qt strings. Beside it, MuPDF walks the same name tree once on its own
// document and decodes every key (pdf_new_utf8_from_pdf_string). The paired run times both in
// every iteration after one untimed run of each; its ratio is the listing's time over the
// walk's, the goal at most 2. Reading the names one index at a time, as the chooser did
// before, walks the tree from its start for every name; BM_ByIndex shows that cost on a
// tenth of the names.
#include "bench/zobenchdocument.h"
#include "engine/fpdf_view.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdflinkhelper.h"
#include "tests/support/zotestnameddests.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <QMutexLocker>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int NameCount = 100'000;
constexpr int BatchSize = 2000;

const std::string &documentPath(int p_count)
{
    static const ZoBenchDocument large("bench_pdf_nameddests", ZoTestNamedDests::namedDestinationsPdf(NameCount));
    static const ZoBenchDocument small("bench_pdf_nameddests_small",
                                       ZoTestNamedDests::namedDestinationsPdf(NameCount / 10));
    return p_count == NameCount ? large.path() : small.path();
}

FPDF_DOCUMENT openLayerDocument(int p_count)
{
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return FPDF_LoadDocument(documentPath(p_count).c_str(), nullptr);
}

void closeLayerDocument(FPDF_DOCUMENT p_document)
{
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    FPDF_CloseDocument(p_document);
}

// The chooser's reading: the count first, then the names in batches; the number listed.
long layerListing(FPDF_DOCUMENT p_document)
{
    const int count = ZoPDFLinkHelper::namedDestinationCount(p_document);
    long listed = 0;
    ZoPDFLinkHelper::readNamedDestinationNames(p_document, BatchSize, nullptr, [&](QStringList &&p_batch) {
        listed += p_batch.size();
        benchmark::DoNotOptimize(p_batch.last());
    });
    return listed == count ? listed : -1;
}

void walkNode(fz_context *p_ctx, pdf_obj *p_node, int p_depth, long &p_count)
{
    if (p_depth > 64 || pdf_mark_obj(p_ctx, p_node))
        return;
    fz_try(p_ctx)
    {
        pdf_obj *names = pdf_dict_get(p_ctx, p_node, PDF_NAME(Names));
        const int length = pdf_array_len(p_ctx, names);
        for (int i = 0; i + 1 < length; i += 2) {
            pdf_obj *key = pdf_array_get(p_ctx, names, i);
            char *text = pdf_new_utf8_from_pdf_string(p_ctx, pdf_to_str_buf(p_ctx, key), pdf_to_str_len(p_ctx, key));
            benchmark::DoNotOptimize(text);
            fz_free(p_ctx, text);
            ++p_count;
        }
        pdf_obj *kids = pdf_dict_get(p_ctx, p_node, PDF_NAME(Kids));
        const int kidCount = pdf_array_len(p_ctx, kids);
        for (int i = 0; i < kidCount; ++i)
            walkNode(p_ctx, pdf_array_get(p_ctx, kids, i), p_depth + 1, p_count);
    }
    fz_always(p_ctx)
    {
        pdf_unmark_obj(p_ctx, p_node);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

long mupdfWalk(fz_context *p_ctx, pdf_document *p_document)
{
    long count = 0;
    pdf_obj *root =
        pdf_dict_getl(p_ctx, pdf_trailer(p_ctx, p_document), PDF_NAME(Root), PDF_NAME(Names), PDF_NAME(Dests), nullptr);
    walkNode(p_ctx, root, 0, count);
    return count;
}

fz_context *newContext()
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    return ctx;
}

void perName(benchmark::State &p_state, int p_count)
{
    p_state.counters["per_name"] =
        benchmark::Counter(p_count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LayerListing(benchmark::State &p_state)
{
    FPDF_DOCUMENT document = openLayerDocument(NameCount);
    long listed = 0;
    for (auto _ : p_state)
        listed = layerListing(document);
    p_state.counters["names"] = listed;
    perName(p_state, NameCount);
    closeLayerDocument(document);
}

void BM_MuPdfWalk(benchmark::State &p_state)
{
    fz_context *ctx = newContext();
    pdf_document *document = pdf_open_document(ctx, documentPath(NameCount).c_str());
    long walked = 0;
    for (auto _ : p_state)
        walked = mupdfWalk(ctx, document);
    p_state.counters["names"] = walked;
    perName(p_state, NameCount);
    pdf_drop_document(ctx, document);
    fz_drop_context(ctx);
}

// One name at a time by its index, as the chooser read them before.
void BM_ByIndex(benchmark::State &p_state)
{
    const int count = NameCount / 10;
    FPDF_DOCUMENT document = openLayerDocument(count);
    long listed = 0;
    for (auto _ : p_state) {
        listed = 0;
        const int found = ZoPDFLinkHelper::namedDestinationCount(document);
        for (int index = 0; index < found; ++index)
            listed += ZoPDFLinkHelper::namedDestinationName(document, index).isEmpty() ? 0 : 1;
    }
    p_state.counters["names"] = listed;
    perName(p_state, count);
    closeLayerDocument(document);
}

// Both in every iteration, in turn, so that a change of the machine's load falls on both.
void BM_Paired(benchmark::State &p_state)
{
    using Clock = std::chrono::steady_clock;
    fz_context *ctx = newContext();
    pdf_document *mupdfDocument = pdf_open_document(ctx, documentPath(NameCount).c_str());
    FPDF_DOCUMENT layerDocument = openLayerDocument(NameCount);
    double layerSeconds = 0.0;
    double mupdfSeconds = 0.0;
    // One untimed run of each first: both then read objects already parsed.
    long listed = layerListing(layerDocument);
    long walked = mupdfWalk(ctx, mupdfDocument);
    for (auto _ : p_state) {
        const auto start = Clock::now();
        listed = layerListing(layerDocument);
        const auto middle = Clock::now();
        walked = mupdfWalk(ctx, mupdfDocument);
        const auto end = Clock::now();
        layerSeconds += std::chrono::duration<double>(middle - start).count();
        mupdfSeconds += std::chrono::duration<double>(end - middle).count();
    }
    if (listed != walked || listed != NameCount)
        p_state.SkipWithError("the listing and the walk found different numbers of names");
    const double iterations = static_cast<double>(p_state.iterations());
    p_state.counters["layer_ms"] = layerSeconds * 1000.0 / iterations;
    p_state.counters["mupdf_ms"] = mupdfSeconds * 1000.0 / iterations;
    p_state.counters["ratio"] = mupdfSeconds > 0.0 ? layerSeconds / mupdfSeconds : 0.0;
    closeLayerDocument(layerDocument);
    pdf_drop_document(ctx, mupdfDocument);
    fz_drop_context(ctx);
}

} // namespace

BENCHMARK(BM_LayerListing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_MuPdfWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ByIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Paired)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);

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

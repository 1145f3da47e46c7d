// Opening a generated 1,000-page document and rendering its first page, and rendering pages
// 1-50, at 96 dpi through the document model (ZoPDFDocument, ZoPDFPage), beside `mutool draw`
// doing the same on the same file in the same run. The paired runs time both in turn in
// every iteration and report the model's time over mutool's as the counter "ratio"; the goal
// is at most 1.2. mutool's time per page is its run over pages 1-50 less its run over page 1,
// divided by 49, so that its start and the opening of the file drop out.
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PageCount = 1000;
constexpr int RenderedPages = 50;
constexpr double Dpi = 96.0;

// The generated document, removed when the program ends; its pages hang under
// intermediate nodes of at most 100 pages each, as writers of long documents lay them out.
const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_pdf_render", PageCount, ZoBenchDocument::textAndDrawingPage, 100);
    return document.path();
}

double seconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double>(p_to - p_from).count();
}

// Pages p_first..p_last (1-based) drawn by mutool at 96 dpi with no output file: it renders
// and writes nothing. The seconds from start to exit, or a negative value on failure.
double runMutool(int p_first, int p_last)
{
    const std::string pages = p_first == p_last ? std::to_string(p_first)
                                                : std::to_string(p_first) + "-" + std::to_string(p_last);
    return ZoBench::runProgram(
        {"mutool", "draw", "-q", "-r", std::to_string(static_cast<int>(Dpi)), documentPath(), pages});
}

// Renders the page as a view does: annotations on, not printing, in colour, no form.
bool renderPage(ZoPDFDocument &p_document, int p_index)
{
    const QSharedPointer<ZoPDFPage> page = p_document.getPage(p_index, true).toStrongRef();
    if (!page)
        return false;
    const QImage image = page->render(Dpi / 72.0, 0, nullptr, true, false, false, nullptr, false);
    benchmark::DoNotOptimize(image.constBits());
    return !image.isNull();
}

// Opening the document and rendering page 1; seconds, or negative on failure.
double modelFirstPage()
{
    const Clock::time_point start = Clock::now();
    ZoPDFDocument document(QString::fromStdString(documentPath()), QString(), nullptr);
    if (document.loadStatus() != 0 || document.pageCount() != PageCount || !renderPage(document, 0))
        return -1.0;
    return seconds(start, Clock::now());
}

// Rendering pages 1-50 of an open document, each loaded on first use; seconds per page.
double modelPerPage()
{
    ZoPDFDocument document(QString::fromStdString(documentPath()), QString(), nullptr);
    if (document.loadStatus() != 0)
        return -1.0;
    const Clock::time_point start = Clock::now();
    for (int index = 0; index < RenderedPages; ++index) {
        if (!renderPage(document, index))
            return -1.0;
    }
    return seconds(start, Clock::now()) / RenderedPages;
}

double mutoolPerPage()
{
    const double first = runMutool(1, 1);
    const double all = runMutool(1, RenderedPages);
    if (first < 0 || all < 0)
        return -1.0;
    return (all - first) / (RenderedPages - 1);
}

// Runs the model's and mutool's measurement in turn every iteration; iteration time is the
// model's, "ratio" the model's total over mutool's, "mutool_ms" mutool's mean.
template <typename Model, typename Mutool>
void paired(benchmark::State &p_state, Model p_model, Mutool p_mutool)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    double modelTotal = 0.0;
    double mutoolTotal = 0.0;
    for (auto _ : p_state) {
        const double model = p_model();
        const double mutool = p_mutool();
        if (model < 0 || mutool < 0) {
            p_state.SkipWithError(model < 0 ? "the document model failed" : "mutool draw failed");
            break;
        }
        modelTotal += model;
        mutoolTotal += mutool;
        p_state.SetIterationTime(model);
    }
    const double iterations = static_cast<double>(p_state.iterations());
    p_state.counters["ratio"] = mutoolTotal > 0 ? modelTotal / mutoolTotal : 0.0;
    p_state.counters["mutool_ms"] = iterations > 0 ? mutoolTotal / iterations * 1000.0 : 0.0;
    ZoPDFLibrary::instance()->shutdown();
}

void BM_FirstPage(benchmark::State &p_state)
{
    paired(p_state, modelFirstPage, [] { return runMutool(1, 1); });
}

void BM_PerPage(benchmark::State &p_state)
{
    paired(p_state, modelPerPage, mutoolPerPage);
}

} // namespace

// Fixed counts: each iteration also runs mutool, which the manual time leaves out, so a
// minimum time would run for minutes.
BENCHMARK(BM_FirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);
BENCHMARK(BM_PerPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3);

BENCHMARK_MAIN();

// Long documents through the document model and a view's page layout, headless.
// BM_OpenToFirstPage/N: a generated book of N pages (one shared content stream per page, in
// nodes of 50) opened (ZoPDFDocument), its page geometry read, laid out in the continuous
// one-column mode at 100 % and its first page rendered at 96 dpi, beside `mutool draw` of
// page 1 at 96 dpi in the same run: `ratio` is the model's time over mutool's, `model_MB`
// the resident memory the model's work added (the process's resident memory after, less
// before), `mutool_MB` mutool's peak, `all_sizes_s` the time until the page sizes the
// document reads after opening (beyond its first pages) were all read. The goal for a million pages is a ratio of at most 4
// and at most 350 MB for the whole program (see bench_program_start for the program).
// BM_NewDocument: a new document of 9,999 blank A4 pages made and laid out, which the
// new-document command does on the GUI thread; its time is how long the window waits.
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "view/zopdfpagelayout.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const std::string &bookPath(int p_pageCount)
{
    static std::map<int, std::unique_ptr<ZoBenchDocument>> books;
    std::unique_ptr<ZoBenchDocument> &book = books[p_pageCount];
    if (!book)
        book.reset(new ZoBenchDocument("bench_view_largedocument", p_pageCount,
                                       "BT /F1 24 Tf 72 700 Td (A page of a long book) Tj ET"));
    return book->path();
}

void layOut(ZoPDFDocument &p_document, ZoPDFPageLayout *p_layout)
{
    const ZoPDFPageGeometryTable geometries = p_document.pageGeometries();
    p_layout->compute(&geometries, 1, 0, 1.0, 2, 10.0);
}

// Seconds from opening the book to its first page rendered; negative on failure.
double modelFirstPage(int p_pageCount, long *p_addedKilobytes, double *p_allSizesSeconds)
{
    const long before = ZoBench::residentKilobytes();
    const Clock::time_point start = Clock::now();
    ZoPDFDocument document(QString::fromStdString(bookPath(p_pageCount)), QString(), nullptr);
    if (document.loadStatus() != 0 || document.pageCount() != p_pageCount)
        return -1.0;
    ZoPDFPageLayout layout;
    layOut(document, &layout);
    const QSharedPointer<ZoPDFPage> page = document.getPage(0, true).toStrongRef();
    if (!page || layout.pageCount != p_pageCount)
        return -1.0;
    const QImage image = page->render(96.0 / 72.0, 0, nullptr, true, false, false, nullptr, false);
    if (image.isNull())
        return -1.0;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    *p_addedKilobytes = ZoBench::residentKilobytes() - before;
    // The rest of a long document's page sizes is read while the program handles events,
    // from when a view showed the first page, as the view tells the document.
    document.pageShown();
    while (!document.arePageGeometriesRead())
        QCoreApplication::processEvents();
    *p_allSizesSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return seconds;
}

void BM_OpenToFirstPage(benchmark::State &p_state)
{
    const int pageCount = static_cast<int>(p_state.range(0));
    const std::string &path = bookPath(pageCount);
    const std::vector<std::string> mutool = {"mutool", "draw", "-q", "-r", "96", "-o", "/dev/null", path, "1"};
    double modelSeconds = 0.0;
    double mutoolSeconds = 0.0;
    double allSizesSeconds = 0.0;
    long addedKilobytes = 0;
    long mutoolKilobytes = 0;
    for (auto _ : p_state) {
        long added = 0;
        double allSizes = 0.0;
        const double seconds = modelFirstPage(pageCount, &added, &allSizes);
        allSizesSeconds += allSizes;
        if (seconds < 0) {
            p_state.SkipWithError("the model did not open the book or render its first page");
            return;
        }
        long peak = 0;
        const double reference = ZoBench::runProgramWithPeak(mutool, &peak);
        if (reference < 0) {
            p_state.SkipWithError("mutool draw failed");
            return;
        }
        p_state.SetIterationTime(seconds);
        modelSeconds += seconds;
        mutoolSeconds += reference;
        addedKilobytes = std::max(addedKilobytes, added);
        mutoolKilobytes = std::max(mutoolKilobytes, peak);
    }
    p_state.counters["mutool_s"] = mutoolSeconds / p_state.iterations();
    p_state.counters["ratio"] = modelSeconds / mutoolSeconds;
    p_state.counters["all_sizes_s"] = allSizesSeconds / p_state.iterations();
    p_state.counters["model_MB"] = addedKilobytes / 1024.0;
    p_state.counters["mutool_MB"] = mutoolKilobytes / 1024.0;
}
BENCHMARK(BM_OpenToFirstPage)
    ->Arg(2000)
    ->Arg(200000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_NewDocument(benchmark::State &p_state)
{
    for (auto _ : p_state) {
        ZoPDFDocument document(QString(), 595.0, 842.0, 9999);
        ZoPDFPageLayout layout;
        layOut(document, &layout);
        if (document.loadStatus() != 0 || layout.pageCount != 9999) {
            p_state.SkipWithError("the new document has not 9,999 pages");
            return;
        }
    }
}
BENCHMARK(BM_NewDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (!ZoPDFLibrary::instance()->initialize()) {
        std::fprintf(stderr, "the engine does not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ZoPDFLibrary::instance()->shutdown();
    benchmark::Shutdown();
    return 0;
}

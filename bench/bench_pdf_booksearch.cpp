// A whole book searched for a word that is not in it, as a user's first search after opening
// it and as the same search again, through the document model's page-text search (workers
// reading pages ahead on the idle cores, the text cache). Beside it in every iteration,
// `mutool draw -F txt` extracts the text of the whole book. Books: a generated 2,000-page
// text book and, when installed, R's reference manual (Debian's r-doc-pdf, 2,415 pages).
// Counters: first_ms, again_ms, mutool_ms; ratios first and again over mutool (goals 0.35
// and 0.05 on 8 cores); the text cache per 1,000 pages (goal 16 MB); the longest the window's
// event loop waited during an interactive search (goal 50 ms). Run under `taskset -c 0,1`
// for two cores.
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdftextcache.h"
#include "pdf/zopdftextprefetch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int GeneratedPages = 2000;
const char *const AbsentWord = "zyzzyvarious";
const char *const ReferenceManual = "/usr/share/doc/r-doc-pdf/manual/refman.pdf";

const std::string &generatedBook()
{
    static const ZoBenchDocument document("bench_pdf_booksearch", GeneratedPages, ZoBenchDocument::wordsPage, 32);
    return document.path();
}

std::string bookPath(int p_book)
{
    return p_book == 0 ? generatedBook() : std::string(ReferenceManual);
}

// CPU seconds this process has used, all its threads together.
double processCpuSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double seconds(const std::chrono::steady_clock::time_point &p_from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - p_from).count();
}

// One search of the whole book; false when it did not come round to its start.
bool searchOnce(ZoPDFDocument &p_document, bool p_interactive, QWidget *p_parent)
{
    ZoPDFDocumentTextSearchState state(QString::fromLatin1(AbsentWord), 0, 0);
    const bool found = p_document.findDocumentText(state, false, false, true, p_interactive, p_parent);
    return !found && state.isFinished();
}

// Arguments: the book (0 generated, 1 the manual) and the workers (-1 the idle cores, 0 the
// walk alone, as before the workers).
void BM_BookSearch(benchmark::State &p_state)
{
    const std::string path = bookPath(static_cast<int>(p_state.range(0)));
    const int workers = static_cast<int>(p_state.range(1));
    ZoPDFTextPrefetch::setWorkerCount(workers < 0 ? ZoPDFTextPrefetch::idleCores() : workers);
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        p_state.SkipWithError("book not installed");
        return;
    }
    double first = 0;
    double firstCpu = 0;
    double again = 0;
    double mutool = 0;
    double cacheMegabytes = 0;
    int pages = 0;
    for (auto _ : p_state) {
        ZoPDFDocument document(QString::fromStdString(path), QString(), nullptr);
        if (document.loadStatus() != ZoPDFDocument::LoadOk) {
            p_state.SkipWithError("the book did not open");
            return;
        }
        pages = document.pageCount();
        auto start = std::chrono::steady_clock::now();
        const double cpuBefore = processCpuSeconds();
        const bool firstDone = searchOnce(document, false, nullptr);
        first += seconds(start);
        firstCpu += processCpuSeconds() - cpuBefore;
        start = std::chrono::steady_clock::now();
        const bool againDone = searchOnce(document, false, nullptr);
        again += seconds(start);
        cacheMegabytes = double(document.textCache()->bytes()) / (1 << 20);
        const double extraction = ZoBench::runProgram({"mutool", "draw", "-q", "-F", "txt", "-o", "/dev/null", path});
        if (!firstDone || !againDone || extraction < 0) {
            p_state.SkipWithError("a search or mutool failed");
            return;
        }
        mutool += extraction;
    }
    const double iterations = double(p_state.iterations());
    p_state.counters["pages"] = pages;
    p_state.counters["workers"] = ZoPDFTextPrefetch::workerCount();
    p_state.counters["first_ms"] = first * 1000 / iterations;
    // All threads' CPU time over the wall time: how many cores the search had.
    p_state.counters["first_cores"] = first > 0 ? firstCpu / first : 0;
    p_state.counters["again_ms"] = again * 1000 / iterations;
    p_state.counters["mutool_ms"] = mutool * 1000 / iterations;
    p_state.counters["first_ratio"] = first / mutool;
    p_state.counters["again_ratio"] = again / mutool;
    p_state.counters["cache_MB_per_1000_pages"] = pages > 0 ? cacheMegabytes * 1000 / pages : 0;
    ZoPDFTextPrefetch::setWorkerCount(-1);
}

// The search as the search command runs it, with a progress window over a widget, while a
// timer asks for the event loop every millisecond: the longest gap between two of its calls.
void BM_EventLoopDuringSearch(benchmark::State &p_state)
{
    const std::string path = bookPath(static_cast<int>(p_state.range(0)));
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        p_state.SkipWithError("book not installed");
        return;
    }
    ZoPDFTextPrefetch::setWorkerCount(ZoPDFTextPrefetch::idleCores());
    double longest = 0;
    for (auto _ : p_state) {
        ZoPDFDocument document(QString::fromStdString(path), QString(), nullptr);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QElapsedTimer sinceTick;
        double gap = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, double(sinceTick.restart()));
        });
        QCoreApplication::processEvents();
        ticker.start();
        sinceTick.start();
        if (!searchOnce(document, true, &window)) {
            p_state.SkipWithError("the search did not finish");
            return;
        }
        gap = std::max(gap, double(sinceTick.elapsed()));
        longest = std::max(longest, gap);
    }
    p_state.counters["longest_wait_ms"] = longest;
    ZoPDFTextPrefetch::setWorkerCount(-1);
}

} // namespace

BENCHMARK(BM_BookSearch)
    ->Args({0, -1})
    ->Args({1, -1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EventLoopDuringSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int p_argc, char **p_argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(p_argc, p_argv);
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

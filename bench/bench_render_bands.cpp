// Rendering at the engine's own speed and beyond, each figure beside MuPDF in the same run:
// - first render of a heavy page (tens of thousands of path segments, text, an image, a
//   shading, transparency) at 200 dpi, on one thread and in bands over the pool, beside
//   `mutool draw -c rgb` and an in-process fz_new_pixmap_from_page without alpha;
// - re-render of that page at a new zoom (150 and 300 dpi) from its cached display lists;
// - first render of a light text page beside fz_new_pixmap_from_page, without alpha and
//   with the four bytes per pixel the view takes;
// - how long the GUI thread waits for the engine lock while another thread renders heavy
//   pages at 300 dpi (lists rebuilt every time), beside the render and list-building times,
//   and the same with the whole render under the lock as it was done before; how long the
//   lock is held to prepare such a render, in processor and wall-clock time, with and
//   without other pages' lists to evict;
// - peak memory rendering pages 1-200 of a 2,000-page document through the document model
//   beside `mutool draw` of the same pages, what is resident after all 2,000 pages, and the
//   peak of one heavy page at 300 dpi beside mutool's.
// mutool's time per page is its run over the page drawn six times less its run over it
// once, divided by five: its start and the opening of the file drop out. ZO_BENCH_PDF and
// ZO_BENCH_PAGE (1-based) replace the generated heavy page with a real one.
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zorender.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "tests/support/zotestdrawings.h"

#include <mupdf/fitz.h>

#include <QCoreApplication>
#include <QImage>
#include <QMutexLocker>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int HeavySegments = 20000;
constexpr int LongDocumentPages = 2000;
constexpr int MemoryPages = 200;

double seconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double>(p_to - p_from).count();
}

double threadCpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

const std::string &heavyPath()
{
    static const char *given = std::getenv("ZO_BENCH_PDF");
    static const std::string givenPath = given ? given : "";
    if (!givenPath.empty())
        return givenPath;
    static const ZoBenchDocument document("bench_render_heavy", ZoTestDrawings::heavyDocument(3, HeavySegments));
    return document.path();
}

// 0-based.
int heavyPage()
{
    const char *given = std::getenv("ZO_BENCH_PAGE");
    return given && *given ? std::max(0, std::atoi(given) - 1) : 0;
}

std::string lightTextPage(int p_page)
{
    std::string content = "BT /F1 10 Tf 12 TL 54 740 Td\n";
    char line[200];
    for (int row = 0; row < 55; ++row) {
        std::snprintf(line, sizeof line,
                      "(Page %d, line %d: the quick brown fox jumps over the lazy dog while 0123456789 count) '\n",
                      p_page + 1, row + 1);
        content += line;
    }
    return content + "ET\n";
}

const std::string &lightPath()
{
    static const ZoBenchDocument document("bench_render_light", 4, lightTextPage);
    return document.path();
}

// The long document: mostly light pages, every tenth a heavy one.
const std::string &longPath()
{
    static const ZoBenchDocument document("bench_render_long", ZoTestDrawings::heavyDocument(LongDocumentPages, 400));
    return document.path();
}

int pixels(double p_points, double p_dpi)
{
    return static_cast<int>(std::ceil(static_cast<float>(p_points * p_dpi / 72.0)));
}

// Seconds per page of `mutool draw` at the resolution (no output file: it draws and writes
// nothing), or negative on failure.
double mutoolPerPage(const std::string &p_path, int p_page, int p_dpi)
{
    const std::string page = std::to_string(p_page + 1);
    std::string six = page;
    for (int i = 1; i < 6; ++i)
        six += "," + page;
    const auto run = [&](const std::string &p_pages) {
        return ZoBench::runProgram(
            {"mutool", "draw", "-q", "-c", "rgb", "-r", std::to_string(p_dpi), p_path, p_pages});
    };
    double best = -1.0;
    // The least of three: the machine's other work only ever adds.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const double once = run(page);
        const double sixTimes = run(six);
        if (once < 0 || sixTimes < 0)
            return -1.0;
        const double perPage = (sixTimes - once) / 5.0;
        if (best < 0 || perPage < best)
            best = perPage;
    }
    return best;
}

// MuPDF directly: the page loaded and drawn into a new pixmap without alpha (what
// `mutool draw -c rgb` draws into), seconds.
struct DirectMuPdf
{
    fz_context *ctx = nullptr;
    fz_document *document = nullptr;

    explicit DirectMuPdf(const std::string &p_path)
    {
        ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        fz_register_document_handlers(ctx);
        fz_try(ctx)
        {
            document = fz_open_document(ctx, p_path.c_str());
        }
        fz_catch(ctx)
        {
            document = nullptr;
        }
    }
    ~DirectMuPdf()
    {
        fz_drop_document(ctx, document);
        fz_drop_context(ctx);
    }

    // p_alpha 1 draws the four bytes per pixel with alpha that an image the view shows
    // without conversion holds.
    double render(int p_page, double p_dpi, int p_alpha = 0)
    {
        const Clock::time_point start = Clock::now();
        fz_page *page = nullptr;
        fz_pixmap *pixmap = nullptr;
        fz_var(page);
        fz_var(pixmap);
        fz_try(ctx)
        {
            page = fz_load_page(ctx, document, p_page);
            const float zoom = static_cast<float>(p_dpi / 72.0);
            pixmap = fz_new_pixmap_from_page(ctx, page, fz_scale(zoom, zoom), fz_device_bgr(ctx), p_alpha);
            benchmark::DoNotOptimize(pixmap->samples);
        }
        fz_always(ctx)
        {
            fz_drop_pixmap(ctx, pixmap);
            fz_drop_page(ctx, page);
        }
        fz_catch(ctx)
        {
            return -1.0;
        }
        return seconds(start, Clock::now());
    }
};

// One render through the engine additions, as the document model does it: Format_RGB32,
// filled white by the engine. p_threads as FPDF_ZoDrawPreparedRender takes it.
void renderPrepared(FPDF_PAGE p_page, double p_dpi, int p_threads)
{
    const int width = pixels(FPDF_GetPageWidth(p_page), p_dpi);
    const int height = pixels(FPDF_GetPageHeight(p_page), p_dpi);
    QImage image(width, height, QImage::Format_RGB32);
    FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(width, height, FPDFBitmap_BGRx, image.bits(), image.bytesPerLine());
    FPDF_ZORENDER render =
        FPDF_ZoPrepareRender(bitmap, p_page, nullptr, 0, 0, width, height, 0, FPDF_ANNOT, FPDF_ZORENDER_FILL_WHITE);
    FPDF_ZoDrawPreparedRender(render, p_threads);
    FPDF_ZoClosePreparedRender(render);
    FPDFBitmap_Destroy(bitmap);
    benchmark::DoNotOptimize(image.constBits());
}

// Arguments: resolution, threads (1: one thread; 0: bands over the pool).
void BM_FirstRenderHeavy(benchmark::State &p_state)
{
    const int dpi = static_cast<int>(p_state.range(0));
    const int threads = static_cast<int>(p_state.range(1));
    const double mutool = mutoolPerPage(heavyPath(), heavyPage(), dpi);
    FPDF_InitLibrary();
    FPDF_DOCUMENT document = FPDF_LoadDocument(heavyPath().c_str(), nullptr);
    DirectMuPdf direct(heavyPath());
    if (!document || !direct.document || mutool < 0) {
        p_state.SkipWithError("the heavy page does not render");
        FPDF_DestroyLibrary();
        return;
    }
    double ours = 0.0;
    double directTotal = 0.0;
    for (auto _ : p_state) {
        const Clock::time_point start = Clock::now();
        // Loaded anew: nothing cached but what MuPDF's store keeps, as for mutool's pages.
        FPDF_PAGE page = FPDF_LoadPage(document, heavyPage());
        renderPrepared(page, dpi, threads);
        FPDF_ClosePage(page);
        const double elapsed = seconds(start, Clock::now());
        ours += elapsed;
        directTotal += direct.render(heavyPage(), dpi);
        p_state.SetIterationTime(elapsed);
    }
    const double iterations = static_cast<double>(p_state.iterations());
    p_state.counters["vs_mutool_rgb"] = ours / iterations / mutool;
    p_state.counters["vs_direct_rgb"] = ours / directTotal;
    p_state.counters["mutool_ms"] = mutool * 1000.0;
    FPDF_CloseDocument(document);
    FPDF_DestroyLibrary();
}

// A page whose lists are cached, drawn at a zoom it was not drawn at before: alternately at
// the resolution and one dot per inch more.
void BM_RerenderHeavy(benchmark::State &p_state)
{
    const int dpi = static_cast<int>(p_state.range(0));
    const double mutool = mutoolPerPage(heavyPath(), heavyPage(), dpi);
    FPDF_InitLibrary();
    FPDF_DOCUMENT document = FPDF_LoadDocument(heavyPath().c_str(), nullptr);
    FPDF_PAGE page = document ? FPDF_LoadPage(document, heavyPage()) : nullptr;
    if (!page || mutool < 0) {
        p_state.SkipWithError("the heavy page does not render");
        FPDF_DestroyLibrary();
        return;
    }
    renderPrepared(page, 72, 0);
    double ours = 0.0;
    int round = 0;
    for (auto _ : p_state) {
        const Clock::time_point start = Clock::now();
        renderPrepared(page, dpi + (round++ % 2), 0);
        const double elapsed = seconds(start, Clock::now());
        ours += elapsed;
        p_state.SetIterationTime(elapsed);
    }
    p_state.counters["vs_mutool_rgb"] = ours / static_cast<double>(p_state.iterations()) / mutool;
    p_state.counters["mutool_ms"] = mutool * 1000.0;
    FPDF_ClosePage(page);
    FPDF_CloseDocument(document);
    FPDF_DestroyLibrary();
}

// A text page, loaded and drawn for the first time, beside MuPDF loading and drawing it
// into three bytes per pixel and into four with alpha.
void BM_FirstRenderLight(benchmark::State &p_state)
{
    const int dpi = static_cast<int>(p_state.range(0));
    FPDF_InitLibrary();
    FPDF_DOCUMENT document = FPDF_LoadDocument(lightPath().c_str(), nullptr);
    DirectMuPdf direct(lightPath());
    double ours = 0.0;
    double directTotal = 0.0;
    double directFourBytes = 0.0;
    for (auto _ : p_state) {
        const Clock::time_point start = Clock::now();
        FPDF_PAGE page = FPDF_LoadPage(document, 1);
        renderPrepared(page, dpi, 0);
        FPDF_ClosePage(page);
        const double elapsed = seconds(start, Clock::now());
        ours += elapsed;
        directTotal += direct.render(1, dpi);
        directFourBytes += direct.render(1, dpi, 1);
        p_state.SetIterationTime(elapsed);
    }
    p_state.counters["vs_direct_rgb"] = ours / directTotal;
    p_state.counters["vs_direct_bgra"] = ours / directFourBytes;
    FPDF_CloseDocument(document);
    FPDF_DestroyLibrary();
}

// A render thread draws heavy pages at 300 dpi through the document model, each time with
// its lists rebuilt (a budget of 0 keeps only the page being drawn, and it alternates
// between two pages); the benchmark's thread meanwhile asks for the page count, as the GUI
// does, and times every wait for the engine lock. Argument 1 holds the lock for the whole
// render, as before the lists: the figure to compare with.
void BM_LockHeld(benchmark::State &p_state)
{
    const bool wholeRenderLocked = p_state.range(0) != 0;
    ZoPDFLibrary *library = ZoPDFLibrary::instance();
    if (!library->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    {
        ZoPDFDocument document(QString::fromStdString(heavyPath()), QString(), nullptr);
        const int pages[2] = {heavyPage(), (heavyPage() + 2) % std::max(1, document.pageCount())};
        {
            QMutexLocker locker(library->engineMutex());
            FPDF_ZoSetDisplayListBudget(0);
        }
        // The time to record a page's lists: the prepare step alone, under the lock.
        double listBuild = 0.0;
        for (int i = 0; i < 4; ++i) {
            const QSharedPointer<ZoPDFPage> page = document.getPage(pages[i % 2], true).toStrongRef();
            QImage image(10, 10, QImage::Format_RGB32);
            FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(10, 10, FPDFBitmap_BGRx, image.bits(), image.bytesPerLine());
            QMutexLocker locker(library->engineMutex());
            const Clock::time_point start = Clock::now();
            FPDF_ZORENDER render =
                FPDF_ZoPrepareRender(bitmap, page->enginePage(), nullptr, 0, 0, 10, 10, 0, FPDF_ANNOT, 0);
            if (i >= 2)
                listBuild = std::max(listBuild, seconds(start, Clock::now()));
            locker.unlock();
            FPDF_ZoClosePreparedRender(render);
            FPDFBitmap_Destroy(bitmap);
        }

        std::atomic<bool> stop{false};
        std::atomic<int> renders{0};
        std::atomic<long long> renderNanoseconds{0};
        std::thread renderer([&] {
            const double scale = 300.0 / 72.0;
            for (int i = 0; !stop.load(); ++i) {
                const QSharedPointer<ZoPDFPage> page = document.getPage(pages[i % 2], true).toStrongRef();
                const Clock::time_point start = Clock::now();
                if (wholeRenderLocked) {
                    QMutexLocker locker(library->engineMutex());
                    benchmark::DoNotOptimize(page->render(scale, 0, nullptr, true, false, false, nullptr, false));
                } else {
                    benchmark::DoNotOptimize(page->render(scale, 0, nullptr, true, false, false, nullptr, false));
                }
                renderNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
                ++renders;
            }
        });
        std::vector<double> waits;
        for (auto _ : p_state) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(document.pageCount());
            const double waited = seconds(start, Clock::now());
            waits.push_back(waited);
            p_state.SetIterationTime(waited);
            // A view asks now and then, not in a tight loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        stop = true;
        renderer.join();
        std::sort(waits.begin(), waits.end());
        p_state.counters["wait_max_ms"] = waits.empty() ? 0.0 : waits.back() * 1000.0;
        p_state.counters["wait_median_ms"] = waits.empty() ? 0.0 : waits[waits.size() / 2] * 1000.0;
        p_state.counters["list_build_ms"] = listBuild * 1000.0;
        p_state.counters["render_ms"] = renders > 0 ? renderNanoseconds / 1e6 / renders : 0.0;
        QMutexLocker locker(library->engineMutex());
        FPDF_ZoSetDisplayListBudget(96u << 20);
    }
    library->shutdown();
}

// How long the engine lock is held to prepare a render of a heavy page at 300 dpi whose
// lists must be recorded, in the holder's processor time (what the engine truly does, with
// nothing of the machine's other work) and wall-clock time. Argument 0: the display-list
// budget is 0 and two pages alternate, so every preparation also evicts the other page's
// lists, as scrolling does once the budget is full; argument 1: a page loaded anew with
// room in the budget: recording alone.
void BM_LockHold(benchmark::State &p_state)
{
    const bool evicting = p_state.range(0) == 0;
    ZoPDFLibrary *library = ZoPDFLibrary::instance();
    if (!library->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    {
        ZoPDFDocument document(QString::fromStdString(heavyPath()), QString(), nullptr);
        const int pages[2] = {heavyPage(), (heavyPage() + 2) % std::max(1, document.pageCount())};
        const int width = pixels(612, 300), height = pixels(792, 300);
        QImage image(width, height, QImage::Format_RGB32);
        FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(width, height, FPDFBitmap_BGRx, image.bits(), image.bytesPerLine());
        {
            QMutexLocker locker(library->engineMutex());
            FPDF_ZoSetDisplayListBudget(evicting ? 0 : 96u << 20);
        }
        // Both pages stay loaded, so that each keeps its lists until the other evicts them.
        const QSharedPointer<ZoPDFPage> loaded[2] = {document.getPage(pages[0], true).toStrongRef(),
                                                     document.getPage(pages[1], true).toStrongRef()};
        std::vector<double> cpu, wall;
        int round = 0;
        for (auto _ : p_state) {
            QSharedPointer<ZoPDFPage> kept;
            FPDF_PAGE fresh = nullptr;
            if (evicting) {
                kept = loaded[round++ % 2];
            } else {
                QMutexLocker locker(library->engineMutex());
                fresh = FPDF_LoadPage(document.engineDocument(), pages[0]);
            }
            QMutexLocker locker(library->engineMutex());
            const Clock::time_point start = Clock::now();
            const double cpuStart = threadCpuSeconds();
            FPDF_ZORENDER render = FPDF_ZoPrepareRender(bitmap, evicting ? kept->enginePage() : fresh, nullptr, 0, 0,
                                                        width, height, 0, FPDF_ANNOT, FPDF_ZORENDER_FILL_WHITE);
            cpu.push_back(threadCpuSeconds() - cpuStart);
            wall.push_back(seconds(start, Clock::now()));
            p_state.SetIterationTime(wall.back());
            locker.unlock();
            FPDF_ZoClosePreparedRender(render);
            if (fresh) {
                locker.relock();
                FPDF_ClosePage(fresh);
            }
        }
        FPDFBitmap_Destroy(bitmap);
        std::sort(cpu.begin(), cpu.end());
        std::sort(wall.begin(), wall.end());
        p_state.counters["hold_cpu_median_ms"] = cpu[cpu.size() / 2] * 1000.0;
        p_state.counters["hold_cpu_max_ms"] = cpu.back() * 1000.0;
        p_state.counters["hold_median_ms"] = wall[wall.size() / 2] * 1000.0;
        p_state.counters["hold_max_ms"] = wall.back() * 1000.0;
        QMutexLocker locker(library->engineMutex());
        FPDF_ZoSetDisplayListBudget(96u << 20);
    }
    library->shutdown();
}

// Peak memory, measured in child processes so that nothing this program did counts, each
// beside `mutool draw` of the same pages at the same resolution: this program again with
// ZO_BENCH_MEMORY_CHILD naming the document renders pages ZO_BENCH_MEMORY_FIRST to
// ZO_BENCH_MEMORY_LAST (1-based) through the document model at ZO_BENCH_MEMORY_DPI and
// writes into the file ZO_BENCH_MEMORY_RESULT its own peak (VmHWM) before the first
// render, after page ZO_BENCH_MEMORY_MARK and at the end, and what is resident at the end.
// Both programs' peaks are also taken from outside by /usr/bin/time.
long environmentNumber(const char *p_name)
{
    const char *value = std::getenv(p_name);
    return value ? std::atol(value) : 0;
}

int memoryChild()
{
    int argc = 1;
    char name[] = "bench_render_bands";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    ZoPDFLibrary *library = ZoPDFLibrary::instance();
    if (!library->initialize())
        return 1;
    const long first = environmentNumber("ZO_BENCH_MEMORY_FIRST");
    const long last = environmentNumber("ZO_BENCH_MEMORY_LAST");
    const long mark = environmentNumber("ZO_BENCH_MEMORY_MARK");
    const double scale = environmentNumber("ZO_BENCH_MEMORY_DPI") / 72.0;
    long peakAtStart = 0, peakAtMark = 0;
    {
        ZoPDFDocument document(QString::fromStdString(std::getenv("ZO_BENCH_MEMORY_CHILD")), QString(), nullptr);
        if (document.loadStatus() != 0 || first < 1 || last > document.pageCount())
            return 1;
        peakAtStart = ZoBench::peakKilobytes();
        for (long i = first - 1; i < last; ++i) {
            const QSharedPointer<ZoPDFPage> page = document.getPage(static_cast<int>(i), true).toStrongRef();
            if (!page || page->render(scale, 0, nullptr, true, false, false, nullptr, false).isNull())
                return 1;
            if (i + 1 == mark)
                peakAtMark = ZoBench::peakKilobytes();
        }
        FILE *result = std::fopen(std::getenv("ZO_BENCH_MEMORY_RESULT"), "w");
        if (!result)
            return 1;
        std::fprintf(result, "%ld %ld %ld %ld\n", peakAtStart, peakAtMark, ZoBench::peakKilobytes(),
                     ZoBench::residentKilobytes());
        std::fclose(result);
    }
    library->shutdown();
    return 0;
}

struct ChildMemory
{
    // Kilobytes: the child's own peak before rendering, after the mark page, at the end;
    // resident at the end; the peak /usr/bin/time saw.
    long atStart = 0, atMark = 0, atEnd = 0, resident = 0, timed = 0;
};

bool runMemoryChild(const std::string &p_path, int p_first, int p_last, int p_mark, int p_dpi, ChildMemory *p_memory)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return false;
    self[length] = 0;
    const std::string resultPath = p_path + ".memory";
    setenv("ZO_BENCH_MEMORY_CHILD", p_path.c_str(), 1);
    setenv("ZO_BENCH_MEMORY_RESULT", resultPath.c_str(), 1);
    setenv("ZO_BENCH_MEMORY_FIRST", std::to_string(p_first).c_str(), 1);
    setenv("ZO_BENCH_MEMORY_LAST", std::to_string(p_last).c_str(), 1);
    setenv("ZO_BENCH_MEMORY_MARK", std::to_string(p_mark).c_str(), 1);
    setenv("ZO_BENCH_MEMORY_DPI", std::to_string(p_dpi).c_str(), 1);
    bool ok = ZoBench::runProgramWithPeak({self}, &p_memory->timed) >= 0;
    for (const char *name : {"ZO_BENCH_MEMORY_CHILD", "ZO_BENCH_MEMORY_RESULT", "ZO_BENCH_MEMORY_FIRST",
                             "ZO_BENCH_MEMORY_LAST", "ZO_BENCH_MEMORY_MARK", "ZO_BENCH_MEMORY_DPI"})
        unsetenv(name);
    FILE *result = ok ? std::fopen(resultPath.c_str(), "r") : nullptr;
    ok = result && std::fscanf(result, "%ld %ld %ld %ld", &p_memory->atStart, &p_memory->atMark, &p_memory->atEnd,
                               &p_memory->resident) == 4;
    if (result)
        std::fclose(result);
    std::remove(resultPath.c_str());
    return ok;
}

long mutoolPeak(const std::string &p_path, const std::string &p_pages, int p_dpi)
{
    long peak = 0;
    if (ZoBench::runProgramWithPeak(
            {"mutool", "draw", "-q", "-c", "rgb", "-r", std::to_string(p_dpi), p_path, p_pages}, &peak) < 0)
        return -1;
    return peak;
}

// Pages 1-200 of the long document at 96 dpi, then on to page 2,000. Beside the peaks,
// what rendering pages 2-200 adds to the peak after page 1, for both programs: the part of
// the peak that caches, lists and bitmaps make, without what loading Qt and the libraries
// (about 20 MB of the model's process before it renders anything) and opening the document
// cost.
void BM_MemoryLongDocument(benchmark::State &p_state)
{
    const std::string &path = longPath();
    const long mutool = mutoolPeak(path, "1-" + std::to_string(MemoryPages), 96);
    const long mutoolFirst = mutoolPeak(path, "1", 96);
    ChildMemory first200, all;
    for (auto _ : p_state) {
        if (mutool < 0 || mutoolFirst < 0 || !runMemoryChild(path, 1, MemoryPages, 1, 96, &first200) ||
            !runMemoryChild(path, 1, LongDocumentPages, MemoryPages, 96, &all)) {
            p_state.SkipWithError("a measuring child failed");
            break;
        }
    }
    p_state.counters["model_peak_200_mb"] = first200.timed / 1024.0;
    p_state.counters["model_peak_before_render_mb"] = first200.atStart / 1024.0;
    p_state.counters["mutool_peak_200_mb"] = mutool / 1024.0;
    p_state.counters["vs_mutool"] = mutool > 0 ? static_cast<double>(first200.timed) / mutool : 0.0;
    const long modelGrowth = first200.atEnd - first200.atMark;
    const long mutoolGrowth = mutool - mutoolFirst;
    p_state.counters["model_growth_2_200_mb"] = modelGrowth / 1024.0;
    p_state.counters["mutool_growth_2_200_mb"] = mutoolGrowth / 1024.0;
    p_state.counters["growth_vs_mutool"] = mutoolGrowth > 0 ? static_cast<double>(modelGrowth) / mutoolGrowth : 0.0;
    p_state.counters["resident_after_2000_mb"] = all.resident / 1024.0;
    p_state.counters["peak_2000_mb"] = all.timed / 1024.0;
}

// One heavy page at 300 dpi.
void BM_MemoryHeavyPage(benchmark::State &p_state)
{
    const int page = heavyPage() + 1;
    const long mutool = mutoolPeak(heavyPath(), std::to_string(page), 300);
    ChildMemory heavy;
    for (auto _ : p_state) {
        if (mutool < 0 || !runMemoryChild(heavyPath(), page, page, page, 300, &heavy)) {
            p_state.SkipWithError("a measuring child failed");
            break;
        }
    }
    p_state.counters["model_peak_mb"] = heavy.timed / 1024.0;
    p_state.counters["model_peak_before_render_mb"] = heavy.atStart / 1024.0;
    p_state.counters["mutool_peak_mb"] = mutool / 1024.0;
    p_state.counters["vs_mutool"] = mutool > 0 ? static_cast<double>(heavy.timed) / mutool : 0.0;
}

} // namespace

BENCHMARK(BM_FirstRenderHeavy)
    ->ArgNames({"dpi", "threads"})
    ->Args({200, 1})
    ->Args({200, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);
BENCHMARK(BM_RerenderHeavy)->ArgName("dpi")->Arg(150)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_FirstRenderLight)->ArgName("dpi")->Arg(96)->Arg(150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LockHeld)->ArgName("whole_render_locked")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK(BM_LockHold)->ArgName("recording_only")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_MemoryLongDocument)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MemoryHeavyPage)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (std::getenv("ZO_BENCH_MEMORY_CHILD"))
        return memoryChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The pages panel on a generated 2,000-page book of text and drawings, 216 pixels wide and
// 800 high, in a real window (run under xvfb-run; the offscreen platform is taken only when
// no display is set).
// - BM_FirstScreen: after one unmeasured show (the program's first window pays for what
//   any first window costs), from the panel's show at size 3 (100-px cells, two columns) until every
//   visible thumbnail is drawn in (they render on the panel's worker); "shown_ms" is the
//   first paint, white placeholders included. "mutool_ms" is mutool draw of the same pages
//   at the same width, for scale, and "ratio" ours over mutool's.
// - BM_ScrollWhole: the whole panel scrolled at 20 pixels per frame at size 3, each frame
//   painted at once; iteration time is the mean frame, "max_ms" the longest frame.
// - BM_MemoryAtLargest: at size 8 (200-px cells, one column) scrolled end to end; "rss_mb"
//   is the resident memory above the same document with every page loaded and no panel,
//   "images_mb" what the thumbnails hold at the end.
#include "app/zoapplication.h"
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "sidemenus/zopdfpagegraphicitem.h"
#include "sidemenus/zopdfpagesscene.h"
#include "sidemenus/zopdfpagessidemenu.h"
#include "sidemenus/zopdfpagethumbnailgraphicitem.h"
#include "sidemenus/zopdfpagesview.h"
#include "view/zopdfdocumentview.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PageCount = 2000;
constexpr int PanelWidth = 216;
constexpr int PanelHeight = 800;
constexpr int Step = 20;

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_sidemenus_pages", PageCount, ZoBenchDocument::textAndDrawingPage,
                                          100);
    return document.path();
}

double milliseconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double, std::milli>(p_to - p_from).count();
}

struct Panel
{
    explicit Panel(bool p_withPanel = true)
    {
        auto *document = new ZoPDFDocument(QString::fromStdString(documentPath()), QString(), nullptr);
        documentView = std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
        if (p_withPanel) {
            panel = std::make_unique<ZoPDFPagesSideMenu>(nullptr, documentView.get());
            panel->resize(PanelWidth, PanelHeight);
        }
    }

    bool isLoaded() const { return documentView->pdfDocument()->loadStatus() == 0; }

    // Shows the panel and waits for its first paint.
    void show()
    {
        panel->show();
        panel->pagesView()->viewport()->repaint();
        QApplication::processEvents();
    }

    // Scrolls the panel top to bottom in steps, painting each frame; returns the longest
    // frame and adds every frame's time to p_total.
    double scrollWhole(double *p_total, int *p_frames)
    {
        QScrollBar *bar = panel->pagesView()->verticalScrollBar();
        QWidget *viewport = panel->pagesView()->viewport();
        double longest = 0.0;
        bar->setValue(0);
        QApplication::processEvents();
        while (bar->value() < bar->maximum()) {
            const Clock::time_point start = Clock::now();
            bar->setValue(bar->value() + Step);
            viewport->repaint();
            // The image budget is kept between frames, as the event loop would.
            QApplication::processEvents();
            const double frame = milliseconds(start, Clock::now());
            longest = std::max(longest, frame);
            *p_total += frame;
            ++*p_frames;
        }
        return longest;
    }

    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    std::unique_ptr<ZoPDFPagesSideMenu> panel;
};

bool startEngine(benchmark::State &p_state)
{
    if (ZoPDFLibrary::instance()->initialize())
        return true;
    p_state.SkipWithError("the engine does not start");
    return false;
}

// mutool draw of the first p_pages pages p_width pixels wide, in milliseconds.
double mutoolFirstPages(int p_pages, int p_width)
{
    const double seconds = ZoBench::runProgram({"mutool", "draw", "-q", "-w", std::to_string(p_width), "-o",
                                                "/dev/null", documentPath(), "1-" + std::to_string(p_pages)});
    return seconds < 0 ? -1.0 : seconds * 1000.0;
}

void BM_FirstScreen(benchmark::State &p_state)
{
    if (!startEngine(p_state))
        return;
    {
        // In the program the panel is never the process's first window: the costs of a
        // first window (fonts, styles, the X connection's set-up) are paid before.
        Panel warmUp;
        warmUp.show();
    }
    double total = 0.0;
    double shown = 0.0;
    int visible = 0;
    int thumbnailWidth = 0;
    for (auto _ : p_state) {
        Panel panel;
        if (!panel.isLoaded()) {
            p_state.SkipWithError("the document did not open");
            break;
        }
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        panel.show();
        shown += milliseconds(start, Clock::now());
        ZoPDFPagesView *pages = panel.panel->pagesView();
        while (pages->pendingCount() > 0 && milliseconds(start, Clock::now()) < 60000.0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double elapsed = milliseconds(start, Clock::now());
        total += elapsed;
        p_state.SetIterationTime(elapsed / 1000.0);
        visible = panel.panel->pagesView()->renderCount();
        const QList<ZoPDFPageGraphicItem *> &cells = panel.panel->pagesView()->pagesScene()->cells();
        thumbnailWidth = cells.isEmpty() ? 0 : static_cast<int>(cells.first()->thumbnail()->rect().width()) - 2;
    }
    const double mean = p_state.iterations() > 0 ? total / static_cast<double>(p_state.iterations()) : 0.0;
    const double mutool = mutoolFirstPages(std::max(visible, 1), thumbnailWidth);
    p_state.counters["thumbnails"] = visible;
    p_state.counters["shown_ms"] = p_state.iterations() > 0 ? shown / static_cast<double>(p_state.iterations()) : 0.0;
    p_state.counters["mutool_ms"] = mutool;
    p_state.counters["ratio"] = mutool > 0 ? mean / mutool : 0.0;
    ZoPDFLibrary::instance()->shutdown();
}

void BM_ScrollWhole(benchmark::State &p_state)
{
    if (!startEngine(p_state))
        return;
    {
        Panel panel;
        panel.show();
        double longest = 0.0;
        for (auto _ : p_state) {
            double total = 0.0;
            int frames = 0;
            longest = std::max(longest, panel.scrollWhole(&total, &frames));
            p_state.SetIterationTime(frames > 0 ? total / frames / 1000.0 : 0.0);
            p_state.counters["frames"] = frames;
        }
        p_state.counters["max_ms"] = longest;
        p_state.counters["renders"] = panel.panel->pagesView()->renderCount();
    }
    ZoPDFLibrary::instance()->shutdown();
}

void BM_MemoryAtLargest(benchmark::State &p_state)
{
    if (!startEngine(p_state))
        return;
    for (auto _ : p_state) {
        long documentOnly = 0;
        {
            // The document's own memory with every page loaded, as scrolling the panel loads them.
            Panel bare(false);
            ZoPDFDocument *document = bare.documentView->pdfDocument();
            for (int page = 0; page < PageCount; ++page)
                document->getPage(page, true);
            documentOnly = ZoBench::residentKilobytes();
        }
        Panel panel;
        panel.show();
        for (int i = 0; i < ZoPDFPagesSideMenu::MaxSizeLevel; ++i)
            panel.panel->onActionThumbsSizeIncTriggered();
        double total = 0.0;
        int frames = 0;
        const Clock::time_point start = Clock::now();
        const double longest = panel.scrollWhole(&total, &frames);
        p_state.SetIterationTime(milliseconds(start, Clock::now()) / 1000.0);
        p_state.counters["rss_mb"] = (ZoBench::residentKilobytes() - documentOnly) / 1024.0;
        p_state.counters["images_mb"] = panel.panel->pagesView()->imageBytes() / (1024.0 * 1024.0);
        p_state.counters["max_ms"] = longest;
        p_state.counters["frames"] = frames;
    }
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

BENCHMARK(BM_FirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScrollWhole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MemoryAtLargest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZoApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

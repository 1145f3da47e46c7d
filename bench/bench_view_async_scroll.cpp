// Scrolling a generated 1,000-page document of heavy vector pages (ZoTestDrawings: paths,
// text, an image, a shading, transparency) in a shown 800 x 600 continuous single view on
// a real window system (run it under Xvfb), at 96 dpi: a timer scrolls 20 pixels every
// 16 ms for 5 s, as a steady wheel or drag does, while a 1 ms probe timer measures how
// long the GUI thread's event loop went without turning. Once with the asynchronous
// renderer and once with the immediate one, in the same run.
// Counters: "max_stall_ms", the longest gap between two probe ticks beyond the probe's
// interval (the longest time the GUI thread was not answering); "p99_stall_ms"; and
// "complete_ms", the time from the last scroll until every visible page part is drawn.
// Iteration time is complete_ms.
#include "app/zosettingvalue.h"
#include "bench/zobenchdocument.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestdrawings.h"
#include "view/zopdfasyncpagerenderer.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfviewasyncrenderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int PageCount = 1000;
// About 100 KB of content per page; the whole file stays near 100 MB.
constexpr int Segments = 2500;
constexpr double Dpi = 96.0;
constexpr int ScrollStep = 20;
constexpr int ScrollIntervalMs = 16;
constexpr int ScrollMs = 5000;
constexpr int ProbeIntervalMs = 1;

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_view_async_scroll",
                                          ZoTestDrawings::heavyDocument(PageCount, Segments));
    return document.path();
}

struct ScrollView
{
    ScrollView()
    {
        auto *document = new ZoPDFDocument(QString::fromStdString(documentPath()), QString(), nullptr);
        documentView = std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
        auto *layout = new QVBoxLayout(documentView.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ZoPDFDocumentSingleView(documentView.get(), documentView.get(), documentView->commandManager());
        layout->addWidget(view);
        documentView->resize(800, 600);
        documentView->show();
        view->setViewMode(1);
        view->setZoom(Dpi / 72.0);
        QElapsedTimer wait;
        wait.start();
        while (view->viewSize() != QSize(800, 600) && wait.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    bool isLoaded() const { return view->pdfDocument()->loadStatus() == 0 && view->viewSize() == QSize(800, 600); }

    // Every visible page part drawn and shown.
    bool isComplete() const
    {
        ZoPDFViewRenderer *renderer = view->renderer();
        if (!renderer || !renderer->isUpToDate())
            return false;
        auto *async = qobject_cast<ZoPDFViewAsyncRenderer *>(renderer);
        return !async || async->asyncPageRenderer()->jobCount() == 0;
    }

    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    ZoPDFDocumentSingleView *view = nullptr;
};

void BM_SteadyScroll(benchmark::State &p_state)
{
    const bool async = p_state.range(0) != 0;
    zoSetFallbackSettingValue(QStringLiteral("view/render_async"), async);
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    double maxStallTotal = 0.0;
    double p99Total = 0.0;
    double completeTotal = 0.0;
    for (auto _ : p_state) {
        ScrollView scrollView;
        if (!scrollView.isLoaded()) {
            p_state.SkipWithError("the view did not come up");
            break;
        }
        // The first page is drawn before the scrolling starts.
        QElapsedTimer settle;
        settle.start();
        while (!scrollView.isComplete() && settle.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);

        QEventLoop loop;
        QElapsedTimer clock;
        std::vector<double> stalls;
        qint64 lastTick = 0;
        qint64 lastScroll = -1;
        qint64 completeAt = -1;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(ProbeIntervalMs);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            stalls.push_back(std::max(0.0, double(now - lastTick) / 1e6 - ProbeIntervalMs));
            lastTick = now;
            if (lastScroll >= 0 && scrollView.isComplete()) {
                completeAt = now;
                loop.quit();
            } else if (lastScroll >= 0 && now - lastScroll > qint64(120) * 1000000000) {
                loop.quit();
            }
        });
        QTimer scroller;
        scroller.setTimerType(Qt::PreciseTimer);
        scroller.setInterval(ScrollIntervalMs);
        QObject::connect(&scroller, &QTimer::timeout, [&] {
            scrollView.view->scrollBy(QPointF(0.0, ScrollStep), false);
            if (clock.elapsed() >= ScrollMs) {
                scroller.stop();
                lastScroll = clock.nsecsElapsed();
            }
        });
        clock.start();
        probe.start();
        scroller.start();
        loop.exec();
        probe.stop();

        const double complete = completeAt >= 0 ? double(completeAt - lastScroll) / 1e9 : 120.0;
        p_state.SetIterationTime(complete);
        std::sort(stalls.begin(), stalls.end());
        maxStallTotal += stalls.empty() ? 0.0 : stalls.back();
        p99Total += stalls.empty() ? 0.0 : stalls[stalls.size() * 99 / 100];
        completeTotal += complete * 1000.0;
    }
    const double iterations = std::max<double>(1.0, double(p_state.iterations()));
    p_state.counters["max_stall_ms"] = maxStallTotal / iterations;
    p_state.counters["p99_stall_ms"] = p99Total / iterations;
    p_state.counters["complete_ms"] = completeTotal / iterations;
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

BENCHMARK(BM_SteadyScroll)
    ->ArgName("async")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

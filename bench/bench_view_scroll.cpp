// Scrolling a generated 1,000-page document by 40-pixel steps in a continuous single view
// drawn by the immediate renderer on the offscreen platform, at 96 dpi in an 800 x 600
// view. Each iteration times one step (scroll, then the view's paint: the pixmap moves and
// only the uncovered 40-pixel strip is rendered) and, at the next position, one full
// repaint of the view (every visible page part rendered again). Iteration time is the
// step's; "full_ms" is the full repaint's mean and "ratio" the step's total over the full
// repaint's. The scroll shortcut should make a step cost a strip, not a page. mutool draw
// of the same pages at the same resolution is given as "mutool_page_ms", per page, for
// scale.
#include "app/zosettingvalue.h"
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PageCount = 1000;
constexpr double Step = 40.0;
constexpr double Dpi = 96.0;

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_view_scroll", PageCount, ZoBenchDocument::textAndDrawingPage, 100);
    return document.path();
}

double seconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double>(p_to - p_from).count();
}

// A shown document view with one continuous single view filling it.
struct ScrollView
{
    ScrollView()
    {
        auto *document = new ZoPDFDocument(QString::fromStdString(documentPath()), QString(), nullptr);
        documentView = std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
        // The view's own panes and side menus give way to the one measured single view.
        for (QWidget *child : documentView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            child->hide();
        delete documentView->layout();
        auto *layout = new QVBoxLayout(documentView.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ZoPDFDocumentSingleView(documentView.get(), documentView.get(), documentView->commandManager());
        // A fixed zoom: the default whole-page fit would follow the window.
        view->setFitMode(0);
        layout->addWidget(view);
        documentView->resize(800, 600);
        documentView->show();
        QApplication::processEvents();
        view->setViewMode(1);
        view->setZoom(Dpi / 72.0);
        view->repaint();
    }

    bool isLoaded() const { return view->pdfDocument()->loadStatus() == 0 && view->viewSize() == QSize(800, 600); }

    // One step down, back to the top at the end; the paint runs at once.
    void step()
    {
        const QPointF before = view->scrollOffset();
        view->scrollBy(QPointF(0.0, Step), false);
        if (view->scrollOffset() == before)
            view->setScrollOffset(QPointF(0.0, 0.0));
        view->repaint();
    }

    void fullRepaint()
    {
        view->requestRepaint(true, true);
        view->repaint();
    }

    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    ZoPDFDocumentSingleView *view = nullptr;
};

double mutoolPerPage()
{
    const std::string resolution = std::to_string(static_cast<int>(Dpi));
    const double first = ZoBench::runProgram({"mutool", "draw", "-q", "-r", resolution, documentPath(), "1"});
    const double ten = ZoBench::runProgram({"mutool", "draw", "-q", "-r", resolution, documentPath(), "1-10"});
    return first < 0 || ten < 0 ? -1.0 : (ten - first) / 9.0;
}

void BM_ScrollStep(benchmark::State &p_state)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    {
        ScrollView scrollView;
        if (!scrollView.isLoaded()) {
            p_state.SkipWithError("the view did not come up");
            ZoPDFLibrary::instance()->shutdown();
            return;
        }
        double stepTotal = 0.0;
        double fullTotal = 0.0;
        for (auto _ : p_state) {
            const Clock::time_point start = Clock::now();
            scrollView.step();
            const Clock::time_point stepped = Clock::now();
            scrollView.step();
            const Clock::time_point secondStep = Clock::now();
            scrollView.fullRepaint();
            const Clock::time_point repainted = Clock::now();
            // Two steps per iteration keep the positions of step and repaint apart.
            const double step = (seconds(start, stepped) + seconds(stepped, secondStep)) / 2.0;
            stepTotal += step;
            fullTotal += seconds(secondStep, repainted);
            p_state.SetIterationTime(step);
        }
        const double iterations = static_cast<double>(p_state.iterations());
        p_state.counters["full_ms"] = iterations > 0 ? fullTotal / iterations * 1000.0 : 0.0;
        p_state.counters["ratio"] = fullTotal > 0 ? stepTotal / fullTotal : 0.0;
    }
    p_state.counters["mutool_page_ms"] = mutoolPerPage() * 1000.0;
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

BENCHMARK(BM_ScrollStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3);

int main(int argc, char **argv)
{
    // Drawn off screen: the measurement is the renderer's, not a window system's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The immediate renderer is what this measures; without an application's settings the
    // key table's default would pick the asynchronous one.
    zoSetFallbackSettingValue(QStringLiteral("view/render_async"), false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

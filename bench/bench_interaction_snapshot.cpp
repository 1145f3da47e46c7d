// One click of the whole-view snapshot tool on a generated document, at 96 dpi in an
// 800 x 600 view drawn off screen: the view rendered afresh into an image, put on the
// clipboard, framed and its panel shown. Iteration time is the click's. mutool draw of one
// page at the same resolution is given as "mutool_page_ms" and the click's mean over it as
// "ratio": the snapshot renders what the view shows, about one page, and should cost about
// what drawing a page costs.
#include "app/zosettingvalue.h"
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "interaction/tools/zopdfsnapshotviewtoclipboardtool.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PageCount = 20;
constexpr double Dpi = 96.0;

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_interaction_snapshot", PageCount,
                                          ZoBenchDocument::textAndDrawingPage);
    return document.path();
}

// A shown document view with one continuous single view filling it and the whole-view
// snapshot tool active.
struct SnapshotView
{
    SnapshotView()
    {
        auto *document = new ZoPDFDocument(QString::fromStdString(documentPath()), QString(), nullptr);
        documentView = std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
        for (QWidget *child : documentView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            child->hide();
        delete documentView->layout();
        auto *layout = new QVBoxLayout(documentView.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ZoPDFDocumentSingleView(documentView.get(), documentView.get(), documentView->commandManager());
        view->setFitMode(0);
        layout->addWidget(view);
        documentView->resize(800, 600);
        documentView->setActiveSingleView(view);
        documentView->show();
        QApplication::processEvents();
        view->setViewMode(1);
        view->setZoom(Dpi / 72.0);
        documentView->toolManager()->setActiveTool(ZoPDFSnapshotViewToClipboardTool::WholeViewTool);
        tool = qobject_cast<ZoPDFSnapshotViewToClipboardTool *>(documentView->toolManager()->activeTool());
        view->repaint();
    }

    bool isReady() const
    {
        return tool && view->pdfDocument()->loadStatus() == 0 && view->viewSize() == QSize(800, 600);
    }

    bool click()
    {
        const QPointF at(400.0, 300.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at.toPoint()), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at.toPoint()), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        return !tool->lastSnapshotImage().isNull();
    }

    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    ZoPDFDocumentSingleView *view = nullptr;
    ZoPDFSnapshotViewToClipboardTool *tool = nullptr;
};

double mutoolPerPage()
{
    const std::string resolution = std::to_string(static_cast<int>(Dpi));
    const double one = ZoBench::runProgram({"mutool", "draw", "-q", "-r", resolution, documentPath(), "1"});
    const double eleven = ZoBench::runProgram({"mutool", "draw", "-q", "-r", resolution, documentPath(), "1-11"});
    return one < 0 || eleven < 0 ? -1.0 : (eleven - one) / 10.0;
}

void BM_SnapshotWholeView(benchmark::State &p_state)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    double total = 0.0;
    {
        SnapshotView snapshotView;
        if (!snapshotView.isReady()) {
            p_state.SkipWithError("the view did not come up");
            ZoPDFLibrary::instance()->shutdown();
            return;
        }
        for (auto _ : p_state) {
            const Clock::time_point start = Clock::now();
            const bool taken = snapshotView.click();
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            // The panels a click closes are deleted at the next turn of the event loop.
            QApplication::processEvents();
            if (!taken) {
                p_state.SkipWithError("no snapshot was taken");
                break;
            }
            total += elapsed;
            p_state.SetIterationTime(elapsed);
        }
    }
    const double iterations = static_cast<double>(p_state.iterations());
    const double mutool = mutoolPerPage();
    p_state.counters["mutool_page_ms"] = mutool * 1000.0;
    p_state.counters["ratio"] = mutool > 0 && iterations > 0 ? total / iterations / mutool : 0.0;
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

BENCHMARK(BM_SnapshotWholeView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zoSetFallbackSettingValue(QStringLiteral("view/render_async"), false);
    ZoPDFInteractionCreator::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZoPDFInteractionFactory::setCreator({});
    return 0;
}

// Drawing with the ink pen over the render benchmark's heavy page (tens of thousands of path
// segments, text, an image, a shading, transparency) in an 800 x 600 single view drawn by the
// immediate renderer on the offscreen platform at 96 dpi. One run draws a stroke of 2,000
// points, each step a mouse move with the left button held (the point added to the Ink
// comment, its appearance generated again, the small region around the new segment drawn
// again) followed by the view's paint. Reported, in the same run:
// - the manual time and "end_ms": the mean step over the stroke's last 100 points, "start_ms"
//   over its first 100: a step must fit a 60 Hz frame (16 ms) at the end as at the start;
// - "region_ms": the same small region around the stroke's end drawn again with nothing
//   changed, and "ratio" end_ms over it; "plain_ms": a repaint of the view with nothing
//   changed (a copy of the view's pixmap);
// - "full_ms": a full render of the view from the page's cached lists before the stroke and
//   "full_after_stroke_ms" one after it: the stroke must not make the page's contents be
//   recorded again, so the two stay alike;
// - "mutool_page_ms": `mutool draw` of the page at the same resolution, for scale, and
//   "end_over_mutool" a step at the stroke's end over it.
#include "app/zosettingvalue.h"
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "interaction/tools/zopdfcommentinktool.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestdrawings.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int HeavySegments = 20000;
constexpr double Dpi = 96.0;
constexpr int StrokePoints = 2000;
constexpr int Measured = 100;

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_inkpen_heavy", ZoTestDrawings::heavyDocument(1, HeavySegments));
    return document.path();
}

double seconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double>(p_to - p_from).count();
}

void sendMouse(QWidget *p_view, QEvent::Type p_type, const QPointF &p_at, Qt::MouseButtons p_held)
{
    const Qt::MouseButton button = p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(p_type, p_at, p_view->mapToGlobal(p_at.toPoint()), button, p_held, Qt::NoModifier);
    event.setAccepted(false);
    QApplication::sendEvent(p_view, &event);
}

// The i-th point of the stroke: rows 4 pixels apart, back and forth 3 pixels a step, so that
// every step adds a point and the stroke stays in the view.
QPointF strokePoint(int p_index)
{
    const int perRow = 200;
    const int row = p_index / perRow;
    const int column = row % 2 == 0 ? p_index % perRow : perRow - 1 - p_index % perRow;
    return QPointF(100.0 + 3.0 * column, 100.0 + 4.0 * row);
}

struct PenView
{
    PenView()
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
        view->setZoom(Dpi / 72.0);
        documentView->toolManager()->setActiveTool(ZoPDFCommentInkTool::PenTool);
        view->repaint();
    }

    bool isReady() const
    {
        return view->pdfDocument()->loadStatus() == 0 && view->viewSize() == QSize(800, 600) &&
               documentView->toolManager()->activeToolId() == ZoPDFCommentInkTool::PenTool;
    }

    void plainRepaint()
    {
        view->requestRepaint();
        view->repaint();
    }

    // The region a pen step draws again, drawn again without any change.
    void regionRepaint(const QPointF &p_at)
    {
        const QList<QRectF> region{QRectF(p_at - QPointF(8, 8), QSizeF(16, 16))};
        view->requestRepaint(true, true, &region);
        view->repaint();
    }

    void fullRepaint()
    {
        view->requestRepaint(true, true);
        view->repaint();
    }

    int inkComments() const
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        return FPDFZoAnnot_Count(view->pdfDocument()->engineDocument(), 0);
    }

    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    ZoPDFDocumentSingleView *view = nullptr;
};

double mutoolPerPage()
{
    const std::string resolution = std::to_string(static_cast<int>(Dpi));
    const double once = ZoBench::runProgram({"mutool", "draw", "-q", "-r", resolution, documentPath(), "1"});
    const double six = ZoBench::runProgram({"mutool", "draw", "-q", "-r", resolution, documentPath(), "1,1,1,1,1,1"});
    return once < 0 || six < 0 ? -1.0 : (six - once) / 5.0;
}

void BM_InkPenStep(benchmark::State &p_state)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    ZoPDFInteractionCreator::install();
    ZoPDFAnnotationHelper::setAuthorNameSource([] { return QStringLiteral("Bench"); });
    double start = 0.0, end = 0.0, plain = 0.0, region = 0.0, full = 0.0, fullAfter = 0.0;
    bool ready = true;
    for (auto _ : p_state) {
        PenView pen;
        if (!pen.isReady()) {
            ready = false;
            break;
        }
        // Records the page's lists, if the first paint did not.
        pen.fullRepaint();
        const Clock::time_point fullStart = Clock::now();
        pen.fullRepaint();
        full += seconds(fullStart, Clock::now());

        std::vector<double> steps;
        steps.reserve(StrokePoints);
        sendMouse(pen.view, QEvent::MouseButtonPress, strokePoint(0), Qt::LeftButton);
        for (int i = 1; i < StrokePoints; ++i) {
            const Clock::time_point stepStart = Clock::now();
            sendMouse(pen.view, QEvent::MouseMove, strokePoint(i), Qt::LeftButton);
            pen.view->repaint();
            steps.push_back(seconds(stepStart, Clock::now()));
        }
        sendMouse(pen.view, QEvent::MouseButtonRelease, strokePoint(StrokePoints - 1), Qt::NoButton);
        double endOfThis = 0.0;
        for (int i = 0; i < Measured; ++i) {
            start += steps[size_t(i)];
            endOfThis += steps[steps.size() - 1 - size_t(i)];
        }
        end += endOfThis;
        // The release drew the whole view again; these measure from a settled view.
        pen.plainRepaint();
        const Clock::time_point plainStart = Clock::now();
        pen.plainRepaint();
        plain += seconds(plainStart, Clock::now());
        const Clock::time_point regionStart = Clock::now();
        pen.regionRepaint(strokePoint(StrokePoints - 1));
        region += seconds(regionStart, Clock::now());
        const Clock::time_point afterStart = Clock::now();
        pen.fullRepaint();
        fullAfter += seconds(afterStart, Clock::now());
        if (pen.inkComments() != 1) {
            ready = false;
            break;
        }
        p_state.SetIterationTime(endOfThis / Measured);
    }
    if (!ready) {
        p_state.SkipWithError("the view did not come up or the stroke made no single ink comment");
    } else {
        const double runs = static_cast<double>(p_state.iterations());
        p_state.counters["start_ms"] = start / Measured / runs * 1000.0;
        p_state.counters["end_ms"] = end / Measured / runs * 1000.0;
        p_state.counters["plain_ms"] = plain / runs * 1000.0;
        p_state.counters["region_ms"] = region / runs * 1000.0;
        p_state.counters["ratio"] = region > 0 ? (end / Measured) / region : 0.0;
        p_state.counters["full_ms"] = full / runs * 1000.0;
        p_state.counters["full_after_stroke_ms"] = fullAfter / runs * 1000.0;
        const double mutool = mutoolPerPage();
        p_state.counters["mutool_page_ms"] = mutool * 1000.0;
        // A step beside drawing the whole page once with mutool.
        p_state.counters["end_over_mutool"] = mutool > 0 ? end / Measured / runs / mutool : 0.0;
    }
    ZoPDFAnnotationHelper::setAuthorNameSource({});
    ZoPDFInteractionFactory::setCreator({});
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

BENCHMARK(BM_InkPenStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zoSetFallbackSettingValue(QStringLiteral("view/render_async"), false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

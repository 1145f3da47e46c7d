// Dragging a comment pop-up over the render benchmark's heavy page (tens of thousands of path
// segments, text, an image, a shading, transparency) in an 800 x 600 single view drawn by the
// immediate renderer on the offscreen platform at 96 dpi. Each iteration times one drag step:
// a mouse move with the left button held that writes the pop-up's rectangle into the PDF,
// then the view's paint. Beside it, in the same run:
// - "plain_ms": a repaint of the same view with nothing changed, and "ratio" the step over it;
// - "full_ms": a full render of the view's page part from the page's cached lists, and
//   "full_after_drag_ms" the same render right after a drag step: a drag must not make the
//   page's contents be recorded again, so the two stay alike, far below "first_ms", a render
//   that records the lists;
// - "mutool_page_ms": `mutool draw` of the page at the same resolution, for scale.
// A step must fit a 60 Hz frame (16 ms).
#include "app/zosettingvalue.h"
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "comments/zopdfcommentpopup.h"
#include "comments/zopdfcommentpopupmanager.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestdrawings.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfinteractionfactory.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using Graph = ZoPDFDocSingleViewTransformGraph;

constexpr int HeavySegments = 20000;
constexpr double Dpi = 96.0;

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_popupdrag_heavy", ZoTestDrawings::heavyDocument(1, HeavySegments));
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

// A shown document view with one single view on the heavy page, a note with an open pop-up
// added to it, and the pop-up manager the program installs.
struct DragView
{
    DragView()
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
        if (document->loadStatus() != 0)
            return;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            ZoPDFAnnotationHelper::setAuthorNameSource([] { return QStringLiteral("Bench"); });
            FPDF_ZOANNOTATION note =
                ZoPDFAnnotationHelper::createNote(document->engineDocument(), 0, QPointF(60, 700), Qt::yellow, 9);
            const FS_RECTF rect = {100.0f, 680.0f, 250.0f, 560.0f};
            popup = ZoPDFAnnotationHelper::createPopup(document->engineDocument(), 0, note, true, &rect);
        }
        // As the note tool announces what it made.
        const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::Tool, 3),
                                       ZoPDFChangeReport::Created, ZoPDFChangeReport::Annotations,
                                       {new ZoFPDFZoAnnotationReportEntity(popup, 0)}, nullptr);
        documentView->dispatchChangeReport(report);
        manager = dynamic_cast<ZoPDFCommentPopupManager *>(documentView->commentPopupManager());
        view->repaint();
    }

    bool isReady() const
    {
        return manager && popup && manager->findPopup(popup, 0) && view->viewSize() == QSize(800, 600);
    }

    // A press on the pop-up's frame, beside its title.
    void press()
    {
        const QRectF body = manager->findPopup(popup, 0)->rectangles(view).body();
        at = body.topLeft() + QPointF(60, 28);
        sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        offset = 0;
    }

    // One drag step, back and forth over 40 pixels so that the pop-up stays on the page.
    void dragStep()
    {
        offset = (offset + 1) % 40;
        sendMouse(view, QEvent::MouseMove, at + QPointF(offset, offset / 2), Qt::LeftButton);
        view->repaint();
    }

    void release() { sendMouse(view, QEvent::MouseButtonRelease, at + QPointF(offset, offset / 2), Qt::NoButton); }

    void plainRepaint()
    {
        view->requestRepaint();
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
    ZoPDFCommentPopupManager *manager = nullptr;
    FPDF_ZOANNOTATION popup = nullptr;
    QPointF at;
    int offset = 0;
};

double mutoolPerPage()
{
    const std::string resolution = std::to_string(static_cast<int>(Dpi));
    const double once = ZoBench::runProgram({"mutool", "draw", "-q", "-r", resolution, documentPath(), "1"});
    const double six = ZoBench::runProgram({"mutool", "draw", "-q", "-r", resolution, documentPath(), "1,1,1,1,1,1"});
    return once < 0 || six < 0 ? -1.0 : (six - once) / 5.0;
}

void BM_PopupDragStep(benchmark::State &p_state)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    ZoPDFCommentPopupManager::install();
    {
        DragView drag;
        if (!drag.isReady()) {
            p_state.SkipWithError("the view or the pop-up did not come up");
            ZoPDFInteractionFactory::setCreator({});
            ZoPDFLibrary::instance()->shutdown();
            return;
        }
        // The first render records the page's lists.
        const Clock::time_point firstStart = Clock::now();
        drag.fullRepaint();
        const double first = seconds(firstStart, Clock::now());

        const QRectF before = drag.manager->findPopup(drag.popup, 0)->rectangles(drag.view).body();
        double stepTotal = 0.0, plainTotal = 0.0, fullTotal = 0.0, afterDragTotal = 0.0;
        for (auto _ : p_state) {
            const Clock::time_point start = Clock::now();
            drag.fullRepaint();
            const Clock::time_point full = Clock::now();
            drag.press();
            const Clock::time_point stepStart = Clock::now();
            drag.dragStep();
            const Clock::time_point stepped = Clock::now();
            drag.release();
            const Clock::time_point plainStart = Clock::now();
            drag.plainRepaint();
            const Clock::time_point plained = Clock::now();
            drag.fullRepaint();
            const Clock::time_point afterDrag = Clock::now();
            stepTotal += seconds(stepStart, stepped);
            plainTotal += seconds(plainStart, plained);
            fullTotal += seconds(start, full);
            afterDragTotal += seconds(plained, afterDrag);
            p_state.SetIterationTime(seconds(stepStart, stepped));
        }
        // A step that missed the frame would measure a plain repaint.
        if (drag.manager->findPopup(drag.popup, 0)->rectangles(drag.view).body() == before)
            p_state.SkipWithError("the drag did not move the pop-up");
        const double iterations = static_cast<double>(p_state.iterations());
        if (iterations > 0) {
            p_state.counters["plain_ms"] = plainTotal / iterations * 1000.0;
            p_state.counters["ratio"] = plainTotal > 0 ? stepTotal / plainTotal : 0.0;
            p_state.counters["full_ms"] = fullTotal / iterations * 1000.0;
            p_state.counters["full_after_drag_ms"] = afterDragTotal / iterations * 1000.0;
        }
        p_state.counters["first_ms"] = first * 1000.0;
    }
    p_state.counters["mutool_page_ms"] = mutoolPerPage() * 1000.0;
    ZoPDFInteractionFactory::setCreator({});
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

BENCHMARK(BM_PopupDragStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);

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

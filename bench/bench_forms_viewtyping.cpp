// Typing into a text field of a document view, as the user feels it: the key goes through the
// form layer into the engine, the engine names the field's rectangle to repaint, and the view
// paints (immediate renderer, offscreen, 96 dpi, 800 x 600) on the render benchmark's heavy
// page. Each iteration times one keystroke with its paint ("a" and Backspace in turn); beside
// it, in the same run, the same keystroke followed by a repaint of the whole view, which is
// what a keystroke cost while every change of a field repainted everything ("whole_view_ms"
// and "ratio", the keystroke's over the whole view's), and mutool draw of the page at the same
// resolution ("mutool_page_ms", for scale).
#include "app/zosettingvalue.h"
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "forms/zopdfdocumentviewformfield.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestdrawings.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int HeavySegments = 20000;
constexpr double Dpi = 96.0;

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_forms_viewtyping",
                                          ZoTestDrawings::heavyDocumentWithField(1, HeavySegments, true));
    return document.path();
}

double seconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double>(p_to - p_from).count();
}

// A shown document view with one single view at the page's top, its form layer bound and the
// field in focus.
struct TypingView
{
    TypingView()
    {
        form = new ZoPDFDocumentViewFormField;
        auto *document = new ZoPDFDocument(QString::fromStdString(documentPath()), QString(), form);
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
        documentView->setActive(true);
        documentView->setActiveSingleView(view);
        documentView->show();
        QApplication::processEvents();
        view->setZoom(Dpi / 72.0);
        form->setDocumentView(documentView.get(), true);
        view->repaint();
        int page = 0;
        const QPointF field = view->mapPoint(QPointF(200, 712), ZoPDFDocSingleViewTransformGraph::SpacePDFUserSpace,
                                             ZoPDFDocSingleViewTransformGraph::SpaceViewPixels, &page);
        QMouseEvent press(QEvent::MouseButtonPress, field, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        form->mousePressEvent(view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, field, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        form->mouseReleaseEvent(view, &release);
        focused = press.isAccepted();
        view->repaint();
    }

    bool isReady() const { return focused && view->viewSize() == QSize(800, 600); }

    void keystroke()
    {
        typed = !typed;
        QKeyEvent key(QEvent::KeyPress, typed ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                      typed ? QStringLiteral("a") : QStringLiteral("\b"));
        form->keyPressEvent(view, &key);
    }

    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    ZoPDFDocumentSingleView *view = nullptr;
    ZoPDFDocumentViewFormField *form = nullptr;
    bool focused = false;
    bool typed = false;
};

double mutoolPage()
{
    const std::string resolution = std::to_string(static_cast<int>(Dpi));
    return ZoBench::runProgram({"mutool", "draw", "-q", "-r", resolution, documentPath(), "1"});
}

void BM_Keystroke(benchmark::State &p_state)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    {
        TypingView typing;
        if (!typing.isReady()) {
            p_state.SkipWithError("the field did not take the focus");
            ZoPDFLibrary::instance()->shutdown();
            return;
        }
        double keyTotal = 0.0;
        double wholeTotal = 0.0;
        for (auto _ : p_state) {
            const Clock::time_point start = Clock::now();
            typing.keystroke();
            typing.view->repaint();
            const Clock::time_point typed = Clock::now();
            typing.keystroke();
            typing.view->requestRepaint(true, true);
            typing.view->repaint();
            const Clock::time_point whole = Clock::now();
            keyTotal += seconds(start, typed);
            wholeTotal += seconds(typed, whole);
            p_state.SetIterationTime(seconds(start, typed));
        }
        const double iterations = static_cast<double>(p_state.iterations());
        p_state.counters["whole_view_ms"] = iterations > 0 ? wholeTotal / iterations * 1000.0 : 0.0;
        p_state.counters["ratio"] = wholeTotal > 0 ? keyTotal / wholeTotal : 0.0;
    }
    p_state.counters["mutool_page_ms"] = mutoolPage() * 1000.0;
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

BENCHMARK(BM_Keystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);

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

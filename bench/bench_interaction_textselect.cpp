// Select all and copy with the plain text selection tool on a generated book of 100 pages of
// words (55 lines of twelve words each, kerned TJ arrays): the document opened in a document
// view off screen, every page loaded, every character selected, the caret placed, the text
// put on the clipboard. Iteration time is all of that, from a closed document each time.
// `mutool draw -F txt` of the whole book, which also opens it and reads every page's text,
// is given as "mutool_ms" and the iteration's mean over it as "ratio".
#include "app/commands/zocommandids.h"
#include "app/zosettingvalue.h"
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "interaction/tools/zopdftextselecttool.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"

#include <QApplication>
#include <QClipboard>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PageCount = 100;

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_interaction_textselect", PageCount, ZoBenchDocument::wordsPage);
    return document.path();
}

// Opens the book in a shown document view with one single view and the plain text selection
// tool active, selects all and copies; the length of the copied text, 0 when anything failed.
int selectAllAndCopy()
{
    ZoCommandManager root(nullptr);
    auto *document = new ZoPDFDocument(QString::fromStdString(documentPath()), QString(), nullptr);
    auto documentView = std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
    for (QWidget *child : documentView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    delete documentView->layout();
    auto *layout = new QVBoxLayout(documentView.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new ZoPDFDocumentSingleView(documentView.get(), documentView.get(), documentView->commandManager());
    layout->addWidget(view);
    documentView->resize(800, 600);
    documentView->setActive(true);
    documentView->setActiveSingleView(view);
    documentView->show();
    documentView->toolManager()->setActiveTool(ZoPDFTextSelectTool::PlainToolId);
    if (document->loadStatus() != 0 || documentView->toolManager()->activeToolId() != ZoPDFTextSelectTool::PlainToolId)
        return 0;
    ZoCommandManager *commands = documentView->commandManager();
    commands->executeCommand(ZoCommandIds::SelectAllText);
    commands->executeCommand(ZoCommandIds::CopySelectedText);
    const int copied = QGuiApplication::clipboard()->text().size();
    view->stopRendering();
    return copied;
}

void BM_SelectAllAndCopy(benchmark::State &p_state)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    documentPath();
    double total = 0.0;
    for (auto _ : p_state) {
        const Clock::time_point start = Clock::now();
        const int copied = selectAllAndCopy();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        QApplication::processEvents();
        if (copied == 0) {
            p_state.SkipWithError("nothing was copied");
            break;
        }
        p_state.counters["characters"] = copied;
        total += elapsed;
        p_state.SetIterationTime(elapsed);
    }
    const double iterations = static_cast<double>(p_state.iterations());
    const double mutool = ZoBench::runProgram({"mutool", "draw", "-q", "-F", "txt", "-o", "/dev/null", documentPath()});
    p_state.counters["mutool_ms"] = mutool * 1000.0;
    p_state.counters["ratio"] = mutool > 0 && iterations > 0 ? total / iterations / mutool : 0.0;
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

BENCHMARK(BM_SelectAllAndCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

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

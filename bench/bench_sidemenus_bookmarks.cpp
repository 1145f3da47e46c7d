// The bookmarks panel on a generated 10,025-entry outline three levels deep (25 chapters of
// 20 sections of 19 subsections, every tenth entry bold and red), in a real window (run under
// xvfb-run; the offscreen platform is taken only when no display is set).
// - BM_FirstShow: from the panel's first show to the tree filled from the engine. "mupdf_ms"
//   is MuPDF's own fz_load_outline of the same document, freshly opened, in the same run,
//   "ratio" ours over MuPDF's; "mupdf_warm_ms" and "ratio_warm" the same with MuPDF's
//   objects already parsed by an earlier load.
// - BM_RefreshWarm: the same fill again on the shown panel, the document's objects parsed by
//   the first fill, beside MuPDF's warm load ("ratio_warm": like with like).
// - BM_PaintScreen: one screen of items painted with every item open (colour and style read
//   from the engine for each item painted).
#include "app/zoapplication.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "sidemenus/zopdfbookmarksitemmodel.h"
#include "sidemenus/zopdfbookmarkssidemenu.h"
#include "tests/support/zotestpdfbuilder.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zotreeview.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Chapters = 25;
constexpr int Sections = 20;
constexpr int Subsections = 19;

double milliseconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double, std::milli>(p_to - p_from).count();
}

// One item per node; every list of siblings linked with Prev/Next under its parent.
QByteArray outlineDocument()
{
    ZoTestPdfBuilder builder;
    const int page = builder.addPage("/MediaBox [0 0 300 400]");
    const int root = builder.reserveObject();
    struct Node
    {
        int number;
        int parent;
        QList<int> children;
        QByteArray title;
    };
    QList<Node> nodes;
    const auto add = [&](int p_parent, const QByteArray &p_title) {
        nodes.append({builder.reserveObject(), p_parent, {}, p_title});
        const int index = nodes.size() - 1;
        if (p_parent >= 0)
            nodes[p_parent].children << index;
        return index;
    };
    QList<int> top;
    for (int c = 0; c < Chapters; ++c) {
        const int chapter = add(-1, "Chapter " + QByteArray::number(c + 1));
        top << chapter;
        for (int s = 0; s < Sections; ++s) {
            const int section = add(chapter, "Section " + QByteArray::number(s + 1));
            for (int u = 0; u < Subsections; ++u)
                add(section, "Subsection " + QByteArray::number(u + 1));
        }
    }
    const auto siblingsOf = [&](int p_index) { return nodes[p_index].parent < 0 ? top : nodes[nodes[p_index].parent].children; };
    for (int i = 0; i < nodes.size(); ++i) {
        const Node &node = nodes[i];
        const QList<int> siblings = siblingsOf(i);
        const int at = siblings.indexOf(i);
        QByteArray body = "<< /Title (" + node.title + ") /Parent " +
                          ZoTestPdfBuilder::ref(node.parent < 0 ? root : nodes[node.parent].number) + " /Dest [" +
                          ZoTestPdfBuilder::ref(page) + " /XYZ 0 400 null]";
        if (i % 10 == 0)
            body += " /C [1 0 0] /F 2";
        if (at > 0)
            body += " /Prev " + ZoTestPdfBuilder::ref(nodes[siblings[at - 1]].number);
        if (at + 1 < siblings.size())
            body += " /Next " + ZoTestPdfBuilder::ref(nodes[siblings[at + 1]].number);
        if (!node.children.isEmpty())
            body += " /First " + ZoTestPdfBuilder::ref(nodes[node.children.first()].number) + " /Last " +
                    ZoTestPdfBuilder::ref(nodes[node.children.last()].number) + " /Count " +
                    QByteArray::number(node.children.size());
        builder.setObject(node.number, body + " >>");
    }
    builder.setObject(root, "<< /Type /Outlines /First " + ZoTestPdfBuilder::ref(nodes[top.first()].number) +
                                " /Last " + ZoTestPdfBuilder::ref(nodes[top.last()].number) + " /Count " +
                                QByteArray::number(nodes.size()) + " >>");
    builder.setCatalogEntries("/Outlines " + ZoTestPdfBuilder::ref(root));
    return builder.build();
}

const std::string &documentPath()
{
    static const std::string path = [] {
        const QString file = QDir::temp().filePath(QStringLiteral("bench_sidemenus_bookmarks.pdf"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(outlineDocument());
        return file.toStdString();
    }();
    return path;
}

struct Panel
{
    Panel()
    {
        auto *document = new ZoPDFDocument(QString::fromStdString(documentPath()), QString(), nullptr);
        documentView = std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
        panel = std::make_unique<ZoPDFBookmarksSideMenu>(nullptr, documentView.get());
        panel->resize(260, 800);
    }

    bool isLoaded() const { return documentView->pdfDocument()->loadStatus() == 0; }

    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    std::unique_ptr<ZoPDFBookmarksSideMenu> panel;
};

bool startEngine(benchmark::State &p_state)
{
    if (ZoPDFLibrary::instance()->initialize())
        return true;
    p_state.SkipWithError("the engine does not start");
    return false;
}

// fz_load_outline of a freshly opened document (the opening not timed, as the panel's
// document is open before its first show), mean of p_runs, in milliseconds. Warm: loaded
// once before the timed load, so that its objects are parsed already.
double mupdfLoadOutline(int p_runs, bool p_warm)
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        return -1.0;
    fz_register_document_handlers(ctx);
    double total = 0.0;
    fz_document *document = nullptr;
    fz_var(document);
    fz_var(total);
    fz_try(ctx)
    {
        for (int i = 0; i < p_runs; ++i) {
            document = fz_open_document(ctx, documentPath().c_str());
            fz_count_pages(ctx, document);
            if (p_warm)
                fz_drop_outline(ctx, fz_load_outline(ctx, document));
            const Clock::time_point start = Clock::now();
            fz_outline *outline = fz_load_outline(ctx, document);
            fz_drop_outline(ctx, outline);
            total += milliseconds(start, Clock::now());
            fz_drop_document(ctx, document);
            document = nullptr;
        }
    }
    fz_always(ctx)
    {
        fz_drop_document(ctx, document);
    }
    fz_catch(ctx)
    {
        total = -1.0;
    }
    fz_drop_context(ctx);
    return total < 0 ? -1.0 : total / p_runs;
}

void BM_FirstShow(benchmark::State &p_state)
{
    if (!startEngine(p_state))
        return;
    double total = 0.0;
    int rows = 0;
    for (auto _ : p_state) {
        Panel panel;
        if (!panel.isLoaded()) {
            p_state.SkipWithError("the document did not open");
            break;
        }
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        panel.panel->show();
        const double elapsed = milliseconds(start, Clock::now());
        total += elapsed;
        p_state.SetIterationTime(elapsed / 1000.0);
        rows = panel.panel->model()->rowCount();
    }
    const double mean = p_state.iterations() > 0 ? total / static_cast<double>(p_state.iterations()) : 0.0;
    const double mupdf = mupdfLoadOutline(10, false);
    const double warm = mupdfLoadOutline(10, true);
    p_state.counters["top_rows"] = rows;
    p_state.counters["mupdf_ms"] = mupdf;
    p_state.counters["ratio"] = mupdf > 0 ? mean / mupdf : 0.0;
    p_state.counters["mupdf_warm_ms"] = warm;
    p_state.counters["ratio_warm"] = warm > 0 ? mean / warm : 0.0;
    ZoPDFLibrary::instance()->shutdown();
}

void BM_RefreshWarm(benchmark::State &p_state)
{
    if (!startEngine(p_state))
        return;
    double total = 0.0;
    {
        Panel panel;
        if (!panel.isLoaded()) {
            p_state.SkipWithError("the document did not open");
            return;
        }
        panel.panel->show();
        QApplication::processEvents();
        for (auto _ : p_state) {
            const Clock::time_point start = Clock::now();
            panel.panel->refresh();
            const double elapsed = milliseconds(start, Clock::now());
            total += elapsed;
            p_state.SetIterationTime(elapsed / 1000.0);
        }
    }
    const double mean = p_state.iterations() > 0 ? total / static_cast<double>(p_state.iterations()) : 0.0;
    const double warm = mupdfLoadOutline(10, true);
    p_state.counters["mupdf_warm_ms"] = warm;
    p_state.counters["ratio_warm"] = warm > 0 ? mean / warm : 0.0;
    ZoPDFLibrary::instance()->shutdown();
}

void BM_PaintScreen(benchmark::State &p_state)
{
    if (!startEngine(p_state))
        return;
    {
        Panel panel;
        panel.panel->show();
        QApplication::processEvents();
        QWidget *viewport = panel.panel->treeView()->viewport();
        for (auto _ : p_state) {
            const Clock::time_point start = Clock::now();
            viewport->repaint();
            p_state.SetIterationTime(milliseconds(start, Clock::now()) / 1000.0);
        }
    }
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

BENCHMARK(BM_FirstShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RefreshWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PaintScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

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

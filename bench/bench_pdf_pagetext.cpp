// A drag of 100 steps from a dense page's top-left corner to its bottom-right corner: each
// step selects by rectangle through the page's text layer and takes the selection's lines and
// text, as the selection tool does while the mouse moves. Beside it, MuPDF's own structured
// text selects between the same two points (fz_highlight_selection and fz_copy_selection).
// Both report the time per step; the goal is under 2 ms.
#include "bench/zobenchdocument.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfpagetext.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <cstdio>
#include <string>

namespace {

constexpr int Steps = 100;
constexpr int LinesPerPage = 60;
constexpr int WordsPerLine = 13;

const char *const Vocabulary[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit",
                                  "sed", "do", "eiusmod", "tempor", "incididunt", "ut", "labore", "et", "dolore",
                                  "magna", "aliqua", "quartz", "enim", "ad", "minim", "veniam", "quis", "nostrud"};
constexpr int VocabularySize = sizeof(Vocabulary) / sizeof(Vocabulary[0]);

// About 4,500 characters of 9-point text in kerned TJ arrays.
std::string pageContent(int p_page)
{
    std::string content = "BT /F1 9 Tf 11 TL 40 770 Td\n";
    unsigned seed = static_cast<unsigned>(p_page) * 2654435761u + 7;
    for (int line = 0; line < LinesPerPage; ++line) {
        content += "[";
        for (int word = 0; word < WordsPerLine; ++word) {
            seed = seed * 1103515245u + 12345u;
            content += "(";
            content += Vocabulary[(seed >> 16) % VocabularySize];
            content += word + 1 < WordsPerLine ? ") -250 " : ")";
        }
        content += "] TJ T*\n";
    }
    content += "ET\n";
    return content;
}

const std::string &documentPath()
{
    static const ZoBenchDocument document("bench_pdf_pagetext", 1, pageContent);
    return document.path();
}

// The drag's corner at step p_step, in page space (y up): from near the top-left of the text
// to near the bottom-right.
QPointF dragPoint(int p_step)
{
    const double t = (p_step + 1) / double(Steps);
    return QPointF(45.0 + t * 520.0, 772.0 - t * 660.0);
}

void BM_TextLayerDrag(benchmark::State &p_state)
{
    ZoPDFDocument document(QString::fromStdString(documentPath()), QString(), nullptr);
    const QSharedPointer<ZoPDFPage> page = document.getPage(0, true).toStrongRef();
    ZoPDFPageText *text = page ? page->text() : nullptr;
    if (!text || text->charCount() < 4000) {
        p_state.SkipWithError("the page has no dense text layer");
        return;
    }
    p_state.counters["chars"] = text->charCount();
    const QPointF anchor(42.0, 775.0);
    long selected = 0;
    for (auto _ : p_state) {
        for (int step = 0; step < Steps; ++step) {
            text->selectInRect(QRectF(anchor, dragPoint(step)).normalized(), false);
            selected += text->selectionLines().size();
            QByteArray bytes;
            text->selectedText(bytes);
            selected += bytes.size();
        }
    }
    benchmark::DoNotOptimize(selected);
    p_state.counters["per_step"] =
        benchmark::Counter(Steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MuPdfDrag(benchmark::State &p_state)
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    fz_document *document = fz_open_document(ctx, documentPath().c_str());
    fz_page *page = fz_load_page(ctx, document, 0);
    fz_stext_page *text = fz_new_stext_page_from_page(ctx, page, nullptr);
    const fz_rect bounds = fz_bound_page(ctx, page);
    // MuPDF's device space has y down.
    auto device = [&bounds](const QPointF &p_point) {
        return fz_make_point(static_cast<float>(p_point.x()), static_cast<float>(bounds.y1 - p_point.y()));
    };
    const fz_point anchor = device(QPointF(42.0, 775.0));
    fz_quad quads[4096];
    long selected = 0;
    for (auto _ : p_state) {
        for (int step = 0; step < Steps; ++step) {
            const fz_point corner = device(dragPoint(step));
            selected += fz_highlight_selection(ctx, text, anchor, corner, quads, 4096);
            char *copied = fz_copy_selection(ctx, text, anchor, corner, 0);
            selected += static_cast<long>(strlen(copied));
            fz_free(ctx, copied);
        }
    }
    benchmark::DoNotOptimize(selected);
    p_state.counters["per_step"] =
        benchmark::Counter(Steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, document);
    fz_drop_context(ctx);
}

} // namespace

BENCHMARK(BM_TextLayerDrag)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_MuPdfDrag)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int p_argc, char **p_argv)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    benchmark::Initialize(&p_argc, p_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZoPDFLibrary::instance()->shutdown();
    return 0;
}

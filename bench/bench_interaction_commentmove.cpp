// One letter page with one ink comment of 100 strokes of 100 points each, in an offscreen
// view under the hand tool. Each iteration moves the comment by one unit as the end of a
// drag does (finishMove: every point written, the Rect fitted, the date set, our appearance
// drawn again, the change reported). "mupdf_ms" is MuPDF doing the same to the same file on
// its own (pdf_set_annot_ink_list with the shifted points, then pdf_update_annot, which draws
// MuPDF's appearance), per move; "ratio" is the move over that.
#include "app/zosettingvalue.h"
#include "interaction/zopdfcommentinkinteractable.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestpdfbuilder.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QApplication>
#include <QFile>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Strokes = 100;
constexpr int PointsPerStroke = 100;
// Both the benchmark's iterations and MuPDF's loop use this count, so the two means cover equally
// many moves.
constexpr int Moves = 50;

QByteArray inkPage()
{
    QByteArray list = "[";
    for (int s = 0; s < Strokes; ++s) {
        list += '[';
        // Points run right in steps of 4 while y wobbles by 0 to 2, and strokes lie 6 apart:
        // stroke 2, point 4 is at (116, 113). The largest values are x 496 and y 696, inside the
        // Rect written below.
        for (int p = 0; p < PointsPerStroke; ++p)
            list += QByteArray::number(100 + p * 4) + ' ' + QByteArray::number(100 + s * 6 + (p % 3)) + ' ';
        list += ']';
    }
    list += ']';
    ZoTestPdfBuilder builder;
    // The page's only annotation, which is why both the view and MuPDF can simply take the first
    // one.
    const int ink = builder.addObject("<< /Type /Annot /Subtype /Ink /Rect [99 99 501 701] /InkList " + list +
                                      " /C [1 0 0] /BS << /W 1 >> /F 4 >>");
    builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(ink) + ']');
    return builder.build();
}

double seconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double>(p_to - p_from).count();
}

struct MoveView
{
    explicit MoveView(const QString &p_path)
    {
        auto *document = new ZoPDFDocument(p_path, QString(), nullptr);
        documentView = std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
        for (QWidget *child : documentView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            child->hide();
        // A widget can have only one layout, so the view's own must go before the new one can be
        // installed.
        delete documentView->layout();
        auto *layout = new QVBoxLayout(documentView.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ZoPDFDocumentSingleView(documentView.get(), documentView.get(), documentView->commandManager());
        view->setFitMode(0);
        layout->addWidget(view);
        documentView->resize(700, 900);
        documentView->setActiveSingleView(view);
        documentView->show();
        // Delivers the pending show and layout events, so that the repaint after it draws at the
        // final size and the first paint stays out of the measured moves.
        QApplication::processEvents();
        view->repaint();
        FPDF_ZOANNOTATION annotation = nullptr;
        {
            // The engine is locked for this one lookup only; the block releases the mutex before
            // the interactable is built.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            annotation = FPDFZoAnnot_Get(document->engineDocument(), 0, 0);
        }
        ink = std::make_unique<ZoPDFCommentInkInteractable>(documentView.get(), annotation, 0);
    }

    // To be checked before move(), which uses the annotation without looking.
    bool isLoaded() const { return view->pdfDocument()->loadStatus() == 0 && ink->annotation(); }

    // Runs a whole drag in its order: prepare, start, one update, finish. Press and target are the
    // same in each call, so only their difference of (1, 0) matters.
    void move()
    {
        const QPointF press(300, 400);
        const QPointF to(301, 400);
        ink->prepareMove(view, press);
        ink->startMove(view, press);
        ink->updateMove(view, to, press);
        ink->finishMove(view, to, press);
    }

    // Members are destroyed from the last to the first: the interactable goes before the document
    // view it was given, and this manager, handed to that view, goes last.
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    // Not owned here: adding it to the layout makes it a child of documentView, which deletes it.
    ZoPDFDocumentSingleView *view = nullptr;
    std::unique_ptr<ZoPDFCommentInkInteractable> ink;
};

// MuPDF on its own: the ink list shifted by one unit and its appearance synthesised, per move.
double mupdfMovePerStep(const QString &p_path)
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    double perMove = -1.0;
    fz_try(ctx)
    {
        fz_register_document_handlers(ctx);
        pdf_document *document = pdf_open_document(ctx, p_path.toUtf8().constData());
        pdf_page *page = pdf_load_page(ctx, document, 0);
        pdf_annot *annot = pdf_first_annot(ctx, page);
        const int strokes = pdf_annot_ink_list_count(ctx, annot);
        // MuPDF takes the ink list as a point count per stroke and one flat array of points in
        // stroke order, here 100 counts and 10,000 points.
        std::vector<int> counts(static_cast<size_t>(strokes));
        std::vector<fz_point> points;
        for (int s = 0; s < strokes; ++s) {
            counts[size_t(s)] = pdf_annot_ink_list_stroke_count(ctx, annot, s);
            for (int p = 0; p < counts[size_t(s)]; ++p)
                points.push_back(pdf_annot_ink_list_stroke_vertex(ctx, annot, s, p));
        }
        // The clock starts once the points are read, so a move costs the shift, the writing and
        // the appearance.
        const Clock::time_point start = Clock::now();
        for (int move = 0; move < Moves; ++move) {
            // The shift adds up in this array: a point starting at x 100 is at 150 after the 50th
            // move.
            for (fz_point &point : points)
                point.x += 1.0f;
            pdf_set_annot_ink_list(ctx, annot, strokes, counts.data(), points.data());
            pdf_update_annot(ctx, annot);
        }
        perMove = seconds(start, Clock::now()) / Moves;
        fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, document);
    }
    fz_catch(ctx)
    {
        // Set again although it began at -1: fz_try rests on setjmp, and a local changed inside it
        // has no dependable value after a throw.
        perMove = -1.0;
    }
    fz_drop_context(ctx);
    return perMove;
}

void BM_InkMove(benchmark::State &p_state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ink.pdf"));
    {
        // The block closes the file, which flushes it to disk before the engine and MuPDF open it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(inkPage()) < 0) {
            p_state.SkipWithError("the document cannot be written");
            return;
        }
    }
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    {
        // Lives in an inner block so that the view and its annotation are gone before the shutdown
        // that ends the function.
        MoveView moveView(path);
        if (!moveView.isLoaded()) {
            p_state.SkipWithError("the view did not come up");
            ZoPDFLibrary::instance()->shutdown();
            return;
        }
        double total = 0.0;
        for (auto _ : p_state) {
            const Clock::time_point start = Clock::now();
            moveView.move();
            const double elapsed = seconds(start, Clock::now());
            // Summed separately because the ratio needs the mean inside this function, where the
            // benchmark library's own result is not yet at hand.
            total += elapsed;
            p_state.SetIterationTime(elapsed);
        }
        const double mupdf = mupdfMovePerStep(path);
        const double mean = p_state.iterations() > 0 ? total / double(p_state.iterations()) : 0.0;
        p_state.counters["mupdf_ms"] = mupdf * 1000.0;
        // A mean move of 3 ms against MuPDF's 2 ms gives 1.5. A failed MuPDF run returns -1, which
        // shows as a ratio of 0 and a mupdf_ms of -1000.
        p_state.counters["ratio"] = mupdf > 0.0 ? mean / mupdf : 0.0;
    }
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

// Each repetition calls BM_InkMove again and so starts from a newly written file and a new view,
// with no shift left from the one before.
BENCHMARK(BM_InkMove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Moves)->Repetitions(3);

int main(int argc, char **argv)
{
    // Must precede QApplication, which picks its platform when constructed; a value already in the
    // environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zoSetFallbackSettingValue(QStringLiteral("view/render_async"), false);
    // Installed before any benchmark runs, so it is in place when the first view is built.
    ZoPDFInteractionCreator::install();
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, and QApplication its own before that; whatever
    // is left is an error and ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

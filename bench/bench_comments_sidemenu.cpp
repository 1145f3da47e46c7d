// The comments panel on a generated document of 100 pages with 100 comments each (notes,
// squares and highlights by five authors), 20 replies and 20 review-state notes per page
// (2,000 of each), in a real window (run under xvfb-run; the offscreen platform is taken only
// when no display is set). Every iteration opens the document afresh, so that each side
// parses the file's objects itself.
// - BM_FirstShow: from the panel's first show to its first rows painted, grouped by page.
//   "read_ms" is one pass over the same freshly opened document that reads every comment's
//   author, subject, dates and contents through ZoPDFAnnotationHelper, "ratio" ours over
//   that pass (the goal is 3 at most); "mupdf_ms" is MuPDF reading the same entries straight
//   from the annotation dictionaries, "ratio_mupdf" ours over that.
#include "app/zoapplication.h"
#include "comments/zopdfcommentssidemenu.h"
#include "comments/zopdfcommenttreewidgetwithvariablerowheight.h"
#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestpdfbuilder.h"
#include "view/zopdfdocumentview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

#include <benchmark/benchmark.h>
#include <mupdf/pdf.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Times the panel against two plain reading passes over one generated PDF. The PDF is written to
// the temporary directory once per process, and the passes and the panel then open it by path.
// Each iteration runs the reading pass on a view of its own, then the MuPDF pass, then shows a
// panel on a second view; the three times are summed over the iterations and turned into averages
// and ratios at the end. Only the panel's time is reported as the benchmark's own.
constexpr int Pages = 100;
constexpr int CommentsPerPage = 100;
constexpr int RepliesPerPage = 20;
constexpr int StatesPerPage = 20;

double milliseconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double, std::milli>(p_to - p_from).count();
}

// Builds each page's annotation objects first and gathers their references, because the page's
// /Annots array has to name them. Comments come before replies and state notes, which point back
// at them through /IRT.
QByteArray commentsDocument()
{
    ZoTestPdfBuilder builder;
    const char *const authors[] = {"Alice", "bob", "Carol", "dave", "Eve"};
    const char *const states[] = {"Accepted", "Rejected", "Completed", "Cancelled", "Deferred", "Future", "None"};
    for (int page = 0; page < Pages; ++page) {
        QList<int> comments;
        QByteArray annots;
        for (int i = 0; i < CommentsPerPage; ++i) {
            // Ten columns by ten rows of 20-point squares: i = 37 gives x = 10 + 7 * 28 = 206 and
            // y = 20 + 3 * 36 = 128. The last square ends at 282 by 364, inside the 300 by 400
            // page.
            const int x = 10 + (i % 10) * 28;
            const int y = 20 + (i / 10) * 36;
            const QByteArray rect =
                "/Rect [" + QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ' + QByteArray::number(x + 20) +
                ' ' + QByteArray::number(y + 20) + ']';
            // The month runs from 10 to 12 and the day from 10 to 27, so both have two digits
            // without padding and every date exists; i = 20 gives 20241212. The author also shifts
            // with the page, so the same position has another author on the next page.
            const QByteArray identity = QByteArray(" /T (") + authors[(page + i) % 5] + ") /Subj (Comment " +
                                        QByteArray::number(i) + ") /Contents (Remark " + QByteArray::number(i) +
                                        " on page " + QByteArray::number(page + 1) +
                                        ", long enough to wrap onto a second line of the panel) /M (D:2024" +
                                        QByteArray::number(10 + i % 3) + QByteArray::number(10 + i % 18) +
                                        "120000Z) /CreationDate (D:20240101080000Z)";
            QByteArray body;
            switch (i % 3) {
            case 0:
                body = "<< /Type /Annot /Subtype /Text " + rect + identity + " >>";
                break;
            case 1:
                body = "<< /Type /Annot /Subtype /Square " + rect + identity + " /C [1 0 0] >>";
                break;
            default:
                // Corner order is upper left, upper right, lower left, lower right.
                body = "<< /Type /Annot /Subtype /Highlight " + rect + " /QuadPoints [" + QByteArray::number(x) + ' ' +
                       QByteArray::number(y + 20) + ' ' + QByteArray::number(x + 20) + ' ' +
                       QByteArray::number(y + 20) + ' ' + QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ' +
                       QByteArray::number(x + 20) + ' ' + QByteArray::number(y) + ']' + identity + " >>";
                break;
            }
            const int number = builder.addObject(body);
            // Object numbers are kept by comment index, so that the loops below can pick their
            // parents.
            comments << number;
            annots += ZoTestPdfBuilder::ref(number) + ' ';
        }
        // Replies go to every fifth comment, 0 to 95. Raising RepliesPerPage or lowering
        // CommentsPerPage needs this step changed too, or the index runs past the list.
        for (int i = 0; i < RepliesPerPage; ++i) {
            annots += ZoTestPdfBuilder::ref(builder.addObject(
                          QByteArray("<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /T (") + authors[i % 5] +
                          ") /Subj (Response) /Contents (Answer " + QByteArray::number(i) +
                          ") /M (D:20240201120000Z) /IRT " + ZoTestPdfBuilder::ref(comments[i * 5]) + " /RT /R >>")) +
                      ' ';
        }
        // Steps of 7 wrap around at 100: i = 14 picks comment 98 and i = 15 picks comment 5. As 7
        // and 100 share no factor, the 20 notes of a page land on 20 different comments.
        for (int i = 0; i < StatesPerPage; ++i) {
            annots += ZoTestPdfBuilder::ref(builder.addObject(
                          QByteArray("<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /F 30 /T (") + authors[i % 5] +
                          ") /State (" + states[i % 7] + ") /StateModel (Review) /M (D:20240202120000Z) /IRT " +
                          ZoTestPdfBuilder::ref(comments[(i * 7) % CommentsPerPage]) + " >>")) +
                      ' ';
        }
        builder.addPage("/MediaBox [0 0 300 400] /Annots [" + annots + ']', "0 0 1 rg 20 20 40 40 re f");
    }
    return builder.build();
}

const std::string &documentPath()
{
    // The lambda runs on the first call only, so generating the document is not repeated for later
    // passes.
    static const std::string path = [] {
        const QString file = QDir::temp().filePath(QStringLiteral("bench_comments_sidemenu.pdf"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(commentsDocument());
        return file.toStdString();
    }();
    return path;
}

// One freshly opened document with its view. The command manager is declared before the view that
// is given its address, so it is built first and destroyed last.
struct View
{
    View()
    {
        auto *document = new ZoPDFDocument(QString::fromStdString(documentPath()), QString(), nullptr);
        documentView = std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
    }

    bool isLoaded() const { return documentView->pdfDocument()->loadStatus() == 0; }
    FPDF_DOCUMENT engineDocument() const { return documentView->pdfDocument()->engineDocument(); }

    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
};

// The pass the panel is measured against: every comment's texts, through the comment layer.
double readPass(const View &p_view, int &p_read)
{
    FPDF_DOCUMENT document = p_view.engineDocument();
    // The clock starts before the engine lock is requested, so any wait for it counts. The lock is
    // then held for the whole pass.
    const Clock::time_point start = Clock::now();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    qint64 characters = 0;
    p_read = 0;
    for (int page = 0; page < Pages; ++page) {
        const int count = FPDFZoAnnot_Count(document, page);
        for (int i = 0; i < count; ++i) {
            FPDF_ZOANNOTATION annotation = FPDFZoAnnot_Get(document, page, i);
            // Null handles, annotations that are not comments and state notes are passed over, so
            // p_read counts just the entries whose texts were read.
            if (!annotation || !ZoPDFAnnotationHelper::isComment(annotation) || FPDFZoAnnot_IsStateAnnot(annotation))
                continue;
            characters += ZoPDFAnnotationHelper::author(annotation).size() +
                          ZoPDFAnnotationHelper::subject(annotation).size() +
                          ZoPDFAnnotationHelper::modificationDate(annotation).size() +
                          ZoPDFAnnotationHelper::creationDate(annotation).size() +
                          ZoPDFAnnotationHelper::contents(annotation).size();
            ++p_read;
        }
    }
    // Marks the sum as used; otherwise the compiler could drop work whose result nobody needs.
    benchmark::DoNotOptimize(characters);
    return milliseconds(start, Clock::now());
}

// The same entries read by MuPDF from a freshly opened document (the opening not timed).
double mupdfPass()
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        return -1.0;
    fz_register_document_handlers(ctx);
    pdf_document *document = nullptr;
    double elapsed = -1.0;
    // MuPDF leaves a failed fz_try by longjmp. Locals changed inside it and read afterwards need
    // fz_var, or their values would be unreliable there.
    fz_var(document);
    fz_var(elapsed);
    fz_try(ctx)
    {
        document = pdf_open_document(ctx, documentPath().c_str());
        // Done before the clock starts, so what counting the pages has to load is not timed.
        pdf_count_pages(ctx, document);
        const Clock::time_point start = Clock::now();
        size_t characters = 0;
        for (int page = 0; page < Pages; ++page) {
            // The dictionary and array getters return borrowed objects, so nothing in this loop is
            // dropped.
            pdf_obj *annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, document, page), PDF_NAME(Annots));
            const int count = pdf_array_len(ctx, annots);
            for (int i = 0; i < count; ++i) {
                pdf_obj *annotation = pdf_array_get(ctx, annots, i);
                // Leaves out the state notes, as the comment-layer pass does; in this document
                // they alone carry /StateModel.
                if (pdf_dict_gets(ctx, annotation, "StateModel"))
                    continue;
                // A missing key reads as an empty string, so it adds nothing to the sum.
                for (const char *key : {"T", "Subj", "M", "CreationDate", "Contents"})
                    characters += strlen(pdf_to_text_string(ctx, pdf_dict_gets(ctx, annotation, key)));
            }
        }
        benchmark::DoNotOptimize(characters);
        elapsed = milliseconds(start, Clock::now());
    }
    fz_always(ctx)
    {
        pdf_drop_document(ctx, document);
    }
    fz_catch(ctx)
    {
        elapsed = -1.0;
    }
    fz_drop_context(ctx);
    return elapsed;
}

void BM_FirstShow(benchmark::State &p_state)
{
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    double total = 0.0;
    double read = 0.0;
    double mupdf = 0.0;
    int rows = 0;
    int comments = 0;
    for (auto _ : p_state) {
        {
            // The inner block closes this view before the other passes start, so the panel does
            // not find a document whose objects are already parsed.
            View reference;
            if (!reference.isLoaded()) {
                p_state.SkipWithError("the document did not open");
                break;
            }
            read += readPass(reference, comments);
        }
        mupdf += mupdfPass();
        // The panel is declared after the view it works on, and so is destroyed before it.
        View view;
        ZoPDFCommentsSideMenu panel(nullptr, view.documentView.get());
        panel.resize(300, 800);
        // Handles events already waiting, so that they do not fall into the measured span.
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        panel.show();
        // repaint() paints at once, where update() would only queue the painting and the clock
        // would stop too early.
        panel.tree()->viewport()->repaint();
        const double elapsed = milliseconds(start, Clock::now());
        total += elapsed;
        // The benchmark library expects seconds, the measurement is in milliseconds.
        p_state.SetIterationTime(elapsed / 1000.0);
        rows = 0;
        // Adds up the direct children of the page groups; deeper levels are not counted.
        for (int i = 0; i < panel.tree()->topLevelItemCount(); ++i)
            rows += panel.tree()->topLevelItem(i)->childCount();
    }
    // Avoids dividing by zero when no iteration was run.
    const double runs = p_state.iterations() > 0 ? static_cast<double>(p_state.iterations()) : 1.0;
    p_state.counters["listed"] = rows;
    p_state.counters["read_comments"] = comments;
    p_state.counters["read_ms"] = read / runs;
    // Both sums cover the same iterations, so the averages cancel out: 90 ms in total over 45 ms
    // of reading gives 2.
    p_state.counters["ratio"] = read > 0 ? total / read : 0.0;
    p_state.counters["mupdf_ms"] = mupdf / runs;
    p_state.counters["ratio_mupdf"] = mupdf > 0 ? total / mupdf : 0.0;
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

// UseManualTime takes the time from SetIterationTime, which leaves the reference passes and the
// set-up out of it.
BENCHMARK(BM_FirstShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // Has to come before the application object, as Qt chooses its platform plugin while that is
    // constructed. A platform that is already set is left alone.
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

// One letter page carrying 5,000 comments (squares, ink, highlights, notes and lines) and
// 2,000 links, shown at 100 % in an offscreen single view under the hand tool. Each
// iteration is one hover step: a mouse move without buttons handed to the interaction
// manager (the annotation under the mouse read afresh from the page, its interactable and
// the cursor), stepping through 200 points on the page's diagonal. The goal is under 4 ms
// a step, a quarter of a 60 Hz frame. "mupdf_walk_ms" is MuPDF's own walk over the same
// page's annotation and link rectangles (page loaded once, as a MuPDF viewer keeps it),
// testing the same point, per step; "ratio" is the step over that walk.
#include "app/zosettingvalue.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestpdfbuilder.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdfinteractionmanagerinterface.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using Graph = ZoPDFDocSingleViewTransformGraph;

constexpr int CommentCount = 5000;
constexpr int LinkCount = 2000;
constexpr int Steps = 200;

QByteArray rectOf(double p_x, double p_y, double p_w, double p_h)
{
    return "/Rect [" + QByteArray::number(p_x) + ' ' + QByteArray::number(p_y) + ' ' + QByteArray::number(p_x + p_w)
           + ' ' + QByteArray::number(p_y + p_h) + "] ";
}

// Small comments spread over the page in a 50 x 100 grid, each kind in turn.
QByteArray comment(int p_index)
{
    const double x = 10.0 + (p_index % 50) * 11.8;
    const double y = 10.0 + (p_index / 50) * 7.7;
    const QByteArray rect = rectOf(x, y, 8.0, 5.0);
    const QByteArray x1 = QByteArray::number(x), y1 = QByteArray::number(y);
    const QByteArray x2 = QByteArray::number(x + 8.0), y2 = QByteArray::number(y + 5.0);
    switch (p_index % 5) {
    case 0:
        return "<< /Type /Annot /Subtype /Square " + rect + "/C [0 0 1] >>";
    case 1:
        return "<< /Type /Annot /Subtype /Ink " + rect + "/InkList [[" + x1 + ' ' + y1 + ' ' + x2 + ' ' + y2
               + "]] /C [0 0.5 0] >>";
    case 2:
        return "<< /Type /Annot /Subtype /Highlight " + rect + "/QuadPoints [" + x1 + ' ' + y2 + ' ' + x2 + ' ' + y2
               + ' ' + x1 + ' ' + y1 + ' ' + x2 + ' ' + y1 + "] >>";
    case 3:
        return "<< /Type /Annot /Subtype /Text " + rect + "/Name /Comment >>";
    default:
        return "<< /Type /Annot /Subtype /Line " + rect + "/L [" + x1 + ' ' + y1 + ' ' + x2 + ' ' + y2 + "] >>";
    }
}

QByteArray link(int p_index)
{
    const double x = 14.0 + (p_index % 40) * 14.7;
    const double y = 12.0 + (p_index / 40) * 15.4;
    return "<< /Type /Annot /Subtype /Link " + rectOf(x, y, 9.0, 4.0) + "/Border [0 0 0] /Dest [0 /Fit] >>";
}

QByteArray crowdedPage()
{
    ZoTestPdfBuilder builder;
    QByteArray refs;
    for (int i = 0; i < CommentCount; ++i)
        refs += ZoTestPdfBuilder::ref(builder.addObject(comment(i))) + ' ';
    for (int i = 0; i < LinkCount; ++i)
        refs += ZoTestPdfBuilder::ref(builder.addObject(link(i))) + ' ';
    builder.addPage("/MediaBox [0 0 612 792] /Annots [" + refs + "]");
    return builder.build();
}

double seconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double>(p_to - p_from).count();
}

// Step i's point on the page's diagonal, page space.
QPointF stepPoint(int p_step)
{
    const double t = (p_step % Steps + 0.5) / Steps;
    return QPointF(612.0 * t, 792.0 * t);
}

// A shown document view at 100 % whose single view holds the whole page.
struct HoverView
{
    explicit HoverView(const QString &p_path)
    {
        auto *document = new ZoPDFDocument(p_path, QString(), nullptr);
        documentView = std::make_unique<ZoPDFDocumentView>(nullptr, document, &root);
        for (QWidget *child : documentView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            child->hide();
        delete documentView->layout();
        auto *layout = new QVBoxLayout(documentView.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ZoPDFDocumentSingleView(documentView.get(), documentView.get(), documentView->commandManager());
        view->setFitMode(0);
        layout->addWidget(view);
        documentView->resize(700, 900);
        documentView->setActiveSingleView(view);
        documentView->show();
        QApplication::processEvents();
        view->setZoom(1.0);
        view->repaint();
    }

    bool isLoaded() const { return view->pdfDocument()->loadStatus() == 0; }

    void hover(int p_step)
    {
        int page = 0;
        const QPointF at =
            view->mapPoint(stepPoint(p_step), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page, false);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        move.setAccepted(false);
        documentView->interactionManager()->mouseMoveEvent(view, &move);
    }

    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> documentView;
    ZoPDFDocumentSingleView *view = nullptr;
};

// MuPDF's walk: every annotation's and link's rectangle tested against the point, per step.
double mupdfWalkPerStep(const QString &p_path)
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    double perStep = -1.0;
    fz_try(ctx)
    {
        fz_register_document_handlers(ctx);
        fz_document *document = fz_open_document(ctx, p_path.toUtf8().constData());
        pdf_page *page = pdf_page_from_fz_page(ctx, fz_load_page(ctx, document, 0));
        fz_link *links = fz_load_links(ctx, &page->super);
        int hits = 0;
        const Clock::time_point start = Clock::now();
        for (int step = 0; step < Steps; ++step) {
            const QPointF p = stepPoint(step);
            const fz_point point = fz_make_point(float(p.x()), float(792.0 - p.y()));
            for (pdf_annot *annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot)) {
                if (fz_is_point_inside_rect(point, pdf_bound_annot(ctx, annot)))
                    ++hits;
            }
            for (fz_link *l = links; l; l = l->next) {
                if (fz_is_point_inside_rect(point, l->rect))
                    ++hits;
            }
        }
        perStep = seconds(start, Clock::now()) / Steps;
        benchmark::DoNotOptimize(hits);
        fz_drop_link(ctx, links);
        fz_drop_page(ctx, &page->super);
        fz_drop_document(ctx, document);
    }
    fz_catch(ctx) { perStep = -1.0; }
    fz_drop_context(ctx);
    return perStep;
}

void BM_HoverStep(benchmark::State &p_state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crowded.pdf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(crowdedPage()) < 0) {
            p_state.SkipWithError("the document cannot be written");
            return;
        }
    }
    if (!ZoPDFLibrary::instance()->initialize()) {
        p_state.SkipWithError("the engine does not start");
        return;
    }
    {
        HoverView hoverView(path);
        if (!hoverView.isLoaded()) {
            p_state.SkipWithError("the view did not come up");
            ZoPDFLibrary::instance()->shutdown();
            return;
        }
        int step = 0;
        double total = 0.0;
        for (auto _ : p_state) {
            const Clock::time_point start = Clock::now();
            hoverView.hover(step++);
            const double elapsed = seconds(start, Clock::now());
            total += elapsed;
            p_state.SetIterationTime(elapsed);
        }
        const double walk = mupdfWalkPerStep(path);
        const double mean = p_state.iterations() > 0 ? total / double(p_state.iterations()) : 0.0;
        p_state.counters["mupdf_walk_ms"] = walk * 1000.0;
        p_state.counters["ratio"] = walk > 0.0 ? mean / walk : 0.0;
    }
    ZoPDFLibrary::instance()->shutdown();
}

} // namespace

BENCHMARK(BM_HoverStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Steps)->Repetitions(3);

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
    return 0;
}

// Loading and drawing pages with many comments: the first time, when none has an appearance
// (the layer draws and writes its own before MuPDF loads the page; MuPDF alone makes
// display-only ones while it loads), and again from the saved file, where every comment has
// the layer's appearance and the page-load hook only looks. Times are per page, opening the
// document included, beside the same work done by MuPDF directly. Last, pages of free-text
// comments, which MuPDF draws from copies of their dictionaries, with and without handles
// that must follow those copies.
#include "engine/engine_internal.h"
#include "engine/fpdf_save.h"
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/fpdf_zoannotap.h"
#include "tests/support/zotestpdfbuilder.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <QByteArray>

#include <vector>

namespace {

// Compares page loading and drawing through the engine layer with MuPDF on the same generated
// bytes. Three inputs are built on demand and cached for the process: comments without
// appearances, the copy the layer saves after drawing those, and free-text comments. The layer and
// MuPDF passes each open an input, draw all its pages into a pixel buffer that the benchmark
// reuses, and close it. Layer benchmarks need the library initialised and the appearance
// generation installed before they ask for the saved copy, since the first request creates it.
constexpr int PageCount = 20;
constexpr int CommentsPerPage = 100;

// Squares, ink, highlights, notes and lines in turn over a letter page.
QByteArray comment(int p_index)
{
    // Ten columns by ten rows of 40 by 30 points: index 37 gives x = 30 + 7 * 55 = 415 and y = 40
    // + 3 * 70 = 250. The last comment ends at 565 by 700, inside the 612 by 792 page.
    const QByteArray x = QByteArray::number(30 + (p_index % 10) * 55);
    const QByteArray y = QByteArray::number(40 + (p_index / 10) * 70);
    const QByteArray x2 = QByteArray::number(30 + (p_index % 10) * 55 + 40);
    const QByteArray y2 = QByteArray::number(40 + (p_index / 10) * 70 + 30);
    const QByteArray rect = "/Rect [" + x + " " + y + " " + x2 + " " + y2 + "] ";
    // Five kinds over ten columns put the same kind in a whole column, and 20 of each kind on a
    // page of 100.
    switch (p_index % 5) {
    case 0:
        return "<< /Type /Annot /Subtype /Square " + rect + "/IC [1 0 0] /C [0 0 1] >>";
    case 1:
        // One stroke through three points: lower left, upper right, upper left.
        return "<< /Type /Annot /Subtype /Ink " + rect + "/InkList [[" + x + " " + y + " " + x2 + " " + y2 + " " + x
               + " " + y2 + "]] /C [0 0.5 0] /BS << /W 2 >> >>";
    case 2:
        return "<< /Type /Annot /Subtype /Highlight " + rect + "/QuadPoints [" + x + " " + y2 + " " + x2 + " " + y2
               + " " + x + " " + y + " " + x2 + " " + y + "] >>";
    case 3:
        return "<< /Type /Annot /Subtype /Text " + rect + "/Name /Comment >>";
    default:
        return "<< /Type /Annot /Subtype /Line " + rect + "/L [" + x + " " + y + " " + x2 + " " + y2
               + "] /LE [/OpenArrow /Circle] /BS << /W 1 >> >>";
    }
}

QByteArray commentsDocument()
{
    ZoTestPdfBuilder builder;
    for (int page = 0; page < PageCount; ++page) {
        QByteArray refs;
        for (int index = 0; index < CommentsPerPage; ++index)
            refs += ZoTestPdfBuilder::ref(builder.addObject(comment(index))) + " ";
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + refs + "]", "0 0 1 rg 10 10 50 50 re f");
    }
    return builder.build();
}

const QByteArray &withoutAppearances()
{
    static const QByteArray bytes = commentsDocument();
    return bytes;
}

// Collects a saved document in memory. The engine calls WriteBlock with a pointer to the base
// structure, which is cast back to reach the bytes; a save may come in several blocks, so each is
// appended, and returning 1 reports success.
struct Writer : FPDF_FILEWRITE
{
    QByteArray bytes;
    Writer()
    {
        version = 1;
        WriteBlock = [](FPDF_FILEWRITE *p_this, const void *p_data, unsigned long p_size) {
            static_cast<Writer *>(p_this)->bytes.append(static_cast<const char *>(p_data), static_cast<int>(p_size));
            return 1;
        };
    }
};

// Every page of the document loaded and drawn once through the layer, comments included.
void drawPages(FPDF_DOCUMENT p_document, std::vector<unsigned char> &p_pixels)
{
    // The bitmap draws straight into the caller's buffer, which must hold 612 * 792 * 4 =
    // 1,938,816 bytes. Destroying the bitmap leaves that buffer alone.
    FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(612, 792, FPDFBitmap_BGRx, p_pixels.data(), 612 * 4);
    for (int index = 0; index < PageCount; ++index) {
        FPDF_PAGE page = FPDF_LoadPage(p_document, index);
        // The bitmap is shared by all pages, so each starts from white; otherwise the previous
        // page would show through.
        FPDFBitmap_FillRect(bitmap, 0, 0, 612, 792, 0xFFFFFFFF);
        // Without FPDF_ANNOT the comments would not be drawn.
        FPDF_RenderPageBitmap(bitmap, page, 0, 0, 612, 792, 0, FPDF_ANNOT);
        FPDF_ClosePage(page);
    }
    FPDFBitmap_Destroy(bitmap);
}

// Every page loaded and drawn once through the layer.
void layerPass(const QByteArray &p_bytes, std::vector<unsigned char> &p_pixels, Writer *p_saveTo = nullptr)
{
    // The document reads from p_bytes while it is open, so they have to stay in place until it is
    // closed below.
    FPDF_DOCUMENT document = FPDF_LoadMemDocument64(p_bytes.constData(), static_cast<size_t>(p_bytes.size()), nullptr);
    drawPages(document, p_pixels);
    // Saving comes after the drawing because the appearances are written as the pages load; a copy
    // saved earlier would lack them.
    if (p_saveTo)
        FPDF_SaveAsCopy(document, p_saveTo, 0);
    FPDF_CloseDocument(document);
}

// The first call runs a layer pass and so needs the engine started with its appearance generation.
// Later calls return the cached bytes and need neither.
const QByteArray &withAppearances()
{
    static const QByteArray bytes = [] {
        std::vector<unsigned char> pixels(612 * 792 * 4);
        Writer writer;
        layerPass(withoutAppearances(), pixels, &writer);
        return writer.bytes;
    }();
    return bytes;
}

// The MuPDF counterpart of layerPass, with the same page size and buffer and the same white start,
// so that the times can be compared.
void mupdfPass(fz_context *p_ctx, const QByteArray &p_bytes, std::vector<unsigned char> &p_pixels)
{
    fz_stream *stream = fz_open_memory(p_ctx, reinterpret_cast<const unsigned char *>(p_bytes.constData()),
                                       static_cast<size_t>(p_bytes.size()));
    pdf_document *document = pdf_open_document_with_stream(p_ctx, stream);
    // Three colours and alpha make four bytes a pixel, matching the 612 * 4 stride. The samples
    // stay the caller's; dropping the pixmap does not free them.
    fz_pixmap *pixmap = fz_new_pixmap_with_data(p_ctx, fz_device_bgr(p_ctx), 612, 792, nullptr, 1, 612 * 4,
                                                p_pixels.data());
    for (int index = 0; index < PageCount; ++index) {
        pdf_page *page = pdf_load_page(p_ctx, document, index);
        fz_clear_pixmap_with_value(p_ctx, pixmap, 0xFF);
        fz_device *device = fz_new_draw_device(p_ctx, fz_identity, pixmap);
        // The identity matrix maps one point to one pixel, so the 612 by 792 page just fills the
        // pixmap.
        fz_run_page(p_ctx, &page->super, device, fz_identity, nullptr);
        // Closing finishes pending drawing and has to come before the drop.
        fz_close_device(p_ctx, device);
        fz_drop_device(p_ctx, device);
        fz_drop_page(p_ctx, &page->super);
    }
    fz_drop_pixmap(p_ctx, pixmap);
    pdf_drop_document(p_ctx, document);
    // The document holds its own reference to the stream, so this one is dropped separately.
    fz_drop_stream(p_ctx, stream);
}

void perPage(benchmark::State &p_state)
{
    // The rate is pages times iterations over time, and kInvert turns it into time per page: 10
    // iterations in 2 s are 200 pages, or 0.01 s each.
    p_state.counters["per_page"] = benchmark::Counter(PageCount, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

void BM_LayerFirstLoad(benchmark::State &p_state)
{
    FPDF_InitLibrary();
    FPDF_ZoInstallAppearanceGeneration();
    // Allocated once outside the loop, so the buffer's allocation is not part of any iteration.
    std::vector<unsigned char> pixels(612 * 792 * 4);
    for (auto _ : p_state)
        layerPass(withoutAppearances(), pixels);
    perPage(p_state);
    FPDF_DestroyLibrary();
}

void BM_MuPdfFirstLoad(benchmark::State &p_state)
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    std::vector<unsigned char> pixels(612 * 792 * 4);
    for (auto _ : p_state)
        mupdfPass(ctx, withoutAppearances(), pixels);
    perPage(p_state);
    fz_drop_context(ctx);
}

void BM_LayerWithAppearances(benchmark::State &p_state)
{
    FPDF_InitLibrary();
    FPDF_ZoInstallAppearanceGeneration();
    // Fetched before the loop, so that making the saved copy is not timed.
    const QByteArray &bytes = withAppearances();
    std::vector<unsigned char> pixels(612 * 792 * 4);
    for (auto _ : p_state)
        layerPass(bytes, pixels);
    perPage(p_state);
    FPDF_DestroyLibrary();
}

// The same without the page-load hook: what looking for missing appearances costs.
void BM_LayerWithAppearancesNoHook(benchmark::State &p_state)
{
    FPDF_InitLibrary();
    FPDF_ZoInstallAppearanceGeneration();
    // The copy has to be fetched while the hook is still in place. When this benchmark runs alone
    // it is the first to ask for it, and without the hook the cached bytes would be made without
    // the generated appearances.
    const QByteArray &bytes = withAppearances();
    zo_engine_set_page_load_hook(nullptr);
    std::vector<unsigned char> pixels(612 * 792 * 4);
    for (auto _ : p_state)
        layerPass(bytes, pixels);
    perPage(p_state);
    // Puts back the hook that was taken out above.
    FPDF_ZoInstallAppearanceGeneration();
    FPDF_DestroyLibrary();
}

void BM_MuPdfWithAppearances(benchmark::State &p_state)
{
    // The engine runs here just to produce the saved copy. It is shut down before the timing, and
    // the cached bytes outlive it.
    FPDF_InitLibrary();
    FPDF_ZoInstallAppearanceGeneration();
    const QByteArray &bytes = withAppearances();
    FPDF_DestroyLibrary();
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    std::vector<unsigned char> pixels(612 * 792 * 4);
    for (auto _ : p_state)
        mupdfPass(ctx, bytes, pixels);
    perPage(p_state);
    fz_drop_context(ctx);
}

// Free-text comments have no generator of the layer's: MuPDF draws them from copies it
// makes at page load, and handles taken before the load follow those copies.
const QByteArray &freeTextDocument()
{
    static const QByteArray bytes = [] {
        ZoTestPdfBuilder builder;
        for (int page = 0; page < PageCount; ++page) {
            QByteArray refs;
            for (int index = 0; index < CommentsPerPage; ++index) {
                const QByteArray x = QByteArray::number(30 + (index % 10) * 55);
                const QByteArray y = QByteArray::number(40 + (index / 10) * 70);
                refs += ZoTestPdfBuilder::ref(builder.addObject(
                            "<< /Type /Annot /Subtype /FreeText /Rect [" + x + " " + y + " " + x + " " + y
                            + "] /DA (/Helv 10 Tf 0 g) /Contents (note " + QByteArray::number(index) + ") >>"))
                        + " ";
            }
            builder.addPage("/MediaBox [0 0 612 792] /Annots [" + refs + "]");
        }
        return builder.build();
    }();
    return bytes;
}

void freeTextPass(std::vector<unsigned char> &p_pixels, bool p_takeHandles)
{
    const QByteArray &bytes = freeTextDocument();
    FPDF_DOCUMENT document = FPDF_LoadMemDocument64(bytes.constData(), static_cast<size_t>(bytes.size()), nullptr);
    // Taking the handles has to precede drawPages, which loads the pages; only then do they exist
    // when the copies are made. This is 20 * 100 = 2,000 calls a pass, and their cost is part of
    // the measurement.
    if (p_takeHandles) {
        for (int page = 0; page < PageCount; ++page) {
            for (int index = 0; index < CommentsPerPage; ++index)
                benchmark::DoNotOptimize(FPDFZoAnnot_Get(document, page, index));
        }
    }
    drawPages(document, p_pixels);
    FPDF_CloseDocument(document);
}

// Shared body of both free-text benchmarks. They differ in p_takeHandles alone, so the gap between
// their times is the cost of taking the handles and having them follow.
void layerFreeText(benchmark::State &p_state, bool p_takeHandles)
{
    FPDF_InitLibrary();
    FPDF_ZoInstallAppearanceGeneration();
    std::vector<unsigned char> pixels(612 * 792 * 4);
    for (auto _ : p_state)
        freeTextPass(pixels, p_takeHandles);
    perPage(p_state);
    FPDF_DestroyLibrary();
}

// Every comment's handle taken before its page loads: the handles follow MuPDF's copies.
void BM_LayerFreeTextHandlesFollow(benchmark::State &p_state)
{
    layerFreeText(p_state, true);
}

void BM_LayerFreeTextNoHandles(benchmark::State &p_state)
{
    layerFreeText(p_state, false);
}

// Baseline for the two free-text benchmarks above: the same bytes, drawn without the layer.
void BM_MuPdfFreeText(benchmark::State &p_state)
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    std::vector<unsigned char> pixels(612 * 792 * 4);
    for (auto _ : p_state)
        mupdfPass(ctx, freeTextDocument(), pixels);
    perPage(p_state);
    fz_drop_context(ctx);
}

} // namespace

// No iteration count is fixed, so the library repeats each benchmark until its time is steady
// enough to report.
BENCHMARK(BM_LayerFirstLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuPdfFirstLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerWithAppearances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerWithAppearancesNoHook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuPdfWithAppearances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerFreeTextHandlesFollow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerFreeTextNoHandles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuPdfFreeText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

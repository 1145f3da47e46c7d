// Renders page N of a document at 96 and 150 dpi through FPDF_RenderPageBitmap into a
// QImage, and the same page with MuPDF directly (fz_new_pixmap_from_page), so that the
// layer's cost per page shows as the ratio of the two. The input is a generated 300-page
// document of text and vector graphics, or the PDF named by ZO_BENCH_PDF; ZO_BENCH_PAGE
// picks the page (default: the middle one).
#include "bench/zobenchdocument.h"
#include "engine/fpdf_view.h"

#include <mupdf/fitz.h>

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int GeneratedPages = 300;

// The benchmark's input, made once: the file ZO_BENCH_PDF names, or the generated document.
const std::string &inputPath()
{
    static const std::string given = std::getenv("ZO_BENCH_PDF") ? std::getenv("ZO_BENCH_PDF") : "";
    if (!given.empty())
        return given;
    static const ZoBenchDocument generated("bench_engine_render", GeneratedPages, ZoBenchDocument::textAndDrawingPage);
    return generated.path();
}

int pageToRender(int p_pageCount)
{
    const char *given = std::getenv("ZO_BENCH_PAGE");
    const int page = given && *given ? std::atoi(given) : p_pageCount / 2;
    return page >= 0 && page < p_pageCount ? page : 0;
}

// Pixels for a page of the size in points at the resolution, as the document model rounds.
int pixels(double p_points, double p_dpi)
{
    return static_cast<int>(std::ceil(static_cast<float>(p_points * p_dpi / 72.0)));
}

void layerRender(benchmark::State &p_state)
{
    const double dpi = static_cast<double>(p_state.range(0));
    FPDF_InitLibrary();
    FPDF_DOCUMENT document = FPDF_LoadDocument(inputPath().c_str(), nullptr);
    if (!document) {
        p_state.SkipWithError("the document does not open");
        return;
    }
    const int index = pageToRender(FPDF_GetPageCount(document));
    FPDF_PAGE page = FPDF_LoadPage(document, index);
    const int width = pixels(FPDF_GetPageWidth(page), dpi);
    const int height = pixels(FPDF_GetPageHeight(page), dpi);
    const QImage::Format format = p_state.range(1) ? QImage::Format_RGB32 : QImage::Format_ARGB32;
    for (auto _ : p_state) {
        QImage image(width, height, format);
        image.fill(Qt::white);
        FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(width, height,
                                                 format == QImage::Format_RGB32 ? FPDFBitmap_BGRx : FPDFBitmap_BGRA,
                                                 image.bits(), image.bytesPerLine());
        FPDF_RenderPageBitmap(bitmap, page, 0, 0, width, height, 0, FPDF_ANNOT);
        FPDFBitmap_Destroy(bitmap);
        benchmark::DoNotOptimize(image.constBits());
    }
    p_state.counters["page"] = index;
    p_state.counters["pixels"] = static_cast<double>(width) * height;
    FPDF_ClosePage(page);
    FPDF_CloseDocument(document);
    FPDF_DestroyLibrary();
}

void mupdfRender(benchmark::State &p_state)
{
    const double dpi = static_cast<double>(p_state.range(0));
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    fz_document *document = nullptr;
    fz_page *page = nullptr;
    int index = 0;
    fz_var(document);
    fz_var(page);
    fz_try(ctx)
    {
        document = fz_open_document(ctx, inputPath().c_str());
        index = pageToRender(fz_count_pages(ctx, document));
        page = fz_load_page(ctx, document, index);
    }
    fz_catch(ctx)
    {
        p_state.SkipWithError("the document does not open");
    }
    if (page) {
        const fz_matrix scale = fz_scale(static_cast<float>(dpi / 72.0), static_cast<float>(dpi / 72.0));
        // With alpha the pixmap has the four bytes per pixel a QImage has; without it MuPDF
        // clears to white itself, as a viewer rendering opaque pages would.
        const int alpha = static_cast<int>(p_state.range(1));
        for (auto _ : p_state) {
            fz_pixmap *pixmap = nullptr;
            fz_var(pixmap);
            fz_try(ctx)
            {
                pixmap = fz_new_pixmap_from_page(ctx, page, scale, fz_device_bgr(ctx), alpha);
            }
            fz_catch(ctx)
            {
                p_state.SkipWithError("rendering failed");
                break;
            }
            benchmark::DoNotOptimize(pixmap->samples);
            fz_drop_pixmap(ctx, pixmap);
        }
        p_state.counters["page"] = index;
    }
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, document);
    fz_drop_context(ctx);
}

// The QImage formats the layer renders into without a copy, with their bitmap formats.
struct ImageFormat
{
    QImage::Format image;
    int bitmap;
};
constexpr ImageFormat ImageFormats[] = {
    {QImage::Format_ARGB32, FPDFBitmap_BGRA},
    {QImage::Format_RGB32, FPDFBitmap_BGRx},
    {QImage::Format_ARGB32_Premultiplied, FPDFBitmap_BGRA_Premul},
};

// Both renders in turn in one loop, so that both see the same load on the machine; the
// counter "ratio" is the layer's time over MuPDF's (MuPDF rendering with alpha, the same
// four bytes per pixel as the QImage). Second argument: the QImage format (ImageFormats).
void pairedRatio(benchmark::State &p_state)
{
    using Clock = std::chrono::steady_clock;
    const double dpi = static_cast<double>(p_state.range(0));
    FPDF_InitLibrary();
    FPDF_DOCUMENT document = FPDF_LoadDocument(inputPath().c_str(), nullptr);
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    fz_document *direct = nullptr;
    fz_page *directPage = nullptr;
    fz_var(direct);
    fz_var(directPage);
    fz_try(ctx)
    {
        direct = fz_open_document(ctx, inputPath().c_str());
        directPage = fz_load_page(ctx, direct, pageToRender(fz_count_pages(ctx, direct)));
    }
    fz_catch(ctx)
    {
        directPage = nullptr;
    }
    if (!document || !directPage) {
        p_state.SkipWithError("the document does not open");
    } else {
        FPDF_PAGE page = FPDF_LoadPage(document, pageToRender(FPDF_GetPageCount(document)));
        const int width = pixels(FPDF_GetPageWidth(page), dpi);
        const int height = pixels(FPDF_GetPageHeight(page), dpi);
        const fz_matrix scale = fz_scale(static_cast<float>(dpi / 72.0), static_cast<float>(dpi / 72.0));
        const ImageFormat format = ImageFormats[p_state.range(1)];
        double layerSeconds = 0;
        double directSeconds = 0;
        for (auto _ : p_state) {
            const Clock::time_point start = Clock::now();
            QImage image(width, height, format.image);
            image.fill(Qt::white);
            FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(width, height, format.bitmap, image.bits(), image.bytesPerLine());
            FPDF_RenderPageBitmap(bitmap, page, 0, 0, width, height, 0, FPDF_ANNOT);
            FPDFBitmap_Destroy(bitmap);
            benchmark::DoNotOptimize(image.constBits());
            const Clock::time_point middle = Clock::now();
            fz_pixmap *pixmap = fz_new_pixmap_from_page(ctx, directPage, scale, fz_device_bgr(ctx), 1);
            benchmark::DoNotOptimize(pixmap->samples);
            fz_drop_pixmap(ctx, pixmap);
            const Clock::time_point end = Clock::now();
            layerSeconds += std::chrono::duration<double>(middle - start).count();
            directSeconds += std::chrono::duration<double>(end - middle).count();
            p_state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        }
        p_state.counters["ratio"] = directSeconds > 0 ? layerSeconds / directSeconds : 0;
        FPDF_ClosePage(page);
    }
    fz_drop_page(ctx, directPage);
    fz_drop_document(ctx, direct);
    fz_drop_context(ctx);
    FPDF_CloseDocument(document);
    FPDF_DestroyLibrary();
}

} // namespace

// Second argument: 0 renders into a QImage of Format_ARGB32 (layer) or an opaque pixmap of
// three bytes per pixel (MuPDF); 1 into Format_RGB32 (layer) or a pixmap with alpha (MuPDF).
BENCHMARK(layerRender)->ArgNames({"dpi", "rgb32"})->Args({96, 0})->Args({150, 0})->Args({96, 1})->Args({150, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(mupdfRender)->ArgNames({"dpi", "alpha"})->Args({96, 0})->Args({150, 0})->Args({96, 1})->Args({150, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(pairedRatio)
    ->ArgNames({"dpi", "format"})
    ->ArgsProduct({{96, 150}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// One keystroke in a text field on the render benchmark's heavy page (tens of thousands of
// path segments, text, an image, a shading, transparency), measured as the user feels it: the
// character reaches the field, its appearance is made anew, the host is asked to repaint the
// field's rectangle, and that rectangle is rendered at 150 dpi from the page's display lists.
// Beside it, in the same run: a full render of the page from its cached lists and a first
// render that records them, so that the keystroke shows against what a whole page costs. A
// keystroke must not drop the page content's lists: were it to, its repaint would record them
// again and cost a first render.
#include "bench/zobenchdocument.h"
#include "engine/fpdf_formfill.h"
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zorender.h"
#include "tests/support/zotestdrawings.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int HeavySegments = 20000;
constexpr double Dpi = 150;

double seconds(Clock::time_point p_from, Clock::time_point p_to)
{
    return std::chrono::duration<double>(p_to - p_from).count();
}

const std::string &formPath()
{
    static const ZoBenchDocument document("bench_formtyping_heavy",
                                          ZoTestDrawings::heavyDocumentWithField(1, HeavySegments, true));
    return document.path();
}

struct Repaint
{
    double left = 0, top = 0, right = 0, bottom = 0;
    int count = 0;
};

Repaint g_repaint;

void onInvalidate(FPDF_FORMFILLINFO *, FPDF_PAGE, double p_left, double p_top, double p_right, double p_bottom)
{
    g_repaint = Repaint{p_left, p_top, p_right, p_bottom, g_repaint.count + 1};
}

// Renders the page area of the rectangle (page space) at the resolution into an image of its
// size, with the form fields, as the view repaints a part of a page.
void renderArea(FPDF_PAGE p_page, FPDF_FORMHANDLE p_form, double p_left, double p_top, double p_right,
                double p_bottom)
{
    const double scale = Dpi / 72.0;
    const double pageHeight = FPDF_GetPageHeight(p_page);
    const int x = static_cast<int>(std::floor(p_left * scale));
    const int y = static_cast<int>(std::floor((pageHeight - p_top) * scale));
    const int width = static_cast<int>(std::ceil((p_right - p_left) * scale)) + 1;
    const int height = static_cast<int>(std::ceil((p_top - p_bottom) * scale)) + 1;
    const int pageWidth = static_cast<int>(std::ceil(FPDF_GetPageWidth(p_page) * scale));
    const int pageHeightPixels = static_cast<int>(std::ceil(pageHeight * scale));
    QImage image(width, height, QImage::Format_RGB32);
    FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(width, height, FPDFBitmap_BGRx, image.bits(), image.bytesPerLine());
    FPDF_ZORENDER render = FPDF_ZoPrepareRender(bitmap, p_page, p_form, -x, -y, pageWidth, pageHeightPixels, 0,
                                                FPDF_ANNOT, FPDF_ZORENDER_FILL_WHITE);
    FPDF_ZoDrawPreparedRender(render, 0);
    FPDF_ZoClosePreparedRender(render);
    FPDFBitmap_Destroy(bitmap);
    benchmark::DoNotOptimize(image.constBits());
}

double renderWhole(FPDF_PAGE p_page, FPDF_FORMHANDLE p_form)
{
    const Clock::time_point start = Clock::now();
    renderArea(p_page, p_form, 0, FPDF_GetPageHeight(p_page), FPDF_GetPageWidth(p_page), 0);
    return seconds(start, Clock::now());
}

void BM_KeystrokeOnHeavyPage(benchmark::State &p_state)
{
    FPDF_InitLibrary();
    FPDF_DOCUMENT document = FPDF_LoadDocument(formPath().c_str(), nullptr);
    FPDF_FORMFILLINFO info = {};
    info.version = 2;
    info.FFI_Invalidate = onInvalidate;
    FPDF_FORMHANDLE form = document ? FPDFDOC_InitFormFillEnvironment(document, &info) : nullptr;
    if (!form) {
        p_state.SkipWithError("the form does not open");
        FPDF_DestroyLibrary();
        return;
    }
    // A first render that records the lists, then one from them.
    FPDF_PAGE page = FPDF_LoadPage(document, 0);
    FORM_OnAfterLoadPage(page, form);
    const double firstRender = renderWhole(page, form);
    const double cachedRender = renderWhole(page, form);
    FORM_OnLButtonDown(form, page, 0, 100, 712);
    FORM_OnLButtonUp(form, page, 0, 100, 712);

    double keystrokes = 0;
    double edits = 0;
    double worst = 0;
    int typed = 0;
    for (auto _ : p_state) {
        const Clock::time_point start = Clock::now();
        g_repaint.count = 0;
        // Typing and taking back, so that the field's text stays short and alike.
        if (typed % 8 < 4)
            FORM_OnChar(form, page, 'a' + typed % 26, 0);
        else
            FORM_OnChar(form, page, 8, 0);
        ++typed;
        edits += seconds(start, Clock::now());
        if (g_repaint.count == 0) {
            p_state.SkipWithError("the keystroke asked for no repaint");
            break;
        }
        renderArea(page, form, g_repaint.left, g_repaint.top, g_repaint.right, g_repaint.bottom);
        const double elapsed = seconds(start, Clock::now());
        keystrokes += elapsed;
        worst = std::max(worst, elapsed);
        p_state.SetIterationTime(elapsed);
    }
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(p_state.iterations(), 1));
    // The page as the view shows it after the typing, from the lists the keystrokes left.
    const double afterTyping = renderWhole(page, form);
    p_state.counters["keystroke_ms"] = keystrokes / iterations * 1000.0;
    p_state.counters["worst_keystroke_ms"] = worst * 1000.0;
    // The engine's part (edit, scripts, appearance, repaint request); the rest is the render of
    // the field's rectangle.
    p_state.counters["edit_ms"] = edits / iterations * 1000.0;
    p_state.counters["first_render_ms"] = firstRender * 1000.0;
    p_state.counters["cached_render_ms"] = cachedRender * 1000.0;
    p_state.counters["render_after_typing_ms"] = afterTyping * 1000.0;
    p_state.counters["vs_first_render"] = keystrokes / iterations / firstRender;
    FORM_OnBeforeClosePage(page, form);
    FPDF_ClosePage(page);
    FPDFDOC_ExitFormFillEnvironment(form);
    FPDF_CloseDocument(document);
    FPDF_DestroyLibrary();
}

} // namespace

BENCHMARK(BM_KeystrokeOnHeavyPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();

// Rendering a page into a bitmap with the original engine's placement: its display matrix
// (visible box, the page's own quarter turns truncated, not MuPDF's rounded rotation or its
// UserUnit scaling), its clipping to the target rectangle, and its flags.
#include "engine/engine_internal.h"
#include "engine/engine_render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The page's own quarter turns: page space to an upright page of the visible box's size,
// origin bottom left, y up.
fz_matrix pageMatrix(const ZoPageGeometry *p_geometry)
{
    const ZoBox &box = p_geometry->cropBox;
    const float left = static_cast<float>(box.left);
    const float bottom = static_cast<float>(box.bottom);
    const float right = static_cast<float>(box.right);
    const float top = static_cast<float>(box.top);
    switch (p_geometry->rotation) {
    case 1:
        return fz_make_matrix(0, -1, 1, 0, -bottom, right);
    case 2:
        return fz_make_matrix(-1, 0, 0, -1, right, top);
    case 3:
        return fz_make_matrix(0, 1, -1, 0, top, -left);
    default:
        return fz_make_matrix(1, 0, 0, 1, -left, -bottom);
    }
}

// Where the upright page's bottom-left, top-left and bottom-right corners land.
struct Corners
{
    float x0, y0, x1, y1, x2, y2;
};

Corners targetCorners(float p_left, float p_top, float p_right, float p_bottom, int p_rotate)
{
    switch (p_rotate) {
    case 1:
        return {p_left, p_top, p_right, p_top, p_left, p_bottom};
    case 2:
        return {p_right, p_top, p_right, p_bottom, p_left, p_top};
    case 3:
        return {p_right, p_bottom, p_left, p_bottom, p_right, p_top};
    default:
        return {p_left, p_bottom, p_left, p_top, p_right, p_bottom};
    }
}

// The pixels of the bitmap that one render may touch; empty when there are none.
fz_irect renderArea(FPDF_BITMAP p_bitmap, int p_startX, int p_startY, int p_sizeX, int p_sizeY)
{
    const std::int64_t x0 = std::max<std::int64_t>(p_startX, 0);
    const std::int64_t y0 = std::max<std::int64_t>(p_startY, 0);
    const std::int64_t x1 = std::min<std::int64_t>(static_cast<std::int64_t>(p_startX) + p_sizeX, p_bitmap->width);
    const std::int64_t y1 = std::min<std::int64_t>(static_cast<std::int64_t>(p_startY) + p_sizeY, p_bitmap->height);
    if (x0 >= x1 || y0 >= y1)
        return fz_empty_irect;
    return fz_make_irect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
}

inline unsigned int mul255(unsigned int p_x, unsigned int p_y)
{
    const unsigned int t = p_x * p_y + 128;
    return (t + (t >> 8)) >> 8;
}

unsigned char *pixelAt(FPDF_BITMAP p_bitmap, int p_x, int p_y)
{
    return p_bitmap->buffer + static_cast<std::ptrdiff_t>(p_y) * p_bitmap->stride + static_cast<std::ptrdiff_t>(p_x) * 4;
}

// Whether every pixel of the area has alpha 255. One read pass, sixteen bytes at a time
// where the processor has SSE2; most callers render over an opaque background and then
// need no conversion at all.
bool areaOpaque(FPDF_BITMAP p_bitmap, fz_irect p_area)
{
    const int width = p_area.x1 - p_area.x0;
    for (int y = p_area.y0; y < p_area.y1; ++y) {
        const unsigned char *row = pixelAt(p_bitmap, p_area.x0, y);
        int x = 0;
#ifdef __SSE2__
        const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        __m128i all = _mm_set1_epi32(-1);
        for (; x + 16 <= width; x += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x * 4 + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x * 4 + 32));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x * 4 + 48));
            all = _mm_and_si128(all, _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d)));
        }
        const __m128i alpha = _mm_and_si128(all, alphaBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) != 0xFFFF)
            return false;
#endif
        for (; x < width; ++x) {
            if (row[x * 4 + 3] != 0xFF)
                return false;
        }
    }
    return true;
}

// MuPDF composes premultiplied colour; FPDFBitmap_BGRA holds straight colour.
void premultiply(FPDF_BITMAP p_bitmap, fz_irect p_area)
{
    for (int y = p_area.y0; y < p_area.y1; ++y) {
        unsigned char *at = pixelAt(p_bitmap, p_area.x0, y);
        for (int x = p_area.x0; x < p_area.x1; ++x, at += 4) {
            const unsigned int alpha = at[3];
            if (alpha == 0xFF)
                continue;
            for (int c = 0; c < 3; ++c)
                at[c] = static_cast<unsigned char>(mul255(at[c], alpha));
        }
    }
}

void unpremultiply(FPDF_BITMAP p_bitmap, fz_irect p_area)
{
    for (int y = p_area.y0; y < p_area.y1; ++y) {
        unsigned char *at = pixelAt(p_bitmap, p_area.x0, y);
        for (int x = p_area.x0; x < p_area.x1; ++x, at += 4) {
            const unsigned int alpha = at[3];
            if (alpha == 0xFF)
                continue;
            for (int c = 0; c < 3; ++c) {
                const unsigned int value = alpha ? (at[c] * 255u + alpha / 2) / alpha : 0;
                at[c] = static_cast<unsigned char>(value > 255 ? 255 : value);
            }
        }
    }
}

// Lays the grey drawing (premultiplied grey and alpha) over the bitmap's premultiplied
// or opaque pixels.
void composeGrey(FPDF_BITMAP p_bitmap, const fz_pixmap *p_grey)
{
    const int bpp = p_bitmap->format == FPDFBitmap_Gray ? 1 : p_bitmap->format == FPDFBitmap_BGR ? 3 : 4;
    const bool hasAlpha = p_bitmap->format == FPDFBitmap_BGRA || p_bitmap->format == FPDFBitmap_BGRA_Premul;
    for (int row = 0; row < p_grey->h; ++row) {
        const unsigned char *from = p_grey->samples + static_cast<std::ptrdiff_t>(row) * p_grey->stride;
        unsigned char *to = p_bitmap->buffer + static_cast<std::ptrdiff_t>(p_grey->y + row) * p_bitmap->stride +
                            static_cast<std::ptrdiff_t>(p_grey->x) * bpp;
        for (int column = 0; column < p_grey->w; ++column, from += 2, to += bpp) {
            const unsigned int grey = from[0];
            const unsigned int alpha = from[1];
            if (alpha == 0)
                continue;
            const unsigned int keep = 255 - alpha;
            for (int c = 0; c < (bpp == 1 ? 1 : 3); ++c)
                to[c] = static_cast<unsigned char>(grey + mul255(to[c], keep));
            if (hasAlpha)
                to[3] = static_cast<unsigned char>(alpha + mul255(to[3], keep));
        }
    }
}

void runLayers(fz_context *p_ctx, pdf_page *p_page, fz_device *p_device, fz_matrix p_ctm, const char *p_usage,
               int p_layers)
{
    if (p_layers & ZoRenderContents)
        pdf_run_page_contents_with_usage(p_ctx, p_page, p_device, p_ctm, p_usage, nullptr);
    if (p_layers & ZoRenderAnnotations)
        pdf_run_page_annots_with_usage(p_ctx, p_page, p_device, p_ctm, p_usage, nullptr);
    if (p_layers & ZoRenderWidgets)
        pdf_run_page_widgets_with_usage(p_ctx, p_page, p_device, p_ctm, p_usage, nullptr);
}

// Draws into p_target through a draw device limited to p_area. Throws.
void drawInto(fz_context *p_ctx, fz_pixmap *p_target, fz_irect p_area, pdf_page *p_page, fz_matrix p_ctm,
              const char *p_usage, int p_layers)
{
    fz_device *device = fz_new_draw_device_with_bbox(p_ctx, fz_identity, p_target, &p_area);
    fz_try(p_ctx)
    {
        runLayers(p_ctx, p_page, device, p_ctm, p_usage, p_layers);
        fz_close_device(p_ctx, device);
    }
    fz_always(p_ctx)
    {
        fz_drop_device(p_ctx, device);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

} // namespace

fz_matrix zo_display_matrix(const ZoPageGeometry *p_geometry, int p_startX, int p_startY, int p_sizeX, int p_sizeY,
                            int p_rotate)
{
    const float width = static_cast<float>(p_geometry->width);
    const float height = static_cast<float>(p_geometry->height);
    const Corners corners =
        targetCorners(static_cast<float>(p_startX), static_cast<float>(p_startY),
                      static_cast<float>(static_cast<std::int64_t>(p_startX) + p_sizeX),
                      static_cast<float>(static_cast<std::int64_t>(p_startY) + p_sizeY), p_rotate);
    const fz_matrix display = fz_make_matrix((corners.x2 - corners.x0) / width, (corners.y2 - corners.y0) / width,
                                             (corners.x1 - corners.x0) / height, (corners.y1 - corners.y0) / height,
                                             corners.x0, corners.y0);
    return fz_concat(pageMatrix(p_geometry), display);
}

void zo_render_page(FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY, int p_sizeX, int p_sizeY,
                    int p_rotate, int p_flags, int p_layers)
{
    // A negative turn gives the original engine an empty matrix: nothing is drawn.
    if (!p_bitmap || !p_page || p_sizeX <= 0 || p_sizeY <= 0 || p_rotate < 0)
        return;
    const fz_irect area = renderArea(p_bitmap, p_startX, p_startY, p_sizeX, p_sizeY);
    if (fz_is_empty_irect(area))
        return;
    const int rotate = p_rotate % 4;
    const int format = p_bitmap->format;
    const bool fourBytes = format == FPDFBitmap_BGRx || format == FPDFBitmap_BGRA || format == FPDFBitmap_BGRA_Premul;

    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_page *page = zo_page_current(ctx, p_page);
        ZoPageGeometry geometry;
        zo_page_geometry(ctx, p_page->object, &geometry);

        // MuPDF puts its own page transform in front of whatever matrix it is given; undo
        // it, so that only the original engine's placement remains.
        fz_matrix mupdfPage;
        pdf_page_transform(ctx, page, nullptr, &mupdfPage);
        const float determinant = mupdfPage.a * mupdfPage.d - mupdfPage.b * mupdfPage.c;
        if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12f)
            return;
        const fz_matrix ctm = fz_concat(fz_invert_matrix(mupdfPage),
                                        zo_display_matrix(&geometry, p_startX, p_startY, p_sizeX, p_sizeY, rotate));
        const char *usage = (p_flags & FPDF_PRINTING) ? "Print" : "View";

        fz_colorspace *colorspace = nullptr;
        if (format == FPDFBitmap_Gray)
            colorspace = fz_device_gray(ctx);
        else
            colorspace = (p_flags & FPDF_REVERSE_BYTE_ORDER) ? fz_device_rgb(ctx) : fz_device_bgr(ctx);

        // Straight alpha is premultiplied for MuPDF and back, unless every pixel is opaque,
        // where both are the same. BGRx holds 255 in its fourth byte (a QImage of
        // Format_RGB32 always does), which drawing keeps.
        const bool straightAlpha = format == FPDFBitmap_BGRA && !areaOpaque(p_bitmap, area);
        if (straightAlpha)
            premultiply(p_bitmap, area);

        fz_pixmap *target = nullptr;
        fz_pixmap *grey = nullptr;
        fz_var(target);
        fz_var(grey);
        fz_try(ctx)
        {
            if ((p_flags & FPDF_GRAYSCALE) && format != FPDFBitmap_Gray) {
                grey = fz_new_pixmap_with_bbox(ctx, fz_device_gray(ctx), area, nullptr, 1);
                fz_clear_pixmap(ctx, grey);
                drawInto(ctx, grey, area, page, ctm, usage, p_layers);
                composeGrey(p_bitmap, grey);
            } else {
                target = fz_new_pixmap_with_data(ctx, colorspace, p_bitmap->width, p_bitmap->height, nullptr,
                                                 fourBytes ? 1 : 0, p_bitmap->stride, p_bitmap->buffer);
                drawInto(ctx, target, area, page, ctm, usage, p_layers);
            }
        }
        fz_always(ctx)
        {
            fz_drop_pixmap(ctx, target);
            fz_drop_pixmap(ctx, grey);
            if (straightAlpha)
                unpremultiply(p_bitmap, area);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
    });
}

extern "C" {

void FPDF_RenderPageBitmap(FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY, int p_sizeX,
                           int p_sizeY, int p_rotate, int p_flags)
{
    const int layers = ZoRenderContents | ((p_flags & FPDF_ANNOT) ? ZoRenderAnnotations : 0);
    zo_render_page(p_bitmap, p_page, p_startX, p_startY, p_sizeX, p_sizeY, p_rotate, p_flags, layers);
}

} // extern "C"

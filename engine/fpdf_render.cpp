// Rendering a page into a bitmap with the original engine's placement: its display matrix
// (visible box, the page's own quarter turns truncated, not MuPDF's rounded rotation or its
// UserUnit scaling), its clipping to the target rectangle, and its flags; prepared from the
// page's display lists under the engine lock and drawn, in bands where it pays, without it.
#include "engine/engine_internal.h"
#include "engine/engine_render.h"
#include "engine/page_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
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

// Below this many pixels a render is drawn in one piece: bands' extra walks over the lists
// and the hand-over to the pool cost more than they win.
constexpr long long BandThreshold = 1ll << 20;
// Larger renders are always cut into the same bands, whichever number of threads draws
// them: MuPDF's rasteriser restarts an edge where a band cuts it, which moves its
// anti-aliased pixels by a step, so only the same cuts give the same pixels. Each band
// flattens again every path that reaches into it: more bands cost a single thread more
// (measured: 4 and 8 bands within a few percent of one piece, 16 about 15 % slower).
constexpr int GridBands = 8;
constexpr int MinimumBandRows = 64;
// Lists holding less than this (a page of text: about 75 KB; 20,000 path segments: about
// 500 KB) draw faster than the bands' hand-over and the widening of three-byte rows take,
// up to this many pixels.
constexpr long long LightListBytes = 192 << 10;
constexpr long long LightPagePixels = 4ll << 20;

int bytesPerPixel(int p_format)
{
    switch (p_format) {
    case FPDFBitmap_Gray:
        return 1;
    case FPDFBitmap_BGR:
        return 3;
    default:
        return 4;
    }
}

void fillWhite(const ZoEngineBitmap &p_bitmap, fz_irect p_rect)
{
    if (fz_is_empty_irect(p_rect))
        return;
    const int bpp = bytesPerPixel(p_bitmap.format);
    for (int y = p_rect.y0; y < p_rect.y1; ++y)
        std::memset(p_bitmap.buffer + static_cast<std::ptrdiff_t>(y) * p_bitmap.stride +
                        static_cast<std::ptrdiff_t>(p_rect.x0) * bpp,
                    0xFF, static_cast<size_t>(p_rect.x1 - p_rect.x0) * bpp);
}

// Every pixel of the bitmap outside the area.
void fillWhiteAround(const ZoEngineBitmap &p_bitmap, fz_irect p_area)
{
    const fz_irect whole = fz_make_irect(0, 0, p_bitmap.width, p_bitmap.height);
    if (fz_is_empty_irect(p_area)) {
        fillWhite(p_bitmap, whole);
        return;
    }
    fillWhite(p_bitmap, fz_make_irect(0, 0, p_bitmap.width, p_area.y0));
    fillWhite(p_bitmap, fz_make_irect(0, p_area.y1, p_bitmap.width, p_bitmap.height));
    fillWhite(p_bitmap, fz_make_irect(0, p_area.y0, p_area.x0, p_area.y1));
    fillWhite(p_bitmap, fz_make_irect(p_area.x1, p_area.y0, p_bitmap.width, p_area.y1));
}

// Three-byte rows to the bitmap's four-byte pixels with opaque alpha, and back. Drawing
// without an alpha channel is what makes heavy pages fast; these two passes over rows that
// are still in the cache cost far less. The three-byte rows may lie in the bitmap's own
// memory, a row's pixels in the first three quarters of the bytes its four-byte pixels
// take: widening walks right to left and narrowing left to right, so that each pixel is
// read before anything is written over its bytes.

// Groups of four pixels the fast passes may take. A group reads or writes sixteen bytes for
// its twelve three-byte ones: within a row of the bitmap's own memory the four extra bytes
// still belong to the row; in a separate three-byte row they must not pass its end.
int fastGroups(int p_count, bool p_sameMemory)
{
    if (p_sameMemory)
        return p_count / 4;
    return p_count >= 6 ? (p_count - 2) / 4 : 0;
}

#if defined(__x86_64__) || defined(__i386__)
// Widens the first p_groups groups, last group first: a group's store reaches only bytes of
// pixels already widened.
__attribute__((target("ssse3"))) void widenFast(const unsigned char *p_from, unsigned char *p_to, int p_groups)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (int group = p_groups - 1; group >= 0; --group) {
        const int x = group * 4;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p_from + x * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p_to + x * 4),
                         _mm_or_si128(_mm_shuffle_epi8(bytes, spread), opaque));
    }
}

// Narrows the first p_groups groups, first group first: a group's four extra bytes land on
// the next group's three-byte place, before the bytes that group is read from.
__attribute__((target("ssse3"))) void narrowFast(const unsigned char *p_from, unsigned char *p_to, int p_groups)
{
    const __m128i gather = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    for (int group = 0; group < p_groups; ++group) {
        const int x = group * 4;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p_from + x * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p_to + x * 3), _mm_shuffle_epi8(bytes, gather));
    }
}

bool haveShuffle()
{
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}
#else
void widenFast(const unsigned char *, unsigned char *, int) {}

void narrowFast(const unsigned char *, unsigned char *, int) {}

bool haveShuffle()
{
    return false;
}
#endif

unsigned char *bitmapRow(const ZoEngineBitmap &p_bitmap, int p_x, int p_y)
{
    return p_bitmap.buffer + static_cast<std::ptrdiff_t>(p_y) * p_bitmap.stride + static_cast<std::ptrdiff_t>(p_x) * 4;
}

// Rows of three-byte pixels: the first one's first pixel and the distance between rows.
struct ThreeByteRows
{
    unsigned char *first;
    std::ptrdiff_t stride;
};

// The three-byte rows of the rectangle into the bitmap's pixels.
void widen(ThreeByteRows p_from, const ZoEngineBitmap &p_to, fz_irect p_rect)
{
    const int count = p_rect.x1 - p_rect.x0;
    const int groups = haveShuffle() ? fastGroups(count, p_from.first == bitmapRow(p_to, p_rect.x0, p_rect.y0)) : 0;
    for (int y = p_rect.y0; y < p_rect.y1; ++y) {
        const unsigned char *from = p_from.first + (y - p_rect.y0) * p_from.stride;
        unsigned char *to = bitmapRow(p_to, p_rect.x0, y);
        for (int x = count - 1; x >= groups * 4; --x) {
            const unsigned char blue = from[x * 3];
            const unsigned char green = from[x * 3 + 1];
            const unsigned char red = from[x * 3 + 2];
            to[x * 4] = blue;
            to[x * 4 + 1] = green;
            to[x * 4 + 2] = red;
            to[x * 4 + 3] = 0xFF;
        }
        widenFast(from, to, groups);
    }
}

// The bitmap's pixels of the rectangle into three-byte rows.
void narrow(const ZoEngineBitmap &p_from, fz_irect p_rect, ThreeByteRows p_to)
{
    const int count = p_rect.x1 - p_rect.x0;
    const int groups = haveShuffle() ? fastGroups(count, p_to.first == bitmapRow(p_from, p_rect.x0, p_rect.y0)) : 0;
    for (int y = p_rect.y0; y < p_rect.y1; ++y) {
        const unsigned char *from = bitmapRow(p_from, p_rect.x0, y);
        unsigned char *to = p_to.first + (y - p_rect.y0) * p_to.stride;
        narrowFast(from, to, groups);
        for (int x = groups * 4; x < count; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
}

// How a render reaches the bitmap's memory.
enum DrawMode
{
    // Straight into the bitmap: grey or three-byte bitmaps, no alpha.
    DrawDirect,
    // Straight into a four-byte bitmap with alpha: the bitmap is really transparent.
    DrawDirectAlpha,
    // Into three-byte rows widened into the opaque four-byte bitmap.
    DrawWidened,
    // Into grey with alpha, laid over the bitmap (FPDF_GRAYSCALE on a colour bitmap).
    DrawGrey,
};

struct DrawJob
{
    const ZoPreparedRender *render;
    DrawMode mode;
    int bandRows;
    // DrawWidened's three-byte rows lie in the bitmap's own memory rather than a buffer of
    // their own. Only for bands drawn one after another: bands drawn at once would all take
    // their part of the bitmap before any of them draws, on top of the drawing's own
    // buffers, where separate rows come and go band by band.
    bool inPlace;
};

fz_colorspace *colourSpace(fz_context *p_ctx, const ZoPreparedRender *p_render, DrawMode p_mode)
{
    if (p_mode == DrawGrey || p_render->bitmap.format == FPDFBitmap_Gray)
        return fz_device_gray(p_ctx);
    return (p_render->flags & FPDF_REVERSE_BYTE_ORDER) ? fz_device_rgb(p_ctx) : fz_device_bgr(p_ctx);
}

// Draws rows of the area; every band sees the same lists and matrix, cut at pixel rows, so
// bands together give the pixels of one piece.
bool drawBand(fz_context *p_ctx, void *p_job, int p_band)
{
    const DrawJob &job = *static_cast<const DrawJob *>(p_job);
    const ZoPreparedRender &render = *job.render;
    const ZoEngineBitmap &bitmap = render.bitmap;
    const int y0 = render.area.y0 + p_band * job.bandRows;
    const int y1 = std::min(y0 + job.bandRows, render.area.y1);
    if (y0 >= y1)
        return true;
    const fz_irect band = fz_make_irect(render.area.x0, y0, render.area.x1, y1);

    bool ok = true;
    fz_pixmap *target = nullptr;
    fz_device *device = nullptr;
    fz_var(ok);
    fz_var(target);
    fz_var(device);
    fz_try(p_ctx)
    {
        fz_colorspace *colorspace = colourSpace(p_ctx, &render, job.mode);
        switch (job.mode) {
        case DrawDirect:
        case DrawDirectAlpha:
            if (render.fillWhite)
                fillWhite(bitmap, band);
            target = fz_new_pixmap_with_data(p_ctx, colorspace, bitmap.width, y1 - y0, nullptr,
                                             job.mode == DrawDirectAlpha ? 1 : 0, bitmap.stride,
                                             bitmap.buffer + static_cast<std::ptrdiff_t>(y0) * bitmap.stride);
            target->y = y0;
            device = fz_new_draw_device_with_bbox(p_ctx, fz_identity, target, &band);
            break;
        case DrawWidened:
            if (job.inPlace) {
                if (render.fillWhite)
                    fillWhite(bitmap, band);
                target = fz_new_pixmap_with_data(p_ctx, colorspace, band.x1 - band.x0, y1 - y0, nullptr, 0,
                                                 bitmap.stride, bitmapRow(bitmap, band.x0, y0));
                target->x = band.x0;
                target->y = y0;
            } else {
                target = fz_new_pixmap_with_bbox(p_ctx, colorspace, band, nullptr, 0);
                if (render.fillWhite)
                    fz_clear_pixmap_with_value(p_ctx, target, 0xFF);
            }
            if (!render.fillWhite)
                narrow(bitmap, band, {target->samples, target->stride});
            device = fz_new_draw_device(p_ctx, fz_identity, target);
            break;
        case DrawGrey:
            if (render.fillWhite)
                fillWhite(bitmap, band);
            target = fz_new_pixmap_with_bbox(p_ctx, colorspace, band, nullptr, 1);
            fz_clear_pixmap(p_ctx, target);
            device = fz_new_draw_device(p_ctx, fz_identity, target);
            break;
        }
        for (int i = 0; i < render.listCount; ++i)
            fz_run_display_list(p_ctx, render.lists[i], device, render.ctm, fz_rect_from_irect(band), nullptr);
        fz_close_device(p_ctx, device);
    }
    fz_always(p_ctx)
    {
        fz_drop_device(p_ctx, device);
    }
    fz_catch(p_ctx)
    {
        ok = false;
    }
    // What was drawn goes out, also after a failure part-way.
    if (target && job.mode == DrawWidened)
        widen({target->samples, target->stride}, bitmap, band);
    else if (target && job.mode == DrawGrey)
        composeGrey(const_cast<FPDF_BITMAP>(&bitmap), target);
    fz_drop_pixmap(p_ctx, target);
    return ok;
}

bool isLight(const ZoPreparedRender *p_render)
{
    const fz_irect area = p_render->area;
    const long long pixels = static_cast<long long>(area.x1 - area.x0) * (area.y1 - area.y0);
    return p_render->cost < LightListBytes && pixels < LightPagePixels;
}

// The bands of a render: a function of its area and lists alone (see GridBands).
int bandsFor(const ZoPreparedRender *p_render)
{
    const fz_irect area = p_render->area;
    const int rows = area.y1 - area.y0;
    const long long pixels = static_cast<long long>(area.x1 - area.x0) * rows;
    if (pixels < BandThreshold || isLight(p_render))
        return 1;
    return std::max(1, std::min(GridBands, rows / MinimumBandRows));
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

ZoPreparedRender *zo_render_prepare(FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY, int p_sizeX,
                                    int p_sizeY, int p_rotate, int p_flags, int p_layers, int p_fillWhite)
{
    if (!p_bitmap)
        return nullptr;
    const ZoWorkContext work = zo_engine_take_context();
    if (!work.ctx) {
        zo_engine_set_last_error(FPDF_ERR_UNKNOWN);
        return nullptr;
    }
    auto *render = new (std::nothrow) ZoPreparedRender();
    if (!render) {
        zo_engine_give_back_context(work);
        zo_engine_set_last_error(FPDF_ERR_UNKNOWN);
        return nullptr;
    }
    render->work = work;
    render->bitmap = *p_bitmap;
    render->flags = p_flags;
    render->fillWhite = p_fillWhite;
    render->area = fz_empty_irect;
    // A negative turn gives the original engine an empty matrix: nothing is drawn.
    if (!p_page || p_sizeX <= 0 || p_sizeY <= 0 || p_rotate < 0)
        return render;
    const fz_irect area = renderArea(p_bitmap, p_startX, p_startY, p_sizeX, p_sizeY);
    if (fz_is_empty_irect(area))
        return render;

    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        fz_matrix transform;
        render->listCount = zo_page_lists(ctx, p_page, p_layers, (p_flags & FPDF_PRINTING) ? 1 : 0, render->lists,
                                          &transform, &render->cost, &render->retired);
        ZoPageGeometry geometry;
        zo_page_geometry(ctx, p_page->object, &geometry);
        // MuPDF puts its own page transform in front of what it records; undo it, so that
        // only the original engine's placement remains.
        const float determinant = transform.a * transform.d - transform.b * transform.c;
        if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12f)
            return;
        render->ctm = fz_concat(fz_invert_matrix(transform),
                                zo_display_matrix(&geometry, p_startX, p_startY, p_sizeX, p_sizeY, p_rotate % 4));
        render->area = area;
    });
    if (!fz_is_empty_irect(render->area) && bandsFor(render) > 1)
        zo_render_pool_start();
    return render;
}

bool zo_render_draw(ZoPreparedRender *p_render, int p_threads)
{
    if (!p_render)
        return false;
    const ZoEngineBitmap &bitmap = p_render->bitmap;
    if (p_render->fillWhite)
        fillWhiteAround(bitmap, p_render->area);
    if (fz_is_empty_irect(p_render->area) || p_render->listCount == 0) {
        if (p_render->fillWhite)
            fillWhite(bitmap, p_render->area);
        return true;
    }

    const int format = bitmap.format;
    DrawMode mode = DrawDirect;
    bool straightAlpha = false;
    if ((p_render->flags & FPDF_GRAYSCALE) && format != FPDFBitmap_Gray) {
        mode = DrawGrey;
    } else if (format == FPDFBitmap_BGRx || format == FPDFBitmap_BGRA || format == FPDFBitmap_BGRA_Premul) {
        // An opaque bitmap needs no alpha channel, and MuPDF draws heavy pages a third
        // faster without; light ones draw faster straight into the bitmap than the
        // widening takes. Both give the same pixels. BGRx holds 255 in its fourth byte (a
        // QImage of Format_RGB32 always does).
        const bool opaque = p_render->fillWhite || format == FPDFBitmap_BGRx ||
                            areaOpaque(const_cast<FPDF_BITMAP>(&bitmap), p_render->area);
        mode = opaque && !isLight(p_render) ? DrawWidened : DrawDirectAlpha;
        // Straight alpha is premultiplied for MuPDF and back.
        straightAlpha = !opaque && format == FPDFBitmap_BGRA;
    }
    if (straightAlpha)
        premultiply(const_cast<FPDF_BITMAP>(&bitmap), p_render->area);

    const int bands = bandsFor(p_render);
    const bool helped = bands > 1 && p_threads != 1 && zo_render_parallelism() > 1;
    DrawJob job = {p_render, mode, (p_render->area.y1 - p_render->area.y0 + bands - 1) / bands, !helped};
    bool ok = true;
    if (helped) {
        ok = zo_render_pool_run(p_render->work.ctx, bands, drawBand, &job);
    } else {
        for (int band = 0; band < bands; ++band)
            ok = drawBand(p_render->work.ctx, &job, band) && ok;
    }
    if (straightAlpha)
        unpremultiply(const_cast<FPDF_BITMAP>(&bitmap), p_render->area);
    return ok;
}

void zo_render_close(ZoPreparedRender *p_render)
{
    if (!p_render)
        return;
    for (int i = 0; i < p_render->listCount; ++i)
        fz_drop_display_list(p_render->work.ctx, p_render->lists[i]);
    for (fz_display_list *list : p_render->retired)
        fz_drop_display_list(p_render->work.ctx, list);
    zo_engine_give_back_context(p_render->work);
    delete p_render;
}

void zo_render_page(FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY, int p_sizeX, int p_sizeY,
                    int p_rotate, int p_flags, int p_layers)
{
    ZoPreparedRender *render =
        zo_render_prepare(p_bitmap, p_page, p_startX, p_startY, p_sizeX, p_sizeY, p_rotate, p_flags, p_layers, 0);
    zo_render_draw(render, 0);
    zo_render_close(render);
}

extern "C" {

void FPDF_RenderPageBitmap(FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY, int p_sizeX,
                           int p_sizeY, int p_rotate, int p_flags)
{
    const int layers = ZoRenderContents | ((p_flags & FPDF_ANNOT) ? ZoRenderAnnotations : 0);
    zo_render_page(p_bitmap, p_page, p_startX, p_startY, p_sizeX, p_sizeY, p_rotate, p_flags, layers);
}

} // extern "C"

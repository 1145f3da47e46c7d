// Bitmaps: the caller's pixel memory (a QImage's, for instance) or memory of our own,
// described by size, stride and byte layout so that MuPDF can draw straight into it.
#include "engine/engine_render.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// 0 marks a format that is not supported; FPDFBitmap_CreateEx refuses it, so an existing bitmap
// has 1, 3 or 4 here.
int bytesPerPixel(int p_format)
{
    switch (p_format) {
    case FPDFBitmap_Gray:
        return 1;
    case FPDFBitmap_BGR:
        return 3;
    case FPDFBitmap_BGRx:
    case FPDFBitmap_BGRA:
    case FPDFBitmap_BGRA_Premul:
        return 4;
    default:
        return 0;
    }
}

// MuPDF addresses pixmaps with int strides and sizes; anything larger is refused here.
bool sizeFits(int p_height, int p_stride)
{
    // Widened before multiplying: 30000 lines of 120000 bytes are 3.6 billion, which an int
    // product could not hold.
    return static_cast<std::int64_t>(p_height) * p_stride <= INT_MAX;
}

// Rounded x * y / 255 for bytes.
inline unsigned int mul255(unsigned int p_x, unsigned int p_y)
{
    // Replaces the division by shifts: 200 * 128 + 128 = 25728, plus its own high byte 100 is
    // 25828, shifted down 100. A factor of 255 leaves the other value unchanged.
    const unsigned int t = p_x * p_y + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace

extern "C" {

FPDF_BITMAP FPDFBitmap_Create(int p_width, int p_height, int p_alpha)
{
    return FPDFBitmap_CreateEx(p_width, p_height, p_alpha ? FPDFBitmap_BGRA : FPDFBitmap_BGRx, nullptr, 0);
}

FPDF_BITMAP FPDFBitmap_CreateEx(int p_width, int p_height, int p_format, void *p_firstScan, int p_stride)
{
    const int bpp = bytesPerPixel(p_format);
    // The format test comes first because the last test divides by bpp. That division keeps
    // p_width * bpp below from overflowing.
    if (bpp == 0 || p_width <= 0 || p_height <= 0 || p_stride < 0 || p_width > INT_MAX / bpp)
        return nullptr;
    const int lineBytes = p_width * bpp;
    // A stride of 0 asks for packed lines without padding: 5 BGR pixels take 15 bytes.
    const int stride = p_stride ? p_stride : lineBytes;
    if (stride < lineBytes || !sizeFits(p_height, stride))
        return nullptr;

    // Zeroed memory leaves ownsBuffer at 0, which is what the caller's memory needs; only the
    // allocation below sets it.
    auto *bitmap = static_cast<ZoEngineBitmap *>(std::calloc(1, sizeof(ZoEngineBitmap)));
    if (!bitmap)
        return nullptr;
    bitmap->width = p_width;
    bitmap->height = p_height;
    bitmap->stride = stride;
    bitmap->format = p_format;
    // The caller's pixels are neither cleared nor filled, and they must stay valid for as long as
    // the bitmap is used.
    if (p_firstScan) {
        bitmap->buffer = static_cast<unsigned char *>(p_firstScan);
        return bitmap;
    }
    bitmap->buffer = static_cast<unsigned char *>(std::calloc(static_cast<size_t>(p_height), static_cast<size_t>(stride)));
    if (!bitmap->buffer) {
        std::free(bitmap);
        return nullptr;
    }
    bitmap->ownsBuffer = 1;
    // Zeroed memory is right for the other formats (black, or transparent with alpha), but here
    // the fourth byte has to be 0xFF, so the bitmap starts as opaque black.
    if (p_format == FPDFBitmap_BGRx)
        FPDFBitmap_FillRect(bitmap, 0, 0, p_width, p_height, 0xFF000000u);
    return bitmap;
}

// Memory passed in by the caller stays the caller's; only the description of it is freed.
void FPDFBitmap_Destroy(FPDF_BITMAP p_bitmap)
{
    if (!p_bitmap)
        return;
    if (p_bitmap->ownsBuffer)
        std::free(p_bitmap->buffer);
    std::free(p_bitmap);
}

int FPDFBitmap_GetFormat(FPDF_BITMAP p_bitmap)
{
    return p_bitmap ? p_bitmap->format : FPDFBitmap_Unknown;
}

void *FPDFBitmap_GetBuffer(FPDF_BITMAP p_bitmap)
{
    return p_bitmap ? p_bitmap->buffer : nullptr;
}

int FPDFBitmap_GetWidth(FPDF_BITMAP p_bitmap)
{
    return p_bitmap ? p_bitmap->width : 0;
}

int FPDFBitmap_GetHeight(FPDF_BITMAP p_bitmap)
{
    return p_bitmap ? p_bitmap->height : 0;
}

int FPDFBitmap_GetStride(FPDF_BITMAP p_bitmap)
{
    return p_bitmap ? p_bitmap->stride : 0;
}

FPDF_BOOL FPDFBitmap_FillRect(FPDF_BITMAP p_bitmap, int p_left, int p_top, int p_width, int p_height,
                              FPDF_DWORD p_color)
{
    if (!p_bitmap)
        return 0;
    // 64-bit edges: a caller's far-off rectangle must not overflow into the bitmap.
    const std::int64_t left = p_left < 0 ? 0 : p_left;
    const std::int64_t top = p_top < 0 ? 0 : p_top;
    // Counted from the unclamped p_left, so the part outside is cut off and not shifted in: left
    // -10 and width 30 end at column 20. A negative width counts as empty.
    std::int64_t right = static_cast<std::int64_t>(p_left) + (p_width > 0 ? p_width : 0);
    std::int64_t bottom = static_cast<std::int64_t>(p_top) + (p_height > 0 ? p_height : 0);
    if (right > p_bitmap->width)
        right = p_bitmap->width;
    if (bottom > p_bitmap->height)
        bottom = p_bitmap->height;
    // Nothing to paint is still a success; 0 is kept for a null bitmap.
    if (left >= right || top >= bottom)
        return 1;

    // p_color is 0xAARRGGBB. The pixels are replaced, not blended, so a fill with alpha 0 clears
    // to transparent where the format has alpha.
    const unsigned int alpha = (p_color >> 24) & 0xFF;
    unsigned int red = (p_color >> 16) & 0xFF;
    unsigned int green = (p_color >> 8) & 0xFF;
    unsigned int blue = p_color & 0xFF;
    unsigned char pixel[4];
    int bpp = bytesPerPixel(p_bitmap->format);
    switch (p_bitmap->format) {
    case FPDFBitmap_Gray:
        // The weights add up to 1000 and 500 rounds: white gives 255, pure red (76245 + 500) /
        // 1000 = 76.
        pixel[0] = static_cast<unsigned char>((red * 299 + green * 587 + blue * 114 + 500) / 1000);
        break;
    // Premultiplied colours may not exceed their alpha: white at alpha 128 is stored as 128, 128,
    // 128, 128.
    case FPDFBitmap_BGRA_Premul:
        red = mul255(red, alpha);
        green = mul255(green, alpha);
        blue = mul255(blue, alpha);
        [[fallthrough]];
    default:
        pixel[0] = static_cast<unsigned char>(blue);
        pixel[1] = static_cast<unsigned char>(green);
        pixel[2] = static_cast<unsigned char>(red);
        // Formats without alpha get 0xFF whatever p_color says. For BGR this byte is set but not
        // copied, since bpp is 3.
        pixel[3] = static_cast<unsigned char>(
            p_bitmap->format == FPDFBitmap_BGRA || p_bitmap->format == FPDFBitmap_BGRA_Premul ? alpha : 0xFF);
        break;
    }
    for (std::int64_t y = top; y < bottom; ++y) {
        // y is 64 bits wide, so the offset is too. Bytes between the end of a line and the next
        // stride are not touched.
        unsigned char *at = p_bitmap->buffer + y * p_bitmap->stride + left * bpp;
        if (bpp == 1) {
            std::memset(at, pixel[0], static_cast<size_t>(right - left));
            continue;
        }
        for (std::int64_t x = left; x < right; ++x, at += bpp)
            std::memcpy(at, pixel, static_cast<size_t>(bpp));
    }
    return 1;
}

} // extern "C"

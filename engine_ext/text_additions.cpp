// The per-character additions of the text page: type, quad and advance.
#include "engine_ext/fpdf_zotext.h"

#include "engine/engine_text.h"

#include <cmath>

namespace {

FS_POINTF toPoint(fz_point p_point)
{
    return FS_POINTF{p_point.x, p_point.y};
}

} // namespace

extern "C" {

int FPDFText_GetCharType(FPDF_TEXTPAGE p_textPage, int p_index)
{
    return zo_text_char_read(p_textPage, p_index, -1,
                             [](const ZoTextChar &p_char) { return static_cast<int>(p_char.type); });
}

FPDF_BOOL FPDFText_GetCharQuad(FPDF_TEXTPAGE p_textPage, int p_index, FS_POINTF *p_p0, FS_POINTF *p_p1,
                               FS_POINTF *p_p2, FS_POINTF *p_p3)
{
    // All four corners are required and checked before the read, so a missing pointer leaves the
    // other outputs untouched.
    if (!p_p0 || !p_p1 || !p_p2 || !p_p3)
        return 0;
    // The corners go out in the order lower left, lower right, upper right, upper left, which
    // walks around the quad.
    return zo_text_char_read<FPDF_BOOL>(p_textPage, p_index, 0, [&](const ZoTextChar &p_char) -> FPDF_BOOL {
        *p_p0 = toPoint(p_char.quad.ll);
        *p_p1 = toPoint(p_char.quad.lr);
        *p_p2 = toPoint(p_char.quad.ur);
        *p_p3 = toPoint(p_char.quad.ul);
        return 1;
    });
}

FPDF_BOOL FPDFText_GetCharAdvance(FPDF_TEXTPAGE p_textPage, int p_index, double *p_advance)
{
    if (!p_advance)
        return 0;
    return zo_text_char_read<FPDF_BOOL>(p_textPage, p_index, 0, [&](const ZoTextChar &p_char) -> FPDF_BOOL {
        // The quad's descent edge is the glyph's advance laid along the baseline.
        const double dx = static_cast<double>(p_char.quad.lr.x) - p_char.quad.ll.x;
        // Using both differences gives the length for rotated text too: from ll (10, 20) to lr
        // (13, 24), dx is 3, dy is 4 and the advance is 5. The casts make the subtraction run in
        // double.
        const double dy = static_cast<double>(p_char.quad.lr.y) - p_char.quad.ll.y;
        *p_advance = std::sqrt(dx * dx + dy * dy);
        return 1;
    });
}

} // extern "C"

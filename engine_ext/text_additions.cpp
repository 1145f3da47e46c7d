// The per-character additions of the text page: type, quad and advance.
#include "engine_ext/fpdf_zotext.h"

#include "engine/engine_internal.h"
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
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *) {
        const ZoTextChar *character = zo_text_char(p_textPage, p_index);
        return character ? static_cast<int>(character->type) : -1;
    });
}

FPDF_BOOL FPDFText_GetCharQuad(FPDF_TEXTPAGE p_textPage, int p_index, FS_POINTF *p_p0, FS_POINTF *p_p1,
                               FS_POINTF *p_p2, FS_POINTF *p_p3)
{
    if (!p_p0 || !p_p1 || !p_p2 || !p_p3)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *) -> FPDF_BOOL {
        const ZoTextChar *character = zo_text_char(p_textPage, p_index);
        if (!character)
            return 0;
        *p_p0 = toPoint(character->quad.ll);
        *p_p1 = toPoint(character->quad.lr);
        *p_p2 = toPoint(character->quad.ur);
        *p_p3 = toPoint(character->quad.ul);
        return 1;
    });
}

FPDF_BOOL FPDFText_GetCharAdvance(FPDF_TEXTPAGE p_textPage, int p_index, double *p_advance)
{
    if (!p_advance)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *) -> FPDF_BOOL {
        const ZoTextChar *character = zo_text_char(p_textPage, p_index);
        if (!character)
            return 0;
        // The quad's descent edge is the glyph's advance laid along the baseline.
        const double dx = static_cast<double>(character->quad.lr.x) - character->quad.ll.x;
        const double dy = static_cast<double>(character->quad.lr.y) - character->quad.ll.y;
        *p_advance = std::sqrt(dx * dx + dy * dy);
        return 1;
    });
}

} // extern "C"

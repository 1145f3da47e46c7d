// Annotation colours (`C`, `IC`) and opacity (`CA`), with components 0..255 at the
// interface and 0..1 in the file.
#include "engine_ext/annot_support.h"
#include "engine_ext/fpdf_zoannot.h"

#include <cmath>

namespace {

// Only the interior type selects `IC`; every other number falls to `C`, so an unknown type is not
// refused.
const char *colorKey(int p_colorType)
{
    return p_colorType == FPDFZOANNOT_COLORTYPE_INTERIOR ? "IC" : "C";
}

// v x 255 truncated toward zero. Values a damaged file puts outside 0..1 end at the nearer
// end of 0..255 rather than wrapping around in the unsigned result.
unsigned int toComponent(double p_value)
{
    // Truncation, not rounding: 0.5 gives 127.5 and so 127. A value of 1.2 gives 306, which the
    // last line limits to 255.
    const double scaled = std::trunc(p_value * 255.0);
    // Written as a negated comparison so that NaN also ends as 0 and never reaches the cast, which
    // is undefined for it.
    if (!(scaled > 0))
        return 0;
    return scaled >= 255 ? 255u : static_cast<unsigned int>(scaled);
}

// `CA` x 255, 255 when there is none.
unsigned int opacity(fz_context *p_ctx, pdf_obj *p_annot)
{
    pdf_obj *alpha = pdf_dict_get(p_ctx, p_annot, PDF_NAME(CA));
    // A `CA` that is not a number is treated like a missing one, as fully opaque.
    return pdf_is_number(p_ctx, alpha) ? toComponent(pdf_to_real(p_ctx, alpha)) : 255u;
}

// Shared body of the two colour setters, which differ only in whether an existing normal
// appearance blocks the change. The unsigned components need only an upper check.
FPDF_BOOL setColor(FPDF_ZOANNOTATION p_annot, int p_colorType, unsigned int p_r, unsigned int p_g,
                   unsigned int p_b, unsigned int p_a, bool p_ignoreAppearance)
{
    if (!p_annot || p_r > 255 || p_g > 255 || p_b > 255 || p_a > 255)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        // Tested before anything is written, so a refusal leaves both the opacity and the colour
        // as they were.
        if (!p_ignoreAppearance && zo_annot_normal_appearance(ctx, annot))
            return 0;
        // There is one `CA` for the whole annotation. Setting the interior colour with another
        // alpha therefore changes the opacity reported for the border colour too.
        pdf_dict_put_real(ctx, annot, PDF_NAME(CA), p_a / 255.0);
        pdf_obj *color = zo_annot_array_for(ctx, annot, colorKey(p_colorType));
        // An array left from a grey or CMYK colour has 1 or 4 entries; without clearing, the three
        // pushes would give 4 or 7, and the length selects the colour space on reading.
        zo_annot_array_clear(ctx, color);
        pdf_array_push_real(ctx, color, p_r / 255.0);
        pdf_array_push_real(ctx, color, p_g / 255.0);
        pdf_array_push_real(ctx, color, p_b / 255.0);
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

} // namespace

extern "C" {

FPDF_BOOL FPDFZoAnnot_SetColor(FPDF_ZOANNOTATION p_annot, int p_colorType, unsigned int p_r, unsigned int p_g,
                               unsigned int p_b, unsigned int p_a)
{
    return setColor(p_annot, p_colorType, p_r, p_g, p_b, p_a, false);
}

FPDF_BOOL FPDFZoAnnot_SetColorIgnoringAP(FPDF_ZOANNOTATION p_annot, int p_colorType, unsigned int p_r,
                                         unsigned int p_g, unsigned int p_b, unsigned int p_a)
{
    return setColor(p_annot, p_colorType, p_r, p_g, p_b, p_a, true);
}

// Drops `IC` but leaves `CA` alone. It also returns 1 when there was no interior colour to remove.
FPDF_BOOL FPDFZoAnnot_RemoveInteriorColor(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_dict_del(ctx, zo_obj(p_annot), PDF_NAME(IC));
        zo_annot_changed(ctx, zo_obj(p_annot));
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_GetColor(FPDF_ZOANNOTATION p_annot, int p_colorType, unsigned int *p_r, unsigned int *p_g,
                               unsigned int *p_b, int *p_a)
{
    if (!p_annot || !p_r || !p_g || !p_b || !p_a)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        *p_a = static_cast<int>(opacity(ctx, annot));
        // The alpha is already stored at this point, so a caller gets the opacity even when the
        // colour is missing and the result is 0.
        pdf_obj *color = pdf_dict_gets(ctx, annot, colorKey(p_colorType));
        if (!pdf_is_array(ctx, color))
            return 0;
        double c[4] = {0, 0, 0, 0};
        const int length = pdf_array_len(ctx, color);
        // Stops at four to stay inside `c`, while `length` keeps the real count so that a
        // five-entry array reaches the default case below.
        for (int index = 0; index < length && index < 4; ++index)
            c[index] = pdf_to_real(ctx, pdf_array_get(ctx, color, index));
        // The number of entries tells the colour space: 1 is grey, 3 is RGB, 4 is CMYK.
        switch (length) {
        case 1:
            *p_r = *p_g = *p_b = toComponent(c[0]);
            break;
        case 3:
            *p_r = toComponent(c[0]);
            *p_g = toComponent(c[1]);
            *p_b = toComponent(c[2]);
            break;
        // Each ink is combined with black as (1 - ink) x (1 - K). For `[0 1 1 0.5]` red is 1 x
        // 0.5, giving 127, and green and blue are 0.
        case 4:
            *p_r = toComponent((1 - c[0]) * (1 - c[3]));
            *p_g = toComponent((1 - c[1]) * (1 - c[3]));
            *p_b = toComponent((1 - c[2]) * (1 - c[3]));
            break;
        default:
            // No colour space has this many components: transparent, read as black.
            *p_r = *p_g = *p_b = 0;
            break;
        }
        return 1;
    });
}

// Writes the same `CA` that the colour setters write, but without their check for an existing
// appearance.
FPDF_BOOL FPDFZoAnnot_SetOpacity(FPDF_ZOANNOTATION p_annot, unsigned int p_alpha)
{
    if (!p_annot || p_alpha > 255)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_dict_put_real(ctx, zo_obj(p_annot), PDF_NAME(CA), p_alpha / 255.0);
        zo_annot_changed(ctx, zo_obj(p_annot));
        return 1;
    });
}

// Succeeds for an annotation without `CA` as well, reporting 255.
FPDF_BOOL FPDFZoAnnot_GetOpacity(FPDF_ZOANNOTATION p_annot, unsigned int *p_alpha)
{
    if (!p_annot || !p_alpha)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        *p_alpha = opacity(ctx, zo_obj(p_annot));
        return 1;
    });
}

} // extern "C"

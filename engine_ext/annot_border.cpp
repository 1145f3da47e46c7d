// Annotation borders: the border-style dictionary `BS` (width, style, dashes) and, for
// reading only, the older `Border` array it takes precedence over.
#include "engine_ext/annot_support.h"
#include "engine_ext/fpdf_zoannot.h"

namespace {

// Returns the dictionary itself even when `BS` is an indirect reference, and null when the entry
// is missing or of another type. The result is borrowed from the annotation, so callers must not
// drop it.
pdf_obj *borderStyle(fz_context *p_ctx, pdf_obj *p_annot)
{
    pdf_obj *style = pdf_dict_get(p_ctx, p_annot, PDF_NAME(BS));
    return pdf_is_dict(p_ctx, style) ? pdf_resolve_indirect_chain(p_ctx, style) : nullptr;
}

// Getter for the setters: reuses an existing `BS` and otherwise adds one holding only its `Type`.
// Adding it is a change in itself, because the readers here stop looking at `Border` as soon as
// `BS` exists.
pdf_obj *borderStyleForWriting(fz_context *p_ctx, pdf_obj *p_annot)
{
    pdf_obj *style = borderStyle(p_ctx, p_annot);
    if (style)
        return style;
    // The 3 is a starting capacity, not a limit. The annotation owns the new dictionary; `style`
    // is borrowed.
    style = pdf_dict_put_dict(p_ctx, p_annot, PDF_NAME(BS), 3);
    pdf_dict_put(p_ctx, style, PDF_NAME(Type), PDF_NAME(Border));
    return style;
}

// The dash array in force: `D` of a dashed `BS`; without `BS`, the fourth entry of `Border`
// when it is an array. Null when there is none.
pdf_obj *dashArray(fz_context *p_ctx, pdf_obj *p_annot)
{
    pdf_obj *style = borderStyle(p_ctx, p_annot);
    pdf_obj *dashes = nullptr;
    if (style) {
        // A `BS` without `S`, or with a style other than `D`, yields no dashes even if a `D` array
        // is still stored in it.
        if (pdf_name_eq(p_ctx, pdf_dict_get(p_ctx, style, PDF_NAME(S)), PDF_NAME(D)))
            dashes = pdf_dict_get(p_ctx, style, PDF_NAME(D));
    } else {
        pdf_obj *border = pdf_dict_get(p_ctx, p_annot, PDF_NAME(Border));
        // With `[0 0 1 [3 2]]` the length is 4 and entry 3 is the dash array; `[0 0 1]` has none.
        if (pdf_array_len(p_ctx, border) >= 4)
            dashes = pdf_array_get(p_ctx, border, 3);
    }
    return pdf_is_array(p_ctx, dashes) ? pdf_resolve_indirect_chain(p_ctx, dashes) : nullptr;
}

} // namespace

extern "C" {

// Uses the same width lookup as FPDFZoAnnot_UpdateInkRect, so the reported width is the one an ink
// rectangle is padded with.
float FPDFZoAnnot_GetBorderWidth(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call(0.0f, FPDF_ERR_UNKNOWN,
                          [&](fz_context *ctx) { return zo_annot_border_width(ctx, zo_obj(p_annot)); });
}

FPDF_BOOL FPDFZoAnnot_SetBorderWidth(FPDF_ZOANNOTATION p_annot, float p_width)
{
    // Also refuses NaN.
    if (!p_annot || !(p_width >= 0))
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_dict_put_real(ctx, borderStyleForWriting(ctx, annot), PDF_NAME(W), p_width);
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

// Reports only solid or dashed; any other `S` in the file reads as solid.
int FPDFZoAnnot_GetBorderStyle(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return FPDFZOANNOT_BORDER_SOLID;
    return zo_engine_call(static_cast<int>(FPDFZOANNOT_BORDER_SOLID), FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> int {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *style = borderStyle(ctx, annot);
        bool dashed = false;
        if (style) {
            // Only the style name decides here. A `BS` that says `D` but has no dash array is
            // still dashed, while FPDFZoAnnot_CountDashes gives 0 for it.
            dashed = pdf_name_eq(ctx, pdf_dict_get(ctx, style, PDF_NAME(S)), PDF_NAME(D));
        } else {
            pdf_obj *border = pdf_dict_get(ctx, annot, PDF_NAME(Border));
            dashed = pdf_array_len(ctx, border) >= 4 && pdf_is_array(ctx, pdf_array_get(ctx, border, 3));
        }
        return dashed ? FPDFZOANNOT_BORDER_DASHED : FPDFZOANNOT_BORDER_SOLID;
    });
}

// Gives the number of floats FPDFZoAnnot_GetDashes will write, so call it first to size the
// buffer. No dash array counts as 0.
int FPDFZoAnnot_CountDashes(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN,
                          [&](fz_context *ctx) { return pdf_array_len(ctx, dashArray(ctx, zo_obj(p_annot))); });
}

FPDF_BOOL FPDFZoAnnot_GetDashes(FPDF_ZOANNOTATION p_annot, float *p_dashes)
{
    if (!p_annot || !p_dashes)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *dashes = dashArray(ctx, zo_obj(p_annot));
        if (!dashes)
            return 0;
        // The whole array is written with no limit from the caller, so the buffer must hold as
        // many floats as FPDFZoAnnot_CountDashes reports.
        const int count = pdf_array_len(ctx, dashes);
        for (int index = 0; index < count; ++index)
            p_dashes[index] = pdf_to_real(ctx, pdf_array_get(ctx, dashes, index));
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_SetBorderStyle(FPDF_ZOANNOTATION p_annot, int p_style, int p_dashCount,
                                     const float *p_dashes)
{
    // Any style number other than dashed is written as solid, and the dash arguments are then
    // ignored and may be null.
    const bool dashed = p_style == FPDFZOANNOT_BORDER_DASHED;
    if (!p_annot || (dashed && (p_dashCount <= 0 || !p_dashes)))
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *style = borderStyleForWriting(ctx, annot);
        pdf_dict_put(ctx, style, PDF_NAME(S), dashed ? PDF_NAME(D) : PDF_NAME(S));
        // Going back to solid leaves an old `D` array in place; dashArray() skips it because `S`
        // no longer names dashes.
        if (dashed) {
            pdf_obj *dashes = zo_annot_array_for(ctx, style, "D");
            // Cleared before filling, so a shorter pattern leaves no entries of a longer one
            // behind.
            zo_annot_array_clear(ctx, dashes);
            for (int index = 0; index < p_dashCount; ++index)
                pdf_array_push_real(ctx, dashes, p_dashes[index]);
        }
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

} // extern "C"

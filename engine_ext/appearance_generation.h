// The layer's appearance generators: what each comment subtype looks like, drawn into a new
// normal appearance stream or into the existing one. Shared by the appearance functions and
// the page-load hook; everything may throw MuPDF errors: call it inside the boundary.
#pragma once

#include "engine/engine_internal.h"

// Points of everything a Line, Polygon or PolyLine generator drew, so that `Rect` can be
// fitted to the drawing. Plain data, to live across fz_try: zero-initialise it and free it
// in fz_always.
struct ZoAppearancePoints
{
    fz_point *items;
    int count;
    int capacity;
};

void zo_appearance_points_free(fz_context *p_ctx, ZoAppearancePoints *p_points);

// A new stream becomes `N` of `AP`. Subtypes Text, Line, Square, Circle, Polygon,
// PolyLine, the four text markups, Ink and Popup; 1 when an appearance was written.
int zo_generate_annot_ap(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_annot, int p_subtype);
// The stream that is `N` of `AP` is redrawn in place (same object number). The subtypes
// above except Popup; 0, with no stream written, when `N` is not a stream itself.
int zo_regenerate_annot_ap(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_annot, int p_subtype);
// As zo_generate_annot_ap for Line, Polygon and PolyLine only, appending every drawn point.
int zo_generate_annot_ap_with_path(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_annot, int p_subtype,
                                   ZoAppearancePoints *p_points);

// The border width as the generators read it: `W` of `BS`, else the third number of
// `Border`, else 1.
float zo_appearance_border_width(fz_context *p_ctx, pdf_obj *p_annot);

// Combo boxes (appearance_combobox.cpp). A new stream becomes `N` of `AP`, and `D` and `R`
// are removed: background, border, the selected option's label (else the value) in the
// font of `DA`, and the drop button in the look ZOPDF_UIStyle chooses. 1 when written; 0
// for anything but a combo-box widget with a `Rect`.
int zo_generate_combo_box_ap(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_widget);
bool zo_is_combo_box_widget(fz_context *p_ctx, pdf_obj *p_widget);
// Whether the inherited ZOPDF_UIStyle is the integer 1.
bool zo_combo_box_alternative_style(fz_context *p_ctx, pdf_obj *p_widget);

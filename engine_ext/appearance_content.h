// Writing appearance content: operators, numbers in the layer's locale-independent form,
// points and ellipses, and the pieces that only some generators draw (note icons, pop-up
// text). Everything may throw MuPDF errors.
#pragma once

#include "engine/engine_internal.h"
#include "engine_ext/annot_support.h"

void zo_ap_text(fz_context *p_ctx, fz_buffer *p_buffer, const char *p_text);
void zo_ap_number(fz_context *p_ctx, fz_buffer *p_buffer, float p_value);
// "x y"
void zo_ap_point(fz_context *p_ctx, fz_buffer *p_buffer, fz_point p_point);
// A closed ellipse of four Bezier segments, clockwise from its top: "x y m\n" and four
// "... c\n", control points 0.5523 x the radius off the axis points.
void zo_ap_ellipse(fz_context *p_ctx, fz_buffer *p_buffer, float p_cx, float p_cy, float p_rx, float p_ry);

// The icon of a Text note in a 20 by 20 box at the origin, chosen by `Name` (Note for any
// name not in the set). p_fill is the fill colour operator as written before the icon
// (empty for none), which some icons select again after drawing in white.
void zo_ap_note_icon(fz_context *p_ctx, fz_buffer *p_buffer, const char *p_name, const char *p_fill);

// The pop-up's title and contents laid out in p_box in Helvetica 12 with automatic line
// breaks, as text operators for the font resource FONT ("BT" and "ET" not included). 0 when
// there is no text to show; throws when the font cannot be loaded.
int zo_ap_popup_text(fz_context *p_ctx, fz_buffer *p_buffer, pdf_obj *p_annot, ZoAnnotBox p_box);

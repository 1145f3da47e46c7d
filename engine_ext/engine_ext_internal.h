// What the outline, action and destination additions share inside the layer: the explicit
// destination builder, the target kind of an outline item or link, and the upkeep after a
// dictionary edit. All functions may throw MuPDF errors; call them inside the boundary.
#pragma once

#include "engine/engine_internal.h"

// Fills the empty array p_array with [page, mode name, parameters...]: the page as a
// reference to the page dictionary at p_pageIndex, or as the number itself when the
// document has no page there (remote destinations count another file's pages). Exactly the
// mode's number of parameters follow, each a number where p_hasValue is non-zero and null
// otherwise. 0, with the array untouched, for a negative page index, a mode outside 1..8,
// fewer parameters than the mode takes, or null arrays.
int zo_build_explicit_dest(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_array, int p_pageIndex,
                           int p_zoomMode, int p_paramCount, const int *p_hasValue, const float *p_values);

// ZOPDF_TARGET_* of an outline item or link annotation dictionary.
int zo_target_type(fz_context *p_ctx, pdf_obj *p_dict);

// Empties a dictionary.
void zo_dict_clear(fz_context *p_ctx, pdf_obj *p_dict);

// After an edit of a dictionary that came without its document: when it is an annotation (a
// link passed as a bookmark), loaded pages must see the change, so the generation of the
// document that holds it is raised.
void zo_note_dictionary_edit(fz_context *p_ctx, pdf_obj *p_dict);

// What the annotation functions share: subtype numbers and sets, pages by index without
// loading them, number arrays, rectangles, the normal appearance stream, and telling loaded
// pages that an annotation changed. Everything may throw MuPDF errors: call it inside the
// boundary.
#pragma once

#include "engine/engine_internal.h"
#include "engine_ext/fpdf_zoannot.h"

// Subtype number of the `Subtype` name (FPDF_ANNOT_UNKNOWN for any other name or none).
int zo_annot_subtype(fz_context *p_ctx, pdf_obj *p_annot);
// The `Subtype` name of a number, null for 0 and numbers outside the table.
const char *zo_annot_subtype_name(int p_subtype);
// Text to Sound except Link and Popup.
bool zo_annot_is_markup(int p_subtype);
// The markup subtypes and Popup.
bool zo_annot_is_titled(int p_subtype);

// The page dictionary at p_pageIndex, read from the page tree; null for an index outside
// the tree or an entry that is not a dictionary.
pdf_obj *zo_annot_page(fz_context *p_ctx, pdf_document *p_pdf, int p_pageIndex);
// The page's `Annots` array, or null.
pdf_obj *zo_annot_list(fz_context *p_ctx, pdf_obj *p_page);

// Loaded pages rebuild their annotation lists after this; call it after every change to an
// annotation dictionary or to what belongs to it.
void zo_annot_changed(fz_context *p_ctx, pdf_obj *p_annot);
// For a change that leaves the annotation where it is in its page's list and changes only
// where or how it draws: loaded pages keep their MuPDF page and their contents' lists.
void zo_annot_drawing_changed(fz_context *p_ctx, pdf_obj *p_annot);
// For a change to the annotation's own entries (geometry, appearance, dates) that leaves it
// where it is in its page's list. A loaded page reads links and form fields into lists of
// its own when it loads, so those make it load again; other comments are only drawn from
// their dictionaries: the page keeps its contents' lists and records its comments again.
// A pen stroke writes at every mouse move over pages whose contents take long to record.
void zo_annot_entries_changed(fz_context *p_ctx, pdf_obj *p_annot);

// Keys are C strings throughout: several of them (`RT`, `State`, `StateModel`, `NM`,
// `Subj`) are not among MuPDF's predefined names.

// p_key resolved, when it is stored as an indirect reference to a dictionary whose `Type` is
// Annot.
pdf_obj *zo_annot_linked_by_reference(fz_context *p_ctx, pdf_obj *p_annot, const char *p_key);
// Whether p_key holds the name p_name.
bool zo_annot_name_is(fz_context *p_ctx, pdf_obj *p_dict, const char *p_key, const char *p_name);
// Whether a string or name object holds exactly the ASCII text p_text.
bool zo_annot_text_is(fz_context *p_ctx, pdf_obj *p_obj, const char *p_text);

// The array under p_key, or a new empty direct array put there (replacing a value that is
// not an array).
pdf_obj *zo_annot_array_for(fz_context *p_ctx, pdf_obj *p_dict, const char *p_key);
// Removes every entry of an array, keeping the array object.
void zo_annot_array_clear(fz_context *p_ctx, pdf_obj *p_array);
// Entry p_index as a number: 1 and *p_value when it is one.
int zo_annot_number_at(fz_context *p_ctx, pdf_obj *p_array, int p_index, float *p_value);
// Replaces entry p_index (which must exist) with a number.
void zo_annot_put_number(fz_context *p_ctx, pdf_obj *p_array, int p_index, float p_value);

// A rectangle in PDF order and normalised.
struct ZoAnnotBox
{
    float left;
    float bottom;
    float right;
    float top;
};

// The array's four numbers, 1 when it is an array of exactly four numbers.
int zo_annot_read_box(fz_context *p_ctx, pdf_obj *p_array, ZoAnnotBox *p_box);
ZoAnnotBox zo_annot_normalized(ZoAnnotBox p_box);
// Whether p_outer contains p_inner, edges included; both normalised first.
bool zo_annot_box_contains(ZoAnnotBox p_outer, ZoAnnotBox p_inner);
// p_dict[p_key] := [left bottom right top] as given.
void zo_annot_put_box(fz_context *p_ctx, pdf_obj *p_dict, const char *p_key, ZoAnnotBox p_box);

// The normal appearance stream: `N` of `AP` when it is a stream, else the stream in `N`
// named by `AS`; null when there is none.
pdf_obj *zo_annot_normal_appearance(fz_context *p_ctx, pdf_obj *p_annot);
// The appearance stream's `BBox` := p_box when p_box contains the current `BBox`.
void zo_annot_widen_appearance_box(fz_context *p_ctx, pdf_obj *p_annot, ZoAnnotBox p_box);

// `W` of `BS` when `BS` is a dictionary (0 without `W`), else the third number of `Border`,
// else 0.
float zo_annot_border_width(fz_context *p_ctx, pdf_obj *p_annot);

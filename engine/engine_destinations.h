// Destinations and actions as the outline, link and action functions find them: named
// destinations looked up by name, destination values resolved to arrays, and the kind of an
// action. All functions may throw MuPDF errors; call them inside the boundary.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstddef>

// The catalog's `Names`/`Dests` name tree, null when there is none.
pdf_obj *zo_named_destination_tree(fz_context *p_ctx, pdf_obj *p_catalog);
// The catalog's older `Dests` dictionary (resolved), null when there is none.
pdf_obj *zo_old_style_destinations(fz_context *p_ctx, pdf_obj *p_catalog);
// A named destination's value as its explicit destination array: the array, or the `D` of a
// dictionary. Null for anything else, and such a name counts as having no destination.
pdf_obj *zo_named_destination_value_array(fz_context *p_ctx, pdf_obj *p_value);

// The explicit destination array named p_name (its Unicode text compared, whatever the
// encoding): the `Dests` name tree first, then the catalog's older `Dests` dictionary. A
// value may be the array or a dictionary whose `D` is one. Null when there is none.
pdf_obj *zo_lookup_named_destination(fz_context *p_ctx, pdf_document *p_document, const unsigned char *p_name,
                                     size_t p_length);

// A `Dest` or `D` value as an explicit destination array: the array itself, or the array a
// name or string names. Null for anything else.
pdf_obj *zo_destination_array(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_value);

// The position of an action's `S` among the 19 action kind names (0 `Unknown`, 1 `GoTo`,
// 2 `GoToR`, 3 `GoToE`, 4 `Launch`, 5 `Thread`, 6 `URI`, 7 `Sound`, 8 `Movie`, 9 `Hide`,
// 10 `Named`, 11 `SubmitForm`, 12 `ResetForm`, 13 `ImportData`, 14 `JavaScript`,
// 15 `SetOCGState`, 16 `Rendition`, 17 `Trans`, 18 `GoTo3DView`); `S` may be a name or a
// string. 0 for anything that is not a dictionary, when `Type` is present and not the name
// `Action`, and when `S` is missing, empty or none of the names.
int zo_action_raw_kind(fz_context *p_ctx, pdf_obj *p_action);

enum ZoActionRawKind {
    ZoActionUnknown = 0,
    ZoActionGoTo = 1,
    ZoActionGoToR = 2,
    ZoActionGoToE = 3,
    ZoActionLaunch = 4,
    ZoActionThread = 5,
    ZoActionURI = 6,
    ZoActionSound = 7,
    ZoActionMovie = 8,
    ZoActionHide = 9,
    ZoActionNamed = 10,
    ZoActionSubmitForm = 11,
    ZoActionResetForm = 12,
    ZoActionImportData = 13,
    ZoActionJavaScript = 14,
    ZoActionSetOCGState = 15,
    ZoActionRendition = 16,
    ZoActionTrans = 17,
    ZoActionGoTo3DView = 18,
    ZoActionRawKindCount = 19
};

// The explicit destination of a go-to action (`D`), or of a remote go-to action when `D` is
// an array. A remote go-to's named destination lives in the other file, so it is not looked
// up among this document's names. Null for every other action.
pdf_obj *zo_action_destination(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_action);

// The explicit destination of an outline item or link: its `Dest`, else its action's
// destination as above.
pdf_obj *zo_target_destination(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_dict);

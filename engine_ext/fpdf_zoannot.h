// The annotation interface: annotations addressed by document and page index, read and
// written on their dictionaries without loading the page. Every caller holds the document
// model's engine lock, across a count and the reads that use it; nothing here locks.
//
// Text setters take UTF-16LE text with its length in bytes; text getters take a buffer and
// its length in bytes and return the bytes the full UTF-16LE text needs with its 2-byte
// terminator, copying only when the buffer holds all of it. Booleans are 1 or 0. A null
// handle or a null required pointer gives the failure value (0, null or -1) and changes
// nothing; so does a subtype outside the set a function names.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// The annotation dictionary itself: owned by the document, never closed, valid while the
// document is open. One annotation always comes back as the same handle, and no other
// annotation ever gets it: once the annotation is removed, deleted or detached by a repair
// of the file, the handle is stale and every call with it fails. A Link annotation's handle
// is also its FPDF_LINK.
typedef struct ZoEngineAnnotationObject *FPDF_ZOANNOTATION;

// Subtype numbers, derived from the `Subtype` name on every call.
#define FPDF_ANNOT_UNKNOWN 0
#define FPDF_ANNOT_TEXT 1
#define FPDF_ANNOT_LINK 2
#define FPDF_ANNOT_FREETEXT 3
#define FPDF_ANNOT_LINE 4
#define FPDF_ANNOT_SQUARE 5
#define FPDF_ANNOT_CIRCLE 6
#define FPDF_ANNOT_POLYGON 7
#define FPDF_ANNOT_POLYLINE 8
#define FPDF_ANNOT_HIGHLIGHT 9
#define FPDF_ANNOT_UNDERLINE 10
#define FPDF_ANNOT_SQUIGGLY 11
#define FPDF_ANNOT_STRIKEOUT 12
#define FPDF_ANNOT_STAMP 13
#define FPDF_ANNOT_CARET 14
#define FPDF_ANNOT_INK 15
#define FPDF_ANNOT_POPUP 16
#define FPDF_ANNOT_FILEATTACHMENT 17
#define FPDF_ANNOT_SOUND 18
#define FPDF_ANNOT_MOVIE 19
#define FPDF_ANNOT_WIDGET 20
#define FPDF_ANNOT_SCREEN 21
#define FPDF_ANNOT_PRINTERMARK 22
#define FPDF_ANNOT_TRAPNET 23
#define FPDF_ANNOT_WATERMARK 24
#define FPDF_ANNOT_THREED 25
#define FPDF_ANNOT_RICHMEDIA 26
#define FPDF_ANNOT_XFAWIDGET 27

// Value types of FPDFZoAnnot_GetValueType: the type of the value as stored.
#define FPDF_OBJECT_UNKNOWN 0
#define FPDF_OBJECT_BOOLEAN 1
#define FPDF_OBJECT_NUMBER 2
#define FPDF_OBJECT_STRING 3
#define FPDF_OBJECT_NAME 4
#define FPDF_OBJECT_ARRAY 5
#define FPDF_OBJECT_DICTIONARY 6
#define FPDF_OBJECT_STREAM 7
#define FPDF_OBJECT_NULLOBJ 8
#define FPDF_OBJECT_REFERENCE 9

// Review states (`State` / `StateModel`): 0 Unmarked and 1 Marked of the Marked model, 2
// None to 8 Future of the Review model. FPDFZoAnnot_GetState returns 9 for a Review state
// outside the table.
#define FPDFZOANNOT_STATE_UNMARKED 0
#define FPDFZOANNOT_STATE_MARKED 1
#define FPDFZOANNOT_STATE_NONE 2
#define FPDFZOANNOT_STATE_ACCEPTED 3
#define FPDFZOANNOT_STATE_REJECTED 4
#define FPDFZOANNOT_STATE_COMPLETED 5
#define FPDFZOANNOT_STATE_CANCELLED 6
#define FPDFZOANNOT_STATE_DEFERRED 7
#define FPDFZOANNOT_STATE_FUTURE 8
#define FPDFZOANNOT_STATE_UNKNOWN_REVIEW 9
#define FPDFZOANNOT_STATEMODEL_MARKED 0
#define FPDFZOANNOT_STATEMODEL_REVIEW 1

// Colour types: `C` and `IC`.
#define FPDFZOANNOT_COLORTYPE_COLOR 0
#define FPDFZOANNOT_COLORTYPE_INTERIOR 1

// Line endings (`LE` names in this order).
#define FPDFZOANNOT_LE_NONE 0
#define FPDFZOANNOT_LE_SQUARE 1
#define FPDFZOANNOT_LE_CIRCLE 2
#define FPDFZOANNOT_LE_DIAMOND 3
#define FPDFZOANNOT_LE_OPENARROW 4
#define FPDFZOANNOT_LE_CLOSEDARROW 5
#define FPDFZOANNOT_LE_ROPENARROW 6
#define FPDFZOANNOT_LE_RCLOSEDARROW 7
#define FPDFZOANNOT_LE_BUTT 8
#define FPDFZOANNOT_LE_SLASH 9

// Border styles.
#define FPDFZOANNOT_BORDER_SOLID 0
#define FPDFZOANNOT_BORDER_DASHED 1

// ---------------------------------------------------------------------------------------
// Addressing and lifetime
// ---------------------------------------------------------------------------------------

// A new indirect annotation dictionary holding only `Type` Annot and `Subtype`, appended
// by reference to the page's `Annots` (created when missing). Only subtypes 1 to 13, 15,
// 16 and 20; anything else, or a page index without a page, gives null.
FPDF_ZOANNOTATION FPDFZoAnnot_Create(FPDF_DOCUMENT p_document, int p_pageIndex, int p_subtype);
// Differs from every earlier answer, for this or any other document, once a page dictionary,
// a page's `Annots` or an annotation dictionary of the document changed through the engine;
// the same while nothing did. 0 without a document. For caches of what pages hold.
unsigned long long FPDFZoAnnot_ChangeStamp(FPDF_DOCUMENT p_document);
// Entries of the page's `Annots`; 0 without a page or array.
int FPDFZoAnnot_Count(FPDF_DOCUMENT p_document, int p_pageIndex);
// The dictionary entry p_index resolves to; null out of range or for a non-dictionary.
FPDF_ZOANNOTATION FPDFZoAnnot_Get(FPDF_DOCUMENT p_document, int p_pageIndex, int p_index);
// The first `Annots` entry that resolves to this very dictionary, or -1. Compares the
// handle without reading it, so a removed annotation's handle simply is not found.
int FPDFZoAnnot_GetIndex(FPDF_DOCUMENT p_document, int p_pageIndex, FPDF_ZOANNOTATION p_annot);
// Removes entry p_index of `Annots`. An entry that is a reference first deletes the object
// it refers to for good (FPDFZoDoc_DeleteObjectPermanently), even when other objects still
// refer to it; those references then resolve to nothing. Pop-ups, replies and appearance
// streams stay. The removed annotation's handle becomes stale.
FPDF_BOOL FPDFZoAnnot_RemoveAt(FPDF_DOCUMENT p_document, int p_pageIndex, int p_index);
// FPDFZoAnnot_RemoveAt at FPDFZoAnnot_GetIndex; 0 when the annotation is not on the page.
FPDF_BOOL FPDFZoAnnot_Remove(FPDF_DOCUMENT p_document, int p_pageIndex, FPDF_ZOANNOTATION p_annot);

int FPDFZoAnnot_GetSubtype(FPDF_ZOANNOTATION p_annot);
// The markup subtypes: 1, 3 to 15, 17 and 18.
FPDF_BOOL FPDFZoAnnot_IsCommentSubtype(int p_subtype);
// Highlight, Underline, Squiggly and StrikeOut (9 to 12).
FPDF_BOOL FPDFZoAnnot_IsTextMarkupSubtype(int p_subtype);
// The same dictionary as a link handle for a Link annotation, else null.
FPDF_LINK FPDFZoAnnot_GetLink(FPDF_ZOANNOTATION p_annot);
// `F` := p_flags.
FPDF_BOOL FPDFZoAnnot_SetFlags(FPDF_ZOANNOTATION p_annot, int p_flags);

// ---------------------------------------------------------------------------------------
// Text entries. Getters outside their subtype set return 0; inside it a missing entry is
// the empty text (2). Setters store PDF text strings and replace the earlier value.
// ---------------------------------------------------------------------------------------

// `Contents`, `NM` and `M`: every subtype.
unsigned long FPDFZoAnnot_GetContents(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length);
FPDF_BOOL FPDFZoAnnot_SetContents(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes);
FPDF_BOOL FPDFZoAnnot_SetUniqueName(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes);
// Dates are stored as given; their form is the caller's business.
unsigned long FPDFZoAnnot_GetModifiedDate(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length);
FPDF_BOOL FPDFZoAnnot_SetModifiedDate(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes);
// `T`, `Subj` and `RC`: the markup subtypes and Popup.
unsigned long FPDFZoAnnot_GetTitle(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length);
FPDF_BOOL FPDFZoAnnot_SetTitle(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes);
unsigned long FPDFZoAnnot_GetSubject(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length);
FPDF_BOOL FPDFZoAnnot_SetSubject(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes);
FPDF_BOOL FPDFZoAnnot_HasRichText(FPDF_ZOANNOTATION p_annot);
// `RC` is read from a string or from a stream's decoded data; it is always written as a
// string.
unsigned long FPDFZoAnnot_GetRichText(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length);
FPDF_BOOL FPDFZoAnnot_SetRichText(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes);
// `CreationDate`: the markup subtypes.
unsigned long FPDFZoAnnot_GetCreationDate(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length);
FPDF_BOOL FPDFZoAnnot_SetCreationDate(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes);

// ---------------------------------------------------------------------------------------
// Generic keys (NUL-terminated key names)
// ---------------------------------------------------------------------------------------

FPDF_BOOL FPDFZoAnnot_HasKey(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key);
// FPDF_OBJECT_* of the value as stored (a reference is FPDF_OBJECT_REFERENCE); 0 when absent.
int FPDFZoAnnot_GetValueType(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key);
// The text of a string or name value; 0 for any other value or a missing key.
unsigned long FPDFZoAnnot_GetStringValue(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key, void *p_buffer,
                                         unsigned long p_length);
// Whether the text of a string or name value is exactly the NUL-terminated UTF-16 text;
// 0 for a missing key or another kind of value.
FPDF_BOOL FPDFZoAnnot_StringValueEquals(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key, FPDF_WIDESTRING p_text);
// 1 and *p_value (0 or 1) only for a boolean value.
FPDF_BOOL FPDFZoAnnot_GetBooleanValue(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key, int *p_value);
FPDF_BOOL FPDFZoAnnot_SetBooleanValue(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key, int p_value);
// Whether the key resolves to a dictionary with `Type` Annot, and that dictionary.
FPDF_BOOL FPDFZoAnnot_HasLinkedAnnot(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key);
FPDF_ZOANNOTATION FPDFZoAnnot_GetLinkedAnnot(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key);

// ---------------------------------------------------------------------------------------
// Replies, groups, pop-ups, review states and icons. Links are written as references; a
// target that is not an indirect object cannot be referred to: the key is removed instead
// and the result is 0.
// ---------------------------------------------------------------------------------------

// A markup annotation whose `IRT` is a reference to an annotation and whose `RT` is R; an
// `IRT` without `RT` is not a reply here (state notes carry none).
FPDF_BOOL FPDFZoAnnot_IsReply(FPDF_ZOANNOTATION p_annot);
FPDF_ZOANNOTATION FPDFZoAnnot_GetInReplyTo(FPDF_ZOANNOTATION p_annot);
// `IRT` := the target, `RT` := R. Markup annotations only.
FPDF_BOOL FPDFZoAnnot_SetInReplyTo(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot,
                                   FPDF_ZOANNOTATION p_target);
// As a reply, with `RT` Group.
FPDF_BOOL FPDFZoAnnot_IsGroupMember(FPDF_ZOANNOTATION p_annot);
FPDF_ZOANNOTATION FPDFZoAnnot_GetGroupHead(FPDF_ZOANNOTATION p_annot);

// A markup annotation's `Popup`, when it is a reference to an annotation.
FPDF_BOOL FPDFZoAnnot_HasPopup(FPDF_ZOANNOTATION p_annot);
FPDF_ZOANNOTATION FPDFZoAnnot_GetPopup(FPDF_ZOANNOTATION p_annot);
// `Popup` := the pop-up (subtype Popup); the pop-up's `Parent` is left alone.
FPDF_BOOL FPDFZoAnnot_SetPopup(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot, FPDF_ZOANNOTATION p_popup);
// A Popup's `Parent`, when it is a reference to an annotation.
FPDF_BOOL FPDFZoAnnot_HasParent(FPDF_ZOANNOTATION p_annot);
FPDF_ZOANNOTATION FPDFZoAnnot_GetParent(FPDF_ZOANNOTATION p_annot);
// `Parent` of a Popup := a markup annotation.
FPDF_BOOL FPDFZoAnnot_SetParent(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_popup, FPDF_ZOANNOTATION p_parent);
// A Popup's boolean `Open`; 0 when absent, not a boolean, or not a Popup.
int FPDFZoAnnot_GetOpen(FPDF_ZOANNOTATION p_annot);
FPDF_BOOL FPDFZoAnnot_SetOpen(FPDF_ZOANNOTATION p_annot, int p_open);

// A Text annotation whose `IRT` is a reference to an annotation and whose `State` and
// `StateModel` are strings.
FPDF_BOOL FPDFZoAnnot_IsStateAnnot(FPDF_ZOANNOTATION p_annot);
FPDF_ZOANNOTATION FPDFZoAnnot_GetStateTarget(FPDF_ZOANNOTATION p_annot);
// `IRT` := the target and `RT` removed. Text annotations only.
FPDF_BOOL FPDFZoAnnot_SetStateTarget(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot,
                                     FPDF_ZOANNOTATION p_target);
// FPDFZOANNOT_STATEMODEL_*, -1 for another model or when not a state annotation.
int FPDFZoAnnot_GetStateModel(FPDF_ZOANNOTATION p_annot);
// FPDFZOANNOT_STATE_* by exact, case-sensitive comparison; -1 when not a state
// annotation, for another model, or a Marked state outside the table.
int FPDFZoAnnot_GetState(FPDF_ZOANNOTATION p_annot);
unsigned long FPDFZoAnnot_GetStateText(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length);
// `State`, then `StateModel`, from the table; Text annotations and states 0 to 8 only.
FPDF_BOOL FPDFZoAnnot_SetState(FPDF_ZOANNOTATION p_annot, int p_state);

// A Text annotation's `Name` as bytes with a 1-byte terminator: returns its length plus 1
// (1 when absent) and copies only into a buffer that holds that much; 0 for other subtypes.
unsigned long FPDFZoAnnot_GetIconName(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length);
FPDF_BOOL FPDFZoAnnot_SetIconName(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_name);

// ---------------------------------------------------------------------------------------
// Rectangle
// ---------------------------------------------------------------------------------------

// `Rect` as stored, not normalised; all zero when it is not an array of 4 numbers.
FPDF_BOOL FPDFZoAnnot_GetRect(FPDF_ZOANNOTATION p_annot, FS_RECTF *p_rect);
// `Rect` := the rectangle. Except for Link and text markups, the bounding box of the normal
// appearance stream (`N`, or its state named by `AS`) follows when the new rectangle
// contains it; a rectangle that shrinks or moves away leaves it for the next regeneration.
FPDF_BOOL FPDFZoAnnot_SetRect(FPDF_ZOANNOTATION p_annot, const FS_RECTF *p_rect);
FPDF_BOOL FPDFZoAnnot_ClearRect(FPDF_ZOANNOTATION p_annot);

// ---------------------------------------------------------------------------------------
// Ink (Ink annotations only). Points are x, y pairs of numbers; an odd last number is not
// a point.
// ---------------------------------------------------------------------------------------

// Index of the new stroke, or -1.
int FPDFZoAnnot_AddInkStroke(FPDF_ZOANNOTATION p_annot, const FS_POINTF *p_points, size_t p_count);
// Empties `InkList`, which stays; 0 when there is none.
FPDF_BOOL FPDFZoAnnot_ClearInkList(FPDF_ZOANNOTATION p_annot);
FPDF_BOOL FPDFZoAnnot_AppendInkStrokePoints(FPDF_ZOANNOTATION p_annot, int p_stroke, const FS_POINTF *p_points,
                                            size_t p_count);
int FPDFZoAnnot_CountInkStrokes(FPDF_ZOANNOTATION p_annot);
int FPDFZoAnnot_CountInkStrokePoints(FPDF_ZOANNOTATION p_annot, int p_stroke);
// Writes every point of the stroke: size p_points from FPDFZoAnnot_CountInkStrokePoints
// under the same holding of the engine lock.
FPDF_BOOL FPDFZoAnnot_GetInkStrokePoints(FPDF_ZOANNOTATION p_annot, int p_stroke, FS_POINTF *p_points);
// Overwrites the stroke's points in place; its point count never changes.
FPDF_BOOL FPDFZoAnnot_SetInkStrokePoints(FPDF_ZOANNOTATION p_annot, int p_stroke, const FS_POINTF *p_points);
// `Rect` := the bounding box of every stroke point, widened by half the border width on
// every side; 0 0 0 0 without points.
FPDF_BOOL FPDFZoAnnot_UpdateInkRect(FPDF_ZOANNOTATION p_annot);

// ---------------------------------------------------------------------------------------
// Lines (Line), vertices and their endings (Polygon, PolyLine)
// ---------------------------------------------------------------------------------------

FPDF_BOOL FPDFZoAnnot_GetLine(FPDF_ZOANNOTATION p_annot, FS_POINTF *p_start, FS_POINTF *p_end);
// An `L` of fewer than 5 numbers is kept and overwritten (and filled up to 4); any other
// `L` is replaced by a new array of 4.
FPDF_BOOL FPDFZoAnnot_SetLine(FPDF_ZOANNOTATION p_annot, FS_POINTF p_start, FS_POINTF p_end);
// `LE` := [start end] as names; styles outside FPDFZOANNOT_LE_* fail.
FPDF_BOOL FPDFZoAnnot_SetLineEndings(FPDF_ZOANNOTATION p_annot, int p_start, int p_end);
// Both 0 first; names not in the table read as 0. True also without `LE`.
FPDF_BOOL FPDFZoAnnot_GetLineEndings(FPDF_ZOANNOTATION p_annot, int *p_start, int *p_end);
FPDF_BOOL FPDFZoAnnot_SetPolyLineEndings(FPDF_ZOANNOTATION p_annot, int p_start, int p_end);
FPDF_BOOL FPDFZoAnnot_GetPolyLineEndings(FPDF_ZOANNOTATION p_annot, int *p_start, int *p_end);

FPDF_BOOL FPDFZoAnnot_AppendVertex(FPDF_ZOANNOTATION p_annot, FS_POINTF p_point);
FPDF_BOOL FPDFZoAnnot_SetVertex(FPDF_ZOANNOTATION p_annot, int p_index, FS_POINTF p_point);
int FPDFZoAnnot_CountVertices(FPDF_ZOANNOTATION p_annot);
// Writes every vertex: size p_points from FPDFZoAnnot_CountVertices.
FPDF_BOOL FPDFZoAnnot_GetVertices(FPDF_ZOANNOTATION p_annot, FS_POINTF *p_points);
// Overwrites the vertices in place; their count never changes.
FPDF_BOOL FPDFZoAnnot_SetVertices(FPDF_ZOANNOTATION p_annot, const FS_POINTF *p_points);

// ---------------------------------------------------------------------------------------
// Quadrilaterals (Link and text markups)
// ---------------------------------------------------------------------------------------

// `QuadPoints` := the quadrilaterals; the normal appearance's bounding box becomes their
// bounding box when that contains it.
FPDF_BOOL FPDFZoAnnot_SetQuadPoints(FPDF_ZOANNOTATION p_annot, int p_count, const FS_QUADPOINTSF *p_quads);
int FPDFZoAnnot_CountQuadPoints(FPDF_ZOANNOTATION p_annot);
FPDF_BOOL FPDFZoAnnot_GetQuadPoints(FPDF_ZOANNOTATION p_annot, int p_index, FS_QUADPOINTSF *p_quad);

// ---------------------------------------------------------------------------------------
// Colour and opacity (components 0..255)
// ---------------------------------------------------------------------------------------

// `CA` := A / 255 and the colour (`IC` for FPDFZOANNOT_COLORTYPE_INTERIOR, `C` for any
// other type) := the RGB components / 255. Refused while a normal appearance stream exists,
// so that the colour never disagrees with what is shown.
FPDF_BOOL FPDFZoAnnot_SetColor(FPDF_ZOANNOTATION p_annot, int p_colorType, unsigned int p_r, unsigned int p_g,
                               unsigned int p_b, unsigned int p_a);
// The same without the appearance test, for callers that regenerate the appearance next.
FPDF_BOOL FPDFZoAnnot_SetColorIgnoringAP(FPDF_ZOANNOTATION p_annot, int p_colorType, unsigned int p_r,
                                         unsigned int p_g, unsigned int p_b, unsigned int p_a);
FPDF_BOOL FPDFZoAnnot_RemoveInteriorColor(FPDF_ZOANNOTATION p_annot);
// *p_a is written first (255 without `CA`), even when the colour is missing and the result
// is 0. Gray, RGB and CMYK colours become RGB; any other length reads as black.
FPDF_BOOL FPDFZoAnnot_GetColor(FPDF_ZOANNOTATION p_annot, int p_colorType, unsigned int *p_r, unsigned int *p_g,
                               unsigned int *p_b, int *p_a);
FPDF_BOOL FPDFZoAnnot_SetOpacity(FPDF_ZOANNOTATION p_annot, unsigned int p_alpha);
// `CA` x 255 truncated; 255 without `CA`.
FPDF_BOOL FPDFZoAnnot_GetOpacity(FPDF_ZOANNOTATION p_annot, unsigned int *p_alpha);

// ---------------------------------------------------------------------------------------
// Border (every subtype): `BS` when present, else the `Border` array
// ---------------------------------------------------------------------------------------

float FPDFZoAnnot_GetBorderWidth(FPDF_ZOANNOTATION p_annot);
// `W` of `BS` (created when missing); `Border` is left alone.
FPDF_BOOL FPDFZoAnnot_SetBorderWidth(FPDF_ZOANNOTATION p_annot, float p_width);
int FPDFZoAnnot_GetBorderStyle(FPDF_ZOANNOTATION p_annot);
int FPDFZoAnnot_CountDashes(FPDF_ZOANNOTATION p_annot);
// Writes every dash FPDFZoAnnot_CountDashes counts; 0 when there is no dash array.
FPDF_BOOL FPDFZoAnnot_GetDashes(FPDF_ZOANNOTATION p_annot, float *p_dashes);
// `S` of `BS` := D for dashed (which needs dashes) or S; dashed also replaces `D` of `BS`,
// solid leaves an earlier `D` in place.
FPDF_BOOL FPDFZoAnnot_SetBorderStyle(FPDF_ZOANNOTATION p_annot, int p_style, int p_dashCount,
                                     const float *p_dashes);

#ifdef __cplusplus
}
#endif

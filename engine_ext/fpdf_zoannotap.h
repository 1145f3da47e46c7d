// Appearance streams of annotations: setting, reading and removing them, and the
// appearances the layer draws itself for comments, marked by the private key
// ZOPDF_HasGeneratedAP. Conventions of fpdf_zoannot.h; callers hold the engine lock.
//
// Appearance content crosses this interface as bytes carried in UTF-16 code units: unit
// 0x00..0xFF is the byte of that value. Content streams hold operators, not text strings.
#pragma once

#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zoannot.h"

#ifdef __cplusplus
extern "C" {
#endif

// Appearance modes: entries `N`, `R` and `D` of `AP`.
#define FPDFZOANNOT_APPEARANCEMODE_NORMAL 0
#define FPDFZOANNOT_APPEARANCEMODE_ROLLOVER 1
#define FPDFZOANNOT_APPEARANCEMODE_DOWN 2

// The private key, true once the normal appearance is one the layer drew. Never cleared.
#define ZOPDF_HAS_GENERATED_AP_KEY "ZOPDF_HasGeneratedAP"

// From now on every page load first draws the missing normal appearances of the comments
// on the page (Text, Line, Square, Circle, Polygon, PolyLine, the text markups and Ink;
// hidden ones excepted), writing them into the document with the private key, so that
// what is shown and saved is the layer's drawing, not MuPDF's. The program calls this once
// after starting the library.
void FPDF_ZoInstallAppearanceGeneration(void);

// Null content: mode 0 removes the whole `AP`, modes 1 and 2 only their entry (true also
// without `AP`). Otherwise a new stream of the NUL-terminated content (units above 0xFF
// fail) with `BBox` := `Rect` as stored (which must be at least 0.000001 wide and high),
// resources with the annotation's opacity when `CA` is below 1, becomes the mode's entry.
// The key is left as it is. Modes outside 0..2 fail.
FPDF_BOOL FPDFZoAnnot_SetAP(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot, int p_mode,
                            FPDF_WIDESTRING p_content);
// The decoded bytes of the mode's stream (a dictionary of states: the state `AS` names),
// one UTF-16LE unit per byte with a terminator; no fallback to `N`: a missing stream gives
// the empty text (2). 0 for a bad mode or a null handle.
unsigned long FPDFZoAnnot_GetAP(FPDF_ZOANNOTATION p_annot, int p_mode, void *p_buffer, unsigned long p_length);
// Removes `AP`; the key stays, so the next generation draws a new appearance.
FPDF_BOOL FPDFZoAnnot_RemoveAP(FPDF_ZOANNOTATION p_annot);
// `BBox` of the mode's stream (states through `AS`) := [left bottom right top]; 0 without
// such a stream.
FPDF_BOOL FPDFZoAnnot_SetAPBBox(FPDF_ZOANNOTATION p_annot, int p_mode, const FS_RECTF *p_rect);
// Replaces the data of the stream that is the mode's entry itself (not a dictionary of
// states) with the content, unfiltered; no new stream is made. 0 without such a stream.
FPDF_BOOL FPDFZoAnnot_SetAPContent(FPDF_ZOANNOTATION p_annot, int p_mode, FPDF_WIDESTRING p_content);

// Draws a missing normal appearance (not for hidden annotations), then, when the
// appearance is the layer's own, draws it again into the same stream object from the
// annotation's current values. 1 only when an appearance of the layer's own was rewritten;
// an appearance from another program is never touched (remove it first to replace it).
FPDF_BOOL FPDFZoAnnot_RegenerateAP(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot);
// Draws a missing normal appearance as above and tells whether the appearance is the
// layer's own.
FPDF_BOOL FPDFZoAnnot_HasGeneratedAP(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot);
// Line only: draws a new normal appearance and fits `Rect` around everything drawn
// (endings and leader lines included), widened by 0.75 x sqrt(2) x the border width. 0
// when nothing can be drawn (no `L`, width 0), with `Rect` unchanged. Follow it with
// FPDFZoAnnot_RegenerateAP so that the appearance box takes the new `Rect`.
FPDF_BOOL FPDFZoAnnot_RegenerateLineAP(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot);
// The same for Polygon and PolyLine (`Vertices`).
FPDF_BOOL FPDFZoAnnot_RegeneratePolyAP(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot);

#ifdef __cplusplus
}
#endif

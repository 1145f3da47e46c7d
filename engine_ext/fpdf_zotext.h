// What the text page adds per character: which characters the layer generated, the
// character's four corners and how far it advances.
#pragma once

#include "engine/fpdf_text.h"

#ifdef __cplusplus
extern "C" {
#endif

// FPDFText_GetCharType
#define FPDF_TEXTCHAR_NORMAL 0
// A space or line break the text page generated; it has no glyph.
#define FPDF_TEXTCHAR_GENERATED 1
// A glyph without a Unicode mapping (its code is U+FFFD).
#define FPDF_TEXTCHAR_NOT_UNICODE 2
// A hyphen that ends a line inside a word.
#define FPDF_TEXTCHAR_HYPHEN 3

// The character's type; -1 for a null text page or a bad index.
int FPDFText_GetCharType(FPDF_TEXTPAGE p_textPage, int p_index);
// The character's corners in user space: p0 to p1 along the text's direction on the descent
// side, p2 and p3 above them (p2 above p1), so that the four run counter-clockwise for
// upright text. 0 for a null argument or a bad index.
FPDF_BOOL FPDFText_GetCharQuad(FPDF_TEXTPAGE p_textPage, int p_index, FS_POINTF *p_p0, FS_POINTF *p_p1,
                               FS_POINTF *p_p2, FS_POINTF *p_p3);
// How far the character moves the pen along its baseline, in user space units: its glyph's
// advance (its share of a glyph it shares), the gap a generated space stands for, 0 for a
// generated line break. 0 for a null argument or a bad index.
FPDF_BOOL FPDFText_GetCharAdvance(FPDF_TEXTPAGE p_textPage, int p_index, double *p_advance);

#ifdef __cplusplus
}
#endif

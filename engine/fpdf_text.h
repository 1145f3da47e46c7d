// The text of a page as one array of characters, with their positions, and search in it by
// character index. Selection, copying, caret movement and search all stand on this array;
// how it is made (which characters the layer generates, their order) is stated at the top
// of engine/fpdf_text.cpp. Positions are in PDF user space (y up); angles are radians in
// [0, 2π), clockwise.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZoEngineTextSearch *FPDF_SCHHANDLE;

// FPDFText_FindStart flags.
#define FPDF_MATCHCASE 0x00000001
#define FPDF_MATCHWHOLEWORD 0x00000002
// Successive finds may return hits that overlap the previous one.
#define FPDF_CONSECUTIVE 0x00000004

// The page's text as it is now. The text page owns its characters: it stays valid when the
// page changes or closes, but shows the text of the moment it was loaded. Null for a null
// page or when the page's content cannot be read.
FPDF_TEXTPAGE FPDFText_LoadPage(FPDF_PAGE p_page);
// Close every search of the text page first.
void FPDFText_ClosePage(FPDF_TEXTPAGE p_textPage);

// Number of characters; -1 for a null text page.
int FPDFText_CountChars(FPDF_TEXTPAGE p_textPage);
// The character's UTF-16 code unit (a character outside the Basic Multilingual Plane takes
// two indexes); 0 for a bad index.
unsigned int FPDFText_GetUnicode(FPDF_TEXTPAGE p_textPage, int p_index);
// Direction of the character's baseline; -1 for a bad index.
float FPDFText_GetCharAngle(FPDF_TEXTPAGE p_textPage, int p_index);
// Where the character's baseline starts.
FPDF_BOOL FPDFText_GetCharOrigin(FPDF_TEXTPAGE p_textPage, int p_index, double *p_x, double *p_y);
// Axis-aligned bounds of the character's advance and its font's ascent and descent,
// whatever the glyph's own shape.
FPDF_BOOL FPDFText_GetLooseCharBox(FPDF_TEXTPAGE p_textPage, int p_index, FS_RECTF *p_rect);

// Starts a search for the NUL-terminated UTF-16LE text (what matches what: see
// engine/fpdf_text_search.cpp). p_startIndex places the search: the first FindNext finds the
// first hit that begins at or after it, the first FindPrev the last hit that ends at or
// before it; a negative index stands for the end of the page (FindNext then finds nothing).
// Null for a null text page or text. Must be closed before its text page.
FPDF_SCHHANDLE FPDFText_FindStart(FPDF_TEXTPAGE p_textPage, FPDF_WIDESTRING p_findWhat, unsigned long p_flags,
                                  int p_startIndex);
// The next hit after the current one, which it does not overlap unless FPDF_CONSECUTIVE is
// set; 0 when there is none, and the current hit stays.
FPDF_BOOL FPDFText_FindNext(FPDF_SCHHANDLE p_search);
// The hit before the current one, likewise.
FPDF_BOOL FPDFText_FindPrev(FPDF_SCHHANDLE p_search);
// Index of the current hit's first character and its number of characters; 0 before the
// first hit.
int FPDFText_GetSchResultIndex(FPDF_SCHHANDLE p_search);
int FPDFText_GetSchCount(FPDF_SCHHANDLE p_search);
void FPDFText_FindClose(FPDF_SCHHANDLE p_search);

#ifdef __cplusplus
}
#endif

// Rendering in two steps, so that the engine lock is held only while a page's display lists
// are taken (recorded on first use): prepare under the lock, draw without it, close. Also
// the budget of the display lists every loaded page keeps.
#pragma once

#include "engine/fpdf_view.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZoPreparedRender *FPDF_ZORENDER;

// Every pixel of the bitmap becomes the page on white: its old content is neither read nor
// kept, the parts of the bitmap the page does not cover become white too.
#define FPDF_ZORENDER_FILL_WHITE 0x1

// What FPDF_RenderPageBitmap with the same arguments and then, with a form handle of the
// page's document, FPDF_FFLDraw (the same flags without FPDF_ANNOT) would draw. Call under
// the engine lock. The bitmap's memory must stay until the render is closed; the page may
// close earlier. Null only when the engine does not run or memory ran out.
FPDF_ZORENDER FPDF_ZoPrepareRender(FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, FPDF_FORMHANDLE p_formHandle, int p_startX,
                                   int p_startY, int p_sizeX, int p_sizeY, int p_rotate, int p_flags, int p_zoFlags);

// Draws the prepared render into its bitmap; needs no lock, runs no script and touches no
// document. Large areas are drawn in bands, the same bands whoever draws them: p_threads 1
// draws them all on the calling thread, 0 lets a pool of threads help; the pixels are the
// same. 0 when a part failed: the bitmap is drawn as far as drawing got.
FPDF_BOOL FPDF_ZoDrawPreparedRender(FPDF_ZORENDER p_render, int p_threads);

// Frees the render; needs no lock.
void FPDF_ZoClosePreparedRender(FPDF_ZORENDER p_render);

// The bytes all pages' display lists may hold together and the number of pages that may
// keep lists (least recently drawn pages lose theirs first; the page being drawn always keeps
// its own), and what they hold now. Under the engine lock.
void FPDF_ZoSetDisplayListBudget(size_t p_bytes);
size_t FPDF_ZoGetDisplayListBytes(void);
void FPDF_ZoSetDisplayListPageLimit(int p_pages);
int FPDF_ZoGetDisplayListPages(void);

// Drops the page's display lists and gives their bytes back to the budget; its next render
// records them again. A print run draws each page once, and its pages' lists would only push
// the view's out of the budget. Under the engine lock; a null page does nothing.
void FPDF_ZoDropDisplayLists(FPDF_PAGE p_page);

#ifdef __cplusplus
}
#endif

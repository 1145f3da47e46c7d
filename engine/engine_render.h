// What a bitmap handle is made of, and the one render path that FPDF_RenderPageBitmap and
// FPDF_FFLDraw share: the original engine's display matrix applied to MuPDF's page, drawn
// straight into the bitmap's memory.
#pragma once

#include "engine/engine_geometry.h"
#include "engine/fpdf_view.h"

#include <mupdf/fitz.h>

struct ZoEngineBitmap
{
    unsigned char *buffer;
    int width;
    int height;
    int stride;
    int format;
    // The layer allocated `buffer` and frees it with the bitmap.
    int ownsBuffer;
};

// Which parts of a page one render call draws.
enum ZoRenderLayer
{
    ZoRenderContents = 1,
    ZoRenderAnnotations = 2,
    ZoRenderWidgets = 4,
};

// Maps page space to bitmap pixels the way the original engine does: the visible box,
// turned by the page's own quarter turns, fills the rectangle at (p_startX, p_startY) of
// p_sizeX x p_sizeY pixels, turned by p_rotate further quarter turns clockwise (0..3).
fz_matrix zo_display_matrix(const ZoPageGeometry *p_geometry, int p_startX, int p_startY, int p_sizeX, int p_sizeY,
                            int p_rotate);

// Draws p_layers of the page into the bitmap as FPDF_RenderPageBitmap describes. Never
// throws; a failure leaves the bitmap as far as drawing got.
void zo_render_page(FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY, int p_sizeX, int p_sizeY,
                    int p_rotate, int p_flags, int p_layers);

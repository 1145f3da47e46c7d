// What a bitmap handle is made of, and the one render path that FPDF_RenderPageBitmap,
// FPDF_FFLDraw and the prepared renders of the engine additions share: the page's display
// lists, taken under the engine lock, drawn with the original engine's display matrix
// straight into (or, opaque, through three-byte rows into) the bitmap's memory, in bands
// over a pool of threads when the area is large.
#pragma once

#include "engine/engine_geometry.h"
#include "engine/engine_internal.h"
#include "engine/fpdf_view.h"

#include <mupdf/fitz.h>

#include <vector>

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

// What one render draws, taken under the engine lock; drawing it needs no document and no
// lock. Made by zo_render_prepare, freed by zo_render_close.
struct ZoPreparedRender
{
    // The render's own context (a clone), for drawing and for dropping the lists.
    ZoWorkContext work;
    fz_display_list *lists[3];
    int listCount;
    // MuPDF page space to bitmap pixels.
    fz_matrix ctm;
    // The caller's bitmap as it was described at preparation; its memory must stay.
    ZoEngineBitmap bitmap;
    // The pixels the render may touch.
    fz_irect area;
    int flags;
    // What the page's lists hold: light pages are drawn in one piece, straight into the
    // bitmap.
    long long cost;
    // Every pixel of the bitmap becomes page on white: the bitmap's old content is ignored.
    int fillWhite;
    // Lists that preparing took from pages, dropped with the render, outside the lock.
    std::vector<fz_display_list *> retired;
};

// Takes the lists of p_layers and places the page as FPDF_RenderPageBitmap does. Null (last
// error set) when the library does not run or memory ran out; a render with nothing to
// draw when the arguments place nothing. Call under the engine lock.
ZoPreparedRender *zo_render_prepare(FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY, int p_sizeX,
                                    int p_sizeY, int p_rotate, int p_flags, int p_layers, int p_fillWhite);

// Draws the prepared render into its bitmap, without the engine lock. Large areas are cut
// into bands that depend on the area alone; p_threads 1 draws them all on the calling
// thread, anything else lets the pool's threads help. The pixels are the same either way.
// False when a part failed; the bitmap is then drawn as far as drawing got.
bool zo_render_draw(ZoPreparedRender *p_render, int p_threads);

// Frees the render and its references, on any thread, without the engine lock.
void zo_render_close(ZoPreparedRender *p_render);

// The pool of rasterising threads: started under the engine lock on first use, stopped
// (joined) when the process's context goes.
void zo_render_pool_start();
void zo_render_pool_stop();
// Threads that may draw bands at once, the caller's own included: the processors this
// process may run on, at most 8.
int zo_render_parallelism();

// Runs p_band(ctx, index) for index 0..p_count-1 over the pool's threads and the calling
// thread (with p_callerCtx). True when every band returned true.
bool zo_render_pool_run(fz_context *p_callerCtx, int p_count, bool (*p_band)(fz_context *, void *, int),
                        void *p_data);

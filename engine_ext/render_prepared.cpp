// Two-step rendering on the render path of the engine layer, and the display-list budget.
#include "engine/engine_render.h"
#include "engine/page_lists.h"
#include "engine_ext/fpdf_zorender.h"

extern "C" {

FPDF_ZORENDER FPDF_ZoPrepareRender(FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, FPDF_FORMHANDLE p_formHandle, int p_startX,
                                   int p_startY, int p_sizeX, int p_sizeY, int p_rotate, int p_flags, int p_zoFlags)
{
    // The page contents are always in the set; annotations join them only when the caller passes
    // FPDF_ANNOT.
    int layers = ZoRenderContents | ((p_flags & FPDF_ANNOT) ? ZoRenderAnnotations : 0);
    // Widgets are added only for a form handle of the page's own document. Both pointers are
    // tested first because the comparison reads through them.
    if (p_formHandle && p_page && p_formHandle->document == p_page->document)
        layers |= ZoRenderWidgets;
    return zo_render_prepare(p_bitmap, p_page, p_startX, p_startY, p_sizeX, p_sizeY, p_rotate, p_flags, layers,
                             (p_zoFlags & FPDF_ZORENDER_FILL_WHITE) ? 1 : 0);
}

FPDF_BOOL FPDF_ZoDrawPreparedRender(FPDF_ZORENDER p_render, int p_threads)
{
    return zo_render_draw(p_render, p_threads) ? 1 : 0;
}

void FPDF_ZoClosePreparedRender(FPDF_ZORENDER p_render)
{
    zo_render_close(p_render);
}

void FPDF_ZoSetDisplayListBudget(size_t p_bytes)
{
    // The budget is passed on as a signed long long, where a huge size_t would turn negative:
    // SIZE_MAX would arrive as -1. The cap of 2^62 keeps it positive.
    const size_t largest = static_cast<size_t>(1) << 62;
    zo_page_lists_set_budget(static_cast<long long>(p_bytes < largest ? p_bytes : largest));
}

size_t FPDF_ZoGetDisplayListBytes(void)
{
    const long long bytes = zo_page_lists_bytes();
    // A negative total is reported as 0, since the cast would turn -1 into the largest size_t.
    return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

void FPDF_ZoDropDisplayLists(FPDF_PAGE p_page)
{
    if (p_page)
        zo_page_drop_lists(zo_engine_release_context(), p_page);
}

void FPDF_ZoSetDisplayListPageLimit(int p_pages)
{
    zo_page_lists_set_page_limit(p_pages);
}

int FPDF_ZoGetDisplayListPages(void)
{
    return zo_page_lists_pages();
}

} // extern "C"

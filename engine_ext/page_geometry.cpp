// Page size, rotation and visible box from the page dictionaries, without loading pages,
// so that a document's layout is known before any page is drawn.
#include "engine/engine_geometry.h"
#include "engine/engine_internal.h"
#include "engine_ext/fpdf_zopages.h"
#include "engine_ext/page_tree.h"

namespace {

// Fills p_geometry for the page at the index; false when there is no such page.
bool geometryAt(fz_context *p_ctx, FPDF_DOCUMENT p_document, int p_pageIndex, ZoPageGeometry *p_geometry)
{
    pdf_obj *page = zo_page_object_at(p_ctx, p_document->pdf, p_pageIndex);
    if (!page)
        return false;
    zo_page_geometry(p_ctx, page, p_geometry);
    return true;
}

} // namespace

extern "C" {

FPDF_BOOL FPDF_GetPageSizeByIndex(FPDF_DOCUMENT p_document, int p_pageIndex, double *p_width, double *p_height)
{
    if (!p_document || !p_width || !p_height)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_PAGE, [&](fz_context *ctx) -> FPDF_BOOL {
        ZoPageGeometry geometry;
        if (!geometryAt(ctx, p_document, p_pageIndex, &geometry))
            return 0;
        *p_width = geometry.width;
        *p_height = geometry.height;
        return 1;
    });
}

FPDF_BOOL FPDFPage_QueryRotation(FPDF_PAGE p_page, int *p_rotation)
{
    if (!p_page || !p_rotation)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_PAGE, [&](fz_context *ctx) -> FPDF_BOOL {
        ZoPageGeometry geometry;
        zo_page_geometry(ctx, p_page->object, &geometry);
        *p_rotation = geometry.rotation;
        return 1;
    });
}

FPDF_BOOL FPDF_GetPageRotationByIndex(FPDF_DOCUMENT p_document, int p_pageIndex, int *p_rotation)
{
    if (!p_document || !p_rotation)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_PAGE, [&](fz_context *ctx) -> FPDF_BOOL {
        ZoPageGeometry geometry;
        if (!geometryAt(ctx, p_document, p_pageIndex, &geometry))
            return 0;
        *p_rotation = geometry.rotation;
        return 1;
    });
}

FPDF_BOOL FPDF_GetPageBoundingBoxByIndex(FPDF_DOCUMENT p_document, int p_pageIndex, double *p_left, double *p_top,
                                         double *p_right, double *p_bottom)
{
    if (!p_document || !p_left || !p_top || !p_right || !p_bottom)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_PAGE, [&](fz_context *ctx) -> FPDF_BOOL {
        ZoPageGeometry geometry;
        if (!geometryAt(ctx, p_document, p_pageIndex, &geometry))
            return 0;
        *p_left = geometry.cropBox.left;
        *p_top = geometry.cropBox.top;
        *p_right = geometry.cropBox.right;
        *p_bottom = geometry.cropBox.bottom;
        return 1;
    });
}

} // extern "C"

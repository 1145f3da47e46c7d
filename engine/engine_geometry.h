// A page's size, boxes and rotation, read from its dictionary (with inherited attributes)
// without loading the page.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

struct ZoBox
{
    double left;
    double bottom;
    double right;
    double top;
};

struct ZoPageGeometry
{
    // Size of the visible box in points, swapped for a quarter or three-quarter turn.
    double width;
    double height;
    // `MediaBox` normalised; [0 0 612 792] when missing, not four numbers, or empty.
    ZoBox mediaBox;
    // `CropBox` normalised and intersected with the media box; the media box when the crop
    // box is missing, not four numbers, or the intersection is empty. Also the bounding box.
    ZoBox cropBox;
    // Quarter turns 0..3 of the inherited `Rotate`: (r / 90, truncated) mod 4, never
    // negative, so 450 gives 1, -90 gives 3 and 45 gives 0.
    int rotation;
};

// Fills p_geometry for a page dictionary. May throw MuPDF errors.
void zo_page_geometry(fz_context *p_ctx, pdf_obj *p_pageObject, ZoPageGeometry *p_geometry);

// Quarter turns of a `Rotate` value by the rule above.
int zo_rotation_quarters(int p_rotate);

// The transform from the page's user space (y up) to the page as it is shown, one unit per
// point: y down, the visible box's top-left corner at the origin and the page's quarter
// turns applied clockwise. Its inverse brings positions found on the shown page back into
// user space.
fz_matrix zo_page_user_to_shown(const ZoPageGeometry *p_geometry);

// Page geometry from the page dictionary.
#include "engine/engine_geometry.h"

#include "engine/engine_objects.h"

#include <algorithm>

namespace {

// Reads a page's boxes and rotation into one geometry record, then builds the user-to-shown matrix
// from that record alone. Bad input is replaced along the way: an unusable media box by this
// default, an unusable crop box by the media box, a non-numeric rotation by 0.
constexpr ZoBox DefaultMediaBox = {0, 0, 612, 792};

// A normalised box from a four-number array; false for anything else or an empty box.
bool readBox(fz_context *p_ctx, pdf_obj *p_array, ZoBox *p_box)
{
    if (!pdf_is_array(p_ctx, p_array) || pdf_array_len(p_ctx, p_array) != 4)
        return false;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        pdf_obj *item = pdf_array_get(p_ctx, p_array, i);
        if (!pdf_is_number(p_ctx, item))
            return false;
        values[i] = pdf_to_real(p_ctx, item);
    }
    // The corners may come in either order: [612 792 0 0] becomes left 0, bottom 0, right 612, top
    // 792.
    p_box->left = std::min(values[0], values[2]);
    p_box->right = std::max(values[0], values[2]);
    p_box->bottom = std::min(values[1], values[3]);
    p_box->top = std::max(values[1], values[3]);
    // An empty box has already been written to p_box here, so callers must overwrite it on false.
    return p_box->left < p_box->right && p_box->bottom < p_box->top;
}

} // namespace

int zo_rotation_quarters(int p_rotate)
{
    int quarters = (p_rotate / 90) % 4;
    // The remainder keeps the dividend's sign: -450 gives -5, then -1, and becomes 3.
    if (quarters < 0)
        quarters += 4;
    return quarters;
}

void zo_page_geometry(fz_context *p_ctx, pdf_obj *p_pageObject, ZoPageGeometry *p_geometry)
{
    ZoBox media;
    if (!readBox(p_ctx, zo_dict_get_inherited(p_ctx, p_pageObject, PDF_NAME(MediaBox)), &media))
        media = DefaultMediaBox;

    ZoBox crop;
    if (readBox(p_ctx, zo_dict_get_inherited(p_ctx, p_pageObject, PDF_NAME(CropBox)), &crop)) {
        crop.left = std::max(crop.left, media.left);
        crop.bottom = std::max(crop.bottom, media.bottom);
        crop.right = std::min(crop.right, media.right);
        crop.top = std::min(crop.top, media.top);
        // Boxes that don't overlap come out inverted: a crop from x 700 to 800 on a 612 wide media
        // box has left 700, right 612.
        if (crop.left >= crop.right || crop.bottom >= crop.top)
            crop = media;
    } else {
        crop = media;
    }

    pdf_obj *rotate = zo_dict_get_inherited(p_ctx, p_pageObject, PDF_NAME(Rotate));
    const int rotation = pdf_is_number(p_ctx, rotate) ? zo_rotation_quarters(pdf_to_int(p_ctx, rotate)) : 0;

    p_geometry->mediaBox = media;
    p_geometry->cropBox = crop;
    p_geometry->rotation = rotation;
    const double width = crop.right - crop.left;
    const double height = crop.top - crop.bottom;
    // Only the size is swapped; both boxes stay in unrotated user space.
    p_geometry->width = rotation % 2 ? height : width;
    p_geometry->height = rotation % 2 ? width : height;
}

fz_matrix zo_page_user_to_shown(const ZoPageGeometry *p_geometry)
{
    const ZoBox &box = p_geometry->cropBox;
    // These are the unturned sizes, since the turn below acts on the upright page.
    const float width = static_cast<float>(box.right - box.left);
    const float height = static_cast<float>(box.top - box.bottom);
    // Flip y about the box's top edge, then turn the upright page clockwise.
    const fz_matrix upright = fz_make_matrix(1, 0, 0, -1, static_cast<float>(-box.left), static_cast<float>(box.top));
    fz_matrix turn = fz_identity;
    switch (p_geometry->rotation) {
    case 1:
        // With a 612 by 792 box at the origin, user point (0, 792) is upright (0, 0) and lands at
        // (792, 0), the top-right corner.
        turn = fz_make_matrix(0, 1, -1, 0, height, 0);
        break;
    case 2:
        turn = fz_make_matrix(-1, 0, 0, -1, width, height);
        break;
    case 3:
        turn = fz_make_matrix(0, -1, 1, 0, 0, width);
        break;
    default:
        break;
    }
    // The left matrix applies first; swapping them would turn the page before its origin is moved.
    return fz_concat(upright, turn);
}

// Page size, rotation and visible box from the page dictionaries, without loading pages,
// so that a document's layout is known before any page is drawn.
#include "engine/engine_geometry.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"
#include "engine_ext/fpdf_zopages.h"
#include "engine_ext/page_tree.h"

#include <algorithm>

namespace {

// From this many objects on, the tree walk lets go of what it parsed (see releaseIfWalkParsed).
constexpr int ReleaseFromObjects = 20000;

// Fills p_geometry for the page at the index; false when there is no such page or MuPDF
// fails.
bool geometryAt(FPDF_DOCUMENT p_document, int p_pageIndex, ZoPageGeometry *p_geometry)
{
    return zo_engine_call(false, FPDF_ERR_PAGE, [&](fz_context *ctx) {
        pdf_obj *page = zo_page_object_at(ctx, p_document->pdf, p_pageIndex);
        if (!page)
            return false;
        zo_page_geometry(ctx, page, p_geometry);
        return true;
    });
}

void fillRecord(const ZoPageGeometry &p_geometry, ZOPDF_PAGEGEOMETRY *p_record)
{
    p_record->valid = 1;
    p_record->width = p_geometry.width;
    p_record->height = p_geometry.height;
    p_record->rotation = p_geometry.rotation;
    p_record->left = p_geometry.cropBox.left;
    p_record->top = p_geometry.cropBox.top;
    p_record->right = p_geometry.cropBox.right;
    p_record->bottom = p_geometry.cropBox.bottom;
}

// One walk of the page tree in page order, filling the records of the pages asked for.
struct TreeWalk
{
    int first;
    int count;
    ZOPDF_PAGEGEOMETRY *records;
    // The next page's index.
    int next;
    // Nodes and pages a sound tree can hold at most: every object once.
    int budget;
    bool damaged;
    // One bit per object number: whether MuPDF held the object parsed when the walk began.
    // Null when nothing is to be released (see releaseIfWalkParsed).
    unsigned char *parsedBefore;
    int objectCount;
};

// The objects MuPDF holds parsed now, one bit each; null when the document is small enough
// for keeping what the walk parses not to matter.
unsigned char *parsedObjects(fz_context *p_ctx, pdf_document *p_pdf, int p_objectCount)
{
    if (p_objectCount < ReleaseFromObjects)
        return nullptr;
    auto *bits = static_cast<unsigned char *>(fz_calloc(p_ctx, (p_objectCount + 7) / 8, 1));
    for (int number = 1; number < p_objectCount; ++number) {
        const pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, p_pdf, number);
        if (entry && entry->obj)
            bits[number / 8] |= static_cast<unsigned char>(1u << (number % 8));
    }
    return bits;
}

// A walk of a long document parses every page dictionary and tree node, and MuPDF would
// keep each of them parsed until the document closes: several hundred bytes a page, most
// of what a document of a million pages costs. What the walk itself made MuPDF parse, and
// nobody else holds, is let go as soon as the walk is done with it; MuPDF parses it again
// when the page is used. Objects parsed before the walk stay, since others may have
// borrowed them; a repair during the walk renumbers the table, so nothing more is released.
void releaseIfWalkParsed(fz_context *p_ctx, pdf_document *p_pdf, TreeWalk *p_walk, pdf_obj *p_reference,
                         bool p_repairedBefore)
{
    if (!p_walk->parsedBefore || !pdf_is_indirect(p_ctx, p_reference) ||
        pdf_was_repaired(p_ctx, p_pdf) != p_repairedBefore)
        return;
    const int number = pdf_to_num(p_ctx, p_reference);
    if (number <= 0 || number >= p_walk->objectCount || (p_walk->parsedBefore[number / 8] & (1u << (number % 8))))
        return;
    pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, p_pdf, number);
    if (!entry || !entry->obj || pdf_obj_refs(p_ctx, entry->obj) != 1 || pdf_obj_is_dirty(p_ctx, entry->obj))
        return;
    pdf_obj *parsed = entry->obj;
    entry->obj = nullptr;
    pdf_drop_obj(p_ctx, parsed);
}

// The pages below p_node, classified as MuPDF's page lookup does, so that a tree whose
// counts all agree with it gives the pages in the order the lookup finds them. Marks the
// walk damaged (and stops) where a count disagrees, the tree is too deep or it holds more
// than the document's objects, which only a loop can do. May throw MuPDF errors.
int walkPageTree(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_node, int p_depth, TreeWalk *p_walk)
{
    if (p_depth > ZoPageTreeMaxDepth || --p_walk->budget < 0) {
        p_walk->damaged = true;
        return 0;
    }
    pdf_obj *kids = pdf_dict_get(p_ctx, p_node, PDF_NAME(Kids));
    const int length = pdf_array_len(p_ctx, kids);
    int pages = 0;
    for (int i = 0; i < length && !p_walk->damaged; ++i) {
        pdf_obj *kid = pdf_array_get(p_ctx, kids, i);
        const bool repairedBefore = pdf_was_repaired(p_ctx, p_pdf);
        if (zo_is_page_tree_node(p_ctx, kid)) {
            const int below = walkPageTree(p_ctx, p_pdf, kid, p_depth + 1, p_walk);
            if (below != pdf_dict_get_int(p_ctx, kid, PDF_NAME(Count)))
                p_walk->damaged = true;
            releaseIfWalkParsed(p_ctx, p_pdf, p_walk, kid, repairedBefore);
            pages += below;
            continue;
        }
        if (--p_walk->budget < 0) {
            p_walk->damaged = true;
            break;
        }
        const int index = p_walk->next++;
        pdf_obj *page = pdf_resolve_indirect_chain(p_ctx, kid);
        // An entry that is no dictionary (missing, null) still takes a page's place, as it
        // does for the lookup, but it has no geometry: its record stays invalid, as the
        // page-by-page queries fail for it.
        if (index >= p_walk->first && index - p_walk->first < p_walk->count && pdf_is_dict(p_ctx, page)) {
            ZoPageGeometry geometry;
            zo_page_geometry(p_ctx, page, &geometry);
            fillRecord(geometry, &p_walk->records[index - p_walk->first]);
        }
        releaseIfWalkParsed(p_ctx, p_pdf, p_walk, kid, repairedBefore);
        ++pages;
    }
    return pages;
}

} // namespace

extern "C" {

int FPDF_ZoGetPageGeometries(FPDF_DOCUMENT p_document, int p_first, int p_count, ZOPDF_PAGEGEOMETRY *p_records)
{
    if (!p_document || !p_records || p_first < 0 || p_count < 0)
        return -1;
    const int pageCount = zo_engine_call(-1, FPDF_ERR_PAGE, [&](fz_context *ctx) {
        return pdf_count_pages(ctx, p_document->pdf);
    });
    if (pageCount < 0)
        return -1;
    const int filled = p_first >= pageCount ? 0 : std::min(p_count, pageCount - p_first);
    for (int i = 0; i < filled; ++i)
        p_records[i] = ZOPDF_PAGEGEOMETRY();
    if (filled == 0)
        return 0;

    unsigned char *parsedBefore = nullptr;
    const bool walked = zo_engine_call(false, FPDF_ERR_PAGE, [&](fz_context *ctx) {
        pdf_document *pdf = p_document->pdf;
        const int objectCount = pdf_xref_len(ctx, pdf);
        parsedBefore = parsedObjects(ctx, pdf, objectCount);
        TreeWalk walk = {p_first, filled, p_records, 0, objectCount, false, parsedBefore, objectCount};
        pdf_obj *root = pdf_dict_getp(ctx, pdf_trailer(ctx, pdf), "Root/Pages");
        return walkPageTree(ctx, pdf, root, 0, &walk) == pageCount && !walk.damaged;
    });
    if (fz_context *ctx = zo_engine_context())
        fz_free(ctx, parsedBefore);
    if (walked)
        return filled;

    // A damaged tree: page by page, as the lookup finds each page.
    for (int i = 0; i < filled; ++i) {
        ZoPageGeometry geometry;
        p_records[i] = ZOPDF_PAGEGEOMETRY();
        if (geometryAt(p_document, p_first + i, &geometry))
            fillRecord(geometry, &p_records[i]);
    }
    return filled;
}

FPDF_BOOL FPDF_GetPageSizeByIndex(FPDF_DOCUMENT p_document, int p_pageIndex, double *p_width, double *p_height)
{
    ZoPageGeometry geometry;
    if (!p_document || !p_width || !p_height || !geometryAt(p_document, p_pageIndex, &geometry))
        return 0;
    *p_width = geometry.width;
    *p_height = geometry.height;
    return 1;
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
    ZoPageGeometry geometry;
    if (!p_document || !p_rotation || !geometryAt(p_document, p_pageIndex, &geometry))
        return 0;
    *p_rotation = geometry.rotation;
    return 1;
}

FPDF_BOOL FPDF_GetPageBoundingBoxByIndex(FPDF_DOCUMENT p_document, int p_pageIndex, double *p_left, double *p_top,
                                         double *p_right, double *p_bottom)
{
    ZoPageGeometry geometry;
    if (!p_document || !p_left || !p_top || !p_right || !p_bottom || !geometryAt(p_document, p_pageIndex, &geometry))
        return 0;
    *p_left = geometry.cropBox.left;
    *p_top = geometry.cropBox.top;
    *p_right = geometry.cropBox.right;
    *p_bottom = geometry.cropBox.bottom;
    return 1;
}

} // extern "C"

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
    // The document's page count, as its root node gives it.
    int pageCount;
    ZOPDF_PAGEGEOMETRY *records;
    // The next page's index.
    int next;
    // Nodes and pages a sound tree can hold at most: every object once.
    int budget;
    bool damaged;
    // Whether what the walk parses is let go again (see releaseIfWalkParsed).
    bool release;
    int objectCount;
};

// Whether MuPDF holds p_reference's object parsed now (or it is no reference at all).
bool isParsed(fz_context *p_ctx, pdf_document *p_pdf, const TreeWalk *p_walk, pdf_obj *p_reference)
{
    if (!p_walk->release || !pdf_is_indirect(p_ctx, p_reference))
        return true;
    const int number = pdf_to_num(p_ctx, p_reference);
    if (number <= 0 || number >= p_walk->objectCount)
        return true;
    const pdf_xref_entry *entry = pdf_get_xref_entry(p_ctx, p_pdf, number);
    return !entry || entry->obj;
}

// A walk of a long document parses every page dictionary and tree node, and MuPDF would
// keep each of them parsed until the document closes: several hundred bytes a page, most
// of what a document of a million pages costs. What the walk itself made MuPDF parse, and
// nobody else holds, is let go as soon as the walk is done with it; MuPDF parses it again
// when the page is used. Objects parsed before the walk came to them stay, since others may
// have borrowed them; a repair during the walk renumbers the table, so nothing more is
// released. Asking each object as the walk meets it, rather than listing every parsed
// object first, keeps a walk over a few pages of a long document short.
void releaseIfWalkParsed(fz_context *p_ctx, pdf_document *p_pdf, TreeWalk *p_walk, pdf_obj *p_reference,
                         bool p_repairedBefore, bool p_parsedBefore)
{
    if (p_parsedBefore || !p_walk->release || !pdf_is_indirect(p_ctx, p_reference) ||
        pdf_was_repaired(p_ctx, p_pdf) != p_repairedBefore)
        return;
    const int number = pdf_to_num(p_ctx, p_reference);
    if (number <= 0 || number >= p_walk->objectCount)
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
        const bool parsedBefore = isParsed(p_ctx, p_pdf, p_walk, kid);
        if (zo_is_page_tree_node(p_ctx, kid)) {
            // A subtree wholly outside the pages asked for is passed by its count, as the
            // page lookup passes it, so that reading the first pages of a long document
            // does not parse every page dictionary. A count that cannot be right (more
            // pages than remain) is walked instead, and the walk judges it.
            const int counted = pdf_dict_get_int(p_ctx, kid, PDF_NAME(Count));
            if (counted > 0 && counted <= p_walk->pageCount - p_walk->next &&
                (p_walk->next + counted <= p_walk->first || p_walk->next >= p_walk->first + p_walk->count)) {
                p_walk->next += counted;
                releaseIfWalkParsed(p_ctx, p_pdf, p_walk, kid, repairedBefore, parsedBefore);
                pages += counted;
                continue;
            }
            const int below = walkPageTree(p_ctx, p_pdf, kid, p_depth + 1, p_walk);
            if (below != pdf_dict_get_int(p_ctx, kid, PDF_NAME(Count)))
                p_walk->damaged = true;
            releaseIfWalkParsed(p_ctx, p_pdf, p_walk, kid, repairedBefore, parsedBefore);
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
        releaseIfWalkParsed(p_ctx, p_pdf, p_walk, kid, repairedBefore, parsedBefore);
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

    const bool walked = zo_engine_call(false, FPDF_ERR_PAGE, [&](fz_context *ctx) {
        pdf_document *pdf = p_document->pdf;
        const int objectCount = pdf_xref_len(ctx, pdf);
        TreeWalk walk = {p_first, filled, pageCount, p_records, 0, objectCount, false,
                         objectCount >= ReleaseFromObjects, objectCount};
        pdf_obj *root = pdf_dict_getp(ctx, pdf_trailer(ctx, pdf), "Root/Pages");
        return walkPageTree(ctx, pdf, root, 0, &walk) == pageCount && !walk.damaged;
    });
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

int FPDF_ZoGetPageGeometriesAt(FPDF_DOCUMENT p_document, ZOPDF_PAGETREECURSOR *p_cursor, int p_count,
                               ZOPDF_PAGEGEOMETRY *p_records)
{
    if (!p_document || !p_cursor || !p_records || p_count < 0 || p_cursor->page < 0 || p_cursor->depth < 0 ||
        p_cursor->depth > ZOPDF_PAGETREECURSOR_DEPTH)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_PAGE, [&](fz_context *ctx) -> int {
        pdf_document *pdf = p_document->pdf;
        const int pageCount = pdf_count_pages(ctx, pdf);
        const int objectCount = pdf_xref_len(ctx, pdf);
        TreeWalk walk = {0, 0, pageCount, p_records, 0, objectCount, false, objectCount >= ReleaseFromObjects,
                         objectCount};
        // Per level: the node, its reference in its parent, whether it was parsed before
        // this read reached it and whether the document had been repaired then.
        struct Level
        {
            pdf_obj *node;
            pdf_obj *reference;
            bool parsedBefore;
            bool repairedBefore;
        };
        Level levels[ZOPDF_PAGETREECURSOR_DEPTH];
        int kid[ZOPDF_PAGETREECURSOR_DEPTH];
        int firstPage[ZOPDF_PAGETREECURSOR_DEPTH];
        pdf_obj *root = pdf_dict_getp(ctx, pdf_trailer(ctx, pdf), "Root/Pages");
        levels[0] = Level{root, nullptr, true, false};
        kid[0] = 0;
        firstPage[0] = 0;
        int depth = 0;
        // Down the cursor's path; a kid that is no node any more means the tree changed.
        const int pathDepth = std::max(p_cursor->depth, 1);
        for (int level = 0; level < p_cursor->depth; ++level) {
            kid[level] = p_cursor->kid[level];
            firstPage[level] = p_cursor->firstPage[level];
            if (level + 1 < pathDepth) {
                pdf_obj *kids = pdf_dict_get(ctx, levels[level].node, PDF_NAME(Kids));
                pdf_obj *reference = pdf_array_get(ctx, kids, kid[level]);
                if (kid[level] < 0 || !zo_is_page_tree_node(ctx, reference))
                    return -1;
                levels[level + 1] = Level{reference, reference, true, pdf_was_repaired(ctx, pdf) != 0};
            }
        }
        depth = pathDepth - 1;
        int next = p_cursor->page;
        int filled = 0;
        int budget = objectCount;
        while (filled < p_count) {
            pdf_obj *kids = pdf_dict_get(ctx, levels[depth].node, PDF_NAME(Kids));
            if (kid[depth] >= pdf_array_len(ctx, kids)) {
                // A node is done: what it counts must be what was found below it.
                if (next - firstPage[depth] != pdf_dict_get_int(ctx, levels[depth].node, PDF_NAME(Count)))
                    return -1;
                if (depth == 0)
                    break;
                const Level &done = levels[depth];
                releaseIfWalkParsed(ctx, pdf, &walk, done.reference, done.repairedBefore, done.parsedBefore);
                --depth;
                ++kid[depth];
                continue;
            }
            pdf_obj *reference = pdf_array_get(ctx, kids, kid[depth]);
            const bool repairedBefore = pdf_was_repaired(ctx, pdf);
            const bool parsedBefore = isParsed(ctx, pdf, &walk, reference);
            if (--budget < 0)
                return -1;
            if (zo_is_page_tree_node(ctx, reference)) {
                if (depth + 1 >= ZOPDF_PAGETREECURSOR_DEPTH)
                    return -1;
                // A node below itself: the tree is a loop.
                const int number = pdf_to_num(ctx, reference);
                for (int level = 1; level <= depth && number > 0; ++level) {
                    if (pdf_to_num(ctx, levels[level].reference) == number)
                        return -1;
                }
                ++depth;
                levels[depth] = Level{reference, reference, parsedBefore, repairedBefore};
                kid[depth] = 0;
                firstPage[depth] = next;
                continue;
            }
            p_records[filled] = ZOPDF_PAGEGEOMETRY();
            pdf_obj *page = pdf_resolve_indirect_chain(ctx, reference);
            if (pdf_is_dict(ctx, page)) {
                ZoPageGeometry geometry;
                zo_page_geometry(ctx, page, &geometry);
                fillRecord(geometry, &p_records[filled]);
            }
            releaseIfWalkParsed(ctx, pdf, &walk, reference, repairedBefore, parsedBefore);
            ++filled;
            ++next;
            ++kid[depth];
        }
        if (filled < p_count && next != pageCount)
            return -1;
        p_cursor->page = next;
        p_cursor->depth = depth + 1;
        for (int level = 0; level <= depth; ++level) {
            p_cursor->kid[level] = kid[level];
            p_cursor->firstPage[level] = firstPage[level];
        }
        return filled;
    });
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

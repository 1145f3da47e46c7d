// Page geometry read from the page dictionaries without loading pages, new documents and
// pages, and page deletion and moves with a result.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// The name new documents carry as `Creator`.
#define ZOPDF_PRODUCT_NAME "Paperlynx Viewer"

// Size of the page's visible box in points, swapped for a quarter or three-quarter turn,
// from the page dictionary (inherited attributes walked). 0 for a null argument or an
// index without a page; the outputs are then left alone.
FPDF_BOOL FPDF_GetPageSizeByIndex(FPDF_DOCUMENT p_document, int p_pageIndex, double *p_width, double *p_height);
// The page's rotation in quarter turns 0..3: (inherited `Rotate` / 90, truncated) mod 4.
FPDF_BOOL FPDFPage_QueryRotation(FPDF_PAGE p_page, int *p_rotation);
FPDF_BOOL FPDF_GetPageRotationByIndex(FPDF_DOCUMENT p_document, int p_pageIndex, int *p_rotation);
// The visible box (crop box within the media box) of the page at the index, top > bottom.
FPDF_BOOL FPDF_GetPageBoundingBoxByIndex(FPDF_DOCUMENT p_document, int p_pageIndex, double *p_left, double *p_top,
                                         double *p_right, double *p_bottom);

// One page's geometry as the three functions above give it; valid is 0 where they would
// fail for that index (the other fields are then 0).
typedef struct ZOPDF_PAGEGEOMETRY_
{
    int valid;
    double width;
    double height;
    int rotation;
    double left;
    double top;
    double right;
    double bottom;
} ZOPDF_PAGEGEOMETRY;

// The geometry of p_count pages from p_first on, the same as the three functions above give
// page by page, read in one walk of the page tree: looking pages up one by one walks the
// tree again for every page, which costs the square of the page count for a long document.
// A damaged tree (counts that do not match the pages below, loops) is read page by page.
// Returns the number of records filled, fewer than p_count when the pages end before; -1
// for a null argument or a negative p_first or p_count.
int FPDF_ZoGetPageGeometries(FPDF_DOCUMENT p_document, int p_first, int p_count, ZOPDF_PAGEGEOMETRY *p_records);

#define ZOPDF_PAGETREECURSOR_DEPTH 64

// Where a read of page geometry in page order stopped, so that the next read goes on from
// there instead of passing every subtree before it again. All zero: the first page.
typedef struct ZOPDF_PAGETREECURSOR_ {
    // The index of the next page.
    int page;
    // Levels in use below.
    int depth;
    // At each level of the page tree, from the root down: the kid the read is at, and the
    // index of the first page below the node of that level.
    int kid[ZOPDF_PAGETREECURSOR_DEPTH];
    int firstPage[ZOPDF_PAGETREECURSOR_DEPTH];
} ZOPDF_PAGETREECURSOR;

// Up to p_count records in page order from p_cursor on, as FPDF_ZoGetPageGeometries gives
// them, and the cursor moved past them. Returns the number filled (0 once the pages end);
// -1 for a null argument, a cursor that does not fit the tree (the tree changed since it
// was made) or a damaged tree (a count that does not match the pages below, a tree too
// deep): the caller reads the rest with FPDF_ZoGetPageGeometries.
int FPDF_ZoGetPageGeometriesAt(FPDF_DOCUMENT p_document, ZOPDF_PAGETREECURSOR *p_cursor, int p_count,
                               ZOPDF_PAGEGEOMETRY *p_records);

// A new empty document whose information dictionary holds `Creator` ZOPDF_PRODUCT_NAME
// and `CreationDate` (local time, "D:YYYYMMDDHHmmSS"). Null on failure.
FPDF_DOCUMENT FPDF_CreateNewDocument(void);
// A new page of p_width x p_height points at p_pageIndex (clamped to 0..page count),
// loaded; null on failure.
FPDF_PAGE FPDFPage_New(FPDF_DOCUMENT p_document, int p_pageIndex, double p_width, double p_height);
// Removes the page at the index from the page tree; its dictionary stays in the document
// and a loaded page of it stays usable.
void FPDFPage_Delete(FPDF_DOCUMENT p_document, int p_pageIndex);
// The same, 1 when the page was removed.
FPDF_BOOL FPDF_ZoDeletePage(FPDF_DOCUMENT p_document, int p_pageIndex);
// Moves the page at p_from before the page now at p_to (p_to = page count puts it last);
// moving before itself or its successor changes nothing and succeeds. The page first takes
// its inherited media box, crop box, rotation and resources into its own dictionary, so
// that it looks the same under its new parent. 0 for indexes out of range.
FPDF_BOOL FPDF_ZoMovePage(FPDF_DOCUMENT p_document, int p_from, int p_to);

#ifdef __cplusplus
}
#endif

// Hooks for the rendering, saving and page-editing suites: annotation dictionaries with an
// appearance added behind MuPDF's back, and what a document holds in its object tree.
// Linked only into tests.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// Appends to the `Annots` of the page at p_pageIndex a new annotation of the subtype with
// annotation flags p_flags, covering [p_left p_bottom p_right p_top] in page space, whose
// normal appearance fills that rectangle with the colour 0xRRGGBB; raises the document's
// generation as every annotation edit does.
FPDF_BOOL ZoEngineTesting_AppendPaintedAnnotation(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_subtype,
                                                  int p_flags, double p_left, double p_bottom, double p_right,
                                                  double p_top, unsigned int p_rgb);

// Adds an indirect object that nothing refers to (a dictionary holding p_marker as `ZoMark`)
// and returns its number, 0 on failure.
int ZoEngineTesting_AddUnreferencedObject(FPDF_DOCUMENT p_document, const char *p_marker);

// The object number of the page dictionary at p_pageIndex as the page tree lists it; 0
// when it is missing.
int ZoEngineTesting_PageObjectNumber(FPDF_DOCUMENT p_document, int p_pageIndex);

// Whether the page dictionary at p_pageIndex has its own (not inherited) key.
int ZoEngineTesting_PageHasOwnKey(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_key);

// Adds p_name (a small dictionary) to the p_category dictionary (`Font`, `XObject`, ...) of
// the page's own `Resources`, as a page-object edit adds a resource; 0 when the page has no
// `Resources` of its own.
FPDF_BOOL ZoEngineTesting_AddPageResource(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_category,
                                          const char *p_name);
// Whether the resources the page uses (its own or inherited) list p_name under p_category.
int ZoEngineTesting_PageHasResource(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_category,
                                    const char *p_name);

// The page's inherited integer p_key (`Rotate`) or -1000 when absent.
int ZoEngineTesting_PageIntegerKey(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_key);

#ifdef __cplusplus
}
#endif

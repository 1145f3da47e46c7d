// Test hooks for the text page: rewriting a page's content behind a loaded page.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the content of the page at p_pageIndex with one new stream of the bytes, the way
// content generation rewrites a page, and raises the document's generation.
FPDF_BOOL ZoEngineTesting_SetPageContent(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_content,
                                         unsigned long p_length);

#ifdef __cplusplus
}
#endif

// Explicit destinations and links: the view a destination array describes, with which of
// its parameters hold a number, and the target of a link annotation. Destinations are
// written through the bookmark and action setters, which share one destination builder.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// Zoom modes and the parameters each takes.
#define PDFDEST_VIEW_UNKNOWN_MODE 0
#define PDFDEST_VIEW_XYZ 1   // left, top, zoom
#define PDFDEST_VIEW_FIT 2   // none
#define PDFDEST_VIEW_FITH 3  // top
#define PDFDEST_VIEW_FITV 4  // left
#define PDFDEST_VIEW_FITR 5  // left, bottom, right, top
#define PDFDEST_VIEW_FITB 6  // none
#define PDFDEST_VIEW_FITBH 7 // top
#define PDFDEST_VIEW_FITBV 8 // left

// The zoom mode of the destination array (0 for a name that is none of the eight). Fills
// *p_paramCount with the parameters present (the mode's count at most), p_params with their
// values (0 for a non-number) and p_hasValue with 1 for a number, 0 for null or anything
// else. The arrays hold 4 entries. A null destination gives 0 parameters and mode 0.
unsigned long FPDFDest_GetView(FPDF_DEST p_dest, unsigned long *p_paramCount, float *p_params, int *p_hasValue);

// ZOPDF_TARGET_* of a link annotation (fpdf_zobookmark.h); 0 for null.
int FPDFLink_GetDestType(FPDF_LINK p_link);
// The link's named destination as UTF-16LE with a 2-byte terminator; returns the bytes
// needed, copies only when they fit. 0 unless the target is a named destination.
unsigned long FPDFLink_GetNamedDest(FPDF_LINK p_link, void *p_buffer, unsigned long p_bufferLength);

#ifdef __cplusplus
}
#endif

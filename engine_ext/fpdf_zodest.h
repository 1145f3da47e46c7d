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

// Reads the names of the document's named destinations in the order of FPDF_GetNamedDest's
// indexes, in one walk, a batch at a time: the reader keeps its place between two reads, so
// that the caller may release the engine lock in between (it holds it for every call here).
// The reader keeps what it needs of the document until it is closed; edits in between do
// not make it fail, though a name tree changed halfway may list some names twice or not.
typedef struct ZoNamedDestReader *FPDF_ZONAMEDDESTREADER;
// Null for a null document.
FPDF_ZONAMEDDESTREADER FPDF_ZoOpenNamedDestReader(FPDF_DOCUMENT p_document);
// Reads up to p_maxCount further names, which replace those of the previous read; returns
// how many, 0 at the end, -1 on failure. When *p_stop is non-zero (read before each name; it
// may be set by another thread) the read ends early with the names read so far.
int FPDF_ZoReadNamedDests(FPDF_ZONAMEDDESTREADER p_reader, int p_maxCount, const int *p_stop);
// The p_index-th name of the last read as UTF-16LE with a 2-byte terminator; returns the bytes
// needed, copies only when they fit; 0 for an index outside that read. A name is empty where
// FPDF_GetNamedDest gives none (a value that is no destination, a key that is no text).
unsigned long FPDF_ZoGetReadNamedDestName(FPDF_ZONAMEDDESTREADER p_reader, int p_index, void *p_buffer,
                                          unsigned long p_bufferLength);
void FPDF_ZoCloseNamedDestReader(FPDF_ZONAMEDDESTREADER p_reader);

#ifdef __cplusplus
}
#endif

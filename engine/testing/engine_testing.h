// Hooks into the engine layer for the test suites: direct edits of the object tree as the
// layer's own editing functions make them, what a loaded page holds, and the text, number
// and reference conventions. Linked only into tests.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// The PDF string bytes that the text-in convention stores for UTF-16LE text; returns the
// bytes needed and copies them only when p_capacity holds them.
unsigned long ZoEngineTesting_EncodeText(FPDF_WIDESTRING p_text, unsigned long p_byteLength, void *p_out,
                                         unsigned long p_capacity);
// The same for UTF-8 input.
unsigned long ZoEngineTesting_EncodeUtf8Text(const char *p_utf8, unsigned long p_length, void *p_out,
                                             unsigned long p_capacity);
// The text-out convention applied to PDF text-string bytes.
unsigned long ZoEngineTesting_DecodeText(const void *p_bytes, unsigned long p_length, void *p_buffer,
                                         unsigned long p_bufferLength);
// The number as it is written into PDF content; returns its length.
unsigned long ZoEngineTesting_FormatNumber(double p_value, char *p_out, unsigned long p_capacity);

// Whether a reference can be written to the catalog entry p_key (the catalog itself for an
// empty key): 1 and its object number in *p_number, or 0 for a direct object.
FPDF_BOOL ZoEngineTesting_ReferTo(FPDF_DOCUMENT p_document, const char *p_key, int *p_number);

// Inserts a new page dictionary of the given size into the page tree at p_index, the way a
// page insertion edits the tree, and raises the document's generation.
FPDF_BOOL ZoEngineTesting_InsertPage(FPDF_DOCUMENT p_document, int p_index, double p_width, double p_height);
// Appends a new annotation dictionary of the subtype to the `Annots` of the page at
// p_pageIndex and raises the document's generation.
FPDF_BOOL ZoEngineTesting_AppendAnnotation(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_subtype);
// Has MuPDF rebuild the document from the file's bytes now, the way it repairs a damaged
// file lazily, to stand for a repair that comes after edits. 1 when it repaired.
FPDF_BOOL ZoEngineTesting_RepairNow(FPDF_DOCUMENT p_document);
// Whether anything in the document was changed since it was loaded; -1 on failure.
int ZoEngineTesting_HasUnsavedChanges(FPDF_DOCUMENT p_document);

// The number of annotations (widgets included) in the MuPDF page behind a loaded page, as
// rendering would see it now; -1 on failure.
int ZoEngineTesting_LoadedAnnotationCount(FPDF_PAGE p_page);

// Whether the object p_number has been read from the file and is held parsed now: 1 or 0,
// -1 on failure.
int ZoEngineTesting_IsObjectParsed(FPDF_DOCUMENT p_document, int p_number);

#ifdef __cplusplus
}
#endif

// Test hooks for the outline, action and destination suites: reaching objects by path,
// printing them as PDF text, saving with MuPDF's own writer, MuPDF's own reading of the
// outline, object counts, the generation counter and a stand-in form handle. Linked only into
// tests.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// The resolved object at p_path from the trailer: keys and array indexes separated by "/"
// ("Root/Outlines/First", "Root/AcroForm/Fields/0/Kids/1"); the trailer itself for an empty
// path. Null when the path leads nowhere. Usable as any borrowed handle.
void *ZoEngineTesting_Lookup(FPDF_DOCUMENT p_document, const char *p_path);

// The value of p_key in the dictionary p_object (p_object itself for a null or empty key) as
// compact PDF text ("<</Count -2>>", "[3 0 R/XYZ 72 null 1.5]"), references unresolved.
// Returns the bytes needed with a terminating zero, 0 when the key is missing; copies only
// when the buffer holds them.
unsigned long ZoEngineTesting_ObjectText(void *p_object, const char *p_key, char *p_buffer,
                                         unsigned long p_bufferLength);

// The object number of an indirect object (as Lookup and the handles give it), 0 for a
// direct object.
int ZoEngineTesting_ObjectNumber(void *p_object);

// Writes the document to p_path with MuPDF's writer, every object kept (no garbage
// collection), and leaves the document as it is.
FPDF_BOOL ZoEngineTesting_SaveAs(FPDF_DOCUMENT p_document, const char *p_path);

// The outline as MuPDF's own outline loader reads it, one line per item: two spaces per level,
// the title, "|" and the 0-based page (-1 without one), then "|open" or "|closed". Returns
// the bytes needed with a terminating zero; copies only when the buffer holds them.
unsigned long ZoEngineTesting_MuPdfOutline(FPDF_DOCUMENT p_document, char *p_buffer, unsigned long p_bufferLength);

// The number of objects in use in the cross-reference table; -1 on failure.
int ZoEngineTesting_CountObjects(FPDF_DOCUMENT p_document);

// The document's generation counter (raised by edits that loaded pages must see).
unsigned long ZoEngineTesting_Generation(FPDF_DOCUMENT p_document);

// A form handle for the field-list readers until the form-fill environment exists; free it
// before closing the document.
FPDF_FORMHANDLE ZoEngineTesting_NewFormHandle(FPDF_DOCUMENT p_document);
void ZoEngineTesting_FreeFormHandle(FPDF_FORMHANDLE p_form);

#ifdef __cplusplus
}
#endif

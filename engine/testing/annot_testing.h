// Hooks for the annotation and object-store suites: lookups by object number as the file
// layer sees them, whether MuPDF holds a parsed copy, and raw values of dictionaries by path.
// Object numbers of handles, the generation counter and saving are in outline_testing.h.
// Linked only into tests.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// Whether looking up the object number gives an object (a free or deleted number gives
// none). -1 on failure.
int ZoEngineTesting_ObjectExists(FPDF_DOCUMENT p_document, int p_number);
// The next object number the document would hand out.
int ZoEngineTesting_NextObjectNumber(FPDF_DOCUMENT p_document);
// Whether MuPDF holds a parsed copy of the object in memory; -1 on failure.
int ZoEngineTesting_ObjectIsLoaded(FPDF_DOCUMENT p_document, int p_number);

// The value under the slash-separated path in the dictionary (the dictionary itself for an
// empty path) as compact PDF text: "[8 8 32 42]", "/Square", "5 0 R" for a value stored as
// a reference (references on the way are followed). Returns its length and copies it with
// a terminator when p_capacity holds both; 0 when there is no value.
unsigned long ZoEngineTesting_PrintValue(const void *p_dict, const char *p_path, char *p_buffer,
                                         unsigned long p_capacity);
// The resolved value under the path, to compare object identity; null when missing.
const void *ZoEngineTesting_Value(const void *p_dict, const char *p_path);

#ifdef __cplusplus
}
#endif

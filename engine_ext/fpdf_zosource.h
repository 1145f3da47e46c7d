// Where an open document reads its bytes: a document opened from a file may move on to a
// copy of that file once the copy is whole, or into memory, so that the file itself may
// change or go.
#pragma once

#include "engine/fpdf_view.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Under the engine lock: p_document, opened from a file with FPDF_LoadDocument, reads its
// bytes from p_copyPath from now on, and readers opened later (FPDF_ZoOpenTextReader) read
// that file too. p_copiedFrom is the open descriptor the copy was read through; the copy is
// taken only when that is the very file the document was opened from, unchanged since then,
// and p_copyPath is another regular file of the same size. 1 when the document reads the
// copy now; 0, and the document reads on as before, otherwise.
FPDF_BOOL FPDF_ZoReadSourceFromCopy(FPDF_DOCUMENT p_document, FPDF_STRING p_copyPath, int p_copiedFrom);

// The size the file p_document was opened from had then; -1 when the document does not
// read a file (opened from memory, moved into memory, or made new).
long long FPDF_ZoGetSourceFileSize(FPDF_DOCUMENT p_document);
// Under the engine lock: reads the file p_document, opened with FPDF_LoadDocument, reads into
// p_buffer of p_size bytes (FPDF_ZoGetSourceFileSize) through the descriptor the document
// already reads, and makes the document and readers opened later
// (FPDF_ZoOpenTextReader) read p_buffer instead; the file is closed. Taken only when the file
// is the very one the document was opened from, unchanged since then, before and after the
// read. 1 when the document reads p_buffer now, which must then outlive it; 0, and the
// document reads its file as before, otherwise.
FPDF_BOOL FPDF_ZoReadSourceIntoMemory(FPDF_DOCUMENT p_document, void *p_buffer, size_t p_size);

#ifdef __cplusplus
}
#endif

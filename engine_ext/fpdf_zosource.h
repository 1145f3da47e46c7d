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
// Under the engine lock: a new descriptor (close-on-exec; the caller closes it) on the file
// p_document, opened with FPDF_LoadDocument, reads, for reading the file whole without
// opening its name again; -1 when the document reads no file or the file changed since it
// was opened.
int FPDF_ZoOpenSourceDescriptor(FPDF_DOCUMENT p_document);
// Under the engine lock: p_document, opened with FPDF_LoadDocument, and readers opened later
// (FPDF_ZoOpenTextReader) read p_bytes, the whole file, from now on; the file is closed.
// p_readFrom is the descriptor the bytes were read through (FPDF_ZoOpenSourceDescriptor);
// taken only when that and the document's descriptor are the very file the document was
// opened from, unchanged since then, and p_size is its size (FPDF_ZoGetSourceFileSize).
// 1 when the document reads p_bytes now, which must then outlive it; 0, and the document
// reads its file as before, otherwise.
FPDF_BOOL FPDF_ZoReadSourceFromMemory(FPDF_DOCUMENT p_document, const void *p_bytes, size_t p_size, int p_readFrom);

#ifdef __cplusplus
}
#endif

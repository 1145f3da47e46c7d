// Where an open document reads its bytes: a document opened from a file may move on to a
// copy of that file once the copy is whole, so that the file itself may change or go.
#pragma once

#include "engine/fpdf_view.h"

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

#ifdef __cplusplus
}
#endif

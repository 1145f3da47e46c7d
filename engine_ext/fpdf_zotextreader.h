// Page text read on other threads: a text reader parses its own instance of a document's
// bytes, on its own context, and hands out each page's characters and their types without
// the engine lock. Text pages can also be made from such characters again and read back, so
// that what a reader found is searched exactly like the page's own text.
#pragma once

#include "engine/fpdf_text.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZoEngineTextReader *FPDF_ZOTEXTREADER;

// Whether the document may differ from the bytes it was opened from (it was edited, its
// pages or fields changed, or it was saved with changes); once true, it stays true. Call
// under the engine lock. 1 for a null document.
FPDF_BOOL FPDF_ZoDocumentChangedSinceOpen(FPDF_DOCUMENT p_document);

// Under the engine lock: a reader of p_document's bytes, opened with p_password (UTF-8, may
// be null), for one thread at a time. Null when the document changed since it was opened,
// was not opened from a file or from memory, or the library does not run. A file is read
// only while it is still the file the document was opened from (same file, size and
// modification time); a document from memory is read from the same memory, which must stay
// until the reader is closed.
FPDF_ZOTEXTREADER FPDF_ZoOpenTextReader(FPDF_DOCUMENT p_document, FPDF_BYTESTRING p_password);
// Without the engine lock, on the reader's thread: reads the text of page p_index (opening
// the reader's instance on first use). The number of characters (0 for a page without
// text); -1 when the page could not be read, the file is no longer the document's, or the
// reader was stopped. A reader that failed to open or met a changed file fails from then on.
int FPDF_ZoTextReaderLoadPage(FPDF_ZOTEXTREADER p_reader, int p_index);
// Copies the characters of the page read last: UTF-16 units and FPDF_TEXTCHAR_* types, at
// most p_capacity of each. The number of characters of that page.
int FPDF_ZoTextReaderGetPage(FPDF_ZOTEXTREADER p_reader, unsigned short *p_units, unsigned char *p_types,
                             int p_capacity);
// From any thread: the page being read stops as soon as MuPDF looks (between content
// operators), and every later read fails.
void FPDF_ZoStopTextReader(FPDF_ZOTEXTREADER p_reader);
// From any thread, when no read is running: frees the reader and its instance.
void FPDF_ZoCloseTextReader(FPDF_ZOTEXTREADER p_reader);

// Under the engine lock: a text page of p_count characters, each p_units[i] of type
// p_types[i], without geometry and without a page, for searching with FPDFText_Find*.
// Close it with FPDFText_ClosePage. Null on a bad argument or without memory.
FPDF_TEXTPAGE FPDF_ZoTextPageFromUnits(const unsigned short *p_units, const unsigned char *p_types, int p_count);
// Under the engine lock: copies the text page's units and types as above; the number of
// characters, -1 for a null text page.
int FPDF_ZoGetTextPageUnits(FPDF_TEXTPAGE p_textPage, unsigned short *p_units, unsigned char *p_types,
                            int p_capacity);

#ifdef __cplusplus
}
#endif

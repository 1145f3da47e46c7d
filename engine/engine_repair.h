// Keeping MuPDF's repair of a damaged file to the moment the file is opened. MuPDF repairs
// lazily, the first time it reads an object whose cross-reference entry does not lead to
// that object, and a repair rebuilds the document from the file's bytes: edits made before
// it are gone and handles taken before it name detached objects.
#pragma once

#include "engine/engine_internal.h"

// Checks the header ("num gen obj") at every cross-reference offset the document has not
// read yet, and has MuPDF read the object behind the first entry that does not lead to its
// object, so that MuPDF repairs now if it is ever going to. MuPDF repairs at most once per
// document, so afterwards no read can start another repair. Throws only when memory runs
// out; an object that cannot be read without a repair stays for MuPDF to report as usual.
void zo_document_repair_now_if_needed(fz_context *p_ctx, pdf_document *p_pdf);

// Whether MuPDF repaired the document after it was opened, so that what the document holds
// is no longer what was edited.
bool zo_document_repaired_since_open(fz_context *p_ctx, const ZoEngineDocument *p_document);

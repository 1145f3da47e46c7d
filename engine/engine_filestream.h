// A file opened for MuPDF to parse, read through a buffer that seeks within itself.
#pragma once

#include <mupdf/fitz.h>

// MuPDF's own file stream forgets its buffer on every seek, and its parser seeks before
// every object it reads: a page tree of a million pages costs two system calls per
// object. This stream keeps its last window of the file and serves seeks that land inside
// it from memory. Throws when the file cannot be opened.
fz_stream *zo_open_buffered_file(fz_context *p_ctx, const char *p_path);

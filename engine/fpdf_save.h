// Saving a document through the caller's writer.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// Save flags. Every save is a complete rewrite in which objects that nothing refers to any
// more are left out; FPDF_INCREMENTAL is accepted and written in full as well.
#define FPDF_INCREMENTAL 1
#define FPDF_NO_INCREMENTAL 2
// Writes the document without its encryption.
#define FPDF_REMOVE_SECURITY 3

typedef struct FPDF_FILEWRITE_
{
    // Must be 1.
    int version;
    // Takes the next p_size bytes of the file; returns non-zero on success. A zero return
    // ends the save as failed.
    int (*WriteBlock)(struct FPDF_FILEWRITE_ *p_this, const void *p_data, unsigned long p_size);
} FPDF_FILEWRITE;

// Writes the whole document to p_writer, in order, in blocks; 1 when every block was
// taken. The document in memory stays as it was (its pages and handles stay valid).
FPDF_BOOL FPDF_SaveAsCopy(FPDF_DOCUMENT p_document, FPDF_FILEWRITE *p_writer, FPDF_DWORD p_flags);

#ifdef __cplusplus
}
#endif

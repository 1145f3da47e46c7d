// Document-level reading: the information dictionary. Bookmarks, actions, destinations and
// links join this header.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// The `Info` entry p_tag (e.g. "Title", "ModDate") as UTF-16LE with a 2-byte terminator;
// returns the bytes needed and copies only into a buffer at least that long. 2 (the
// terminator alone) when the key is missing or not text, 0 when there is no `Info`
// dictionary or an argument is null.
unsigned long FPDF_GetMetaText(FPDF_DOCUMENT p_document, FPDF_BYTESTRING p_tag, void *p_buffer,
                               unsigned long p_bufferLength);

#ifdef __cplusplus
}
#endif

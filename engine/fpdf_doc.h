// Document-level reading: the information dictionary, the outline, actions, destinations
// and links as the document holds them. Editing them is added in engine_ext/.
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

// ---------------------------------------------------------------------------------------
// Outline
// ---------------------------------------------------------------------------------------

// The first child of p_bookmark, or the first top-level item for a null bookmark; null when
// there is none. An item that names itself as its child has none.
FPDF_BOOKMARK FPDFBookmark_GetFirstChild(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark);
// The item's `Next`; null at the end and when the item names itself. A walk over damaged
// outlines still needs its own visited set: longer cycles are not detected here.
FPDF_BOOKMARK FPDFBookmark_GetNextSibling(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark);
// The title as UTF-16LE with a 2-byte terminator, control characters shown as spaces;
// returns the bytes needed (2 for an item without title) and copies only into a buffer at
// least that long. 0 for a null bookmark.
unsigned long FPDFBookmark_GetTitle(FPDF_BOOKMARK p_bookmark, void *p_buffer, unsigned long p_bufferLength);
// The item's explicit destination (`Dest`, a named one looked up), else the destination of
// its go-to action; null when there is none.
FPDF_DEST FPDFBookmark_GetDest(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark);
// The item's action dictionary (`A`), or null.
FPDF_ACTION FPDFBookmark_GetAction(FPDF_BOOKMARK p_bookmark);

// ---------------------------------------------------------------------------------------
// Actions
// ---------------------------------------------------------------------------------------

// The explicit destination of a go-to (`GoTo`, named destinations looked up) or remote
// go-to action (`GoToR`, explicit arrays only: its names belong to the other file); null
// for any other action and for a null document.
FPDF_DEST FPDFAction_GetDest(FPDF_DOCUMENT p_document, FPDF_ACTION p_action);
// The file of a `Launch` or `GoToR` action as UTF-8 with a terminating zero byte (from the
// file dictionary's `UF`, `F`, `Unix`, `Mac` or `DOS`, or a launch action's `Win`
// dictionary); returns the bytes needed, copies only when they fit. 0 for other actions.
unsigned long FPDFAction_GetFilePath(FPDF_ACTION p_action, void *p_buffer, unsigned long p_bufferLength);
// The address of a `URI` action as its bytes with a terminating zero byte, with the
// catalog's `URI` `Base` in front of an address that has no scheme; returns the bytes needed,
// copies only when they fit. 0 for other actions and for a null document.
unsigned long FPDFAction_GetURIPath(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, void *p_buffer,
                                    unsigned long p_bufferLength);

// ---------------------------------------------------------------------------------------
// Destinations and links
// ---------------------------------------------------------------------------------------

// The page of an explicit destination: the index of the page dictionary its first element
// refers to, or the number written there (remote destinations count pages); -1 otherwise.
int FPDFDest_GetDestPageIndex(FPDF_DOCUMENT p_document, FPDF_DEST p_dest);

// The link's explicit destination (`Dest`, a named one looked up), else that of its go-to
// action; null when there is none.
FPDF_DEST FPDFLink_GetDest(FPDF_DOCUMENT p_document, FPDF_LINK p_link);
// The link's action dictionary (`A`), or null.
FPDF_ACTION FPDFLink_GetAction(FPDF_LINK p_link);

#ifdef __cplusplus
}
#endif

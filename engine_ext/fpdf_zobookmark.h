// Editing the outline: inserting, deleting and moving items with the upkeep of `Count`, the
// open state, title, colour and style, and an item's target (destination or action). The
// target setters also take a link annotation dictionary passed as a bookmark: they touch only
// `Dest`, `A` and the action backup. Every caller holds the document model's engine lock.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// Target kinds (FPDFBookmark_GetTargetType, FPDFLink_GetDestType).
#define ZOPDF_TARGET_NONE 0
#define ZOPDF_TARGET_EXPLICIT_DEST 1
#define ZOPDF_TARGET_NAMED_DEST 2
#define ZOPDF_TARGET_ACTION 3

// The item's parent item; null when the parent is the outline root, when there is no
// `Parent`, when the document has no outline, or on null arguments.
FPDF_BOOKMARK FPDFBookmark_GetParent(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark);

// A new item titled p_title (UTF-16LE, p_titleLength bytes) linked under p_parent (null: the
// outline root, created when the document has none) next to p_sibling: after it when
// p_after is non-zero, before it otherwise; without a sibling it becomes the last child.
// Every `Count` up the tree is brought up to date. Null, leaving nothing behind, when an
// argument is missing, the length is 0, the sibling's parent is not p_parent or the parent
// is inconsistent (`First` without `Last`).
FPDF_BOOKMARK FPDFBookmark_Insert(FPDF_DOCUMENT p_document, FPDF_WIDESTRING p_title, unsigned long p_titleLength,
                                  FPDF_BOOKMARK p_parent, FPDF_BOOKMARK p_sibling, int p_after);
// Unlinks the item from its parent and siblings; the item, its children and its object stay
// in the document. 0 when it has no parent.
FPDF_BOOL FPDFBookmark_Delete(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark);
// Unlinks the item and links it again as FPDFBookmark_Insert links a new one. Refused (0,
// nothing changed) when the new parent is the item or one of its descendants, when the
// sibling is the item itself, or when the sibling's parent is not the new parent. When the
// link fails for another reason (an inconsistent parent) the item stays unlinked.
FPDF_BOOL FPDFBookmark_Move(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, FPDF_BOOKMARK p_parent,
                            FPDF_BOOKMARK p_sibling, int p_after);

// 1 for a null item, an item without `Count` and `Count` >= 0; 0 for a negative `Count`.
FPDF_BOOL FPDFBookmark_IsOpen(FPDF_BOOKMARK p_bookmark);
// Opens or closes the item and brings every `Count` up the tree up to date. Closing an item
// that has children but no `Count` writes one, since only a negative `Count` keeps an item
// closed; an item without children is left without `Count`.
void FPDFBookmark_SetOpen(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, FPDF_BOOL p_open);

// `Title` = the text (empty for a null text or a length of 0).
void FPDFBookmark_SetTitle(FPDF_BOOKMARK p_bookmark, FPDF_WIDESTRING p_title, unsigned long p_titleLength);
// The colour `C` (0 0 0 when absent, 0 for a missing component); 0 when an argument is null.
FPDF_BOOL FPDFBookmark_GetColor(FPDF_BOOKMARK p_bookmark, float *p_red, float *p_green, float *p_blue);
void FPDFBookmark_SetColor(FPDF_BOOKMARK p_bookmark, float p_red, float p_green, float p_blue);
// Style flags `F`: 1 italic, 2 bold; 0 when absent.
int FPDFBookmark_GetStyle(FPDF_BOOKMARK p_bookmark);
// `F` = p_flags AND 3.
void FPDFBookmark_SetStyle(FPDF_BOOKMARK p_bookmark, int p_flags);

// ZOPDF_TARGET_*: `Dest` wins over `A`; a `Dest` name or string is a named destination.
int FPDFBookmark_GetTargetType(FPDF_BOOKMARK p_bookmark);
// The named destination's name as UTF-16LE with a 2-byte terminator; returns the bytes
// needed, copies only when they fit. 0 unless the target is a named destination.
unsigned long FPDFBookmark_GetNamedDest(FPDF_BOOKMARK p_bookmark, void *p_buffer, unsigned long p_bufferLength);
// Removes `Dest` and `A`.
FPDF_BOOL FPDFBookmark_ClearTarget(FPDF_BOOKMARK p_bookmark);
// `Dest` = a name made of the bytes (up to a zero byte); `A` removed.
FPDF_BOOL FPDFBookmark_SetNamedDest(FPDF_BOOKMARK p_bookmark, const char *p_name, unsigned long p_length);
// `Dest` = a new explicit destination (FPDFDest_GetView describes the parameters); `A`
// removed. 0 when the destination builder rejects the arguments: `Dest` is then empty.
FPDF_BOOL FPDFBookmark_SetExplicitDest(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, int p_pageIndex,
                                       int p_zoomMode, int p_paramCount, const int *p_hasValue,
                                       const float *p_values);
// `Dest` removed and `A` = a new action dictionary holding only `Type` `Action`, to be
// fetched with FPDFBookmark_GetAction / FPDFLink_GetAction and filled by the action setters.
FPDF_BOOL FPDFBookmark_CreateAction(FPDF_BOOKMARK p_bookmark);
// Moves `A` unchanged into the backup key (replacing an older backup), so that an editor can
// write a new action and still restore the old one. 1 also when there is no `A`.
FPDF_BOOL FPDFBookmark_BackUpAction(FPDF_BOOKMARK p_bookmark);
// Removes the backup key.
FPDF_BOOL FPDFBookmark_RemoveActionBackup(FPDF_BOOKMARK p_bookmark);

#ifdef __cplusplus
}
#endif

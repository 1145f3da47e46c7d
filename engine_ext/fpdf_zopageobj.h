// Page objects as the text tools need them: the text objects behind a text page's
// characters and their items, content marks, path objects for covering boxes, insertion and
// removal, and regeneration of the page's content from what was changed.
//
// A text object is one text-showing operator (Tj, TJ, ' or ") of the page or of a form XObject
// the page draws; its items are its glyphs and its non-zero TJ adjustments, in order. Changes
// are recorded on the objects and written by FPDFPage_GenerateContent, which rewrites only the
// operators that changed (everything else in the streams stays as it was) and gives the page
// its own copy of every stream and form XObject it rewrites, so other pages sharing them keep
// their content. Objects handed out before a regeneration no longer describe the page
// afterwards; read them again from a new text page.
#pragma once

#include "engine/fpdf_text.h"
#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// The page (an FPDF_PAGE passed as a holder) or one drawing of a form XObject on it.
typedef struct ZoEngineObjectHolder *FPDF_PAGEOBJECTHOLDER;
typedef struct ZoEnginePageObjectMark *FPDF_PAGEOBJECTMARK;

// FPDFPageObj_GetType
#define FPDF_PAGEOBJ_UNKNOWN 0
#define FPDF_PAGEOBJ_TEXT 1
#define FPDF_PAGEOBJ_PATH 2

// FPDFPath_SetDrawMode fill modes
#define FPDF_FILLMODE_NONE 0
#define FPDF_FILLMODE_ALTERNATE 1
#define FPDF_FILLMODE_WINDING 2

// Path objects, in page user space.
FPDF_PAGEOBJECT FPDFPageObj_CreateNewPath(float p_x, float p_y);
FPDF_BOOL FPDFPath_MoveTo(FPDF_PAGEOBJECT p_path, float p_x, float p_y);
FPDF_BOOL FPDFPath_LineTo(FPDF_PAGEOBJECT p_path, float p_x, float p_y);
FPDF_BOOL FPDFPath_Close(FPDF_PAGEOBJECT p_path);
FPDF_BOOL FPDFPath_SetDrawMode(FPDF_PAGEOBJECT p_path, int p_fillMode, FPDF_BOOL p_stroke);
// Colour components 0..255; an alpha below 255 draws through a transparency state.
FPDF_BOOL FPDFPageObj_SetFillColor(FPDF_PAGEOBJECT p_object, unsigned int p_r, unsigned int p_g, unsigned int p_b,
                                   unsigned int p_a);
FPDF_BOOL FPDFPageObj_SetStrokeColor(FPDF_PAGEOBJECT p_object, unsigned int p_r, unsigned int p_g, unsigned int p_b,
                                     unsigned int p_a);
int FPDFPageObj_GetType(FPDF_PAGEOBJECT p_object);
// Frees an object the caller owns (never inserted, or removed from its holder). An object
// still in a holder is taken out of it first.
void FPDFPageObj_Destroy(FPDF_PAGEOBJECT p_object);

// Appends the object to the page; p_newStream non-zero puts it into a new content stream at
// the end. A text object can only be placed next to the objects of its own operator: appended
// to a page it is destroyed. A page handle whose dictionary is not a page destroys the object.
void FPDFPage_InsertObject(FPDF_PAGE p_page, FPDF_PAGEOBJECT p_object, int p_newStream);
// Inserts right behind p_after in the holder (null: the page), or appends when p_after is
// null. An after object that is not in the holder destroys the object. A text object must
// follow an object of its own operator (a clone behind its original); a path placed behind a
// text object is drawn at the end of the holder's content instead. 1 when the object was
// placed (or already was); 0 when it was destroyed, so that the caller knows its handle is
// gone.
FPDF_BOOL FPDFPage_InsertObjectAfter(FPDF_PAGE p_page, FPDF_PAGEOBJECTHOLDER p_holder, FPDF_PAGEOBJECT p_object,
                                FPDF_PAGEOBJECT p_after, int p_newStream);
// Takes the object out of the holder without destroying it; the caller owns it afterwards.
FPDF_BOOL FPDFPage_RemoveObjectFromHolder(FPDF_PAGE p_page, FPDF_PAGEOBJECTHOLDER p_holder,
                                          FPDF_PAGEOBJECT p_object);
// A copy of the text object (items, origin, state), owned by the caller until inserted.
FPDF_PAGEOBJECT FPDFTextObj_Clone(FPDF_PAGEOBJECT p_object);
// The object's marked-content item (BMC/BDC, of its own content or around the form drawing
// it) whose tag is p_name, or null.
FPDF_PAGEOBJECTMARK FPDFPageObj_GetMarkByName(FPDF_PAGEOBJECT p_object, const char *p_name);
// Writes what was changed into the page's content; p_includeForms zero leaves the form
// XObjects' streams as they are (changes inside them are dropped). 0 when the page handle is
// not a page or the content cannot be written; the changes are dropped then too, and objects
// handed out before no longer describe the page, as after a regeneration.
FPDF_BOOL FPDFPage_GenerateContent(FPDF_PAGE p_page, int p_includeForms);

// The text object that drew the character, its holder, and the character's item index in it;
// null / -1 for generated characters, bad indexes and text pages read before the page's
// content was last regenerated.
FPDF_PAGEOBJECT FPDFText_GetCharTextObject(FPDF_TEXTPAGE p_textPage, int p_index);
FPDF_PAGEOBJECTHOLDER FPDFText_GetCharObjectHolder(FPDF_TEXTPAGE p_textPage, int p_index);
int FPDFText_GetCharItemIndex(FPDF_TEXTPAGE p_textPage, int p_index);

// Number of items (glyphs and adjustments); 0 for null or other objects.
int FPDFTextObj_CountItems(FPDF_PAGEOBJECT p_object);
// Clamps *p_first and *p_last to the items, widens them over adjacent adjustments when asked,
// writes them back and returns the number of items in the range, removing them unless
// p_countOnly; the items after the range move up to close the gap. 0 for an empty or
// reversed range, or one that is a single adjustment.
int FPDFTextObj_RemoveItems(FPDF_PAGEOBJECT p_object, int *p_first, int *p_last, FPDF_BOOL p_extendFirst,
                            FPDF_BOOL p_extendLast, FPDF_BOOL p_countOnly);
// Moves the object's origin to where item p_index is drawn, so that removing the items before
// it leaves the rest in place. 0 for null or other objects, 1 otherwise.
FPDF_BOOL FPDFTextObj_ShiftToItem(FPDF_PAGEOBJECT p_object, int p_index);

#ifdef __cplusplus
}
#endif

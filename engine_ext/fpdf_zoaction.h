// Reading and writing action dictionaries: their kind, the follow-up chain in `Next`, the
// data of each supported kind, field lists of form actions and the destination of go-to
// actions. A setter empties the dictionary first (`Next` included), so a chain is written
// kind first, then its follow-ups. Every caller holds the document model's engine lock.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// Interface kinds (FPDFAction_GetType).
#define PDFACTION_UNSUPPORTED 0
#define PDFACTION_GOTO 1
#define PDFACTION_REMOTEGOTO 2
#define PDFACTION_URI 3
#define PDFACTION_LAUNCH 4
#define PDFACTION_NAMED 5
#define PDFACTION_RESETFORM 6
#define PDFACTION_SUBMITFORM 7
#define PDFACTION_JAVASCRIPT 8

// Destination kinds of go-to actions (FPDFAction_GetDestType).
#define ZOPDF_ACTION_DEST_NONE 0
#define ZOPDF_ACTION_DEST_EXPLICIT 1
#define ZOPDF_ACTION_DEST_NAMED 2

// PDFACTION_*: the supported kinds; every other kind (`GoToE` included) is unsupported.
unsigned long FPDFAction_GetType(FPDF_ACTION p_action);
// The position of `S` among the 19 kind names: 0 Unknown, 1 GoTo, 2 GoToR, 3 GoToE,
// 4 Launch, 5 Thread, 6 URI, 7 Sound, 8 Movie, 9 Hide, 10 Named, 11 SubmitForm,
// 12 ResetForm, 13 ImportData, 14 JavaScript, 15 SetOCGState, 16 Rendition, 17 Trans,
// 18 GoTo3DView. 0 when `Type` is present and not `Action`, or `S` is missing or unknown.
int FPDFAction_GetRawType(FPDF_ACTION p_action);

// 1 when `Next` is a dictionary, the array's size when it is an array, else 0.
int FPDFAction_CountNextActions(FPDF_ACTION p_action);
// The p_index-th follow-up when it is a dictionary (the `Next` dictionary itself for index
// 0); null otherwise.
FPDF_ACTION FPDFAction_GetNextAction(FPDF_ACTION p_action, int p_index);
// Adds a new empty follow-up (`Type` `Action`) and returns its index, -1 for a null action.
// A single follow-up becomes an array of the old one and the new one.
int FPDFAction_AppendNextAction(FPDF_ACTION p_action);
// Empties the action and copies every key of the source but `Next` into it (references stay
// references to the same objects). The caller rebuilds the chain.
FPDF_BOOL FPDFAction_CopyContent(FPDF_ACTION p_action, FPDF_ACTION p_source);

// Setters: each empties the action, then writes `Type` `Action`, `S` and the kind's keys.
// URI and URL bytes are stored as byte strings with bytes above 0x7F percent-encoded.
FPDF_BOOL FPDFAction_SetURI(FPDF_ACTION p_action, const char *p_uri, unsigned long p_length);
// p_file is UTF-8; `F` is written as a text string.
FPDF_BOOL FPDFAction_SetLaunch(FPDF_ACTION p_action, const char *p_file, unsigned long p_length);
FPDF_BOOL FPDFAction_SetGoTo(FPDF_ACTION p_action);
FPDF_BOOL FPDFAction_SetRemoteGoTo(FPDF_ACTION p_action, const char *p_file, unsigned long p_length);
// `N` = a name made of the bytes (UTF-8). 0, changing nothing, for no bytes or bytes that
// hold a zero byte, which no name can.
FPDF_BOOL FPDFAction_SetNamed(FPDF_ACTION p_action, const char *p_name, unsigned long p_length);
// p_script is UTF-16LE of p_length bytes; a leading byte-order mark is not stored.
FPDF_BOOL FPDFAction_SetJavaScript(FPDF_ACTION p_action, FPDF_WIDESTRING p_script, unsigned long p_length);
// With a list: `Flags` = p_exclude (0 or 1) and `Fields` from the widgets, each written as
// its full field name (p_byName[i] non-zero) or as a reference to the terminal field it
// belongs to (the widget itself, or the parent whose kids are its widgets; each field once,
// since other readers reset and submit fields, not kids). 0 without
// writing when the document or action is null, or a list of p_count > 0 lacks its arrays.
FPDF_BOOL FPDFAction_SetResetForm(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, FPDF_BOOL p_hasList,
                                  FPDF_BOOL p_exclude, FPDF_ZOACROFORMFIELD *p_widgets, int p_count,
                                  const int *p_byName);
// `F` = the URL; `Flags` = p_flags, or with a list (p_flags AND NOT 1) OR p_exclude and
// `Fields` as for reset-form actions.
FPDF_BOOL FPDFAction_SetSubmitForm(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, const char *p_url,
                                   unsigned long p_urlLength, int p_flags, FPDF_BOOL p_hasList, FPDF_BOOL p_exclude,
                                   FPDF_ZOACROFORMFIELD *p_widgets, int p_count, const int *p_byName);

// The bytes of a named action's `N` with a terminating zero byte; returns the bytes needed,
// copies only when they fit. 0 for other actions.
unsigned long FPDFAction_GetNamedActionName(FPDF_ACTION p_action, void *p_buffer, unsigned long p_bufferLength);
// The script of a JavaScript action (string or stream) as UTF-16LE with a 2-byte
// terminator; returns the bytes needed, copies only when they fit. 0 for other actions.
unsigned long FPDFAction_GetJavaScript(FPDF_ACTION p_action, void *p_buffer, unsigned long p_bufferLength);
// The field list of a reset-form action: *p_hasFields (a `Fields` key exists), *p_exclude
// (`Flags` bit 1), *p_count and, when the arrays are given, the widgets and whether each came
// by name. A name, or a reference to a field that is not its own widget, stands for every
// terminal field at or under it: the field's own widget dictionary, or its first widget when
// its widgets are kids. Call once with null arrays to learn the count, then with arrays of
// that size. 0 for other actions or a null form.
FPDF_BOOL FPDFAction_GetResetFormFields(FPDF_FORMHANDLE p_form, FPDF_ACTION p_action, int *p_hasFields,
                                        int *p_exclude, FPDF_ZOACROFORMFIELD *p_widgets, int *p_count,
                                        int *p_byName);
// The same for a submit-form action, with its `Flags` and URL: *p_urlBytesNeeded = URL bytes
// plus 1; the URL and a zero byte are copied into a given buffer, which must hold that many.
FPDF_BOOL FPDFAction_GetSubmitForm(FPDF_FORMHANDLE p_form, FPDF_ACTION p_action, char *p_url,
                                   unsigned long *p_urlBytesNeeded, int *p_flags, int *p_hasFields, int *p_exclude,
                                   FPDF_ZOACROFORMFIELD *p_widgets, int *p_count, int *p_byName);

// ZOPDF_ACTION_DEST_* of a go-to or remote go-to action; 0 for other actions.
int FPDFAction_GetDestType(FPDF_ACTION p_action);
// Removes `D` of a `GoTo`, `GoToR` or `GoToE` action; 0 for other actions.
FPDF_BOOL FPDFAction_ClearDest(FPDF_ACTION p_action);
// `D` = a name made of the bytes, for `GoTo`, `GoToR` and `GoToE` actions; 0 for no bytes
// or bytes that hold a zero byte.
FPDF_BOOL FPDFAction_SetNamedDest(FPDF_ACTION p_action, const char *p_name, unsigned long p_length);
// `D` = a new explicit destination, for `GoTo`, `GoToR` and `GoToE` actions; 0 when the
// destination builder rejects the arguments (`D` is then an empty array).
FPDF_BOOL FPDFAction_SetExplicitDest(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, int p_pageIndex,
                                     int p_zoomMode, int p_paramCount, const int *p_hasValue, const float *p_values);
// The named destination of a go-to or remote go-to action as UTF-16LE with a 2-byte
// terminator; returns the bytes needed, copies only when they fit. 0 otherwise.
unsigned long FPDFAction_GetNamedDest(FPDF_ACTION p_action, void *p_buffer, unsigned long p_bufferLength);

#ifdef __cplusplus
}
#endif

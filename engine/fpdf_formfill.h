// Forms: what kind of form a document carries, the form-fill environment with the host's
// callback record, and the drawing of form fields over a rendered page.
#pragma once

#include "engine/fpdf_fwlevent.h"
#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FORMTYPE_NONE 0
#define FORMTYPE_ACRO_FORM 1
// XFA forms are detected only; their pages render with their PDF content.
#define FORMTYPE_XFA_FULL 2
#define FORMTYPE_XFA_FOREGROUND 3

int FPDF_GetFormType(FPDF_DOCUMENT p_document);

// A form field's widget as the environment hands it to FFI_PopupMenu.
typedef struct ZoEngineWidget *FPDF_WIDGET;

typedef struct FPDF_SYSTEMTIME_
{
    unsigned short wYear;
    unsigned short wMonth;
    unsigned short wDayOfWeek;
    unsigned short wDay;
    unsigned short wHour;
    unsigned short wMinute;
    unsigned short wSecond;
    unsigned short wMilliseconds;
} FPDF_SYSTEMTIME;

// Bytes the environment allocates for a callback's answer.
typedef struct FPDF_BSTR_
{
    char *str;
    int len;
} FPDF_BSTR;

// A file the host opens or fills for the environment (form data to upload or mail).
typedef struct FPDF_FILEHANDLER_
{
    void *clientData;
    void (*Release)(void *p_clientData);
    FPDF_DWORD (*GetSize)(void *p_clientData);
    FPDF_RESULT (*ReadBlock)(void *p_clientData, FPDF_DWORD p_offset, void *p_buffer, FPDF_DWORD p_size);
    FPDF_RESULT (*WriteBlock)(void *p_clientData, FPDF_DWORD p_offset, const void *p_buffer, FPDF_DWORD p_size);
    FPDF_RESULT (*Flush)(void *p_clientData);
    FPDF_RESULT (*Truncate)(void *p_clientData, FPDF_DWORD p_size);
} FPDF_FILEHANDLER;

struct FPDF_FORMFILLINFO_;

// What form scripts ask of the host: message boxes, sounds, text input, the file path, mail,
// printing, form submission, page changes and file choice. Text from the engine is UTF-16LE
// with a terminator. Every member may be null; null answers are 0 or "nothing done".
typedef struct IPDF_JsPlatform_
{
    // 3.
    int version;
    // Button and icon types and the result as the host's message box tables give them.
    int (*app_alert)(struct IPDF_JsPlatform_ *p_this, FPDF_WIDESTRING p_message, FPDF_WIDESTRING p_title,
                     int p_buttonType, int p_iconType);
    void (*app_beep)(struct IPDF_JsPlatform_ *p_this, int p_type);
    // The answer as UTF-16LE without terminator, copied when p_length allows; returns its
    // full size in bytes, 0 when the user cancelled.
    int (*app_response)(struct IPDF_JsPlatform_ *p_this, FPDF_WIDESTRING p_question, FPDF_WIDESTRING p_title,
                        FPDF_WIDESTRING p_defaultText, FPDF_WIDESTRING p_label, FPDF_BOOL p_password,
                        void *p_response, int p_length);
    // UTF-8 with a zero byte; returns the full size.
    int (*Doc_getFilePath)(struct IPDF_JsPlatform_ *p_this, void *p_filePath, int p_length);
    void (*Doc_mail)(struct IPDF_JsPlatform_ *p_this, void *p_mailData, int p_length, FPDF_BOOL p_withUI,
                     FPDF_WIDESTRING p_to, FPDF_WIDESTRING p_subject, FPDF_WIDESTRING p_cc, FPDF_WIDESTRING p_bcc,
                     FPDF_WIDESTRING p_message);
    void (*Doc_print)(struct IPDF_JsPlatform_ *p_this, FPDF_BOOL p_withUI, int p_start, int p_end, FPDF_BOOL p_silent,
                      FPDF_BOOL p_shrinkToFit, FPDF_BOOL p_printAsImage, FPDF_BOOL p_reverse,
                      FPDF_BOOL p_annotations);
    // The form data is FDF text.
    void (*Doc_submitForm)(struct IPDF_JsPlatform_ *p_this, void *p_formData, int p_length, FPDF_WIDESTRING p_url);
    void (*Doc_gotoPage)(struct IPDF_JsPlatform_ *p_this, int p_pageNumber);
    // The chosen path as UTF-8 with a zero byte; returns the full size.
    int (*Field_browse)(struct IPDF_JsPlatform_ *p_this, void *p_filePath, int p_length);
    struct FPDF_FORMFILLINFO_ *m_pFormfillinfo;
    // Accepted and ignored: scripts run on the engine's own interpreter.
    void *m_isolate;
    unsigned int m_v8EmbedderSlot;
} IPDF_JSPLATFORM;

// Timer ids are the host's (FFI_SetTimer's result) and must be unique within the process, as
// Qt's are: the engine finds the environment a firing timer belongs to by its id alone.
typedef void (*TimerCallback)(int p_timerId);

// The host's callbacks, in this order (five action and script questions follow
// FFI_DoGoToAction). Every callback may be null; each receives the record itself first.
typedef struct FPDF_FORMFILLINFO_
{
    // Must be 2.
    int version;
    void (*Release)(struct FPDF_FORMFILLINFO_ *p_this);
    void (*FFI_Invalidate)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_PAGE p_page, double p_left, double p_top,
                           double p_right, double p_bottom);
    void (*FFI_OutputSelectedRect)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_PAGE p_page, double p_left, double p_top,
                                   double p_right, double p_bottom);
    void (*FFI_SetCursor)(struct FPDF_FORMFILLINFO_ *p_this, int p_cursorType);
    int (*FFI_SetTimer)(struct FPDF_FORMFILLINFO_ *p_this, int p_elapseMs, TimerCallback p_timerFunction);
    void (*FFI_KillTimer)(struct FPDF_FORMFILLINFO_ *p_this, int p_timerId);
    FPDF_SYSTEMTIME (*FFI_GetLocalTime)(struct FPDF_FORMFILLINFO_ *p_this);
    void (*FFI_OnChange)(struct FPDF_FORMFILLINFO_ *p_this);
    FPDF_PAGE (*FFI_GetPage)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_DOCUMENT p_document, int p_pageIndex);
    FPDF_PAGE (*FFI_GetCurrentPage)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_DOCUMENT p_document);
    int (*FFI_GetRotation)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_PAGE p_page);
    void (*FFI_ExecuteNamedAction)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_BYTESTRING p_namedAction);
    void (*FFI_SetTextFieldFocus)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_WIDESTRING p_value, FPDF_DWORD p_valueLength,
                                  FPDF_BOOL p_isFocus);
    void (*FFI_DoURIAction)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_BYTESTRING p_uri);
    void (*FFI_DoGoToAction)(struct FPDF_FORMFILLINFO_ *p_this, int p_pageIndex, int p_zoomMode, float *p_positions,
                             int p_positionCount);
    // The host performs these action kinds itself; null means the action is not performed.
    void (*FFI_ExecuteGoToAction)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_ACTION p_action);
    void (*FFI_ExecuteRemoteGoToAction)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_ACTION p_action);
    void (*FFI_ExecuteLaunchAction)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_ACTION p_action);
    void (*FFI_ExecuteResetFormAction)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_ACTION p_action);
    // Non-zero allows a script to run; null allows every script.
    int (*FFI_IsJavaScriptAllowed)(struct FPDF_FORMFILLINFO_ *p_this);
    // Null: no JavaScript.
    IPDF_JSPLATFORM *m_pJsPlatform;
    FPDF_BOOL xfa_disabled;
    void (*FFI_DisplayCaret)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_PAGE p_page, FPDF_BOOL p_visible, double p_left,
                             double p_top, double p_right, double p_bottom);
    int (*FFI_GetCurrentPageIndex)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_DOCUMENT p_document);
    void (*FFI_SetCurrentPage)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_DOCUMENT p_document, int p_pageIndex);
    void (*FFI_GotoURL)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_DOCUMENT p_document, FPDF_WIDESTRING p_url);
    void (*FFI_GetPageViewRect)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_PAGE p_page, double *p_left, double *p_top,
                                double *p_right, double *p_bottom);
    void (*FFI_PageEvent)(struct FPDF_FORMFILLINFO_ *p_this, int p_pageCount, FPDF_DWORD p_eventType);
    FPDF_BOOL (*FFI_PopupMenu)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_PAGE p_page, FPDF_WIDGET p_widget,
                               int p_menuFlag, float p_x, float p_y);
    FPDF_FILEHANDLER *(*FFI_OpenFile)(struct FPDF_FORMFILLINFO_ *p_this, int p_fileFlag, FPDF_WIDESTRING p_url,
                                      const char *p_mode);
    void (*FFI_EmailTo)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_FILEHANDLER *p_file, FPDF_WIDESTRING p_to,
                        FPDF_WIDESTRING p_subject, FPDF_WIDESTRING p_cc, FPDF_WIDESTRING p_bcc,
                        FPDF_WIDESTRING p_message);
    void (*FFI_UploadTo)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_FILEHANDLER *p_file, int p_fileFlag,
                         FPDF_WIDESTRING p_uploadTo);
    int (*FFI_GetPlatform)(struct FPDF_FORMFILLINFO_ *p_this, void *p_platform, int p_length);
    int (*FFI_GetLanguage)(struct FPDF_FORMFILLINFO_ *p_this, void *p_language, int p_length);
    FPDF_FILEHANDLER *(*FFI_DownloadFromURL)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_WIDESTRING p_url);
    FPDF_BOOL (*FFI_PostRequestURL)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_WIDESTRING p_url, FPDF_WIDESTRING p_data,
                                    FPDF_WIDESTRING p_contentType, FPDF_WIDESTRING p_encoding,
                                    FPDF_WIDESTRING p_header, FPDF_BSTR *p_response);
    FPDF_BOOL (*FFI_PutRequestURL)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_WIDESTRING p_url, FPDF_WIDESTRING p_data,
                                   FPDF_WIDESTRING p_encoding);
    void (*FFI_OnFocusChange)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_ANNOTATION p_annotation, int p_pageIndex);
    void (*FFI_DoURIActionWithKeyboardModifier)(struct FPDF_FORMFILLINFO_ *p_this, FPDF_BYTESTRING p_uri,
                                                int p_modifiers);
} FPDF_FORMFILLINFO;

// The document's form-fill environment, or null for a null argument or a record whose
// version is not 2. The record and the document must outlive the environment. Scripts run
// only with a JavaScript platform record and an FFI_IsJavaScriptAllowed that says yes,
// asked before every script (once per calculation pass).
FPDF_FORMHANDLE FPDFDOC_InitFormFillEnvironment(FPDF_DOCUMENT p_document, FPDF_FORMFILLINFO *p_formInfo);
// Ends the environment (its timers are killed, its pending script tasks dropped) and then
// calls the record's Release.
void FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE p_handle);

// Document additional-action types (FORM_DoDocumentAAction).
#define FPDFDOC_AACTION_WC 0x10
#define FPDFDOC_AACTION_WS 0x11
#define FPDFDOC_AACTION_DS 0x12
#define FPDFDOC_AACTION_WP 0x13
#define FPDFDOC_AACTION_DP 0x14

// Page additional-action types (FORM_DoPageAAction).
#define FPDFPAGE_AACTION_OPEN 0
#define FPDFPAGE_AACTION_CLOSE 1

// Runs the document-level scripts (the `JavaScript` name tree, in tree order), each behind
// the JavaScript question. Call before FORM_DoDocumentOpenAction.
void FORM_DoDocumentJSAction(FPDF_FORMHANDLE p_handle);
// Runs the catalog's `OpenAction` when it is an action (a destination is the viewer's to
// show), with its `Next` chain.
void FORM_DoDocumentOpenAction(FPDF_FORMHANDLE p_handle);
void FORM_DoDocumentAAction(FPDF_FORMHANDLE p_handle, int p_aaType);
void FORM_DoPageAAction(FPDF_PAGE p_page, FPDF_FORMHANDLE p_handle, int p_aaType);
// The page belongs to the environment from now on (until FORM_OnBeforeClosePage). Runs no
// script: page loading never does.
void FORM_OnAfterLoadPage(FPDF_PAGE p_page, FPDF_FORMHANDLE p_handle);
void FORM_OnBeforeClosePage(FPDF_PAGE p_page, FPDF_FORMHANDLE p_handle);

// Deferred script work of every environment (timer scripts), one task per call, taking the
// environments in turn so that one document's timers cannot starve another's. 1 when a task
// ran, 0 when none was pending. The host's script pump calls it on the GUI thread under the
// engine lock, and not while modal loops suspend scripts.
int FORM_ZoRunPendingScriptTask(void);
// Called on the queuing thread whenever deferred script work becomes pending, so that the
// host's pump can rest while there is none. Null removes it.
void FORM_ZoSetScriptTaskNotifier(void (*p_notifier)(void));

// Draws the page's form fields (their normal appearances) over the bitmap, placed as
// FPDF_RenderPageBitmap places the page; FPDF_ANNOT does not matter here, FPDF_PRINTING
// and FPDF_GRAYSCALE do. Nothing for a page of another document.
void FPDF_FFLDraw(FPDF_FORMHANDLE p_handle, FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY,
                  int p_sizeX, int p_sizeY, int p_rotate, int p_flags);

// Filling in fields. Coordinates are the page's user space; p_modifier holds FWL_EVENTFLAG_*
// bits. Each call answers whether a field took the input (the host then does nothing else
// with it). Values change as the user commits them (Tab, Enter in a single-line field, a
// click elsewhere, FORM_ForceToKillFocus); keystroke scripts run as the user types, validate,
// calculate and format scripts on commit, each behind the JavaScript question. Every change
// of a field's look reaches FFI_Invalidate with the field's rectangle; every committed value
// FFI_OnChange. The page must belong to the environment's document.
FPDF_BOOL FORM_OnMouseMove(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_modifier, double p_pageX,
                           double p_pageY);
FPDF_BOOL FORM_OnMouseWheel(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_modifier, const FS_POINTF *p_pageCoord,
                            int p_deltaX, int p_deltaY);
FPDF_BOOL FORM_OnLButtonDown(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_modifier, double p_pageX,
                             double p_pageY);
FPDF_BOOL FORM_OnLButtonUp(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_modifier, double p_pageX,
                           double p_pageY);
FPDF_BOOL FORM_OnLButtonDoubleClick(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_modifier, double p_pageX,
                                    double p_pageY);
FPDF_BOOL FORM_OnRButtonDown(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_modifier, double p_pageX,
                             double p_pageY);
FPDF_BOOL FORM_OnRButtonUp(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_modifier, double p_pageX,
                           double p_pageY);
// p_keyCode is an FWL_VKEY_* code. Text arrives through FORM_OnChar; the host sends a key's
// text there after its key-down, so keys that also make text (Backspace, Enter, Tab) act
// only once: Tab and Shift+Tab move the focus here, Backspace and Enter act as characters.
FPDF_BOOL FORM_OnKeyDown(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_keyCode, int p_modifier);
FPDF_BOOL FORM_OnKeyUp(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_keyCode, int p_modifier);
// One UTF-16 code unit (pairs arrive in two calls). Control characters the clipboard keys make
// are the host's to handle: the engine never reads or writes the clipboard.
FPDF_BOOL FORM_OnChar(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_character, int p_modifier);
// Commits the focused field's value and removes the focus. 1 when a field had it.
FPDF_BOOL FORM_ForceToKillFocus(FPDF_FORMHANDLE p_handle);
// The focused field's page index and widget, *p_annotation to be released with
// FPDFPage_CloseAnnot; -1 and null when no field has the focus. 0 only for null arguments.
FPDF_BOOL FORM_GetFocusedAnnot(FPDF_FORMHANDLE p_handle, int *p_pageIndex, FPDF_ANNOTATION *p_annotation);
// The selected text of the focused text field on the page as UTF-16LE with terminator; bytes
// needed, copied when the buffer is large enough. A password field has nothing to give.
unsigned long FORM_GetSelectedText(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, void *p_buffer,
                                   unsigned long p_length);
// Replaces the selection of the focused text field on the page (the caret, without one) by
// the text (UTF-16LE with terminator), as typing it would.
void FORM_ReplaceSelection(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, FPDF_WIDESTRING p_text);

// Releases an annotation handle of FORM_GetFocusedAnnot (or of FFI_OnFocusChange, which the
// engine releases itself).
void FPDFPage_CloseAnnot(FPDF_ANNOTATION p_annotation);

// Tints fields on screen: p_fieldType 0 sets the colour (0xRRGGBB) of every type, 1 push
// button .. 7 signature of one. Alpha 0 (the start) draws no tint.
void FPDF_SetFormFieldHighlightColor(FPDF_FORMHANDLE p_handle, int p_fieldType, unsigned long p_color);
void FPDF_SetFormFieldHighlightAlpha(FPDF_FORMHANDLE p_handle, unsigned char p_alpha);

#ifdef __cplusplus
}
#endif

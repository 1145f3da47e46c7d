// Form fields read straight from their widget dictionaries (no form-fill environment or
// loaded page needed), and the form operations of a form-fill environment: widget page
// actions, reset, required-field checks, FDF export, scripts of bookmarks and links and
// formatted values. Every caller holds the document model's engine lock.
#pragma once

#include "engine/fpdf_formfill.h"
#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// Field type codes (FPDFZoAcroFormField_GetType).
#define FPDF_FORMFIELD_UNKNOWN 0
#define FPDF_FORMFIELD_PUSHBUTTON 1
#define FPDF_FORMFIELD_CHECKBOX 2
#define FPDF_FORMFIELD_RADIOBUTTON 3
#define FPDF_FORMFIELD_COMBOBOX 4
#define FPDF_FORMFIELD_LISTBOX 5
#define FPDF_FORMFIELD_TEXTFIELD 6
#define FPDF_FORMFIELD_SIGNATURE 7

// Private inherited field key: the integer 1 gives combo boxes drawn by the engine the
// alternative drop-button look (white rim, flat border); any other value counts as absent.
#define ZOPDF_UI_STYLE_KEY "ZOPDF_UIStyle"

// Widget page-action types (FORM_DoWidgetPageAAction): the keys PO, PC, PV, PI of `AA`.
#define FPDF_ZOWIDGET_AACTION_PAGEOPEN 0
#define FPDF_ZOWIDGET_AACTION_PAGECLOSE 1
#define FPDF_ZOWIDGET_AACTION_PAGEVISIBLE 2
#define FPDF_ZOWIDGET_AACTION_PAGEINVISIBLE 3

// The number of `Widget` annotations in the page's `Annots`; the first p_count are stored in
// `Annots` order. 0 for a null document or an XFA form.
int FPDFZoAcroFormField_GetPageWidgets(FPDF_DOCUMENT p_document, int p_pageIndex, FPDF_ZOACROFORMFIELD *p_buffer,
                                       int p_count);
// FPDF_FORMFIELD_* from the inherited `FT` and `Ff`; 0 for null.
int FPDFZoAcroFormField_GetType(FPDF_ZOACROFORMFIELD p_field);
// `Rect` as stored (not normalised); all 0 when it has not exactly four entries. 0 for a
// non-widget or a `Rect` that is not an array.
FPDF_BOOL FPDFZoAcroFormField_GetRect(FPDF_ZOACROFORMFIELD p_widget, FS_RECTF *p_rect);
// The inherited `T` as UTF-16LE with terminator; 0 when there is none.
unsigned long FPDFZoAcroFormField_GetPartialName(FPDF_ZOACROFORMFIELD p_field, void *p_buffer,
                                                 unsigned long p_length);
// The full field name; 2 (the terminator alone) when there is no name.
unsigned long FPDFZoAcroFormField_GetFullName(FPDF_ZOACROFORMFIELD p_field, void *p_buffer, unsigned long p_length);
// A check box's or radio button's on-state: the first key of `AP` `N` (in byte order) that is
// not `Off`; 0 when there is none or for other widgets.
unsigned long FPDFZoAcroFormField_GetOnStateName(FPDF_ZOACROFORMFIELD p_widget, void *p_buffer,
                                                 unsigned long p_length);
// The entry of the inherited `Opt` at the widget's position in its parent's `Kids`; 0 when it
// is empty or any step fails.
unsigned long FPDFZoAcroFormField_GetExportValue(FPDF_DOCUMENT p_document, FPDF_ZOACROFORMFIELD p_widget,
                                                 void *p_buffer, unsigned long p_length);
// 1 for a check-box or radio-button widget without an own `T` whose inherited `Opt` is an
// array.
FPDF_BOOL FPDFZoAcroFormField_HasExportValues(FPDF_ZOACROFORMFIELD p_widget);
// The field's value as its format script shows it (behind the JavaScript question); the raw
// value when there is no script or the host says no. UTF-16LE with terminator.
unsigned long FPDFZoAcroFormField_GetFormattedValue(FPDF_FORMHANDLE p_form, FPDF_ZOACROFORMFIELD p_field,
                                                    void *p_buffer, unsigned long p_length);

// Runs the widget's page action of the type (PO, PC, PV, PI) with its `Next` chain.
void FORM_DoWidgetPageAAction(FPDF_FORMHANDLE p_form, FPDF_ZOACROFORMFIELD p_widget, int p_type);

// Listed widgets stand for the fields they belong to (found by full name); null widgets and
// widgets of no field are skipped. Each operation returns 0 for a null form, a form without
// an interactive form, or p_widgets null with p_count > 0.
FPDF_BOOL FORM_ResetForm(FPDF_FORMHANDLE p_form);
// Without `Fields` every field; otherwise the named ones, or all but them with `Flags` bit 1.
FPDF_BOOL FORM_DoResetFormAction(FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);
FPDF_BOOL FORM_ResetFields(FPDF_FORMHANDLE p_form, FPDF_BOOL p_useList, FPDF_BOOL p_exclude,
                           FPDF_ZOACROFORMFIELD *p_widgets, int p_count);
// 1 when every required field (`Ff` bit 2, push buttons aside) has a value.
FPDF_BOOL FORM_CheckRequiredFields(FPDF_FORMHANDLE p_form);
FPDF_BOOL FORM_CheckListedRequiredFields(FPDF_FORMHANDLE p_form, FPDF_BOOL p_useList, FPDF_BOOL p_exclude,
                                         FPDF_ZOACROFORMFIELD *p_widgets, int p_count);
// The FDF text and a zero byte; returns the bytes needed, copies only when they fit.
unsigned long FORM_ExportFormToFDF(FPDF_FORMHANDLE p_form, char *p_buffer, unsigned long p_length);
unsigned long FORM_ExportFieldsToFDF(FPDF_FORMHANDLE p_form, char *p_buffer, unsigned long p_length,
                                     FPDF_BOOL p_useList, FPDF_BOOL p_exclude, FPDF_ZOACROFORMFIELD *p_widgets,
                                     int p_count);

// The script of a JavaScript action, run as a bookmark's or a link's mouse-up (behind the
// question; follow-ups are not run). 0 for null arguments, another action kind or no
// JavaScript platform record; else 1, whether or not the host allowed it.
FPDF_BOOL FORM_DoBookmarkJavaScriptAction(FPDF_FORMHANDLE p_form, FPDF_BOOKMARK p_bookmark, FPDF_ACTION p_action);
FPDF_BOOL FORM_DoLinkJavaScriptAction(FPDF_FORMHANDLE p_form, FPDF_LINK p_link, FPDF_ACTION p_action);

#ifdef __cplusplus
}
#endif

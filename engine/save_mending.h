// What saving does to the open document so that the file MuPDF's writer makes reads, in
// every reader, as the document reads here. The writer stops at the first object it cannot
// load, and its garbage collection writes every reference that leads to no object as
// `null`: harmless as a dictionary value (a null value is a missing key), but a `null` in a
// page-tree node's `Kids` ends the page tree for poppler and MuPDF (qpdf calls it an error),
// and one in a `Contents` array is an error for qpdf. All functions may throw MuPDF errors;
// call them inside the boundary.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

// Deletes every object of the document that cannot be read (its object stream is damaged,
// say): it already reads as nothing, and the writer would stop at it. Returns how many were
// deleted.
int zo_save_delete_unreadable_objects(fz_context *p_ctx, pdf_document *p_pdf);

// One change made for the writer to an array: an element replaced or taken out; what the
// element was is kept here.
struct ZoSaveChange
{
    pdf_obj *array;
    int index;
    pdf_obj *element;
    bool replaced;
};

// The changes made for one save, undone afterwards. Plain data so that it can live across
// fz_try: zero-initialise it; zo_save_undo_mending undoes and frees it.
struct ZoSaveMending
{
    ZoSaveChange *changes;
    int count;
    int capacity;
    // The object that page-tree entries leading to nothing refer to while the writer runs
    // (kept), null until one is needed.
    pdf_obj *placeholder;
};

// Mends the page tree for the writer. An entry of a node's `Kids` that leads to no object
// (a missing or free number, a deleted object, `null`) stays a reference to no object: here,
// and in poppler, MuPDF and qpdf, it takes a page's place and shows an empty page, so the
// pages keep their numbers (and their labels). Entries of the pages' `Contents` arrays that
// lead to no object draw nothing and are left out: poppler drops a page's whole content for
// one of them. Every change is recorded in p_mending, also when a later one fails.
void zo_save_mend_structures(fz_context *p_ctx, pdf_document *p_pdf, ZoSaveMending *p_mending);

// Puts back what zo_save_mend_structures changed, last change first, removes the
// placeholder and frees the record.
void zo_save_undo_mending(fz_context *p_ctx, pdf_document *p_pdf, ZoSaveMending *p_mending);

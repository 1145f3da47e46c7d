// Indirect objects of a document: deleting one for good, whether a number comes from the
// file, which object stream an object was read from, and the sweep that finds every object
// nothing can reach any more. Callers hold the engine lock; the sweep may parse the whole
// file and must not overlap any other call on the same document.
#pragma once

#include "engine/fpdf_view.h"

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

// Deletes the object under p_number: references to it resolve to nothing from now on and
// the number is never read from the file again, nor handed out to a new object, while the
// document is open. 1 when an object was there to delete, 0 for a free or unknown number.
FPDF_BOOL FPDFZoDoc_DeleteObjectPermanently(FPDF_DOCUMENT p_document, unsigned int p_number);

// Whether p_number lies within the object numbers of the file the document was read from
// (0 for a document that was not read from a file).
FPDF_BOOL FPDFZoDoc_IsFileObjectNumber(FPDF_DOCUMENT p_document, unsigned int p_number);

// The number of the object stream the file holds object p_number in, 0 when it is stored
// on its own (or not in the file).
unsigned int FPDFZoDoc_GetObjectArchiveNumber(FPDF_DOCUMENT p_document, unsigned int p_number);

// Sweep flags.
// Start from nothing but cross-reference streams, as a bare object store would; without
// it the trailer dictionary is the root.
#define FPDFZO_SWEEP_NO_ROOTS 0x1

// Finds every object that cannot be reached from the roots: builds the reference graph of
// all objects (an object stream counting as referred to by whatever refers to an object
// inside it; cross-reference streams and what they refer to counting as reached), marks
// from the roots, and collects the unreached objects together with what only they refer
// to. Deletes nothing. Writes the graph and the unreached set to p_dump when it is not
// null. Stores the first p_capacity numbers in ascending order in p_numbers (may be null)
// and returns how many there are; -1 on failure. Objects parsed only for the sweep are
// released again.
int FPDFZoDoc_CollectUnreferencedObjects(FPDF_DOCUMENT p_document, int p_flags, FILE *p_dump,
                                         unsigned int *p_numbers, int p_capacity);

#ifdef __cplusplus
}
#endif

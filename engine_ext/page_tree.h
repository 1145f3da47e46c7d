// Finding page dictionaries by index and checking the page tree before MuPDF edits it.
// All functions may throw MuPDF errors; call them inside the boundary.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

// The resolved page dictionary at p_index, found through the page tree without loading the
// page; null for an index outside 0..page count - 1 and for an entry that is no dictionary
// (missing, null), which has no geometry.
pdf_obj *zo_page_object_at(fz_context *p_ctx, pdf_document *p_pdf, int p_index);

// Whether the `Parent` chain from p_node upwards ends. MuPDF's page insertion and deletion
// update `Count` along that chain without a loop guard, so a damaged tree whose chain
// loops must be refused before them.
bool zo_parent_chain_ends(fz_context *p_ctx, pdf_obj *p_node);

// Whether MuPDF may insert a page at p_at (0..page count) or delete the page at p_at
// (p_insert false): the page tree node that will change has a finite `Parent` chain.
bool zo_page_tree_editable_at(fz_context *p_ctx, pdf_document *p_pdf, int p_at, bool p_insert);

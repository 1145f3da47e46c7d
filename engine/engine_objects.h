// Walking and writing the document's object tree safely: a set of visited objects for loop
// guards, inherited attributes, name trees, references and new dictionaries. All functions
// may throw MuPDF errors; call them inside the boundary (engine_internal.h).
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

// A set of resolved objects, to stop walks over damaged files that loop. Plain data so
// that it can live across fz_try: zero-initialise it and free it in fz_always.
struct ZoObjectSet
{
    pdf_obj **slots;
    int capacity;
    int count;
};

// Adds the resolved object; 1 when it was not in the set yet, 0 when it was (or is null).
int zo_object_set_insert(fz_context *p_ctx, ZoObjectSet *p_set, pdf_obj *p_obj);
int zo_object_set_contains(fz_context *p_ctx, const ZoObjectSet *p_set, pdf_obj *p_obj);
void zo_object_set_free(fz_context *p_ctx, ZoObjectSet *p_set);

// Page trees deeper than this are damaged; their lower levels hold no pages here.
constexpr int ZoPageTreeMaxDepth = 64;

// Whether a dictionary listed in a page-tree node's `Kids` is a node rather than a page, told
// apart as MuPDF's page lookup tells them (which decides what is shown at each index).
int zo_is_page_tree_node(fz_context *p_ctx, pdf_obj *p_kid);

// p_key of p_dict, else of its `Parent`, and so on upwards; a dictionary met twice ends the
// walk. Null when no dictionary on the way has the key.
pdf_obj *zo_dict_get_inherited(fz_context *p_ctx, pdf_obj *p_dict, pdf_obj *p_key);

// Visits the key/value pairs of a name tree in order. A node with a `Names` array is a leaf
// (its `Kids` are ignored); nodes met twice and nodes deeper than 64 levels are skipped. The
// visitor returns non-zero to stop the walk.
typedef int (*ZoNameTreeVisitor)(fz_context *p_ctx, pdf_obj *p_key, pdf_obj *p_value, void *p_user);
void zo_walk_name_tree(fz_context *p_ctx, pdf_obj *p_root, ZoNameTreeVisitor p_visit, void *p_user);
// The number of pairs the walk above visits, found without looking at them.
long long zo_count_name_tree(fz_context *p_ctx, pdf_obj *p_root);
// The limit of that walk: nodes deeper than this are skipped.
constexpr int ZoNameTreeMaxDepth = 64;

// A new indirect reference to p_target when p_target is an indirect object of p_document
// (or a reference to one); null when it is a direct object, which cannot be referred to.
pdf_obj *zo_new_reference(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_target);

// p_dict[p_key] = reference to p_target; the key is removed when p_target cannot be
// referred to (null or direct). Returns 1 when a reference was written.
int zo_dict_put_reference(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_dict, pdf_obj *p_key,
                          pdf_obj *p_target);

// A new empty dictionary stored directly in p_parent under p_key (borrowed result).
pdf_obj *zo_dict_put_new_direct_dict(fz_context *p_ctx, pdf_obj *p_parent, pdf_obj *p_key);

// A new empty indirect dictionary referred to from p_parent under p_key (borrowed, resolved
// result).
pdf_obj *zo_dict_put_new_indirect_dict(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_parent,
                                       pdf_obj *p_key);

// The catalog (`Root`) dictionary, or null.
pdf_obj *zo_catalog(fz_context *p_ctx, pdf_document *p_document);

// What the layer's own handles are made of, the process's one MuPDF context, the last
// error, and the boundary through which every interface function calls MuPDF. Included only
// by engine/ and engine_ext/; every addition to the interface is built on them.
#pragma once

#include "engine/engine_filestream.h"
#include "engine/engine_objects.h"
#include "engine/fpdf_view.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

// Rules for every function of the layer:
// - Callers hold the document model's engine lock; the layer takes no lock of its own over
//   documents. Only drawing a prepared render (engine_render.h) runs without it: it reads
//   nothing but display lists and MuPDF's shared caches, which MuPDF locks itself.
// - Every MuPDF call runs inside zo_engine_call / zo_engine_run (or a function called from
//   one); failures become the function's failure value and the last error.
// - Text, byte strings and numbers cross the interface through engine_conventions.h;
//   references and new dictionaries are written through engine_objects.h.
// - Never call MuPDF's annotation setters (pdf_set_annot_*, pdf_dirty_annot), its
//   appearance synthesis (pdf_update_annot, pdf_update_appearance), its action and event
//   runners (pdf_*_event_*), pdf_enable_js, or MuPDF's page loading through its open-page
//   cache (fz_load_page, pdf_load_page) or page maps (pdf_load_page_tree): they change
//   appearances and run scripts behind the callers' questions, or go stale under edits.
//   Pages come from zo_page_load_private and are used through zo_page_current.

// ---------------------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------------------

struct ZoEngineDocument
{
    pdf_document *pdf;
    // 1 for the caller's handle until FPDF_CloseDocument, plus 1 per loaded page, so a page
    // closed after its document still finds what it points to.
    int refs;
    // Raised by zo_document_bump_generation after every edit that changes which page
    // dictionary sits at an index or what a page's annotation list holds; pages compare it
    // before they use their MuPDF page.
    unsigned long generation;
    // Taken from one counter shared by every document, at opening and at each raise of
    // `generation` or `annotLayerVersion`: a value seen once never describes another state of any document, also
    // not of one opened later at the same address (FPDFZoAnnot_ChangeStamp).
    unsigned long long stamp;
    // Raised after a form field's value or state changed: loaded pages reload (so that MuPDF
    // draws the changed widgets anew) but keep their contents' and comments' display lists.
    unsigned long fieldGeneration;
    // Raised whenever what the form-field layer draws changed (values, focus, caret,
    // selection, highlighting): pages then record that layer's lists again, and only those.
    unsigned long formLayerVersion;
    // Raised when only how an annotation already on its page draws changed (a pop-up moved,
    // an ink stroke grew): pages then record their comments' lists again, and only those.
    unsigned long annotLayerVersion;
    // The form-fill environment that draws its focus and highlighting over this document's
    // fields; null when there is none.
    struct ZoEngineFormHandle *form;
    // What pdf_authenticate_password granted (bit 2: the owner password).
    int authentication;
    // Whether MuPDF had repaired the file by the end of opening it (see engine_repair.h).
    int repairedAtOpen;
    // Where the document's bytes come from, so that readers on other threads can parse the
    // same bytes (engine_ext's text readers): the file's path (owned) with the identity the
    // file had when it was opened, or the caller's memory, which outlives the document.
    // Neither for a document made otherwise.
    char *sourcePath;
    ZoFileIdentity sourceIdentity;
    const unsigned char *sourceData;
    size_t sourceSize;
    // Set once the document has been seen changed since it was opened
    // (zo_document_changed_since_open); never cleared, also not by saving.
    int changedSinceOpen;
    // Every dictionary handed out as an annotation handle, kept (pdf_keep_obj) until the
    // document closes: a removed annotation's memory then never becomes another object's, so
    // an old handle cannot name a new annotation (see zo_obj for annotations).
    ZoObjectSet keptHandles;
    // Handles whose dictionary MuPDF moved out of the document while loading a page (see
    // zo_handles_follow_relocations), each with the dictionary that took its place (kept).
    struct ZoRelocatedHandle *relocated;
    int relocatedCount;
    int relocatedCapacity;
    // Each record filed under its handle and its current copy (hash index; see
    // engine_handles.cpp), so that a page load with thousands of such handles stays linear.
    pdf_obj **relocationKeys;
    int *relocationRecords;
    int relocationIndexCapacity;
    int relocationIndexCount;
    // What the glyphs of the document's Type 3 fonts draw, measured on first use for text
    // boxes (type3_bounds.h); null until then.
    struct ZoType3Bounds *type3Bounds;
    // The list of open documents, through which functions given only a dictionary find the
    // document it belongs to (zo_document_of_object).
    ZoEngineDocument *previousLive;
    ZoEngineDocument *nextLive;
};

struct ZoEnginePage;

// A page's display lists (page_lists.h): what one of its layers draws, recorded once and
// drawn at any zoom. Index [layer][usage]: contents, annotations, form fields; view, print.
struct ZoPageLists
{
    fz_display_list *list[3][2];
    // What building them allocated, an estimate of what they hold.
    long long bytes;
    // The document generation and MuPDF's page transform the lists were recorded under;
    // either moving on drops them.
    unsigned long generation;
    fz_matrix transform;
    // The document's formLayerVersion the form-field lists were recorded under, and the part
    // of `bytes` those lists hold.
    unsigned long formLayerVersion;
    long long formBytes;
    // The same for the comments' lists.
    unsigned long annotLayerVersion;
    long long annotBytes;
    // Pages with lists, most recently used first.
    ZoEnginePage *newer;
    ZoEnginePage *older;
    int linked;
};

struct ZoEnginePage
{
    ZoEngineDocument *document;
    // The page dictionary (kept): the page's identity. Its index may change under page
    // inserts and moves; the dictionary does not.
    pdf_obj *object;
    // MuPDF's page for `object`. Loaded privately, never through MuPDF's open-page cache,
    // and replaced when `generation` falls behind the document's. Use it only through
    // zo_page_current.
    pdf_page *page;
    unsigned long generation;
    unsigned long fieldGeneration;
    // Raised whenever the page's content streams are regenerated, so that text pages read
    // before know they no longer describe the content.
    unsigned long contentVersion;
    // The page-object model of engine_ext (page_objects.h), built on first use; freed through
    // dropObjects when the page closes.
    void *objects;
    void (*dropObjects)(void *p_objects);
    ZoPageLists lists;
};

// The form-fill environment of a document. Readers that resolve field names through the
// interactive form need only the document; the form-fill environment adds its state here.
struct ZoEngineFormHandle
{
    ZoEngineDocument *document;
    // The host's callback record given to FPDFDOC_InitFormFillEnvironment; null for
    // stand-in handles.
    struct FPDF_FORMFILLINFO_ *info;
    // Scripts, timers, pages and queued notifications (engine_formfill.h); null for stand-in
    // handles.
    struct ZoFormState *state;
};

// Borrowed object handles (FPDF_DEST, FPDF_BOOKMARK, ...) are resolved pdf_obj pointers:
// never an indirect reference, so that one object always gives one handle value.
template <typename Handle>
inline pdf_obj *zo_obj(Handle p_handle)
{
    return reinterpret_cast<pdf_obj *>(p_handle);
}

template <typename Handle>
inline Handle zo_handle(fz_context *p_ctx, pdf_obj *p_obj)
{
    return reinterpret_cast<Handle>(pdf_resolve_indirect_chain(p_ctx, p_obj));
}

// Annotation handles (FPDF_ZOANNOTATION) are made only by zo_annotation_handle and read only
// through this overload, which throws for a stale handle: one whose dictionary left the
// document (removed, deleted, or detached by a repair). Call it inside the boundary.
struct ZoEngineAnnotationObject;
pdf_obj *zo_obj(ZoEngineAnnotationObject *p_annot);

// The handle for an annotation dictionary (resolved first), kept by its document so that
// the handle stays unique to it; null for null or an object outside every open document.
// Throws.
ZoEngineAnnotationObject *zo_annotation_handle(fz_context *p_ctx, pdf_obj *p_annot);

// Action (FPDF_ACTION) and destination (FPDF_DEST) handles are made and read the same way:
// a setter that replaces a bookmark's or link's action, or the removal of a backed-up one,
// leaves a handle to the old action stale, and every use of it fails instead of reading
// freed memory. Direct objects are searched deeper for them (zo_object_is_live_within).
struct ZoEngineActionObject;
struct ZoEngineDestObject;
pdf_obj *zo_obj(ZoEngineActionObject *p_action);
pdf_obj *zo_obj(ZoEngineDestObject *p_dest);
// Null unless p_action resolves to a dictionary of an open document. Throws.
ZoEngineActionObject *zo_action_handle(fz_context *p_ctx, pdf_obj *p_action);
// Null unless p_dest resolves to an object of an open document. Throws.
ZoEngineDestObject *zo_dest_handle(fz_context *p_ctx, pdf_obj *p_dest);

// Whether p_dict is still part of its open document: it is the object in its number's
// cross-reference entry, or a direct dictionary inside that object (at most two levels
// down, as a direct annotation in a page's `Annots`).
bool zo_object_is_live(fz_context *p_ctx, pdf_obj *p_dict);
// The same, searching direct objects up to p_depth levels down.
bool zo_object_is_live_within(fz_context *p_ctx, pdf_obj *p_dict, int p_depth);

// When MuPDF synthesises a display-only appearance during a page load, it moves the
// annotation's dictionary into its local cross-reference table and puts a deep copy into
// the document in its place. Called after every page load: handles to the moved
// dictionaries (or to the copies that replaced them earlier) are made to follow the new
// copies, so that they keep reading and editing what the document holds. Throws.
void zo_handles_follow_relocations(fz_context *p_ctx, ZoEngineDocument *p_document);
// Drops what the relocation table keeps; for closing the document.
void zo_handles_free_relocations(fz_context *p_ctx, ZoEngineDocument *p_document);

// ---------------------------------------------------------------------------------------
// Library state
// ---------------------------------------------------------------------------------------

// The process's context; null before FPDF_InitLibrary and after FPDF_DestroyLibrary.
// Callers hold the engine lock, so one context serves every thread in turn.
fz_context *zo_engine_context();

// The context for releasing objects made while the library ran; it outlives
// FPDF_DestroyLibrary until the last document is gone.
fz_context *zo_engine_release_context();

// A context for one thread's work outside the engine lock: a clone of the process's
// context, with its own error stack over the same store and caches.
struct ZoWorkContext
{
    fz_context *ctx;
    unsigned epoch;
};

// A context of its own, with no locks and a store of p_storeBudget bytes shared with nobody,
// for a thread that works on documents of its own (engine_ext's text readers): clones
// share the process context's store and reference-count lock, which every object kept or
// dropped takes, so threads parsing at once would queue on it. From any thread; null when
// memory ran out. Drop it with fz_drop_context on the thread that used it last.
fz_context *zo_engine_new_private_context(size_t p_storeBudget);

// Under the engine lock: a spare work context or a new clone; ctx null when the library does
// not run or memory ran out.
ZoWorkContext zo_engine_take_context();
// From any thread, without the lock: keeps the context for the next taker, or drops it.
void zo_engine_give_back_context(ZoWorkContext p_context);

// Bytes MuPDF allocated and not yet freed on the calling thread (frees of other threads'
// blocks count against the freeing thread): differences tell what a piece of work holds.
long long zo_engine_thread_heap_bytes();

void zo_engine_set_last_error(unsigned long p_code);

// Sets the last error for the MuPDF error just caught: FPDF_ERR_UNKNOWN when memory ran
// out, else p_code. MuPDF's error callback has already written the message.
void zo_engine_caught(fz_context *p_ctx, unsigned long p_code);

// ---------------------------------------------------------------------------------------
// The boundary
// ---------------------------------------------------------------------------------------

// Runs p_body(ctx) inside fz_try and returns its result. The body may call MuPDF and
// `return` anywhere, but it must not keep an object with a destructor alive (a MuPDF throw
// jumps over it), must not throw C++ exceptions and must not call back into the caller's
// code (collect such calls and make them after the boundary). On a MuPDF error the last
// error becomes p_errorCode and p_failValue is returned; without a running library
// p_failValue is returned at once.
template <typename T, typename Body>
T zo_engine_call(T p_failValue, unsigned long p_errorCode, Body &&p_body)
{
    fz_context *ctx = zo_engine_context();
    if (!ctx)
        return p_failValue;
    T result = p_failValue;
    fz_var(result);
    fz_try(ctx)
    {
        result = p_body(ctx);
    }
    fz_catch(ctx)
    {
        zo_engine_caught(ctx, p_errorCode);
        result = p_failValue;
    }
    return result;
}

// The same for a body without a result; true when it ran to its end.
template <typename Body>
bool zo_engine_run(unsigned long p_errorCode, Body &&p_body)
{
    return zo_engine_call(false, p_errorCode, [&](fz_context *p_ctx) {
        p_body(p_ctx);
        return true;
    });
}

// ---------------------------------------------------------------------------------------
// Documents and pages
// ---------------------------------------------------------------------------------------

// A new document handle for an opened MuPDF document, which it takes over. Throws.
ZoEngineDocument *zo_document_new(fz_context *p_ctx, pdf_document *p_pdf, int p_authentication);
void zo_document_keep(ZoEngineDocument *p_document);
// Drops one reference; the last one closes the MuPDF document. Never throws.
void zo_document_release(ZoEngineDocument *p_document);

// Whether the document may differ from the bytes it was opened from: any edit, page-tree or
// form-field change seen now or before. Sticky. Throws.
bool zo_document_changed_since_open(fz_context *p_ctx, ZoEngineDocument *p_document);

// Call after every edit that inserts, removes or moves page dictionaries in the page tree,
// and after every change to a page's `Annots` or to an annotation dictionary: MuPDF builds a
// page's annotation list once, when the page loads, so loaded pages must reload.
void zo_document_bump_generation(ZoEngineDocument *p_document);
// A value of the shared counter behind ZoEngineDocument::stamp, never given out before.
unsigned long long zo_next_document_stamp();

// The open document whose object tree holds p_obj (a dictionary or array, direct or not),
// for functions that are given an object without its document; null when there is none.
ZoEngineDocument *zo_document_of_object(fz_context *p_ctx, pdf_obj *p_obj);
ZoEngineDocument *zo_document_of_pdf(pdf_document *p_pdf);

// Loads MuPDF's page at p_index without MuPDF's open-page cache, which is keyed by index
// and goes stale when pages move. Runs the page-load hook first. Throws on failure.
pdf_page *zo_page_load_private(fz_context *p_ctx, pdf_document *p_pdf, int p_index);

// Called with the page dictionary just before MuPDF loads a page: MuPDF makes appearances
// of its own for annotations without one while it loads, so whatever must be in the
// document instead (the engine additions' comment appearances) is written here. Must not
// throw for a damaged annotation; a throw fails the page load. Installed once at start.
typedef void (*ZoPageLoadHook)(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_pageObject);
void zo_engine_set_page_load_hook(ZoPageLoadHook p_hook);

// The page's MuPDF page, reloaded first when the document's generation or field generation
// moved on. A page whose dictionary left the page tree keeps its last MuPDF page. Throws on
// failure.
pdf_page *zo_page_current(fz_context *p_ctx, ZoEnginePage *p_page);

// Call after a form field's value or state changed: loaded pages reload before they are next
// used, and only their form-field lists are recorded again.
void zo_document_bump_field_generation(ZoEngineDocument *p_document);
// Call when only what the form layer draws over the fields changed.
void zo_document_bump_form_layer(ZoEngineDocument *p_document);
// Call when an annotation that stays in its page's list changed only where or how it draws:
// pages keep their MuPDF page and their contents' lists, and record their comments again.
void zo_document_bump_annot_layer(ZoEngineDocument *p_document);

// A page about to close: the form-fill environment of its document drops the focus it holds
// there and forgets the page. Never throws.
void zo_form_forget_page(ZoEnginePage *p_page);

// The page dictionary's current index in the page tree, -1 when it is not in the tree.
int zo_page_index_of(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_pageObject);

// ---------------------------------------------------------------------------------------
// Unsupported features
// ---------------------------------------------------------------------------------------

// Codes found during one call, each once, reported after the boundary.
struct ZoUnsupportedFeatures
{
    int codes[16];
    int count;
};

void zo_unsupported_add(ZoUnsupportedFeatures *p_features, int p_code);
// Calls the installed handler for each code. Only outside fz_try: the handler is the
// caller's code.
void zo_unsupported_report(const ZoUnsupportedFeatures *p_features);

// Loading and closing documents, passwords, load errors, and what a document says about
// itself: permissions, page count, information entries, form type, unsupported features.
#include "engine/engine_conventions.h"
#include "engine/engine_filestream.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"
#include "engine/engine_repair.h"
#include "engine/fpdf_doc.h"
#include "engine/fpdf_ext.h"
#include "engine/fpdf_formfill.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Bit of pdf_authenticate_password's result for the owner password.
constexpr int OwnerAuthenticated = 4;

bool hasKey(fz_context *p_ctx, pdf_obj *p_dict, pdf_obj *p_key)
{
    pdf_obj *value = pdf_dict_get(p_ctx, p_dict, p_key);
    return value && !pdf_is_null(p_ctx, value);
}

// The pages below a node of the page tree, told apart from nodes as MuPDF's page lookup
// tells them; each node once, and no more than p_limit.
void countPageLeaves(fz_context *p_ctx, pdf_obj *p_node, int p_depth, ZoObjectSet *p_visited, int p_limit,
                     int *p_count)
{
    pdf_obj *kids = pdf_dict_get(p_ctx, p_node, PDF_NAME(Kids));
    const int length = pdf_array_len(p_ctx, kids);
    for (int i = 0; i < length && *p_count < p_limit; ++i) {
        pdf_obj *kid = pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, kids, i));
        if (!pdf_is_dict(p_ctx, kid) || !zo_object_set_insert(p_ctx, p_visited, kid))
            continue;
        if (!zo_is_page_tree_node(p_ctx, kid))
            ++*p_count;
        else if (p_depth < ZoPageTreeMaxDepth)
            countPageLeaves(p_ctx, kid, p_depth + 1, p_visited, p_limit, p_count);
    }
}

// The page count the tree's root states, unless it states more pages than the file has
// objects (each page is an object of its own): then the pages the tree really holds. A
// damaged file may claim two billion pages, and the layers above keep a slot per page.
int plausiblePageCount(fz_context *p_ctx, pdf_document *p_pdf)
{
    const int stated = pdf_count_pages(p_ctx, p_pdf);
    const int objects = pdf_xref_len(p_ctx, p_pdf);
    if (stated <= objects)
        return stated > 0 ? stated : 0;
    pdf_obj *root = pdf_dict_getp(p_ctx, pdf_trailer(p_ctx, p_pdf), "Root/Pages");
    int count = 0;
    ZoObjectSet visited = {};
    fz_try(p_ctx)
    {
        zo_object_set_insert(p_ctx, &visited, pdf_resolve_indirect_chain(p_ctx, root));
        countPageLeaves(p_ctx, pdf_resolve_indirect_chain(p_ctx, root), 0, &visited, objects, &count);
    }
    fz_always(p_ctx)
    {
        zo_object_set_free(p_ctx, &visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return count;
}

// MuPDF reports encryption it cannot handle (another security handler, an unknown method
// or revision) only through the text of its error.
bool isSecurityError(const char *p_message)
{
    return p_message && (std::strstr(p_message, "encryption") || std::strstr(p_message, "crypt"));
}

// pdf_authenticate_password's result for the password, 0 when it opens nothing. Without
// encryption any password is fine; with it, an empty or missing password stands for the
// empty user password, and any other password must be right.
int authenticate(fz_context *p_ctx, pdf_document *p_pdf, const char *p_password)
{
    if (!p_pdf->crypt)
        return 1;
    // MuPDF turns the UTF-8 password into what the encryption revision hashes
    // (PDFDocEncoding before AES-256, SASLprep from it on).
    return pdf_authenticate_password(p_ctx, p_pdf, p_password ? p_password : "");
}

void detectDocumentFeatures(fz_context *p_ctx, pdf_obj *p_catalog, ZoUnsupportedFeatures *p_features)
{
    pdf_obj *acroForm = pdf_dict_get(p_ctx, p_catalog, PDF_NAME(AcroForm));
    if (pdf_is_dict(p_ctx, acroForm) && hasKey(p_ctx, acroForm, PDF_NAME(XFA)))
        zo_unsupported_add(p_features, FPDF_UNSP_DOC_XFAFORM);
    if (hasKey(p_ctx, p_catalog, PDF_NAME(Collection)))
        zo_unsupported_add(p_features, FPDF_UNSP_DOC_PORTABLECOLLECTION);
    pdf_obj *names = pdf_dict_get(p_ctx, p_catalog, PDF_NAME(Names));
    if (pdf_is_dict(p_ctx, names) && hasKey(p_ctx, names, PDF_NAME(EmbeddedFiles)))
        zo_unsupported_add(p_features, FPDF_UNSP_DOC_ATTACHMENT);
}

// Parses the stream (dropping the caller's reference to it), checks the password and makes
// the handle. Sets the last error; reports unsupported features after MuPDF is done.
FPDF_DOCUMENT openDocument(fz_context *p_ctx, fz_stream *p_stream, const char *p_password)
{
    pdf_document *pdf = nullptr;
    ZoEngineDocument *document = nullptr;
    unsigned long error = FPDF_ERR_SUCCESS;
    ZoUnsupportedFeatures features = {};
    fz_var(pdf);
    fz_var(document);
    fz_var(error);

    fz_try(p_ctx)
    {
        pdf = pdf_open_document_with_stream(p_ctx, p_stream);
    }
    fz_always(p_ctx)
    {
        fz_drop_stream(p_ctx, p_stream);
    }
    fz_catch(p_ctx)
    {
        if (fz_caught(p_ctx) == FZ_ERROR_MEMORY) {
            error = FPDF_ERR_UNKNOWN;
        } else if (isSecurityError(fz_caught_message(p_ctx))) {
            error = FPDF_ERR_SECURITY;
            zo_unsupported_add(&features, FPDF_UNSP_DOC_SECURITY);
        } else {
            error = FPDF_ERR_FORMAT;
        }
    }

    if (pdf) {
        fz_try(p_ctx)
        {
            const int authentication = authenticate(p_ctx, pdf, p_password);
            if (!authentication) {
                error = FPDF_ERR_PASSWORD;
            } else {
                // A file that needs repair is repaired before anyone reads or edits it.
                zo_document_repair_now_if_needed(p_ctx, pdf);
                // Repair makes a document out of nearly any bytes; without a catalog and
                // its page tree it is not one. Nor is a stream or an object stream's or
                // cross-reference stream's dictionary in the tree's place (a damaged file's
                // catalog may name one): MuPDF leaves objects of those types out when it
                // saves, so the file written would not open again.
                pdf_obj *catalog = zo_catalog(p_ctx, pdf);
                pdf_obj *pages = catalog ? pdf_dict_get(p_ctx, catalog, PDF_NAME(Pages)) : nullptr;
                pdf_obj *pagesType = pdf_dict_get(p_ctx, pages, PDF_NAME(Type));
                if (!pdf_is_dict(p_ctx, pages) || pdf_is_stream(p_ctx, pages) ||
                    pdf_name_eq(p_ctx, pagesType, PDF_NAME(ObjStm)) || pdf_name_eq(p_ctx, pagesType, PDF_NAME(XRef)))
                    fz_throw(p_ctx, FZ_ERROR_GENERIC, "document has no page tree");
                detectDocumentFeatures(p_ctx, catalog, &features);
                document = zo_document_new(p_ctx, pdf, authentication);
            }
        }
        fz_catch(p_ctx)
        {
            error = fz_caught(p_ctx) == FZ_ERROR_MEMORY ? FPDF_ERR_UNKNOWN : FPDF_ERR_FORMAT;
        }
        if (!document)
            pdf_drop_document(p_ctx, pdf);
    }

    zo_engine_set_last_error(document ? FPDF_ERR_SUCCESS : error);
    if (document || error == FPDF_ERR_SECURITY)
        zo_unsupported_report(&features);
    return document;
}

FPDF_DOCUMENT openMemory(const void *p_data, size_t p_size, const char *p_password)
{
    fz_context *ctx = zo_engine_context();
    if (!ctx) {
        zo_engine_set_last_error(FPDF_ERR_UNKNOWN);
        return nullptr;
    }
    if (!p_data || p_size == 0) {
        zo_engine_set_last_error(FPDF_ERR_FORMAT);
        return nullptr;
    }
    fz_stream *stream = nullptr;
    fz_try(ctx)
    {
        stream = fz_open_memory(ctx, static_cast<const unsigned char *>(p_data), p_size);
    }
    fz_catch(ctx)
    {
        zo_engine_set_last_error(FPDF_ERR_UNKNOWN);
        return nullptr;
    }
    FPDF_DOCUMENT document = openDocument(ctx, stream, p_password);
    if (document) {
        document->sourceData = static_cast<const unsigned char *>(p_data);
        document->sourceSize = p_size;
    }
    return document;
}

} // namespace

extern "C" {

FPDF_DOCUMENT FPDF_LoadDocument(FPDF_STRING p_path, FPDF_BYTESTRING p_password)
{
    fz_context *ctx = zo_engine_context();
    if (!ctx) {
        zo_engine_set_last_error(FPDF_ERR_UNKNOWN);
        return nullptr;
    }
    // A folder opens as a file on Linux and would only fail later as a format error.
    struct stat info;
    if (!p_path || stat(p_path, &info) != 0 || !S_ISREG(info.st_mode)) {
        zo_engine_set_last_error(FPDF_ERR_FILE);
        return nullptr;
    }
    fz_stream *stream = nullptr;
    ZoFileIdentity identity = {};
    fz_try(ctx)
    {
        stream = zo_open_buffered_file(ctx, p_path, &identity);
    }
    fz_catch(ctx)
    {
        zo_engine_caught(ctx, FPDF_ERR_FILE);
        return nullptr;
    }
    FPDF_DOCUMENT document = openDocument(ctx, stream, p_password);
    if (document) {
        fz_try(ctx)
        {
            document->sourcePath = fz_strdup(ctx, p_path);
            document->sourceIdentity = identity;
        }
        fz_catch(ctx)
        {
            // Without its source the document is only read where it is; nothing is lost.
        }
    }
    return document;
}

FPDF_DOCUMENT FPDF_LoadMemDocument(const void *p_data, int p_size, FPDF_BYTESTRING p_password)
{
    return openMemory(p_data, p_size > 0 ? static_cast<size_t>(p_size) : 0, p_password);
}

FPDF_DOCUMENT FPDF_LoadMemDocument64(const void *p_data, size_t p_size, FPDF_BYTESTRING p_password)
{
    return openMemory(p_data, p_size, p_password);
}

void FPDF_CloseDocument(FPDF_DOCUMENT p_document)
{
    zo_document_release(p_document);
}

FPDF_BOOL FPDF_DocumentHasValidCrossReferenceTable(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        return pdf_was_repaired(ctx, p_document->pdf) ? 0 : 1;
    });
}

unsigned long FPDF_GetDocPermissions(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_document *pdf = p_document->pdf;
        if (!pdf->crypt)
            return 0xFFFFFFFFul;
        unsigned long permissions = (p_document->authentication & OwnerAuthenticated)
                                        ? 0xFFFFFFFFul
                                        : static_cast<unsigned int>(pdf_crypt_permissions(ctx, pdf->crypt));
        // The two lowest bits are reserved as 0 and the top bits and 6-7 as 1 (ISO 32000-1,
        // table 22), whatever the file wrote.
        permissions &= 0xFFFFFFFCul;
        permissions |= 0xFFFFF0C0ul;
        return permissions;
    });
}

int FPDF_GetPageCount(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) { return plausiblePageCount(ctx, p_document->pdf); });
}

unsigned long FPDF_GetMetaText(FPDF_DOCUMENT p_document, FPDF_BYTESTRING p_tag, void *p_buffer,
                               unsigned long p_bufferLength)
{
    if (!p_document || !p_tag)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *info = pdf_dict_get(ctx, pdf_trailer(ctx, p_document->pdf), PDF_NAME(Info));
        if (!pdf_is_dict(ctx, info))
            return 0;
        const unsigned long needed = zo_text_out(ctx, pdf_dict_gets(ctx, info, p_tag), p_buffer, p_bufferLength);
        return needed ? needed : zo_empty_text_out(p_buffer, p_bufferLength);
    });
}

int FPDF_GetFormType(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return FORMTYPE_NONE;
    return zo_engine_call(FORMTYPE_NONE, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *catalog = zo_catalog(ctx, p_document->pdf);
        pdf_obj *acroForm = pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm));
        if (!pdf_is_dict(ctx, acroForm))
            return FORMTYPE_NONE;
        if (!hasKey(ctx, acroForm, PDF_NAME(XFA)))
            return FORMTYPE_ACRO_FORM;
        return pdf_to_bool(ctx, pdf_dict_gets(ctx, catalog, "NeedsRendering")) ? FORMTYPE_XFA_FULL
                                                                         : FORMTYPE_XFA_FOREGROUND;
    });
}

} // extern "C"

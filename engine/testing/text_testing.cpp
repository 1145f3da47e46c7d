// Test hooks for the text page.
#include "engine/testing/text_testing.h"

#include "engine/engine_internal.h"

extern "C" {

FPDF_BOOL ZoEngineTesting_SetPageContent(FPDF_DOCUMENT p_document, int p_pageIndex, const char *p_content,
                                         unsigned long p_length)
{
    // Null bytes are accepted with a length of 0, which leaves the page with an empty stream.
    if (!p_document || (!p_content && p_length))
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_document *pdf = p_document->pdf;
        pdf_obj *page = pdf_lookup_page_obj(ctx, pdf, p_pageIndex);
        // Copied, so the caller may release its bytes after the call.
        fz_buffer *bytes = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char *>(p_content),
                                                          p_length);
        pdf_obj *stream = nullptr;
        fz_var(stream);
        fz_try(ctx)
        {
            stream = pdf_add_stream(ctx, pdf, bytes, nullptr, 0);
            // Whatever `Contents` held, one stream or an array of them, gives way to this single
            // reference; the old streams remain in the document as objects.
            pdf_dict_put(ctx, page, PDF_NAME(Contents), stream);
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, stream);
            fz_drop_buffer(ctx, bytes);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        zo_document_bump_generation(p_document);
        return 1;
    });
}

} // extern "C"

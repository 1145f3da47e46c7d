// Explicit destinations: reading the view of a destination array with the presence of each
// parameter, building new arrays, and the target kind and named destination of links.
#include "engine/engine_conventions.h"
#include "engine/engine_objects.h"
#include "engine_ext/engine_ext_internal.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "engine_ext/fpdf_zodest.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads and writes explicit destination arrays, and tells what kind of target a link or outline
// dictionary holds. One table of mode names and parameter counts serves both directions: the
// reader turns a name into a table index, the builder turns an index back into a name. The
// exported functions test their handles for null and then work inside zo_engine_call, while the
// zo_ helpers take a context and leave MuPDF errors to their caller.
struct ZoomMode
{
    const char *name;
    int paramCount;
};

// Indexed by zoom mode; 0 is no mode.
const ZoomMode ZoomModes[] = {{"", 0},     {"XYZ", 3}, {"Fit", 0},  {"FitH", 1}, {"FitV", 1},
                              {"FitR", 4}, {"FitB", 0}, {"FitBH", 1}, {"FitBV", 1}};
constexpr int ZoomModeCount = static_cast<int>(sizeof(ZoomModes) / sizeof(ZoomModes[0]));

// Searches the table from index 1, so the placeholder in slot 0 is never a candidate. The index
// found is also the mode number that callers see, so the order of the table must not change.
int zoomModeOf(fz_context *p_ctx, pdf_obj *p_name)
{
    size_t length = 0;
    const unsigned char *bytes = zo_string_bytes(p_ctx, p_name, &length);
    if (!bytes)
        return PDFDEST_VIEW_UNKNOWN_MODE;
    for (int mode = 1; mode < ZoomModeCount; ++mode) {
        // The lengths must agree before the bytes are compared: this keeps memcmp inside both
        // buffers and stops "Fit" from matching "FitH" (3 against 4).
        if (std::strlen(ZoomModes[mode].name) == length && std::memcmp(ZoomModes[mode].name, bytes, length) == 0)
            return mode;
    }
    return PDFDEST_VIEW_UNKNOWN_MODE;
}

// A key that is missing and one that holds null count the same, as PDF treats them as equivalent.
bool present(fz_context *p_ctx, pdf_obj *p_value)
{
    return p_value && !pdf_is_null(p_ctx, p_value);
}

} // namespace

int zo_build_explicit_dest(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_array, int p_pageIndex,
                           int p_zoomMode, int p_paramCount, const int *p_hasValue, const float *p_values)
{
    if (!p_document || !p_array || p_pageIndex < 0 || p_zoomMode < 1 || p_zoomMode >= ZoomModeCount)
        return 0;
    const ZoomMode &mode = ZoomModes[p_zoomMode];
    // A larger p_paramCount is accepted and the surplus ignored: FitH with three values writes
    // just the first. Both arrays are required even for Fit, which reads nothing from them.
    if (p_paramCount < mode.paramCount || !p_hasValue || !p_values)
        return 0;
    // Every argument check has passed by now, so a return of 0 never leaves a changed array.
    // Removing from the end avoids shifting the remaining elements.
    while (pdf_array_len(p_ctx, p_array) > 0)
        pdf_array_delete(p_ctx, p_array, pdf_array_len(p_ctx, p_array) - 1);
    pdf_obj *page = nullptr;
    // pdf_lookup_page_obj throws for an index past the last page, so the count is tested first and
    // such an index falls through to the plain number.
    if (p_pageIndex < pdf_count_pages(p_ctx, p_document))
        page = zo_new_reference(p_ctx, p_document, pdf_lookup_page_obj(p_ctx, p_document, p_pageIndex));
    // A page dictionary written directly into the tree cannot be referred to; its index
    // still names it.
    pdf_array_push_drop(p_ctx, p_array, page ? page : pdf_new_int(p_ctx, p_pageIndex));
    pdf_array_push_drop(p_ctx, p_array, pdf_new_name(p_ctx, mode.name));
    for (int i = 0; i < mode.paramCount; ++i) {
        // A null holds the place of an unset parameter, because readers go by position: XYZ with
        // only a zoom of 2 becomes [page /XYZ null null 2].
        if (p_hasValue[i])
            pdf_array_push_drop(p_ctx, p_array, pdf_new_real(p_ctx, p_values[i]));
        else
            pdf_array_push(p_ctx, p_array, PDF_NULL);
    }
    return 1;
}

int zo_target_type(fz_context *p_ctx, pdf_obj *p_dict)
{
    pdf_obj *dest = pdf_dict_get(p_ctx, p_dict, PDF_NAME(Dest));
    // Dest is looked at before A, so a dictionary with both is a destination. A value that is
    // neither name nor string counts as explicit without a test that it is an array.
    if (present(p_ctx, dest))
        return (pdf_is_name(p_ctx, dest) || pdf_is_string(p_ctx, dest)) ? ZOPDF_TARGET_NAMED_DEST
                                                                        : ZOPDF_TARGET_EXPLICIT_DEST;
    if (pdf_is_dict(p_ctx, pdf_dict_get(p_ctx, p_dict, PDF_NAME(A))))
        return ZOPDF_TARGET_ACTION;
    return ZOPDF_TARGET_NONE;
}

void zo_dict_clear(fz_context *p_ctx, pdf_obj *p_dict)
{
    // Taking the last key each time means the indexes still to be visited stay valid while the
    // dictionary shrinks.
    for (int i = pdf_dict_len(p_ctx, p_dict); i > 0; --i)
        pdf_dict_del(p_ctx, p_dict, pdf_dict_get_key(p_ctx, p_dict, i - 1));
}

void zo_note_dictionary_edit(fz_context *p_ctx, pdf_obj *p_dict)
{
    // Type is optional in annotation dictionaries, so a Subtype name is enough. An outline item
    // normally has neither and leaves the generation alone.
    const bool annotation = pdf_name_eq(p_ctx, pdf_dict_get(p_ctx, p_dict, PDF_NAME(Type)), PDF_NAME(Annot)) ||
                            pdf_is_name(p_ctx, pdf_dict_get(p_ctx, p_dict, PDF_NAME(Subtype)));
    if (!annotation)
        return;
    ZoEngineDocument *document = zo_document_of_object(p_ctx, p_dict);
    if (document)
        zo_document_bump_generation(document);
}

extern "C" {

// Returns the mode number and fills both arrays in step. The caller must provide room for four
// entries, the most a mode takes (FitR). The count is zeroed first and set last, so it stays 0
// when the call fails midway.
unsigned long FPDFDest_GetView(FPDF_DEST p_dest, unsigned long *p_paramCount, float *p_params, int *p_hasValue)
{
    if (!p_paramCount)
        return 0;
    *p_paramCount = 0;
    if (!p_dest || !p_params || !p_hasValue)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *dest = zo_obj(p_dest);
        const int length = pdf_array_len(ctx, dest);
        if (length < 2)
            return PDFDEST_VIEW_UNKNOWN_MODE;
        const int mode = zoomModeOf(ctx, pdf_array_get(ctx, dest, 1));
        // Limited by what the array holds and by what the mode takes: [page /XYZ 10 20] gives
        // min(2, 3) = 2, and FitH followed by three numbers gives 1.
        const int count = mode ? std::min(length - 2, ZoomModes[mode].paramCount) : 0;
        for (int i = 0; i < count; ++i) {
            pdf_obj *value = pdf_array_get(ctx, dest, i + 2);
            // A null or other non-number reports 0.0 with p_hasValue 0, which lets the caller tell
            // an unset parameter from a real zero.
            const bool isNumber = pdf_is_number(ctx, value);
            p_params[i] = isNumber ? pdf_to_real(ctx, value) : 0.0f;
            p_hasValue[i] = isNumber ? 1 : 0;
        }
        *p_paramCount = static_cast<unsigned long>(count);
        return static_cast<unsigned long>(mode);
    });
}

int FPDFLink_GetDestType(FPDF_LINK p_link)
{
    if (!p_link)
        return ZOPDF_TARGET_NONE;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) { return zo_target_type(ctx, zo_obj(p_link)); });
}

unsigned long FPDFLink_GetNamedDest(FPDF_LINK p_link, void *p_buffer, unsigned long p_bufferLength)
{
    if (!p_link)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *link = zo_obj(p_link);
        // Only the link's own Dest is considered; a name inside its action is not looked up and
        // gives 0.
        if (zo_target_type(ctx, link) != ZOPDF_TARGET_NAMED_DEST)
            return 0;
        return zo_text_out(ctx, pdf_dict_get(ctx, link, PDF_NAME(Dest)), p_buffer, p_bufferLength);
    });
}

} // extern "C"

// Reading explicit destinations and links: the page a destination names, and a link
// annotation's destination and action.
#include "engine/engine_destinations.h"
#include "engine/engine_internal.h"
#include "engine/fpdf_doc.h"

#include <climits>

extern "C" {

int FPDFDest_GetDestPageIndex(FPDF_DOCUMENT p_document, FPDF_DEST p_dest)
{
    if (!p_document || !p_dest)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *dest = zo_obj(p_dest);
        if (!pdf_is_array(ctx, dest))
            return -1;
        pdf_obj *page = pdf_array_get(ctx, dest, 0);
        // A number is taken as the page index itself and not checked against p_document, because a
        // remote destination counts the pages of another file.
        if (pdf_is_number(ctx, page)) {
            const double number = pdf_to_real(ctx, page);
            // The range is tested while the value is still a double, since converting one that
            // does not fit an int is undefined. Fractions are cut off: 2.9 gives 2.
            return (number >= INT_MIN && number <= INT_MAX) ? static_cast<int>(number) : -1;
        }
        if (pdf_is_dict(ctx, page))
            return zo_page_index_of(ctx, p_document->pdf, page);
        return -1;
    });
}

FPDF_DEST FPDFLink_GetDest(FPDF_DOCUMENT p_document, FPDF_LINK p_link)
{
    if (!p_document || !p_link)
        return nullptr;
    return zo_engine_call<FPDF_DEST>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_DEST {
        // Same route as for outline items, so `Dest` comes before the action here too.
        return zo_dest_handle(ctx, zo_target_destination(ctx, p_document->pdf, zo_obj(p_link)));
    });
}

FPDF_ACTION FPDFLink_GetAction(FPDF_LINK p_link)
{
    if (!p_link)
        return nullptr;
    return zo_engine_call<FPDF_ACTION>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_ACTION {
        // Resolved first, so that the handle stands for the dictionary itself and not for a
        // reference to it.
        pdf_obj *action = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, zo_obj(p_link), PDF_NAME(A)));
        return pdf_is_dict(ctx, action) ? zo_action_handle(ctx, action) : nullptr;
    });
}

} // extern "C"

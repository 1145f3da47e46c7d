// Appearance streams through the annotation interface, the private key that marks the
// layer's own appearances, regeneration, and the page-load hook that draws missing comment
// appearances before MuPDF would make display-only ones of its own.
#include "engine_ext/fpdf_zoannotap.h"

#include "engine/engine_conventions.h"
#include "engine_ext/annot_support.h"
#include "engine_ext/appearance_generation.h"

#include <algorithm>
#include <cmath>

namespace {

// `F` bit 2.
constexpr int HiddenFlag = 2;

// 0.75 x sqrt(2), in single precision: how far a mitred corner of a stroke may reach
// beyond its path, in widths.
constexpr float MiterReach = 1.0606601f;

pdf_obj *modeName(int p_mode)
{
    switch (p_mode) {
    case FPDFZOANNOT_APPEARANCEMODE_NORMAL:
        return PDF_NAME(N);
    case FPDFZOANNOT_APPEARANCEMODE_ROLLOVER:
        return PDF_NAME(R);
    case FPDFZOANNOT_APPEARANCEMODE_DOWN:
        return PDF_NAME(D);
    default:
        return nullptr;
    }
}

bool validMode(int p_mode)
{
    return p_mode >= FPDFZOANNOT_APPEARANCEMODE_NORMAL && p_mode <= FPDFZOANNOT_APPEARANCEMODE_DOWN;
}

// The stream of the mode: the entry itself, or, for a dictionary of states, the state `AS`
// names. Null when there is none.
pdf_obj *modeStream(fz_context *p_ctx, pdf_obj *p_annot, int p_mode)
{
    pdf_obj *entry = pdf_dict_get(p_ctx, pdf_dict_get(p_ctx, p_annot, PDF_NAME(AP)), modeName(p_mode));
    if (pdf_is_stream(p_ctx, entry))
        return entry;
    if (!pdf_is_dict(p_ctx, entry))
        return nullptr;
    pdf_obj *state = pdf_dict_get(p_ctx, p_annot, PDF_NAME(AS));
    if (!pdf_is_name(p_ctx, state))
        return nullptr;
    pdf_obj *stream = pdf_dict_get(p_ctx, entry, state);
    return pdf_is_stream(p_ctx, stream) ? stream : nullptr;
}

size_t unitCount(FPDF_WIDESTRING p_text)
{
    size_t count = 0;
    while (p_text[count])
        ++count;
    return count;
}

// Appearance content is operators, which are bytes: one byte per code unit. A unit above
// 0xFF has no byte, and the content is refused rather than written as a text string.
fz_buffer *contentBytes(fz_context *p_ctx, FPDF_WIDESTRING p_content)
{
    const size_t count = unitCount(p_content);
    for (size_t index = 0; index < count; ++index) {
        if (p_content[index] > 0xFF)
            return nullptr;
    }
    fz_buffer *buffer = fz_new_buffer(p_ctx, count ? count : 1);
    for (size_t index = 0; index < count; ++index)
        buffer->data[index] = static_cast<unsigned char>(p_content[index]);
    buffer->len = count;
    return buffer;
}

// The document handle must hold the annotation: a stream made in another document would be
// referred to across files.
pdf_document *documentOf(fz_context *p_ctx, FPDF_DOCUMENT p_document, pdf_obj *p_annot)
{
    if (!p_document)
        return nullptr;
    pdf_document *bound = pdf_get_bound_document(p_ctx, p_annot);
    return bound == p_document->pdf ? bound : nullptr;
}

// What the original engine keeps in its annotation object for the length of one call.
struct AnnotState
{
    pdf_document *doc;
    pdf_obj *annot;
    int subtype;
    bool generated;
    // Whether the dictionary changed, so that loaded pages must reload.
    bool changed;
};

bool shouldGenerate(fz_context *p_ctx, const AnnotState &p_state)
{
    pdf_obj *normal = pdf_dict_get(p_ctx, pdf_dict_get(p_ctx, p_state.annot, PDF_NAME(AP)), PDF_NAME(N));
    if (pdf_is_stream(p_ctx, normal) || pdf_is_dict(p_ctx, normal))
        return false;
    return !(pdf_dict_get_int(p_ctx, p_state.annot, PDF_NAME(F)) & HiddenFlag);
}

void generateIfNeeded(fz_context *p_ctx, AnnotState &p_state)
{
    if (!shouldGenerate(p_ctx, p_state))
        return;
    if (!zo_generate_annot_ap(p_ctx, p_state.doc, p_state.annot, p_state.subtype))
        return;
    pdf_dict_puts_drop(p_ctx, p_state.annot, ZOPDF_HAS_GENERATED_AP_KEY, PDF_TRUE);
    p_state.generated = true;
    p_state.changed = true;
}

// Reads the subtype and the key, then draws a missing appearance.
AnnotState initState(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_annot)
{
    AnnotState state = {p_doc, p_annot, zo_annot_subtype(p_ctx, p_annot), false, false};
    state.generated = pdf_to_bool(p_ctx, pdf_dict_gets(p_ctx, p_annot, ZOPDF_HAS_GENERATED_AP_KEY)) != 0;
    generateIfNeeded(p_ctx, state);
    return state;
}

bool drawnAtPageLoad(int p_subtype)
{
    // MuPDF never draws pop-ups, so drawing theirs at page load would change the document
    // for nothing; the explicit entry points still draw them.
    return p_subtype != FPDF_ANNOT_POPUP;
}

bool comboNeedsDrawing(fz_context *p_ctx, pdf_obj *p_widget)
{
    if (pdf_dict_get_int(p_ctx, p_widget, PDF_NAME(F)) & HiddenFlag)
        return false;
    pdf_obj *normal = pdf_dict_get(p_ctx, pdf_dict_get(p_ctx, p_widget, PDF_NAME(AP)), PDF_NAME(N));
    return pdf_obj_is_dirty(p_ctx, p_widget) || !(pdf_is_stream(p_ctx, normal) || pdf_is_dict(p_ctx, normal));
}

void beforePageLoad(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_pageObject)
{
    pdf_obj *annots = pdf_dict_get(p_ctx, p_pageObject, PDF_NAME(Annots));
    const int count = pdf_array_len(p_ctx, annots);
    for (int index = 0; index < count; ++index) {
        fz_try(p_ctx)
        {
            pdf_obj *annot = pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, annots, index));
            // A combo box is drawn when it has no appearance or its value changed since: MuPDF
            // would otherwise draw it as a text field, without its button. Once clean, MuPDF
            // leaves the appearance alone.
            if (zo_is_combo_box_widget(p_ctx, annot) && comboNeedsDrawing(p_ctx, annot)) {
                zo_generate_combo_box_ap(p_ctx, p_pdf, annot);
                pdf_clean_obj(p_ctx, annot);
            } else {
                // Most comments have an appearance: that is all a page load needs to look at.
                const AnnotState look = {p_pdf, annot, FPDF_ANNOT_UNKNOWN, false, false};
                if (pdf_is_dict(p_ctx, annot) && shouldGenerate(p_ctx, look)
                    && drawnAtPageLoad(zo_annot_subtype(p_ctx, annot)))
                    initState(p_ctx, p_pdf, annot);
            }
        }
        fz_catch(p_ctx)
        {
            // A damaged annotation keeps whatever MuPDF shows for it; the page still loads.
            fz_rethrow_if(p_ctx, FZ_ERROR_MEMORY);
        }
    }
}

// Fits `Rect` around the points a Line or polygon generator drew. Runs outside the boundary:
// it goes through the public setters, so the appearance box follows as it does for callers.
FPDF_BOOL fitRect(FPDF_ZOANNOTATION p_annot, const ZoAppearancePoints &p_points)
{
    const FS_RECTF empty = {0, 0, 0, 0};
    FPDFZoAnnot_SetRect(p_annot, &empty);
    const float width = FPDFZoAnnot_GetBorderWidth(p_annot);
    if (width < 0 || p_points.count == 0)
        return 1;
    const float reach = width * MiterReach;
    float left = p_points.items[0].x;
    float bottom = p_points.items[0].y;
    float right = left;
    float top = bottom;
    for (int index = 1; index < p_points.count; ++index) {
        left = std::min(left, p_points.items[index].x);
        bottom = std::min(bottom, p_points.items[index].y);
        right = std::max(right, p_points.items[index].x);
        top = std::max(top, p_points.items[index].y);
    }
    const FS_RECTF fitted = {left - reach, top + reach, right + reach, bottom - reach};
    FPDFZoAnnot_SetRect(p_annot, &fitted);
    return 1;
}

FPDF_BOOL regeneratePath(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot, bool (*p_accept)(int))
{
    if (!p_annot)
        return 0;
    ZoAppearancePoints points = {nullptr, 0, 0};
    const FPDF_BOOL drawn = zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_document *doc = documentOf(ctx, p_document, annot);
        const int subtype = zo_annot_subtype(ctx, annot);
        if (!doc || !p_accept(subtype))
            return 0;
        AnnotState state = initState(ctx, doc, annot);
        const int written = zo_generate_annot_ap_with_path(ctx, doc, annot, subtype, &points);
        if (written || state.changed)
            zo_annot_changed(ctx, annot);
        return written;
    });
    FPDF_BOOL result = 0;
    if (drawn) {
        // Copied out of MuPDF's memory before the setters run their own boundaries.
        result = fitRect(p_annot, points);
    }
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) { zo_appearance_points_free(ctx, &points); });
    return result;
}

bool isLine(int p_subtype)
{
    return p_subtype == FPDF_ANNOT_LINE;
}

bool isPoly(int p_subtype)
{
    return p_subtype == FPDF_ANNOT_POLYGON || p_subtype == FPDF_ANNOT_POLYLINE;
}

} // namespace

extern "C" {

void FPDF_ZoInstallAppearanceGeneration(void)
{
    zo_engine_set_page_load_hook(beforePageLoad);
}

FPDF_BOOL FPDFZoAnnot_SetAP(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot, int p_mode,
                            FPDF_WIDESTRING p_content)
{
    if (!p_annot || !validMode(p_mode))
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *appearance = pdf_dict_get(ctx, annot, PDF_NAME(AP));
        if (!p_content) {
            if (!appearance)
                return 1;
            if (p_mode == FPDFZOANNOT_APPEARANCEMODE_NORMAL)
                pdf_dict_del(ctx, annot, PDF_NAME(AP));
            else
                pdf_dict_del(ctx, appearance, modeName(p_mode));
            zo_annot_changed(ctx, annot);
            return 1;
        }
        ZoAnnotBox rect;
        if (!zo_annot_read_box(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Rect)), &rect))
            return 0;
        if (rect.right - rect.left < 0.000001f || rect.top - rect.bottom < 0.000001f)
            return 0;
        pdf_document *doc = documentOf(ctx, p_document, annot);
        if (!doc)
            return 0;
        fz_buffer *content = contentBytes(ctx, p_content);
        if (!content)
            return 0;
        pdf_obj *dictionary = nullptr;
        pdf_obj *stream = nullptr;
        fz_var(dictionary);
        fz_var(stream);
        fz_try(ctx)
        {
            dictionary = pdf_new_dict(ctx, doc, 4);
            pdf_dict_put(ctx, dictionary, PDF_NAME(Type), PDF_NAME(XObject));
            pdf_dict_put(ctx, dictionary, PDF_NAME(Subtype), PDF_NAME(Form));
            zo_annot_put_box(ctx, dictionary, "BBox", rect);
            pdf_obj *opacity = pdf_dict_get(ctx, annot, PDF_NAME(CA));
            if (pdf_is_number(ctx, opacity) && pdf_to_real(ctx, opacity) < 1) {
                const float value = pdf_to_real(ctx, opacity);
                pdf_obj *resources = pdf_dict_put_dict(ctx, dictionary, PDF_NAME(Resources), 1);
                pdf_obj *states = pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 1);
                pdf_obj *state = pdf_dict_puts_dict(ctx, states, "GS", 5);
                pdf_dict_put(ctx, state, PDF_NAME(Type), PDF_NAME(ExtGState));
                pdf_dict_put_real(ctx, state, PDF_NAME(CA), value);
                pdf_dict_put_real(ctx, state, PDF_NAME(ca), value);
                pdf_dict_puts_drop(ctx, state, "AIS", PDF_FALSE);
                pdf_dict_put(ctx, state, PDF_NAME(BM), PDF_NAME(Normal));
            }
            stream = pdf_add_stream(ctx, doc, content, dictionary, 0);
            appearance = pdf_dict_get(ctx, annot, PDF_NAME(AP));
            if (!pdf_is_dict(ctx, appearance))
                appearance = pdf_dict_put_dict(ctx, annot, PDF_NAME(AP), 1);
            pdf_dict_put(ctx, appearance, modeName(p_mode), stream);
        }
        fz_always(ctx)
        {
            fz_drop_buffer(ctx, content);
            pdf_drop_obj(ctx, dictionary);
            pdf_drop_obj(ctx, stream);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

unsigned long FPDFZoAnnot_GetAP(FPDF_ZOANNOTATION p_annot, int p_mode, void *p_buffer, unsigned long p_length)
{
    if (!p_annot || !validMode(p_mode))
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *stream = modeStream(ctx, zo_obj(p_annot), p_mode);
        if (!stream)
            return zo_empty_text_out(p_buffer, p_length);
        fz_buffer *data = pdf_load_stream(ctx, stream);
        unsigned short *units = nullptr;
        unsigned long needed = 0;
        fz_var(units);
        fz_try(ctx)
        {
            unsigned char *bytes = nullptr;
            const size_t count = fz_buffer_storage(ctx, data, &bytes);
            units = fz_malloc_array(ctx, count ? count : 1, unsigned short);
            for (size_t index = 0; index < count; ++index)
                units[index] = bytes[index];
            needed = zo_utf16_out(units, count, p_buffer, p_length);
        }
        fz_always(ctx)
        {
            fz_free(ctx, units);
            fz_drop_buffer(ctx, data);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return needed;
    });
}

FPDF_BOOL FPDFZoAnnot_RemoveAP(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (pdf_dict_get(ctx, annot, PDF_NAME(AP))) {
            pdf_dict_del(ctx, annot, PDF_NAME(AP));
            zo_annot_changed(ctx, annot);
        }
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_SetAPBBox(FPDF_ZOANNOTATION p_annot, int p_mode, const FS_RECTF *p_rect)
{
    if (!p_annot || !p_rect || !validMode(p_mode))
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *stream = modeStream(ctx, annot, p_mode);
        if (!stream)
            return 0;
        zo_annot_put_box(ctx, pdf_resolve_indirect_chain(ctx, stream), "BBox",
                         {p_rect->left, p_rect->bottom, p_rect->right, p_rect->top});
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_SetAPContent(FPDF_ZOANNOTATION p_annot, int p_mode, FPDF_WIDESTRING p_content)
{
    if (!p_annot || !p_content || !validMode(p_mode))
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *stream = pdf_dict_get(ctx, pdf_dict_get(ctx, annot, PDF_NAME(AP)), modeName(p_mode));
        if (!pdf_is_stream(ctx, stream))
            return 0;
        pdf_document *doc = pdf_get_bound_document(ctx, stream);
        fz_buffer *content = contentBytes(ctx, p_content);
        if (!content || !doc) {
            fz_drop_buffer(ctx, content);
            return 0;
        }
        fz_try(ctx)
        {
            pdf_update_stream(ctx, doc, stream, content, 0);
        }
        fz_always(ctx)
        {
            fz_drop_buffer(ctx, content);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_RegenerateAP(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_document *doc = documentOf(ctx, p_document, annot);
        if (!doc)
            return 0;
        AnnotState state = initState(ctx, doc, annot);
        int rewritten = 0;
        if (state.generated)
            rewritten = zo_regenerate_annot_ap(ctx, doc, annot, state.subtype);
        if (rewritten || state.changed)
            zo_annot_entries_changed(ctx, annot);
        return rewritten;
    });
}

FPDF_BOOL FPDFZoAnnot_HasGeneratedAP(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_document *doc = documentOf(ctx, p_document, annot);
        if (!doc)
            return 0;
        AnnotState state = initState(ctx, doc, annot);
        if (state.changed)
            zo_annot_entries_changed(ctx, annot);
        return state.generated;
    });
}

FPDF_BOOL FPDFZoAnnot_RegenerateLineAP(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot)
{
    return regeneratePath(p_document, p_annot, isLine);
}

FPDF_BOOL FPDFZoAnnot_RegeneratePolyAP(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot)
{
    return regeneratePath(p_document, p_annot, isPoly);
}

} // extern "C"

// Widget readers: form fields read straight from their widget dictionaries, with inherited
// field attributes looked up through `Parent`.
#include "engine/engine_conventions.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"
#include "engine/fpdf_formfill.h"
#include "engine_ext/annot_support.h"
#include "engine_ext/fpdf_zoform.h"

#include <cstring>
#include <vector>

namespace {

// Answers questions about widgets and fields from their dictionaries without changing them. The
// page listing hands out the resolved annotation objects themselves as handles, and the other
// readers turn a handle back with zo_obj. Most attributes are looked up with inheritance, whereas
// the full name climbs the Parent chain itself because it needs the title of every level. On
// states and export values are limited to check boxes and radio buttons, and text leaves through
// the shared output helpers with the caller's buffer and length.
constexpr int FieldPushButton = 0x10000;
constexpr int FieldRadio = 0x8000;
constexpr int FieldCombo = 0x20000;
// Field trees deeper than this are damaged; their upper levels are ignored.
constexpr int FieldTreeMaxDepth = 64;

// Asks for Type as well as Subtype, while the page listing asks for Subtype alone. A listed widget
// without Type is therefore turned down by the readers that use this test.
bool isWidget(fz_context *p_ctx, pdf_obj *p_dict)
{
    return pdf_name_eq(p_ctx, pdf_dict_get(p_ctx, p_dict, PDF_NAME(Type)), PDF_NAME(Annot)) &&
           pdf_name_eq(p_ctx, pdf_dict_get(p_ctx, p_dict, PDF_NAME(Subtype)), PDF_NAME(Widget));
}

// Combines the inherited FT and Ff, since the flag bits only have a meaning within their own field
// type. A missing Ff reads as 0, which makes a button a check box and a choice field a list box.
int fieldType(fz_context *p_ctx, pdf_obj *p_field)
{
    pdf_obj *type = zo_dict_get_inherited(p_ctx, p_field, PDF_NAME(FT));
    const int flags = pdf_to_int(p_ctx, zo_dict_get_inherited(p_ctx, p_field, PDF_NAME(Ff)));
    if (pdf_name_eq(p_ctx, type, PDF_NAME(Btn))) {
        // Tested before the radio bit, so a button with both bits set is a push button. Flags of
        // 0x8000 alone give a radio button.
        if (flags & FieldPushButton)
            return FPDF_FORMFIELD_PUSHBUTTON;
        return (flags & FieldRadio) ? FPDF_FORMFIELD_RADIOBUTTON : FPDF_FORMFIELD_CHECKBOX;
    }
    if (pdf_name_eq(p_ctx, type, PDF_NAME(Ch)))
        return (flags & FieldCombo) ? FPDF_FORMFIELD_COMBOBOX : FPDF_FORMFIELD_LISTBOX;
    if (pdf_name_eq(p_ctx, type, PDF_NAME(Tx)))
        return FPDF_FORMFIELD_TEXTFIELD;
    if (pdf_name_eq(p_ctx, type, PDF_NAME(Sig)))
        return FPDF_FORMFIELD_SIGNATURE;
    return FPDF_FORMFIELD_UNKNOWN;
}

// Push buttons are left out: they have no on state and no export value to report.
bool isButtonWidget(fz_context *p_ctx, pdf_obj *p_widget)
{
    const int type = fieldType(p_ctx, p_widget);
    return isWidget(p_ctx, p_widget) && (type == FPDF_FORMFIELD_CHECKBOX || type == FPDF_FORMFIELD_RADIOBUTTON);
}

// Adds to p_units without clearing it, which lets the full name be put together from several
// titles.
void appendDecoded(fz_context *p_ctx, pdf_obj *p_string, std::vector<unsigned short> *p_units)
{
    size_t length = 0;
    const unsigned char *bytes = zo_string_bytes(p_ctx, p_string, &length);
    ZoTextDecoder decoder;
    zo_text_decoder_init(&decoder, bytes, length);
    unsigned short unit = 0;
    while (zo_text_decoder_next(&decoder, &unit))
        p_units->push_back(unit);
}

} // namespace

extern "C" {

int FPDFZoAcroFormField_GetPageWidgets(FPDF_DOCUMENT p_document, int p_pageIndex, FPDF_ZOACROFORMFIELD *p_buffer,
                                       int p_count)
{
    // Form types above AcroForm are the XFA kinds and report no widgets. A document without a form
    // passes and simply goes through its annotations.
    if (!p_document || FPDF_GetFormType(p_document) > FORMTYPE_ACRO_FORM)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *annots = zo_annot_list(ctx, zo_annot_page(ctx, p_document->pdf, p_pageIndex));
        const int count = pdf_array_len(ctx, annots);
        int widgets = 0;
        for (int i = 0; i < count; ++i) {
            // The handle is the resolved dictionary, not the reference in the page's array, so
            // that it can be compared by pointer later. No reference is kept for the caller, so a
            // handle must not outlive the document.
            pdf_obj *annot = pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, annots, i));
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Widget)))
                continue;
            // Counting goes on after the buffer is full: five widgets with p_count 3 store three
            // handles and return 5. A null buffer can thus be used to ask for the size.
            if (p_buffer && widgets < p_count)
                p_buffer[widgets] = reinterpret_cast<FPDF_ZOACROFORMFIELD>(annot);
            ++widgets;
        }
        return widgets;
    });
}

int FPDFZoAcroFormField_GetType(FPDF_ZOACROFORMFIELD p_field)
{
    if (!p_field)
        return FPDF_FORMFIELD_UNKNOWN;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) { return fieldType(ctx, zo_obj(p_field)); });
}

FPDF_BOOL FPDFZoAcroFormField_GetRect(FPDF_ZOACROFORMFIELD p_widget, FS_RECTF *p_rect)
{
    if (!p_widget || !p_rect)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = zo_obj(p_widget);
        pdf_obj *rect = pdf_dict_get(ctx, widget, PDF_NAME(Rect));
        if (!isWidget(ctx, widget) || !pdf_is_array(ctx, rect))
            return 0;
        *p_rect = FS_RECTF{0, 0, 0, 0};
        // An array of another length still succeeds, with an all-zero rectangle. The numbers are
        // taken in file order and not sorted, so left may be greater than right.
        if (pdf_array_len(ctx, rect) == 4) {
            p_rect->left = pdf_array_get_real(ctx, rect, 0);
            p_rect->bottom = pdf_array_get_real(ctx, rect, 1);
            p_rect->right = pdf_array_get_real(ctx, rect, 2);
            p_rect->top = pdf_array_get_real(ctx, rect, 3);
        }
        return 1;
    });
}

unsigned long FPDFZoAcroFormField_GetPartialName(FPDF_ZOACROFORMFIELD p_field, void *p_buffer,
                                                 unsigned long p_length)
{
    if (!p_field)
        return 0;
    return zo_engine_call(0ul, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        // A widget without a title of its own gets the one of its nearest titled ancestor, such as
        // the group name for a radio button.
        pdf_obj *title = zo_dict_get_inherited(ctx, zo_obj(p_field), PDF_NAME(T));
        if (!pdf_is_string(ctx, title))
            return 0;
        return zo_text_out(ctx, title, p_buffer, p_length);
    });
}

unsigned long FPDFZoAcroFormField_GetFullName(FPDF_ZOACROFORMFIELD p_field, void *p_buffer, unsigned long p_length)
{
    if (!p_field)
        return 0;
    // Both vectors live outside the engine call because MuPDF reports errors with longjmp, which
    // would skip the destructors of vectors declared within the fz_try block.
    std::vector<pdf_obj *> titles;
    std::vector<unsigned short> units;
    const bool read = zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        ZoObjectSet visited = {};
        fz_try(ctx)
        {
            // Climbs from the field to the root. The visited set ends the walk when Parent links
            // form a circle. The depth limit counts collected titles, not levels, so untitled
            // nodes do not use it up.
            for (pdf_obj *node = pdf_resolve_indirect_chain(ctx, zo_obj(p_field));
                 pdf_is_dict(ctx, node) && zo_object_set_insert(ctx, &visited, node) &&
                 titles.size() <= static_cast<size_t>(FieldTreeMaxDepth);
                 node = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, node, PDF_NAME(Parent)))) {
                pdf_obj *title = pdf_dict_get(ctx, node, PDF_NAME(T));
                // Levels without a title, often plain widgets below their field, add neither text
                // nor a dot.
                if (pdf_is_string(ctx, title) && pdf_to_str_len(ctx, title) > 0)
                    titles.push_back(title);
            }
            // Titles were gathered from leaf to root, so they are written in reverse: "zip" below
            // an untitled node below "address" gives "address.zip".
            for (auto title = titles.rbegin(); title != titles.rend(); ++title) {
                // The dot depends on text already written, so a leading title that decodes to
                // nothing does not leave a dot at the front.
                if (!units.empty())
                    units.push_back('.');
                appendDecoded(ctx, *title, &units);
            }
        }
        fz_always(ctx)
        {
            // Runs after success and after an error alike; the set would leak if it were freed
            // only at the end of the try block.
            zo_object_set_free(ctx, &visited);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
    });
    if (!read)
        return 0;
    return zo_utf16_out(units.data(), units.size(), p_buffer, p_length);
}

unsigned long FPDFZoAcroFormField_GetOnStateName(FPDF_ZOACROFORMFIELD p_widget, void *p_buffer,
                                                 unsigned long p_length)
{
    if (!p_widget)
        return 0;
    return zo_engine_call(0ul, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *widget = zo_obj(p_widget);
        if (!isButtonWidget(ctx, widget))
            return 0;
        // For a check box or radio button the normal appearance is a dictionary with one entry per
        // state, and the key other than "Off" names the on state.
        pdf_obj *normal = pdf_dict_getp(ctx, widget, "AP/N");
        if (!pdf_is_dict(ctx, normal))
            return 0;
        // Keys in byte order, whatever their order in the file.
        const char *first = nullptr;
        pdf_obj *firstKey = nullptr;
        const int count = pdf_dict_len(ctx, normal);
        for (int i = 0; i < count; ++i) {
            pdf_obj *key = pdf_dict_get_key(ctx, normal, i);
            const char *name = pdf_to_name(ctx, key);
            if (!pdf_is_name(ctx, key) || std::strcmp(name, "Off") == 0)
                continue;
            // strcmp picks the smallest name, so the states "Yes" and "1" give "1".
            if (!first || std::strcmp(name, first) < 0) {
                first = name;
                firstKey = key;
            }
        }
        if (!firstKey)
            return 0;
        // The name is wrapped in a temporary string object because zo_text_out works on an object.
        // It is owned here and has to be dropped on both paths, hence the try block.
        pdf_obj *text = pdf_new_string(ctx, first, std::strlen(first));
        unsigned long size = 0;
        fz_try(ctx)
        {
            size = zo_text_out(ctx, text, p_buffer, p_length);
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, text);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return size;
    });
}

unsigned long FPDFZoAcroFormField_GetExportValue(FPDF_DOCUMENT p_document, FPDF_ZOACROFORMFIELD p_widget,
                                                 void *p_buffer, unsigned long p_length)
{
    if (!p_document || !p_widget)
        return 0;
    return zo_engine_call(0ul, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *widget = zo_obj(p_widget);
        if (!isButtonWidget(ctx, widget))
            return 0;
        // The widget's place among its parent's Kids selects the entry of Opt: the third kid with
        // Opt [(red) (green) (blue)] exports "blue". A widget without a parent finds no position
        // and gives 0.
        pdf_obj *kids = pdf_dict_getp(ctx, widget, "Parent/Kids");
        const int count = pdf_array_len(ctx, kids);
        int position = -1;
        for (int i = 0; i < count && position < 0; ++i) {
            // Only a kid held by reference is the widget itself rather than a copy of it.
            pdf_obj *kid = pdf_array_get(ctx, kids, i);
            if (pdf_is_indirect(ctx, kid) && pdf_resolve_indirect_chain(ctx, kid) == widget)
                position = i;
        }
        pdf_obj *options = zo_dict_get_inherited(ctx, widget, PDF_NAME(Opt));
        pdf_obj *entry = pdf_array_get(ctx, options, position);
        // pdf_array_get returns null for an index outside the array, -1 included, so the lookup
        // may come before this test. An Opt shorter than Kids also ends here.
        if (position < 0 || !pdf_is_string(ctx, entry) || pdf_to_str_len(ctx, entry) == 0)
            return 0;
        return zo_text_out(ctx, entry, p_buffer, p_length);
    });
}

FPDF_BOOL FPDFZoAcroFormField_HasExportValues(FPDF_ZOACROFORMFIELD p_widget)
{
    if (!p_widget)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = zo_obj(p_widget);
        // A widget with its own T is a field in itself rather than one kid of a button field, so
        // it is ruled out. The content of Opt is not examined: an empty array gives 1, although no
        // export value can then be read.
        return isButtonWidget(ctx, widget) && !pdf_dict_get(ctx, widget, PDF_NAME(T)) &&
                       pdf_is_array(ctx, zo_dict_get_inherited(ctx, widget, PDF_NAME(Opt)))
                   ? 1
                   : 0;
    });
}

} // extern "C"

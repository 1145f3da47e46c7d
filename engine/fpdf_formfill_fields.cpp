// The form's field tree as the environment's form operations see it: terminal fields, full
// names, the field of a widget, reset and FDF export. Walks keep visited sets and a depth
// bound, so damaged trees that loop end.
#include "engine/engine_formfill.h"
#include "engine/engine_objects.h"

#include <cstdio>
#include <cstring>

namespace {

// Field trees deeper than this are damaged; their lower levels are ignored.
constexpr int FieldTreeMaxDepth = 64;

pdf_obj *formFields(fz_context *p_ctx, pdf_document *p_pdf)
{
    pdf_obj *acroForm = pdf_dict_get(p_ctx, zo_catalog(p_ctx, p_pdf), PDF_NAME(AcroForm));
    pdf_obj *fields = pdf_dict_get(p_ctx, acroForm, PDF_NAME(Fields));
    return pdf_is_array(p_ctx, fields) ? fields : nullptr;
}

// As form readers decide it: kids that carry a name or kids of their own are fields, other
// kids are the field's widgets.
bool hasFieldKids(fz_context *p_ctx, pdf_obj *p_node)
{
    pdf_obj *kids = pdf_dict_get(p_ctx, p_node, PDF_NAME(Kids));
    const int count = pdf_array_len(p_ctx, kids);
    for (int i = 0; i < count; ++i) {
        pdf_obj *kid = pdf_array_get(p_ctx, kids, i);
        if (pdf_dict_get(p_ctx, kid, PDF_NAME(T)) || pdf_dict_get(p_ctx, kid, PDF_NAME(Kids)))
            return true;
    }
    return false;
}

void collectTerminal(fz_context *p_ctx, pdf_obj *p_node, int p_depth, ZoObjectSet *p_visited,
                     std::vector<pdf_obj *> *p_out)
{
    pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_node);
    if (!pdf_is_dict(p_ctx, node) || p_depth > FieldTreeMaxDepth || !zo_object_set_insert(p_ctx, p_visited, node))
        return;
    if (!hasFieldKids(p_ctx, node)) {
        p_out->push_back(node);
        return;
    }
    pdf_obj *kids = pdf_dict_get(p_ctx, node, PDF_NAME(Kids));
    const int count = pdf_array_len(p_ctx, kids);
    for (int i = 0; i < count; ++i)
        collectTerminal(p_ctx, pdf_array_get(p_ctx, kids, i), p_depth + 1, p_visited, p_out);
}

// The full name as UTF-8: the non-empty `T` values from the top down, joined by ".".
std::string fullName(fz_context *p_ctx, pdf_obj *p_field)
{
    std::vector<std::string> parts;
    ZoObjectSet visited = {};
    fz_try(p_ctx)
    {
        for (pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_field);
             pdf_is_dict(p_ctx, node) && zo_object_set_insert(p_ctx, &visited, node) &&
             parts.size() <= static_cast<size_t>(FieldTreeMaxDepth);
             node = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, node, PDF_NAME(Parent)))) {
            pdf_obj *t = pdf_dict_get(p_ctx, node, PDF_NAME(T));
            if (pdf_is_string(p_ctx, t) && pdf_to_str_len(p_ctx, t) > 0)
                parts.emplace_back(pdf_to_text_string(p_ctx, t));
        }
    }
    fz_always(p_ctx)
    {
        zo_object_set_free(p_ctx, &visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    std::string name;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (!name.empty())
            name += '.';
        name += *part;
    }
    return name;
}

void appendObject(fz_context *p_ctx, std::string *p_out, pdf_obj *p_obj)
{
    size_t length = 0;
    char *text = pdf_sprint_obj(p_ctx, nullptr, 0, &length, p_obj, 1, 1);
    p_out->append(text, length);
    fz_free(p_ctx, text);
}

bool contains(const std::vector<pdf_obj *> &p_list, pdf_obj *p_obj)
{
    for (pdf_obj *entry : p_list) {
        if (entry == p_obj)
            return true;
    }
    return false;
}

// The fields an operation acts on: all, the listed ones (in list order, repeats kept), or all
// but them.
std::vector<pdf_obj *> selectFields(fz_context *p_ctx, pdf_document *p_pdf, bool p_useList, bool p_exclude,
                                    const std::vector<pdf_obj *> &p_fields)
{
    if (p_useList && !p_exclude)
        return p_fields;
    std::vector<pdf_obj *> all = zo_form_terminal_fields(p_ctx, p_pdf);
    if (!p_useList)
        return all;
    std::vector<pdf_obj *> kept;
    for (pdf_obj *field : all) {
        if (!contains(p_fields, field))
            kept.push_back(field);
    }
    return kept;
}

} // namespace

std::vector<pdf_obj *> zo_form_terminal_fields(fz_context *p_ctx, pdf_document *p_pdf)
{
    std::vector<pdf_obj *> result;
    pdf_obj *fields = formFields(p_ctx, p_pdf);
    ZoObjectSet visited = {};
    fz_try(p_ctx)
    {
        const int count = pdf_array_len(p_ctx, fields);
        for (int i = 0; i < count; ++i)
            collectTerminal(p_ctx, pdf_array_get(p_ctx, fields, i), 0, &visited, &result);
    }
    fz_always(p_ctx)
    {
        zo_object_set_free(p_ctx, &visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return result;
}

pdf_obj *zo_form_field_of_widget(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_widget)
{
    pdf_obj *widget = pdf_resolve_indirect_chain(p_ctx, p_widget);
    if (!pdf_is_dict(p_ctx, widget))
        return nullptr;
    const std::string name = fullName(p_ctx, widget);
    if (name.empty())
        return nullptr;
    for (pdf_obj *field : zo_form_terminal_fields(p_ctx, p_pdf)) {
        if (fullName(p_ctx, field) == name)
            return field;
    }
    return nullptr;
}

std::string zo_form_export_fdf(fz_context *p_ctx, FPDF_FORMHANDLE p_form, bool p_useList, bool p_exclude,
                               const std::vector<pdf_obj *> &p_fields)
{
    pdf_document *pdf = p_form->document->pdf;
    std::string fdf = "%FDF-1.2\n%\xE2\xE3\xCF\xD3\n";
    const size_t objectOffset = fdf.size();
    fdf += "1 0 obj\n<</FDF<</Fields[";
    for (pdf_obj *field : selectFields(p_ctx, pdf, p_useList, p_exclude, p_fields)) {
        const std::string name = fullName(p_ctx, field);
        if (name.empty())
            continue;
        fdf += "<</T";
        pdf_obj *title = pdf_new_text_string(p_ctx, name.c_str());
        fz_try(p_ctx)
        {
            appendObject(p_ctx, &fdf, title);
        }
        fz_always(p_ctx)
        {
            pdf_drop_obj(p_ctx, title);
        }
        fz_catch(p_ctx)
        {
            fz_rethrow(p_ctx);
        }
        pdf_obj *value = pdf_resolve_indirect_chain(p_ctx, zo_dict_get_inherited(p_ctx, field, PDF_NAME(V)));
        // Only plain values: a value that is a stream (rich text) or a dictionary is not data a
        // receiver can take.
        if (pdf_is_string(p_ctx, value) || pdf_is_name(p_ctx, value) || pdf_is_array(p_ctx, value) ||
            pdf_is_number(p_ctx, value)) {
            fdf += "/V";
            appendObject(p_ctx, &fdf, value);
        }
        fdf += ">>";
    }
    fdf += "]>>>>\nendobj\n";
    // A cross-reference section, so that readers need not reconstruct one.
    const size_t xrefOffset = fdf.size();
    char xref[160];
    std::snprintf(xref, sizeof xref,
                  "xref\n0 2\n0000000000 65535 f \n%010zu 00000 n \ntrailer\n<</Size 2/Root 1 0 R>>\nstartxref\n%zu\n",
                  objectOffset, xrefOffset);
    fdf += xref;
    fdf += "%%EOF\n";
    return fdf;
}

bool zo_form_reset(FPDF_FORMHANDLE p_form, bool p_useList, bool p_exclude, const std::vector<pdf_obj *> &p_fields)
{
    ZoFormBusy busy(p_form);
    ZoEngineDocument *document = p_form->document;
    // The list lives outside the engine calls: resetting a damaged field throws, and the
    // jump out of a call would skip the list's destructor.
    std::vector<pdf_obj *> fields;
    const bool selected = zo_engine_call(false, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        if (!formFields(ctx, document->pdf))
            return false;
        fields = selectFields(ctx, document->pdf, p_useList, p_exclude, p_fields);
        return true;
    });
    if (!selected)
        return false;
    for (pdf_obj *field : fields) {
        if (!zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) { pdf_field_reset(ctx, document->pdf, field); }))
            return false;
    }
    zo_document_bump_generation(document);
    zo_form_calculate(p_form);
    zo_form_note_change(p_form);
    return true;
}

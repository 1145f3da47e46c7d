// Form operations through a document's form-fill environment: widget page actions, reset,
// required-field checks, FDF export, scripts of bookmarks and links and formatted values.
#include "engine/engine_conventions.h"
#include "engine/engine_formfill.h"
#include "engine/engine_objects.h"
#include "engine_ext/fpdf_zoform.h"

#include <cstring>

namespace {

// Carries out form operations for a form handle by collecting the fields concerned and passing
// them to the form-fill layer. Reset, required-field check and FDF export share one scheme: a
// field list, a flag saying whether the list counts, and a flag that turns it into an exclusion.
// The whole-form variants pass an empty list with both flags false. Fields are gathered inside the
// engine boundary as plain pdf_obj pointers and used after it. Entry points that run scripts or
// format a value hold a ZoFormBusy on the handle while they do so.
constexpr int FieldRequired = 0x2;
// Has this meaning for button fields only, so it must be tested together with FT.
constexpr int FieldPushButton = 0x10000;

// An empty Fields array still counts as a form; a missing one, or an engine error, gives false.
bool hasForm(FPDF_FORMHANDLE p_form)
{
    if (!p_form || !p_form->document)
        return false;
    return zo_engine_call(false, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        return pdf_is_array(ctx, pdf_dict_getp(ctx, zo_catalog(ctx, p_form->document->pdf), "AcroForm/Fields"));
    });
}

// The fields the listed widgets belong to, in list order; false for a list that is missing.
bool listedFields(FPDF_FORMHANDLE p_form, FPDF_BOOL p_useList, FPDF_ZOACROFORMFIELD *p_widgets, int p_count,
                  std::vector<pdf_obj *> *p_fields)
{
    // Success with p_fields left empty: the caller passes p_useList on, so an unused list is not
    // mistaken for an empty one.
    if (!p_useList)
        return true;
    // A null pointer is fine as long as the count claims no entries; that is a valid empty list.
    if (!p_widgets && p_count > 0)
        return false;
    return zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        for (int i = 0; i < p_count; ++i) {
            // Null entries and widgets without a field are skipped, so the result can be shorter
            // than p_count. Duplicates are not removed: a field is added again for each listed
            // widget that leads to it.
            if (!p_widgets[i])
                continue;
            pdf_obj *field = zo_form_field_of_widget(ctx, p_form->document->pdf, zo_obj(p_widgets[i]));
            if (field)
                p_fields->push_back(field);
        }
    });
}

bool isEmptyValue(fz_context *p_ctx, pdf_obj *p_value)
{
    pdf_obj *value = pdf_resolve_indirect_chain(p_ctx, p_value);
    if (!value)
        return true;
    if (pdf_is_string(p_ctx, value))
        return pdf_to_str_len(p_ctx, value) == 0;
    // "Off" is the unselected state of a check box or radio button, so a required one left in that
    // state counts as empty.
    if (pdf_is_name(p_ctx, value))
        return std::strcmp(pdf_to_name(p_ctx, value), "Off") == 0 || pdf_to_name(p_ctx, value)[0] == 0;
    if (pdf_is_array(p_ctx, value))
        return pdf_array_len(p_ctx, value) == 0;
    // Other kinds, such as numbers, count as filled in.
    return false;
}

// Picks the fields to test, then looks for a required one without a value. With fields A, B and C
// and the list {B}, no list tests all three, a plain list tests B, and an excluding list tests A
// and C. An engine error also gives 0, so 0 does not prove that a value is missing.
FPDF_BOOL checkRequired(FPDF_FORMHANDLE p_form, bool p_useList, bool p_exclude, const std::vector<pdf_obj *> &p_list)
{
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        std::vector<pdf_obj *> fields = p_list;
        if (!p_useList || p_exclude) {
            fields.clear();
            for (pdf_obj *field : zo_form_terminal_fields(ctx, p_form->document->pdf)) {
                bool listed = false;
                // Fields are matched by pointer, so a list entry has to be the very object that
                // zo_form_terminal_fields returns, not an equal copy.
                for (pdf_obj *entry : p_list)
                    listed = listed || entry == field;
                if (!p_useList || !listed)
                    fields.push_back(field);
            }
        }
        for (pdf_obj *field : fields) {
            // Ff, FT and V may all sit on an ancestor in the field tree, so each is looked up with
            // inheritance.
            const int flags = pdf_to_int(ctx, zo_dict_get_inherited(ctx, field, PDF_NAME(Ff)));
            // A push button keeps no value and would fail the check every time its required bit
            // was set.
            const bool pushButton = pdf_name_eq(ctx, zo_dict_get_inherited(ctx, field, PDF_NAME(FT)), PDF_NAME(Btn)) &&
                                    (flags & FieldPushButton);
            if ((flags & FieldRequired) && !pushButton &&
                isEmptyValue(ctx, zo_dict_get_inherited(ctx, field, PDF_NAME(V))))
                return 0;
        }
        return 1;
    });
}

unsigned long exportFdf(FPDF_FORMHANDLE p_form, char *p_buffer, unsigned long p_length, bool p_useList,
                        bool p_exclude, const std::vector<pdf_obj *> &p_fields)
{
    std::string fdf;
    // The text is built completely inside the boundary and copied out afterwards, so a failed
    // export never touches the caller's buffer.
    const bool exported = zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        fdf = zo_form_export_fdf(ctx, p_form, p_useList, p_exclude, p_fields);
    });
    if (!exported)
        return 0;
    return zo_bytes_out(fdf.data(), fdf.size(), p_buffer, p_length);
}

// A result of 1 means that the action is a JavaScript action, not that its script ran: it is also
// returned when scripts are not allowed. p_owner is only tested for null.
FPDF_BOOL runObjectScript(FPDF_FORMHANDLE p_form, void *p_owner, FPDF_ACTION p_action, const char *p_type)
{
    if (!p_form || !p_form->info || !p_form->state || !p_owner || !p_action || !p_form->info->m_pJsPlatform)
        return 0;
    pdf_obj *action = nullptr;
    // A stale handle fails here, inside the boundary.
    const bool isScript = zo_engine_call(false, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        action = zo_obj(p_action);
        return pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(JavaScript)) != 0;
    });
    if (!isScript)
        return 0;
    // Taken before the script is read and held until the function returns, so it spans the whole
    // run.
    ZoFormBusy busy(p_form);
    const std::string code = zo_form_action_script(p_form, action);
    if (zo_form_js_allowed(p_form))
        zo_form_run_script(p_form, code, ZoScriptEvent{p_type, "Mouse Up", nullptr, nullptr, 0});
    return 1;
}

} // namespace

extern "C" {

void FORM_DoWidgetPageAAction(FPDF_FORMHANDLE p_form, FPDF_ZOACROFORMFIELD p_widget, int p_type)
{
    // Both tables are indexed by p_type and must stay in the same order: type 2 reads the action
    // under "PV" and reports the event "PageVisible".
    static const char *const keys[] = {"PO", "PC", "PV", "PI"};
    static const char *const names[] = {"PageOpen", "PageClose", "PageVisible", "PageInvisible"};
    if (!p_form || !p_widget || p_type < 0 || p_type > 3 || !hasForm(p_form))
        return;
    pdf_obj *field = nullptr;
    pdf_obj *action = zo_engine_call<pdf_obj *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> pdf_obj * {
        pdf_obj *widget = zo_obj(p_widget);
        if (!pdf_name_eq(ctx, pdf_dict_get(ctx, widget, PDF_NAME(Type)), PDF_NAME(Annot)) ||
            !pdf_name_eq(ctx, pdf_dict_get(ctx, widget, PDF_NAME(Subtype)), PDF_NAME(Widget)))
            return nullptr;
        field = zo_form_field_of_widget(ctx, p_form->document->pdf, widget);
        if (!field)
            return nullptr;
        return pdf_dict_gets(ctx, pdf_dict_get(ctx, widget, PDF_NAME(AA)), keys[p_type]);
    });
    ZoFormBusy busy(p_form);
    // An action is returned only after field was set, so the event always carries a field here.
    if (action)
        zo_form_dispatch(p_form, action, ZoScriptEvent{"Field", names[p_type], field, "", 0});
}

FPDF_BOOL FORM_ResetForm(FPDF_FORMHANDLE p_form)
{
    if (!p_form || !p_form->state)
        return 0;
    return zo_form_reset(p_form, false, false, std::vector<pdf_obj *>()) ? 1 : 0;
}

FPDF_BOOL FORM_DoResetFormAction(FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
{
    if (!p_form || !p_form->state || !p_action || !hasForm(p_form))
        return 0;
    bool useList = false;
    bool exclude = false;
    std::vector<pdf_obj *> fields;
    const bool read = zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *action = zo_obj(p_action);
        pdf_obj *list = pdf_dict_get(ctx, action, PDF_NAME(Fields));
        // Without a Fields array the action covers the whole form, and Flags is not read at all.
        if (!pdf_is_array(ctx, list))
            return;
        useList = true;
        // The lowest bit of Flags turns the list into an exclusion: 1 spares the listed fields,
        // while 0 or a missing entry selects them.
        exclude = pdf_dict_get_int(ctx, action, PDF_NAME(Flags)) & 1;
        fields = zo_form_action_fields(ctx, p_form->document->pdf, list);
    });
    // Must stop here: after an error useList may still be false, and going on would reset the
    // whole form instead of the chosen fields.
    if (!read)
        return 0;
    return zo_form_reset(p_form, useList, exclude, fields) ? 1 : 0;
}

FPDF_BOOL FORM_ResetFields(FPDF_FORMHANDLE p_form, FPDF_BOOL p_useList, FPDF_BOOL p_exclude,
                           FPDF_ZOACROFORMFIELD *p_widgets, int p_count)
{
    std::vector<pdf_obj *> fields;
    if (!p_form || !p_form->state || !listedFields(p_form, p_useList, p_widgets, p_count, &fields))
        return 0;
    // Exclusion applies only together with a list; without one p_exclude is dropped. A list whose
    // entries were all skipped is still passed as a list in use.
    return zo_form_reset(p_form, p_useList != 0, p_useList && p_exclude, fields) ? 1 : 0;
}

FPDF_BOOL FORM_CheckRequiredFields(FPDF_FORMHANDLE p_form)
{
    // A document without form fields gives 0, the same answer as a missing value.
    if (!hasForm(p_form))
        return 0;
    return checkRequired(p_form, false, false, std::vector<pdf_obj *>());
}

FPDF_BOOL FORM_CheckListedRequiredFields(FPDF_FORMHANDLE p_form, FPDF_BOOL p_useList, FPDF_BOOL p_exclude,
                                         FPDF_ZOACROFORMFIELD *p_widgets, int p_count)
{
    std::vector<pdf_obj *> fields;
    if (!hasForm(p_form) || !listedFields(p_form, p_useList, p_widgets, p_count, &fields))
        return 0;
    return checkRequired(p_form, p_useList != 0, p_useList && p_exclude, fields);
}

unsigned long FORM_ExportFormToFDF(FPDF_FORMHANDLE p_form, char *p_buffer, unsigned long p_length)
{
    if (!hasForm(p_form))
        return 0;
    return exportFdf(p_form, p_buffer, p_length, false, false, std::vector<pdf_obj *>());
}

unsigned long FORM_ExportFieldsToFDF(FPDF_FORMHANDLE p_form, char *p_buffer, unsigned long p_length,
                                     FPDF_BOOL p_useList, FPDF_BOOL p_exclude, FPDF_ZOACROFORMFIELD *p_widgets,
                                     int p_count)
{
    std::vector<pdf_obj *> fields;
    if (!hasForm(p_form) || !listedFields(p_form, p_useList, p_widgets, p_count, &fields))
        return 0;
    return exportFdf(p_form, p_buffer, p_length, p_useList != 0, p_useList && p_exclude, fields);
}

FPDF_BOOL FORM_DoBookmarkJavaScriptAction(FPDF_FORMHANDLE p_form, FPDF_BOOKMARK p_bookmark, FPDF_ACTION p_action)
{
    return runObjectScript(p_form, p_bookmark, p_action, "Bookmark");
}

FPDF_BOOL FORM_DoLinkJavaScriptAction(FPDF_FORMHANDLE p_form, FPDF_LINK p_link, FPDF_ACTION p_action)
{
    return runObjectScript(p_form, p_link, p_action, "Link");
}

unsigned long FPDFZoAcroFormField_GetFormattedValue(FPDF_FORMHANDLE p_form, FPDF_ZOACROFORMFIELD p_field,
                                                    void *p_buffer, unsigned long p_length)
{
    if (!p_form || !p_field)
        return 0;
    ZoFormBusy busy(p_form);
    const std::string value = zo_form_formatted_value(p_form, zo_obj(p_field));
    const std::vector<unsigned short> units = zo_form_utf16(value);
    // The last unit is left out of the length, so three units pass on two. The vector must hold at
    // least one, or the subtraction would wrap round.
    return zo_utf16_out(units.data(), units.size() - 1, p_buffer, p_length);
}

} // extern "C"

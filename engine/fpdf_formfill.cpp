// The form-fill environment of a document: the host's callback record bound to the document,
// the document's and pages' own actions, calculation and formatting behind the JavaScript
// question, and the drawing of form fields.
#include "engine/engine_formfill.h"
#include "engine/engine_objects.h"
#include "engine/engine_render.h"
#include "engine/fpdf_formfill.h"

#include <algorithm>
#include <cstdlib>

namespace {

// FPDFDOC_InitFormFillEnvironment compares the host's record with this for equality, so a record
// with a lower or a higher version is refused alike.
constexpr int FormFillInfoVersion = 2;

// Document-level scripts in name-tree order.
int collectDocumentScript(fz_context *, pdf_obj *, pdf_obj *p_value, void *p_user)
{
    // p_user is the vector that FORM_DoDocumentJSAction passes to the tree walk. Appending in
    // visiting order is what keeps the scripts in tree order.
    static_cast<std::vector<pdf_obj *> *>(p_user)->push_back(p_value);
    return 0;
}

// Looks up an action below p_owner by a slash-separated path such as "AA/WC" and dispatches it.
// The lookup finishes before the dispatch, so the action runs outside this engine call. A missing
// entry gives null and nothing happens.
void runPath(FPDF_FORMHANDLE p_form, pdf_obj *p_owner, const char *p_path, const ZoScriptEvent &p_event)
{
    pdf_obj *action = zo_engine_call<pdf_obj *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        return pdf_dict_getp(ctx, p_owner, p_path);
    });
    if (action)
        zo_form_dispatch(p_form, action, p_event);
}

pdf_obj *catalogOf(FPDF_FORMHANDLE p_form)
{
    return zo_engine_call<pdf_obj *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        return zo_catalog(ctx, p_form->document->pdf);
    });
}

// A handle passes only with both the host's record and the state present, since the callers go on
// to use both without testing them again.
bool usable(FPDF_FORMHANDLE p_handle)
{
    return p_handle && p_handle->info && p_handle->state;
}

} // namespace

// A null form, or one without state, is accepted and makes the guard do nothing, so callers need
// no test of their own.
ZoFormBusy::ZoFormBusy(FPDF_FORMHANDLE p_form) : form(p_form && p_form->state ? p_form : nullptr)
{
    if (form)
        ++form->state->busy;
}

// Guards nest, and only the last one to end carries out a postponed exit: with two alive, the
// inner one takes the count from 2 to 1 and leaves the environment alone. When the exit does run
// here the handle is freed, so nothing after the guard's scope may use it unless an exit has been
// ruled out.
ZoFormBusy::~ZoFormBusy()
{
    if (form && --form->state->busy == 0 && form->state->exitPending)
        FPDFDOC_ExitFormFillEnvironment(form);
}

// Works in two phases: the scripts are first gathered in the order given by the form's CO array,
// then run one by one outside that engine call. With no scripts the host is not asked about
// JavaScript at all.
void zo_form_calculate(FPDF_FORMHANDLE p_form)
{
    if (!usable(p_form))
        return;
    struct Calculation
    {
        pdf_obj *field;
        std::string script;
    };
    std::vector<Calculation> calculations;
    pdf_document *pdf = p_form->document->pdf;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *order = pdf_dict_getp(ctx, zo_catalog(ctx, pdf), "AcroForm/CO");
        // A missing or non-array CO has length 0, so the loop simply doesn't run.
        const int count = pdf_array_len(ctx, order);
        for (int i = 0; i < count; ++i) {
            pdf_obj *field = pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, order, i));
            pdf_obj *type = zo_dict_get_inherited(ctx, field, PDF_NAME(FT));
            // Only text and choice fields are calculated. The type may come from a parent field,
            // hence the inherited lookup.
            if (!pdf_name_eq(ctx, type, PDF_NAME(Tx)) && !pdf_name_eq(ctx, type, PDF_NAME(Ch)))
                continue;
            pdf_obj *js = pdf_dict_getp(ctx, field, "AA/C/JS");
            if (!js)
                continue;
            // The script may be stored as a string or as a stream. The returned buffer is the
            // caller's, so it is copied and then freed.
            char *text = pdf_load_stream_or_string_as_utf8(ctx, js);
            std::string script = text;
            fz_free(ctx, text);
            if (!script.empty())
                calculations.push_back(Calculation{field, script});
        }
    });
    // One question per pass: its answer holds for every field of the pass.
    if (calculations.empty() || !zo_form_js_allowed(p_form))
        return;
    for (const Calculation &calculation : calculations) {
        // Read just before the field's own script rather than while gathering, because an earlier
        // script in the pass may already have changed the value.
        std::string oldValue;
        zo_engine_run(FPDF_ERR_UNKNOWN,
                      [&](fz_context *ctx) { oldValue = pdf_field_value(ctx, calculation.field); });
        bool rc = true;
        std::string newValue;
        // Nothing is written when the script didn't run, when it set rc to false, or when the
        // result equals the old value. A field at "12" that calculates to "12" therefore causes no
        // generation bump and no change note.
        if (!zo_form_run_script(p_form, calculation.script,
                                ZoScriptEvent{"Field", "Calculate", calculation.field, oldValue.c_str(), 0}, &rc,
                                &newValue) ||
            !rc || newValue == oldValue)
            continue;
        const bool changed = zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
            // The last argument tells MuPDF to skip its own trigger events, so this write doesn't
            // set off the field's scripts a second time.
            pdf_set_field_value(ctx, pdf, calculation.field, newValue.c_str(), 1);
        });
        if (changed) {
            zo_document_bump_generation(p_form->document);
            zo_form_note_change(p_form);
        }
    }
}

// Returns the text to display and leaves the stored value alone. The raw value is the fallback
// when there is no format script, no usable environment, no permission, or when the script fails
// or rejects.
std::string zo_form_formatted_value(FPDF_FORMHANDLE p_form, pdf_obj *p_field)
{
    std::string raw;
    std::string script;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        raw = pdf_field_value(ctx, p_field);
        // Unlike the calculation script, the format script may be inherited from a parent field.
        pdf_obj *js = pdf_dict_getp_inheritable(ctx, p_field, "AA/F/JS");
        if (js) {
            char *text = pdf_load_stream_or_string_as_utf8(ctx, js);
            script = text;
            fz_free(ctx, text);
        }
    });
    if (script.empty() || !usable(p_form) || !zo_form_js_allowed(p_form))
        return raw;
    bool rc = true;
    std::string formatted;
    if (!zo_form_run_script(p_form, script, ZoScriptEvent{"Field", "Format", p_field, raw.c_str(), 0}, &rc,
                            &formatted) ||
        !rc)
        return raw;
    return formatted;
}

extern "C" {

FPDF_FORMHANDLE FPDFDOC_InitFormFillEnvironment(FPDF_DOCUMENT p_document, FPDF_FORMFILLINFO *p_formInfo)
{
    if (!p_document || !p_formInfo || p_formInfo->version != FormFillInfoVersion)
        return nullptr;
    // The handle is plain zeroed memory and must go back through std::free, as
    // FPDFDOC_ExitFormFillEnvironment does. The C++ state is a separate object made with new.
    auto *handle = static_cast<ZoEngineFormHandle *>(std::calloc(1, sizeof(ZoEngineFormHandle)));
    if (!handle)
        return nullptr;
    handle->document = p_document;
    handle->info = p_formInfo;
    handle->state = new ZoFormState;
    zo_form_state_attach(handle);
    p_document->form = handle;
    // The environment is released by its own call, perhaps after the document's handle.
    zo_document_keep(p_document);
    return handle;
}

void FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE p_handle)
{
    if (!p_handle)
        return;
    // While a guard is alive, code further up the stack still uses the handle. The exit is only
    // noted here, and the last ZoFormBusy calls this function again once the count is 0.
    if (p_handle->state && p_handle->state->busy > 0) {
        p_handle->state->exitPending = true;
        return;
    }
    zo_form_state_release(p_handle);
    ZoEngineDocument *document = p_handle->document;
    // A later environment may have taken this place in the document, and its pointer must not be
    // cleared.
    if (document->form == p_handle) {
        document->form = nullptr;
        // The focus and the highlighting go with the environment.
        zo_document_bump_form_layer(document);
    }
    // Taken out before the handle is freed, because Release is called last and needs the record.
    FPDF_FORMFILLINFO *info = p_handle->info;
    std::free(p_handle);
    zo_document_release(document);
    if (info && info->Release)
        info->Release(info);
}

void FORM_DoDocumentJSAction(FPDF_FORMHANDLE p_handle)
{
    if (!usable(p_handle))
        return;
    ZoFormBusy busy(p_handle);
    std::vector<pdf_obj *> actions;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *tree = pdf_dict_getp(ctx, zo_catalog(ctx, p_handle->document->pdf), "Names/JavaScript");
        zo_walk_name_tree(ctx, tree, collectDocumentScript, &actions);
    });
    for (pdf_obj *action : actions) {
        // Only JavaScript actions: a document-level entry of another kind is not a script.
        const bool isScript = zo_engine_call(false, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
            // An entry without an S key counts as JavaScript; one naming another action type is
            // skipped.
            pdf_obj *s = pdf_dict_get(ctx, action, PDF_NAME(S));
            return !s || pdf_name_eq(ctx, s, PDF_NAME(JavaScript));
        });
        if (!isScript)
            continue;
        const std::string code = zo_form_action_script(p_handle, action);
        if (!code.empty() && zo_form_js_allowed(p_handle))
            zo_form_run_script(p_handle, code, ZoScriptEvent{"Doc", "Open", nullptr, nullptr, 0});
    }
}

void FORM_DoDocumentOpenAction(FPDF_FORMHANDLE p_handle)
{
    if (!usable(p_handle))
        return;
    ZoFormBusy busy(p_handle);
    pdf_obj *catalog = catalogOf(p_handle);
    pdf_obj *action = zo_engine_call<pdf_obj *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> pdf_obj * {
        pdf_obj *open = pdf_dict_gets(ctx, catalog, "OpenAction");
        return pdf_is_dict(ctx, open) ? open : nullptr;
    });
    if (action)
        zo_form_dispatch(p_handle, action, ZoScriptEvent{"Doc", "Open", nullptr, nullptr, 0});
}

void FORM_DoDocumentAAction(FPDF_FORMHANDLE p_handle, int p_aaType)
{
    // Both tables are indexed by the type's distance from FPDFDOC_AACTION_WC and must keep the
    // order of those constants: 0x13 gives index 3, which is "AA/WP" and "WillPrint".
    static const char *const paths[] = {"AA/WC", "AA/WS", "AA/DS", "AA/WP", "AA/DP"};
    static const char *const names[] = {"WillClose", "WillSave", "DidSave", "WillPrint", "DidPrint"};
    if (!usable(p_handle) || p_aaType < FPDFDOC_AACTION_WC || p_aaType > FPDFDOC_AACTION_DP)
        return;
    const int index = p_aaType - FPDFDOC_AACTION_WC;
    ZoFormBusy busy(p_handle);
    runPath(p_handle, catalogOf(p_handle), paths[index], ZoScriptEvent{"Doc", names[index], nullptr, nullptr, 0});
}

void FORM_DoPageAAction(FPDF_PAGE p_page, FPDF_FORMHANDLE p_handle, int p_aaType)
{
    if (!usable(p_handle) || !p_page || p_page->document != p_handle->document ||
        (p_aaType != FPDFPAGE_AACTION_OPEN && p_aaType != FPDFPAGE_AACTION_CLOSE))
        return;
    const bool open = p_aaType == FPDFPAGE_AACTION_OPEN;
    ZoFormBusy busy(p_handle);
    runPath(p_handle, p_page->object, open ? "AA/O" : "AA/C",
            ZoScriptEvent{"Page", open ? "Open" : "Close", nullptr, nullptr, 0});
}

void FORM_OnAfterLoadPage(FPDF_PAGE p_page, FPDF_FORMHANDLE p_handle)
{
    if (!usable(p_handle) || !p_page || p_page->document != p_handle->document)
        return;
    std::vector<FPDF_PAGE> &pages = p_handle->state->pages;
    // A page reported twice is listed once, but its passwords are masked on each call.
    if (std::find(pages.begin(), pages.end(), p_page) == pages.end())
        pages.push_back(p_page);
    zo_form_mask_passwords(p_handle, p_page);
}

void FORM_OnBeforeClosePage(FPDF_PAGE p_page, FPDF_FORMHANDLE p_handle)
{
    if (!usable(p_handle))
        return;
    // The field in focus on a closing page commits its value and loses the focus.
    if (p_page && p_handle->state->filler.focus.page == p_page) {
        // Copied out while the guard still holds the environment. The guard's destructor may free
        // the handle, after which exitPending could no longer be read.
        bool exiting = false;
        {
            ZoFormBusy busy(p_handle);
            FORM_ForceToKillFocus(p_handle);
            exiting = p_handle->state->exitPending;
        }
        // The host ended the environment from a callback: it is gone now.
        if (exiting)
            return;
    }
    std::vector<FPDF_PAGE> &pages = p_handle->state->pages;
    // Removing a page that was never listed changes nothing.
    pages.erase(std::remove(pages.begin(), pages.end(), p_page), pages.end());
}

void FPDF_FFLDraw(FPDF_FORMHANDLE p_handle, FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY,
                  int p_sizeX, int p_sizeY, int p_rotate, int p_flags)
{
    if (!p_handle || !p_page || p_page->document != p_handle->document)
        return;
    // Shares the page renderer, with ZoRenderWidgets selecting what is drawn, so placement and
    // rotation are passed on unchanged.
    zo_render_page(p_bitmap, p_page, p_startX, p_startY, p_sizeX, p_sizeY, p_rotate, p_flags, ZoRenderWidgets);
}

} // extern "C"

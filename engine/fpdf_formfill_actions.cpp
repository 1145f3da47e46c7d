// The action dispatcher: every action the environment runs on its own (open action, document
// and page additional actions, field actions and their `Next` chains) goes to the host's
// callback of its kind, JavaScript through the gate. MuPDF's own action runner is never used:
// it runs scripts and resets forms without asking and ignores every other kind.
#include "engine/engine_formfill.h"
#include "engine/engine_objects.h"

#include <cctype>
#include <cstring>

namespace {

// A chain longer than this is damaged or hostile; the rest is not run.
constexpr int MaxChainActions = 1000;
// Depth counts levels of recursion, so a straight run of `Next` dictionaries ends after 65 actions
// (depths 0 to 64). The limit of 1000 matters for wide `Next` arrays, whose entries sit two levels
// below the action that holds them.
constexpr int MaxChainDepth = 64;

// `Other` stands for a missing or unlisted `S`; it falls to the default case of both switches in
// runOne, so no callback runs.
enum class Kind
{
    Other,
    GoTo,
    GoToR,
    Launch,
    ResetForm,
    Uri,
    Hide,
    Named,
    SubmitForm,
    JavaScript
};

// Appends actions in the order they run: an action, then its `Next`, and an array entry's own
// chain before the following entry. A with `Next` [B C], where B has `Next` D, gives A, B, D, C.
void collectChain(fz_context *p_ctx, pdf_obj *p_node, int p_depth, ZoObjectSet *p_visited,
                  std::vector<pdf_obj *> *p_out)
{
    pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_node);
    if (p_depth > MaxChainDepth || static_cast<int>(p_out->size()) >= MaxChainActions)
        return;
    if (pdf_is_array(p_ctx, node)) {
        // Arrays enter the visited set as well, because an array that contains itself would
        // otherwise branch again at each level down to the depth limit.
        if (!zo_object_set_insert(p_ctx, p_visited, node))
            return;
        const int count = pdf_array_len(p_ctx, node);
        for (int i = 0; i < count; ++i)
            collectChain(p_ctx, pdf_array_get(p_ctx, node, i), p_depth + 1, p_visited, p_out);
        return;
    }
    // Each action of a chain runs at most once, however its `Next` entries loop.
    if (!pdf_is_dict(p_ctx, node) || !zo_object_set_insert(p_ctx, p_visited, node))
        return;
    // The reference keeps the action alive while earlier actions of the chain run and perhaps edit
    // the document; zo_form_dispatch drops it at the end.
    p_out->push_back(pdf_keep_obj(p_ctx, node));
    collectChain(p_ctx, pdf_dict_get(p_ctx, node, PDF_NAME(Next)), p_depth + 1, p_visited, p_out);
}

Kind kindOf(fz_context *p_ctx, pdf_obj *p_action)
{
    struct Entry
    {
        const char *name;
        Kind kind;
    };
    static const Entry entries[] = {{"GoTo", Kind::GoTo},           {"GoToR", Kind::GoToR},
                                    {"Launch", Kind::Launch},       {"ResetForm", Kind::ResetForm},
                                    {"URI", Kind::Uri},             {"Hide", Kind::Hide},
                                    {"Named", Kind::Named},         {"SubmitForm", Kind::SubmitForm},
                                    {"JavaScript", Kind::JavaScript}};
    // The comparison is exact and case-sensitive, and a value of `S` that is not a name counts as
    // `Other`.
    pdf_obj *s = pdf_dict_get(p_ctx, p_action, PDF_NAME(S));
    if (!pdf_is_name(p_ctx, s))
        return Kind::Other;
    const char *name = pdf_to_name(p_ctx, s);
    for (const Entry &entry : entries) {
        if (std::strcmp(name, entry.name) == 0)
            return entry.kind;
    }
    return Kind::Other;
}

bool hasScheme(const std::string &p_uri)
{
    // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    if (p_uri.empty() || !std::isalpha(static_cast<unsigned char>(p_uri[0])))
        return false;
    // A colon must come before any character a scheme cannot hold: "mailto:x" has a scheme,
    // "page.html" ends without a colon, and "a/b:c" stops at the slash.
    for (char c : p_uri) {
        if (c == ':')
            return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

std::string bytesOf(fz_context *p_ctx, pdf_obj *p_obj)
{
    if (pdf_is_name(p_ctx, p_obj))
        return pdf_to_name(p_ctx, p_obj);
    // Built from pointer and length, so a string with a zero byte inside is copied whole.
    if (pdf_is_string(p_ctx, p_obj))
        return std::string(pdf_to_str_buf(p_ctx, p_obj), pdf_to_str_len(p_ctx, p_obj));
    return std::string();
}

// The widgets a `Hide` action's `T` names: annotation dictionaries, or fields by full name
// (their widgets: the field itself or its kids).
void hideTargets(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_t, std::vector<pdf_obj *> *p_out)
{
    std::vector<pdf_obj *> entries;
    pdf_obj *t = pdf_resolve_indirect_chain(p_ctx, p_t);
    if (pdf_is_array(p_ctx, t)) {
        const int count = pdf_array_len(p_ctx, t);
        for (int i = 0; i < count && i < MaxChainActions; ++i)
            entries.push_back(pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, t, i)));
    } else if (t) {
        entries.push_back(t);
    }
    pdf_obj *fields = pdf_dict_getp(p_ctx, zo_catalog(p_ctx, p_pdf), "AcroForm/Fields");
    for (pdf_obj *entry : entries) {
        pdf_obj *target = entry;
        if (pdf_is_string(p_ctx, entry))
            target = pdf_lookup_field(p_ctx, fields, pdf_to_text_string(p_ctx, entry));
        if (!pdf_is_dict(p_ctx, target))
            continue;
        // A target with a `Kids` array is replaced by its direct kids; one without it is taken to
        // be the widget itself.
        pdf_obj *kids = pdf_dict_get(p_ctx, target, PDF_NAME(Kids));
        if (pdf_is_array(p_ctx, kids)) {
            const int count = pdf_array_len(p_ctx, kids);
            for (int i = 0; i < count && i < MaxChainActions; ++i)
                p_out->push_back(pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, kids, i)));
        } else {
            p_out->push_back(target);
        }
    }
}

// Sets or clears the Hidden flag; true when some widget's visibility changed.
bool runHide(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_action)
{
    // A missing `H` means hide, so the key's presence is tested before its value is read.
    const bool hide = !pdf_dict_get(p_ctx, p_action, PDF_NAME(H)) || pdf_dict_get_bool(p_ctx, p_action, PDF_NAME(H));
    std::vector<pdf_obj *> targets;
    hideTargets(p_ctx, p_pdf, pdf_dict_get(p_ctx, p_action, PDF_NAME(T)), &targets);
    bool changed = false;
    for (pdf_obj *widget : targets) {
        if (!pdf_is_dict(p_ctx, widget))
            continue;
        const int flags = pdf_dict_get_int(p_ctx, widget, PDF_NAME(F));
        const int wanted = hide ? (flags | PDF_ANNOT_IS_HIDDEN) : (flags & ~PDF_ANNOT_IS_HIDDEN);
        // Writing just the real differences keeps `changed` false for a repeated action, and
        // runOne then reports no edit. With `F` 4, hiding gives 6 and showing again gives 4.
        if (wanted != flags) {
            pdf_dict_put_int(p_ctx, widget, PDF_NAME(F), wanted);
            changed = true;
        }
    }
    return changed;
}

// Whether p_node is p_field or one of its ancestors.
bool isUnder(fz_context *p_ctx, pdf_obj *p_field, pdf_obj *p_node)
{
    ZoObjectSet visited = {};
    bool under = false;
    fz_var(under);
    fz_try(p_ctx)
    {
        // The visited set ends the climb when `Parent` links loop. Nodes are compared by pointer,
        // so the caller must pass both dictionaries already resolved.
        for (pdf_obj *node = p_field; pdf_is_dict(p_ctx, node) && zo_object_set_insert(p_ctx, &visited, node);
             node = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, node, PDF_NAME(Parent)))) {
            if (node == p_node) {
                under = true;
                // This leaves just the inner loop. A return from inside fz_try would skip the
                // cleanup and leave MuPDF's exception stack unbalanced.
                break;
            }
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
    return under;
}

} // namespace

std::vector<pdf_obj *> zo_form_action_fields(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_list)
{
    std::vector<pdf_obj *> result;
    pdf_obj *fields = pdf_dict_getp(p_ctx, zo_catalog(p_ctx, p_pdf), "AcroForm/Fields");
    const std::vector<pdf_obj *> terminal = zo_form_terminal_fields(p_ctx, p_pdf);
    const int count = pdf_array_len(p_ctx, p_list);
    for (int i = 0; i < count; ++i) {
        pdf_obj *entry = pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, p_list, i));
        pdf_obj *named = pdf_is_string(p_ctx, entry) ? pdf_lookup_field(p_ctx, fields, pdf_to_text_string(p_ctx, entry))
                                                     : entry;
        // The lookup may yield a reference, and isUnder compares pointers, so the entry is
        // resolved once more before use.
        named = pdf_resolve_indirect_chain(p_ctx, named);
        if (!pdf_is_dict(p_ctx, named))
            continue;
        // A name may stand for a whole subtree: every terminal field at or under it.
        for (pdf_obj *field : terminal) {
            // A list entry "address" selects address.street and address.city alike. Two entries
            // that cover the same field add it twice.
            if (isUnder(p_ctx, field, named))
                result.push_back(field);
        }
    }
    return result;
}

namespace {

// What one action asks of the host, read inside the boundary.
struct ActionRequest
{
    Kind kind = Kind::Other;
    // The URI, the action's name or the submit address, depending on `kind`.
    std::string text;
    std::string fdf;
    bool changed = false;
};

// Works in two steps: the engine call reads what the action needs into `request`, then the host's
// callback or the script runs after that call has ended, so a host that calls back into the engine
// does not do so from inside it.
void runOne(FPDF_FORMHANDLE p_form, pdf_obj *p_action, const ZoScriptEvent &p_event)
{
    FPDF_FORMFILLINFO *info = p_form->info;
    ZoEngineDocument *document = p_form->document;
    ActionRequest request;
    FPDF_ACTION action = nullptr;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        // The host's callbacks receive a checked handle, as every reader of actions does.
        action = zo_action_handle(ctx, p_action);
        // Until this line the kind is `Other`, so a throw while the handle is made leads to no
        // callback.
        request.kind = kindOf(ctx, p_action);
        switch (request.kind) {
        case Kind::Uri: {
            request.text = bytesOf(ctx, pdf_dict_get(ctx, p_action, PDF_NAME(URI)));
            if (!hasScheme(request.text)) {
                // Without a `Base` entry bytesOf yields an empty string and the relative URI goes
                // to the host as it stands.
                pdf_obj *base = pdf_dict_getp(ctx, zo_catalog(ctx, document->pdf), "URI/Base");
                request.text = bytesOf(ctx, base) + request.text;
            }
            break;
        }
        case Kind::Named:
            request.text = bytesOf(ctx, pdf_dict_get(ctx, p_action, PDF_NAME(N)));
            break;
        case Kind::Hide:
            request.changed = runHide(ctx, document->pdf, p_action);
            break;
        case Kind::SubmitForm: {
            pdf_obj *file = pdf_dict_get(ctx, p_action, PDF_NAME(F));
            // The target may be a plain string or a file specification dictionary, where `UF` is
            // preferred to `F`.
            if (pdf_is_dict(ctx, file))
                file = pdf_dict_get(ctx, file, PDF_NAME(UF)) ? pdf_dict_get(ctx, file, PDF_NAME(UF))
                                                             : pdf_dict_get(ctx, file, PDF_NAME(F));
            request.text = pdf_is_string(ctx, file) ? pdf_to_text_string(ctx, file) : "";
            pdf_obj *list = pdf_dict_get(ctx, p_action, PDF_NAME(Fields));
            const bool exclude = pdf_dict_get_int(ctx, p_action, PDF_NAME(Flags)) & 1;
            // No `Fields` entry exports the whole form; with one, the lowest bit of `Flags`
            // decides whether the listed fields are the ones sent or the ones left out.
            request.fdf = zo_form_export_fdf(ctx, p_form, list != nullptr, exclude,
                                             list ? zo_form_action_fields(ctx, document->pdf, list) : std::vector<pdf_obj *>());
            break;
        }
        default:
            break;
        }
    });
    if (request.changed) {
        zo_document_bump_generation(document);
        zo_form_note_change(p_form);
    }

    switch (request.kind) {
    case Kind::GoTo:
        if (info->FFI_ExecuteGoToAction)
            info->FFI_ExecuteGoToAction(info, action);
        break;
    case Kind::GoToR:
        if (info->FFI_ExecuteRemoteGoToAction)
            info->FFI_ExecuteRemoteGoToAction(info, action);
        break;
    case Kind::Launch:
        if (info->FFI_ExecuteLaunchAction)
            info->FFI_ExecuteLaunchAction(info, action);
        break;
    case Kind::ResetForm:
        // The host decides and resets through FORM_DoResetFormAction.
        if (info->FFI_ExecuteResetFormAction)
            info->FFI_ExecuteResetFormAction(info, action);
        break;
    case Kind::Uri:
        // The later member is read only when the host's structure declares version 2 or above,
        // since an older host may not have filled it in.
        if (info->version >= 2 && info->FFI_DoURIActionWithKeyboardModifier)
            info->FFI_DoURIActionWithKeyboardModifier(info, request.text.c_str(), p_event.modifiers);
        else if (info->FFI_DoURIAction)
            info->FFI_DoURIAction(info, request.text.c_str());
        break;
    case Kind::Named:
        if (info->FFI_ExecuteNamedAction)
            info->FFI_ExecuteNamedAction(info, request.text.c_str());
        break;
    case Kind::SubmitForm: {
        // Form data leaves only through the host, which decides and asks.
        IPDF_JSPLATFORM *platform = info->m_pJsPlatform;
        if (platform && platform->Doc_submitForm) {
            std::vector<unsigned short> url = zo_form_utf16(request.text);
            // The length goes along because the FDF header holds raw binary bytes; the address is
            // a terminated UTF-16 string.
            platform->Doc_submitForm(platform, &request.fdf[0], static_cast<int>(request.fdf.size()), url.data());
        }
        break;
    }
    case Kind::JavaScript: {
        // The gate is asked only when there is code to run.
        const std::string code = zo_form_action_script(p_form, p_action);
        if (!code.empty() && zo_form_js_allowed(p_form))
            zo_form_run_script(p_form, code, p_event);
        break;
    }
    default:
        break;
    }
}

} // namespace

void zo_form_dispatch(FPDF_FORMHANDLE p_form, pdf_obj *p_action, const ZoScriptEvent &p_event)
{
    if (!p_form || !p_form->info || !p_action)
        return;
    // The whole chain is collected before its first action runs, so a script that edits `Next`
    // does not alter the current run. The vector lives outside the engine call, so references
    // gathered before a throw are still dropped below.
    std::vector<pdf_obj *> chain;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        ZoObjectSet visited = {};
        fz_try(ctx)
        {
            collectChain(ctx, p_action, 0, &visited, &chain);
        }
        fz_always(ctx)
        {
            zo_object_set_free(ctx, &visited);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
    });
    for (pdf_obj *action : chain)
        runOne(p_form, action, p_event);
    fz_context *ctx = zo_engine_release_context();
    for (pdf_obj *action : chain)
        pdf_drop_obj(ctx, action);
}

// The JavaScript gate: form scripts run on MuPDF's interpreter (MuJS), but only here, on the
// caller's thread, after the host said yes, with a time limit, and with what form scripts
// commonly need added (viewer type, response, beep, timers, submission, page number, path,
// file choice). MuPDF's interpreter is attached to its document only while one of our runs
// lasts, so page loads, value changes and appearance synthesis never run a script.
#include "engine/engine_formfill.h"
#include "engine/engine_objects.h"
#include "engine/engine_scripttrap.h"

#include <mujs.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>

// mujs.h's js_try hands setjmp a void pointer, which C++ does not convert.
#define ZO_JS_TRY(J) setjmp(static_cast<struct __jmp_buf_tag *>(js_savetry(J)))

namespace {

// MuPDF 1.21.1 keeps the interpreter behind an opaque `pdf_js`; this is its layout there
// (source/pdf/pdf-js.c). The configure step pins 1.21.1, and the layout is checked against
// known values before use.
struct MuPdfJsLayout
{
    fz_context *ctx;
    pdf_document *doc;
    // Refilled at the start of each run with the catalog's AcroForm/Fields entry; borrowed from
    // the document, so it is not dropped here.
    pdf_obj *form;
    js_State *imp;
    void *console;
    void *consoleUser;
};

const char *const ViewerType = "Paperlynx Viewer";
const char *const TimeLimitMessage = "The script ran too long and was stopped.";
const char *const ScriptErrorTitle = "JavaScript";
// Room for an answer of app.response (the host's input box takes 2048 characters).
constexpr int ResponseCapacity = 2 * 4096;
// Room for a path from Doc_getFilePath or Field_browse.
constexpr int PathCapacity = 4 * 4096;

// One running timer, stored in g_timers under the id the host returned. The same id is also kept
// in the form's own state->timers, and both records have to be added and removed together.
struct Timer
{
    FPDF_FORMHANDLE form;
    std::string script;
    bool repeat;
};

// Attached form environments. formOf searches this list to get from an interpreter back to its
// form, and FORM_ZoRunPendingScriptTask walks it in turn.
std::vector<FPDF_FORMHANDLE> g_forms;
std::map<int, Timer> g_timers;
// Where the next search for a waiting task starts. It may lie past the end of g_forms, so it is
// reduced modulo the list's size before use.
size_t g_nextForm = 0;
int g_timeLimitMs = ZoScriptTimeLimitMs;
void (*g_taskNotifier)(void) = nullptr;

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

js_State *stateOf(pdf_js *p_js)
{
    return reinterpret_cast<MuPdfJsLayout *>(p_js)->imp;
}

// Natives receive only the interpreter state, so the form is found by comparing it with the
// interpreter of each attached form. A form that has not made its interpreter yet is skipped.
FPDF_FORMHANDLE formOf(js_State *p_j)
{
    for (FPDF_FORMHANDLE form : g_forms) {
        if (form->state && form->state->js && stateOf(form->state->js) == p_j)
            return form;
    }
    return nullptr;
}

// Every native of ours starts here: the form it serves, and the end of a run that is over
// its time.
FPDF_FORMHANDLE enterNative(js_State *p_j)
{
    FPDF_FORMHANDLE form = formOf(p_j);
    // js_error jumps out to the enclosing JavaScript try and does not return, so the code below
    // can rely on a form being there.
    if (!form)
        js_error(p_j, "no form environment");
    // A deadline of 0 means that no limit is in force.
    if (form->state->deadlineMs && nowMs() > form->state->deadlineMs) {
        form->state->timedOut = true;
        js_error(p_j, "%s", TimeLimitMessage);
    }
    return form;
}

// While the host answers (a message box, a file dialog), the script's time stands still.
class HostCall
{
public:
    // Stops both clocks: the trap's, whose remaining time is carried in the member, and the
    // deadline that enterNative checks.
    explicit HostCall(FPDF_FORMHANDLE p_form) : form(p_form), remaining(zo_script_trap_pause())
    {
        // Example: with 300 ms left when a dialog opens, the deadline is set to 300 ms after it
        // closes, however long the user took. A negative remainder is kept too, so a run already
        // over its time stays over it.
        if (form && form->state->deadlineMs)
            nativeRemaining = form->state->deadlineMs - nowMs();
    }
    ~HostCall()
    {
        zo_script_trap_resume(remaining);
        if (form && form->state->deadlineMs)
            form->state->deadlineMs = nowMs() + nativeRemaining;
    }
    // A copy would resume the clocks a second time when it is destroyed, hence one object for one
    // host call.
    HostCall(const HostCall &) = delete;
    HostCall &operator=(const HostCall &) = delete;

private:
    FPDF_FORMHANDLE form;
    long long remaining;
    long long nativeRemaining = 0;
};

// Named-argument objects (app.response({cQuestion: ...})) are read into positions.
void unpackArguments(js_State *p_j, const char *const *p_names)
{
    // Ordinary positional arguments are left as they are. Functions count as objects in
    // JavaScript, so they are excluded separately.
    if (!js_isobject(p_j, 1) || js_iscallable(p_j, 1))
        return;
    // The object is copied to the top first because the loop's first pass overwrites slot 1, where
    // it was passed.
    js_copy(p_j, 1);
    for (int i = 0; p_names[i]; ++i) {
        js_getproperty(p_j, -1, p_names[i]);
        // Pops the property into its argument slot: for app.response, cQuestion goes to 1 and
        // cTitle to 2. The slots exist because MuJS pads missing arguments with undefined up to
        // the count given to addMethod, so that count must not be smaller than the number of
        // names.
        js_replace(p_j, i + 1);
    }
    js_pop(p_j, 1);
}

// An undefined argument gives an empty text. The result still holds its terminating zero, so
// data() can be handed to the host as a C-style string.
std::vector<unsigned short> argumentText(js_State *p_j, int p_index)
{
    return zo_form_utf16(js_isdefined(p_j, p_index) ? js_tostring(p_j, p_index) : "");
}

void appResponse(js_State *p_j)
{
    static const char *const names[] = {"cQuestion", "cTitle", "cDefault", "bPassword", "cLabel", nullptr};
    unpackArguments(p_j, names);
    FPDF_FORMHANDLE form = enterNative(p_j);
    const std::vector<unsigned short> question = argumentText(p_j, 1);
    const std::vector<unsigned short> title = argumentText(p_j, 2);
    const std::vector<unsigned short> defaultText = argumentText(p_j, 3);
    const int password = js_toboolean(p_j, 4);
    const std::vector<unsigned short> label = argumentText(p_j, 5);
    IPDF_JSPLATFORM *platform = form->info->m_pJsPlatform;
    std::vector<unsigned char> answer(ResponseCapacity);
    int size = 0;
    if (platform && platform->app_response) {
        // The block ends the pause as soon as the host has answered; converting the answer counts
        // as script time again.
        HostCall call(form);
        size = platform->app_response(platform, question.data(), title.data(), defaultText.data(), label.data(),
                                      password, answer.data(), ResponseCapacity);
    }
    // A size of zero or less, like a host without the callback, gives the script null instead of a
    // text.
    if (size <= 0) {
        js_pushnull(p_j);
        return;
    }
    std::string text;
    // The size is in bytes, two for each UTF-16 unit, and is clamped to the buffer in case the
    // host reports more. An odd last byte is ignored: size 5 reads the pairs at 0 and 2 and stops.
    for (int i = 0; i + 1 < std::min(size, ResponseCapacity); i += 2) {
        // The low byte comes first: the bytes 0x41 0x00 give 0x0041, the letter A.
        const int unit = answer[i] | (answer[i + 1] << 8);
        char utf8[8];
        text.append(utf8, fz_runetochar(utf8, unit));
    }
    // The text ends at the first zero, so a terminator that the host counted in the size does not
    // reach the script.
    js_pushstring(p_j, text.c_str());
}

void appBeep(js_State *p_j)
{
    FPDF_FORMHANDLE form = enterNative(p_j);
    IPDF_JSPLATFORM *platform = form->info->m_pJsPlatform;
    const int type = js_isdefined(p_j, 1) ? js_tointeger(p_j, 1) : 0;
    if (platform && platform->app_beep) {
        HostCall call(form);
        platform->app_beep(platform, type);
    }
    js_pushundefined(p_j);
}

// Declared early because startTimer hands it to the host, while its body needs the task queue
// handling further down.
void timerFired(int p_timerId);

void startTimer(js_State *p_j, bool p_repeat)
{
    FPDF_FORMHANDLE form = enterNative(p_j);
    const std::string script = js_tostring(p_j, 1);
    // A negative delay is raised to 0 before the host sees it.
    const int elapse = std::max(0, js_tointeger(p_j, 2));
    FPDF_FORMFILLINFO *info = form->info;
    if (!info->FFI_SetTimer)
        js_error(p_j, "timers are not available");
    const int id = info->FFI_SetTimer(info, elapse, timerFired);
    // Ids of zero or less are refused, which leaves 0 free to mean no timer in stopTimer.
    if (id <= 0)
        js_error(p_j, "the timer could not be started");
    if (g_timers.count(id)) {
        // Another environment's timer has this id: never take it over.
        if (info->FFI_KillTimer)
            info->FFI_KillTimer(info, id);
        js_error(p_j, "the timer could not be started");
    }
    // The map serves ticks and clear calls, the form's list lets zo_form_state_release stop what
    // is still running.
    g_timers[id] = Timer{form, script, p_repeat};
    form->state->timers.push_back(id);
    // The script gets an object rather than a bare number; stopTimer reads the id back from its
    // zoTimerId property.
    js_newobject(p_j);
    js_pushnumber(p_j, id);
    js_setproperty(p_j, -2, "zoTimerId");
}

void stopTimer(js_State *p_j)
{
    FPDF_FORMHANDLE form = enterNative(p_j);
    int id = 0;
    // An argument that is not an object leaves id at 0, which is not stored for any timer, so the
    // call then does nothing.
    if (js_isobject(p_j, 1)) {
        js_getproperty(p_j, 1, "zoTimerId");
        id = js_tointeger(p_j, -1);
        js_pop(p_j, 1);
    }
    auto timer = g_timers.find(id);
    // Scripts can write zoTimerId themselves, so the owner is compared as well: a form can stop
    // only its own timers.
    if (timer != g_timers.end() && timer->second.form == form) {
        // Both records go before the host is told, so a tick that still arrives for this id finds
        // nothing in timerFired.
        g_timers.erase(timer);
        auto &timers = form->state->timers;
        timers.erase(std::remove(timers.begin(), timers.end(), id), timers.end());
        if (form->info->FFI_KillTimer)
            form->info->FFI_KillTimer(form->info, id);
    }
    js_pushundefined(p_j);
}

void appSetTimeOut(js_State *p_j)
{
    startTimer(p_j, false);
}

void appSetInterval(js_State *p_j)
{
    startTimer(p_j, true);
}

void docSubmitForm(js_State *p_j)
{
    static const char *const names[] = {"cURL", nullptr};
    unpackArguments(p_j, names);
    FPDF_FORMHANDLE form = enterNative(p_j);
    const std::vector<unsigned short> url = argumentText(p_j, 1);
    IPDF_JSPLATFORM *platform = form->info->m_pJsPlatform;
    std::string fdf;
    const bool exported = zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        fdf = zo_form_export_fdf(ctx, form, false, false, std::vector<pdf_obj *>());
    });
    // A failed export becomes a JavaScript error and the host is not called at all.
    if (!exported)
        js_error(p_j, "the form data could not be collected");
    // Form data leaves only through the host, which decides and asks.
    if (platform && platform->Doc_submitForm) {
        HostCall call(form);
        // The data and the address belong to this function and last only until it returns; a host
        // that submits later has to copy them.
        platform->Doc_submitForm(platform, &fdf[0], static_cast<int>(fdf.size()), url.data());
    }
    js_pushundefined(p_j);
}

void docGetPageNum(js_State *p_j)
{
    FPDF_FORMHANDLE form = enterNative(p_j);
    FPDF_FORMFILLINFO *info = form->info;
    js_pushnumber(p_j, info->FFI_GetCurrentPageIndex ? info->FFI_GetCurrentPageIndex(info, form->document) : 0);
}

void docSetPageNum(js_State *p_j)
{
    FPDF_FORMHANDLE form = enterNative(p_j);
    IPDF_JSPLATFORM *platform = form->info->m_pJsPlatform;
    const int page = js_tointeger(p_j, 1);
    if (platform && platform->Doc_gotoPage) {
        HostCall call(form);
        platform->Doc_gotoPage(platform, page);
    }
    js_pushundefined(p_j);
}

void pushPath(js_State *p_j, FPDF_FORMHANDLE p_form, int (*p_get)(IPDF_JSPLATFORM *, void *, int),
              IPDF_JSPLATFORM *p_platform)
{
    // One byte more than the host is told about, so that the terminator below fits even after a
    // full answer.
    std::vector<char> path(PathCapacity + 1, 0);
    int size = 0;
    if (p_get) {
        HostCall call(p_form);
        size = p_get(p_platform, path.data(), PathCapacity);
    }
    // A size of 1 is no more than a terminator, so it counts as no path, just as a refusal does.
    if (size <= 1) {
        js_pushnull(p_j);
        return;
    }
    // A reported size of 20000 is cut to 16384, the index of the extra last byte. If the size
    // already includes the terminator, this zero lands just behind it and changes nothing.
    path[std::min(size, PathCapacity)] = 0;
    js_pushstring(p_j, path.data());
}

void docGetPath(js_State *p_j)
{
    FPDF_FORMHANDLE form = enterNative(p_j);
    IPDF_JSPLATFORM *platform = form->info->m_pJsPlatform;
    // Without a platform record the getter is null too, so pushPath does not call through a null
    // platform.
    pushPath(p_j, form, platform ? platform->Doc_getFilePath : nullptr, platform);
}

void fieldBrowse(js_State *p_j)
{
    FPDF_FORMHANDLE form = enterNative(p_j);
    IPDF_JSPLATFORM *platform = form->info->m_pJsPlatform;
    pushPath(p_j, form, platform ? platform->Field_browse : nullptr, platform);
}

// With this setter in place, assigning to path is accepted and ignored; an accessor without one
// would make strict code throw.
void readOnlySetter(js_State *p_j)
{
    js_pushundefined(p_j);
}

// Expects the receiving object on top of the stack and leaves it there, so calls can follow one
// another. The attributes keep scripts from replacing or deleting the method and hide it from
// for-in loops.
void addMethod(js_State *p_j, const char *p_name, js_CFunction p_function, int p_arguments)
{
    js_newcfunction(p_j, p_function, p_name, p_arguments);
    js_defproperty(p_j, -2, p_name, JS_READONLY | JS_DONTENUM | JS_DONTCONF);
}

void addAccessor(js_State *p_j, const char *p_name, js_CFunction p_get, js_CFunction p_set)
{
    js_newcfunction(p_j, p_get, p_name, 0);
    js_newcfunction(p_j, p_set, p_name, 1);
    // Both functions are taken off the stack, getter below setter, which is why the object is
    // found at -3.
    js_defaccessor(p_j, -3, p_name, JS_DONTENUM | JS_DONTCONF);
}

// The additions to MuPDF's objects. False when the interpreter refused them.
bool declareAdditions(js_State *p_j)
{
    if (ZO_JS_TRY(p_j)) {
        // Only the error value is left to remove. js_endtry is not called here because the throw
        // has already ended the try.
        js_pop(p_j, 1);
        return false;
    }
    js_getglobal(p_j, "app");
    js_pushstring(p_j, ViewerType);
    js_defproperty(p_j, -2, "viewerType", JS_READONLY | JS_DONTENUM | JS_DONTCONF);
    addMethod(p_j, "response", appResponse, 5);
    addMethod(p_j, "beep", appBeep, 1);
    addMethod(p_j, "setTimeOut", appSetTimeOut, 2);
    addMethod(p_j, "setInterval", appSetInterval, 2);
    addMethod(p_j, "clearTimeOut", stopTimer, 1);
    addMethod(p_j, "clearInterval", stopTimer, 1);
    js_pop(p_j, 1);

    // The global object is `this` of document scripts and carries the document's methods.
    js_pushglobal(p_j);
    addMethod(p_j, "submitForm", docSubmitForm, 1);
    addAccessor(p_j, "pageNum", docGetPageNum, docSetPageNum);
    addAccessor(p_j, "path", docGetPath, readOnlySetter);
    js_pop(p_j, 1);

    // Fields made by MuPDF take this registry object as their prototype, so one definition gives
    // each of them browse.
    js_getregistry(p_j, "Field");
    addMethod(p_j, "browse", fieldBrowse, 0);
    js_pop(p_j, 1);
    // Must run before the return: otherwise the interpreter would keep a jump target in a stack
    // frame that no longer exists.
    js_endtry(p_j);
    return true;
}

// Makes MuPDF's interpreter for the document without the document-level scripts that MuPDF
// would run at once: they run later, behind the host's question, through
// FORM_DoDocumentJSAction. The trailer is hidden while MuPDF looks for them.
pdf_js *newInterpreter(fz_context *p_ctx, pdf_document *p_pdf)
{
    pdf_xref *section = &p_pdf->xref_sections[p_pdf->xref_base];
    pdf_obj *trailer = section->trailer;
    // Made before anything is swapped, so a failure here leaves the document as it was.
    pdf_obj *empty = pdf_new_dict(p_ctx, p_pdf, 1);
    pdf_js *previous = p_pdf->js;
    pdf_js *created = nullptr;
    // The variable changes between setjmp and a possible longjmp; without this its value could be
    // lost in the cleanup blocks.
    fz_var(created);
    // pdf_enable_js does nothing for a document that already has an interpreter, so the current
    // one is set aside and put back afterwards.
    p_pdf->js = nullptr;
    section->trailer = empty;
    fz_try(p_ctx)
    {
        pdf_enable_js(p_ctx, p_pdf);
    }
    fz_always(p_ctx)
    {
        // Runs after success and failure alike: the real trailer must be back before anybody else
        // reads the document. The new interpreter is taken off the document, and from here on the
        // caller owns it.
        section->trailer = trailer;
        pdf_drop_obj(p_ctx, empty);
        created = p_pdf->js;
        p_pdf->js = previous;
    }
    fz_catch(p_ctx)
    {
        pdf_drop_js(p_ctx, created);
        fz_rethrow(p_ctx);
    }
    MuPdfJsLayout *layout = reinterpret_cast<MuPdfJsLayout *>(created);
    // The order matters: the context and document must match before imp is believed to be a state,
    // and imp must be set before js_getcontext follows it. MuPDF stores its own pdf_js as that
    // state's context, which gives the last test.
    if (!created || layout->ctx != p_ctx || layout->doc != p_pdf || !layout->imp ||
        js_getcontext(layout->imp) != created) {
        pdf_drop_js(p_ctx, created);
        fz_throw(p_ctx, FZ_ERROR_GENERIC, "the script interpreter's layout is not MuPDF 1.21.1's");
    }
    return created;
}

// Makes the interpreter on the form's first script and keeps it until release, so globals set by
// one script are there for the next. A failure is remembered and not tried again for this form.
bool ensureInterpreter(FPDF_FORMHANDLE p_form)
{
    ZoFormState *state = p_form->state;
    if (state->js)
        return true;
    if (state->jsFailed)
        return false;
    pdf_js *js = zo_engine_call<pdf_js *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        return newInterpreter(ctx, p_form->document->pdf);
    });
    // The additions are declared before state->js is set, so a half-equipped interpreter is
    // dropped and does not become the form's.
    if (!js || !declareAdditions(stateOf(js))) {
        if (js)
            pdf_drop_js(zo_engine_release_context(), js);
        state->jsFailed = true;
        return false;
    }
    state->js = js;
    state->trap = zo_script_trap_prepare(stateOf(js));
    return true;
}

// Requests MuPDF's own script objects raise (alerts, printing, mail, menu items, URLs) go
// to the host's callbacks.
void onDocumentEvent(fz_context *p_ctx, pdf_document *, pdf_doc_event *p_event, void *p_data)
{
    FPDF_FORMHANDLE form = static_cast<FPDF_FORMHANDLE>(p_data);
    FPDF_FORMFILLINFO *info = form->info;
    IPDF_JSPLATFORM *platform = info->m_pJsPlatform;
    // Covers the whole switch, so whichever callback is used, the time it takes is not charged to
    // the script.
    HostCall call(form);
    switch (p_event->type) {
    case PDF_DOCUMENT_EVENT_ALERT: {
        pdf_alert_event *alert = pdf_access_alert_event(p_ctx, p_event);
        const std::vector<unsigned short> message = zo_form_utf16(alert->message ? alert->message : "");
        const std::vector<unsigned short> title = zo_form_utf16(alert->title ? alert->title : "");
        // The script reads the pressed button from this event once the callback returns, so it is
        // filled in even when the host has no alert.
        alert->button_pressed = platform && platform->app_alert
                                    ? platform->app_alert(platform, message.data(), title.data(),
                                                          alert->button_group_type, alert->icon_type)
                                    : PDF_ALERT_BUTTON_NONE;
        break;
    }
    case PDF_DOCUMENT_EVENT_PRINT:
        // Pages count from 0: a document of 12 pages is sent as 0 to 11. The first 1 asks for the
        // print dialog, the last includes annotations.
        if (platform && platform->Doc_print)
            platform->Doc_print(platform, 1, 0, pdf_count_pages(p_ctx, form->document->pdf) - 1, 0, 0, 0, 0, 1);
        break;
    case PDF_DOCUMENT_EVENT_MAIL_DOC: {
        pdf_mail_doc_event *mail = pdf_access_mail_doc_event(p_ctx, p_event);
        const std::vector<unsigned short> to = zo_form_utf16(mail->to ? mail->to : "");
        const std::vector<unsigned short> cc = zo_form_utf16(mail->cc ? mail->cc : "");
        const std::vector<unsigned short> bcc = zo_form_utf16(mail->bcc ? mail->bcc : "");
        const std::vector<unsigned short> subject = zo_form_utf16(mail->subject ? mail->subject : "");
        const std::vector<unsigned short> message = zo_form_utf16(mail->message ? mail->message : "");
        // The host takes the subject straight after the recipient, ahead of cc and bcc, unlike the
        // order in the event. No attachment is passed.
        if (platform && platform->Doc_mail)
            platform->Doc_mail(platform, nullptr, 0, mail->ask_user, to.data(), subject.data(), cc.data(),
                               bcc.data(), message.data());
        break;
    }
    case PDF_DOCUMENT_EVENT_EXEC_MENU_ITEM:
        if (info->FFI_ExecuteNamedAction)
            info->FFI_ExecuteNamedAction(info, pdf_access_exec_menu_item_event(p_ctx, p_event));
        break;
    case PDF_DOCUMENT_EVENT_LAUNCH_URL: {
        pdf_launch_url_event *launch = pdf_access_launch_url_event(p_ctx, p_event);
        const std::vector<unsigned short> url = zo_form_utf16(launch->url ? launch->url : "");
        if (info->FFI_GotoURL)
            info->FFI_GotoURL(info, form->document, url.data());
        break;
    }
    default:
        break;
    }
}

// Sets `event` up for this run. Throws JavaScript errors.
void setUpEvent(js_State *p_j, pdf_js *p_js, const ZoScriptEvent &p_event)
{
    if (p_event.target) {
        pdf_js_event_init(p_js, p_event.target, p_event.value ? p_event.value : "", 1);
    } else {
        // The event object outlives a run, so without a target the result and target are reset
        // here; otherwise the previous script's values would show through.
        js_getglobal(p_j, "event");
        js_pushboolean(p_j, 1);
        js_setproperty(p_j, -2, "rc");
        js_pushundefined(p_j);
        js_setproperty(p_j, -2, "target");
        js_pop(p_j, 1);
    }
    js_getglobal(p_j, "event");
    // Set after the common part, so a keystroke's own willCommit replaces the 1 given to
    // pdf_js_event_init above.
    if (p_event.keystroke) {
        js_pushstring(p_j, p_event.change ? p_event.change : "");
        js_setproperty(p_j, -2, "change");
        js_pushnumber(p_j, p_event.selStart);
        js_setproperty(p_j, -2, "selStart");
        js_pushnumber(p_j, p_event.selEnd);
        js_setproperty(p_j, -2, "selEnd");
        js_pushboolean(p_j, p_event.willCommit ? 1 : 0);
        js_setproperty(p_j, -2, "willCommit");
    }
    js_pushstring(p_j, p_event.type ? p_event.type : "");
    js_setproperty(p_j, -2, "type");
    js_pushstring(p_j, p_event.name ? p_event.name : "");
    js_setproperty(p_j, -2, "name");
    js_pop(p_j, 1);
}

// Called once the run is over and its deadline cleared, so no HostCall is needed around the
// message box.
void alertHost(FPDF_FORMHANDLE p_form, const char *p_message)
{
    IPDF_JSPLATFORM *platform = p_form->info->m_pJsPlatform;
    if (!platform || !platform->app_alert)
        return;
    const std::vector<unsigned short> message = zo_form_utf16(p_message);
    const std::vector<unsigned short> title = zo_form_utf16(ScriptErrorTitle);
    platform->app_alert(platform, message.data(), title.data(), PDF_ALERT_BUTTON_GROUP_OK, PDF_ALERT_ICON_ERROR);
}

// Runs no script itself: it queues the text and wakes the host, which later calls
// FORM_ZoRunPendingScriptTask. A tick for an id that is no longer known is ignored.
void timerFired(int p_timerId)
{
    auto timer = g_timers.find(p_timerId);
    if (timer == g_timers.end())
        return;
    // Copied out because the map entry is erased below for a timer that fires once, while the form
    // is still needed.
    FPDF_FORMHANDLE form = timer->second.form;
    // A tick that finds the last one still waiting is dropped: ticks never pile up while the
    // pump is suspended.
    std::vector<std::string> &tasks = form->state->pendingTasks;
    // Waiting scripts are compared by their text, so two timers of one form with the same script
    // share one place in the queue.
    if (std::find(tasks.begin(), tasks.end(), timer->second.script) == tasks.end()) {
        tasks.push_back(timer->second.script);
        if (g_taskNotifier)
            g_taskNotifier();
    }
    if (!timer->second.repeat) {
        g_timers.erase(timer);
        auto &timers = form->state->timers;
        timers.erase(std::remove(timers.begin(), timers.end(), p_timerId), timers.end());
        if (form->info->FFI_KillTimer)
            form->info->FFI_KillTimer(form->info, p_timerId);
    }
}

} // namespace

std::vector<unsigned short> zo_form_utf16(const std::string &p_utf8)
{
    std::vector<unsigned short> units;
    const char *at = p_utf8.c_str();
    const char *end = at + p_utf8.size();
    while (at < end) {
        int rune = 0;
        // Moves on by at least one byte even for malformed UTF-8, so the loop always ends. The
        // length decides the end, not a zero byte.
        at += fz_chartorune(&rune, at);
        if (rune >= 0x10000) {
            // Characters beyond 16 bits become a surrogate pair. U+1F600 leaves 0xF600: its upper
            // bits 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
            rune -= 0x10000;
            units.push_back(static_cast<unsigned short>(0xD800 + (rune >> 10)));
            units.push_back(static_cast<unsigned short>(0xDC00 + (rune & 0x3FF)));
        } else {
            units.push_back(static_cast<unsigned short>(rune));
        }
    }
    // The terminator is part of the vector, so an empty text has size 1 and the size is one more
    // than the text's units.
    units.push_back(0);
    return units;
}

// Needed before the form's first script: natives look their form up in this list and raise an
// error when it is absent.
void zo_form_state_attach(FPDF_FORMHANDLE p_form)
{
    g_forms.push_back(p_form);
}

// Timers go first so that no later tick reaches the form, then the list entry, then the trap, and
// the interpreter it was prepared for last. A second call finds no state and returns.
void zo_form_state_release(FPDF_FORMHANDLE p_form)
{
    ZoFormState *state = p_form->state;
    if (!state)
        return;
    for (int id : state->timers) {
        g_timers.erase(id);
        if (p_form->info && p_form->info->FFI_KillTimer)
            p_form->info->FFI_KillTimer(p_form->info, id);
    }
    g_forms.erase(std::remove(g_forms.begin(), g_forms.end(), p_form), g_forms.end());
    zo_script_trap_release(state->trap);
    // The release context is still there after the library was stopped, as long as documents are
    // alive, whereas zo_engine_context would already return null.
    if (state->js)
        pdf_drop_js(zo_engine_release_context(), state->js);
    delete state;
    p_form->state = nullptr;
}

// The host is asked anew at each call and the answer is not stored. zo_form_run_script does not
// ask, so its callers have to do it first.
bool zo_form_js_allowed(FPDF_FORMHANDLE p_form)
{
    if (!p_form || !p_form->info || !p_form->state)
        return false;
    FPDF_FORMFILLINFO *info = p_form->info;
    // Without a platform record or a question to ask, nothing runs: a host that cannot answer
    // has not allowed anything.
    if (!info->m_pJsPlatform || !info->FFI_IsJavaScriptAllowed)
        return false;
    return info->FFI_IsJavaScriptAllowed(info) != 0;
}

std::string zo_form_action_script(FPDF_FORMHANDLE p_form, pdf_obj *p_action)
{
    std::string code;
    if (!p_form)
        return code;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        // The entry may be a string or a stream, and both are turned into UTF-8. An action without
        // one gives an empty script.
        pdf_obj *js = pdf_dict_get(ctx, p_action, PDF_NAME(JS));
        if (!js)
            return;
        char *text = pdf_load_stream_or_string_as_utf8(ctx, js);
        code = text;
        fz_free(ctx, text);
    });
    return code;
}

// True only if the script compiled, ran to its end, had its results read and stayed within its
// time. The output values are meaningful only then. Runs may nest: the outermost one sets the
// deadline, the trap and the cleanup, inner ones share them.
bool zo_form_run_script(FPDF_FORMHANDLE p_form, const std::string &p_code, const ZoScriptEvent &p_event, bool *p_rc,
                        std::string *p_value, std::string *p_change)
{
    if (!p_form || !p_form->state || !ensureInterpreter(p_form))
        return false;
    ZoFormState *state = p_form->state;
    pdf_js *js = state->js;
    js_State *j = stateOf(js);
    fz_context *ctx = zo_engine_context();
    pdf_document *pdf = p_form->document->pdf;
    if (!ctx)
        return false;

    pdf_js *previous = pdf->js;
    pdf->js = js;
    // Cleared first, so that a failed lookup leaves no field list instead of the one from an
    // earlier run.
    reinterpret_cast<MuPdfJsLayout *>(js)->form = nullptr;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *c) {
        reinterpret_cast<MuPdfJsLayout *>(js)->form = pdf_dict_getp(c, zo_catalog(c, pdf), "AcroForm/Fields");
        pdf_set_doc_event_callback(c, pdf, onDocumentEvent, nullptr, p_form);
    });
    const bool outermost = state->runDepth == 0;
    // Counts nested runs. While it is above zero, zo_form_note_change only records a change, and a
    // run started inside gets no fresh time.
    ++state->runDepth;
    bool trapArmed = false;
    if (outermost) {
        state->deadlineMs = nowMs() + g_timeLimitMs;
        state->timedOut = false;
        // Armed before the event is set up: a script may have put endless accessors on it.
        trapArmed = zo_script_trap_arm(state->trap, state->deadlineMs, TimeLimitMessage);
    }

    bool ok = false;
    std::string error;
    const std::string name = std::string(p_event.type ? p_event.type : "") + "/" + (p_event.name ? p_event.name : "");
    if (ZO_JS_TRY(j)) {
        error = js_trystring(j, -1, "Error");
        js_pop(j, 1);
    } else {
        setUpEvent(j, js, p_event);
        js_endtry(j);
        // Compiling and calling have protected variants of their own, so the try above ends before
        // them. Each leaves exactly one value, function, result or error, and each path pops it to
        // keep the lasting stack level.
        if (js_ploadstring(j, name.c_str(), p_code.c_str())) {
            error = js_trystring(j, -1, "Error");
            js_pop(j, 1);
        } else {
            // This is the call's this value; non-strict code sees undefined as the global object,
            // which carries the document's methods.
            js_pushundefined(j);
            if (js_pcall(j, 0))
                error = js_trystring(j, -1, "Error");
            else
                ok = true;
            js_pop(j, 1);
        }
    }
    // Reading these can run script again, through a getter or toString, so it has its own try and
    // happens while the trap is still armed.
    if (ok && (p_rc || p_value || p_change)) {
        if (ZO_JS_TRY(j)) {
            js_pop(j, 1);
            ok = false;
        } else {
            js_getglobal(j, "event");
            js_getproperty(j, -1, "rc");
            // A script that removed rc has not refused anything, so undefined counts as
            // acceptance.
            if (p_rc)
                *p_rc = js_isdefined(j, -1) ? js_toboolean(j, -1) : true;
            js_pop(j, 1);
            js_getproperty(j, -1, "value");
            if (p_value)
                *p_value = js_isdefined(j, -1) ? js_tostring(j, -1) : "";
            js_pop(j, 1);
            js_getproperty(j, -1, "change");
            if (p_change)
                *p_change = js_isdefined(j, -1) ? js_tostring(j, -1) : "";
            js_pop(j, 2);
            js_endtry(j);
        }
    }

    // A script can catch the time limit error itself and finish normally, so the trap's own report
    // decides and turns such a run into a failure.
    if (trapArmed && zo_script_trap_disarm(state->trap)) {
        state->timedOut = true;
        ok = false;
        if (error.empty())
            error = TimeLimitMessage;
    }
    --state->runDepth;
    // Saved before the reset below, because the choice of message still needs it.
    const bool timedOut = state->timedOut;
    if (outermost) {
        state->deadlineMs = 0;
        state->timedOut = false;
        // The callback carries this form as its data, so it is taken off before the document goes
        // back to the interpreter it had before.
        zo_engine_run(FPDF_ERR_UNKNOWN,
                      [&](fz_context *c) { pdf_set_doc_event_callback(c, pdf, nullptr, nullptr, nullptr); });
        pdf->js = previous;
    }
    if (!error.empty()) {
        // Only the outermost run tells the user about the limit, so nested runs stopped by one
        // limit do not each open a message box; other errors go to the warnings.
        if (timedOut && outermost)
            alertHost(p_form, TimeLimitMessage);
        else
            fz_warn(ctx, "script %s: %s", name.c_str(), error.c_str());
    }
    // Comes after depth, deadline and interpreter are back to rest, so a host that starts another
    // script from its callback begins a new outermost run.
    if (outermost)
        zo_form_flush_notifications(p_form);
    return ok;
}

// Many changes within one script lead to a single notification at its end; outside a script the
// host hears at once.
void zo_form_note_change(FPDF_FORMHANDLE p_form)
{
    if (!p_form || !p_form->state)
        return;
    p_form->state->changePending = true;
    if (p_form->state->runDepth == 0)
        zo_form_flush_notifications(p_form);
}

void zo_form_flush_notifications(FPDF_FORMHANDLE p_form)
{
    ZoFormState *state = p_form->state;
    if (!state || state->runDepth > 0 || !state->changePending)
        return;
    // Reset before the callbacks, so a change made from within them is recorded anew and not wiped
    // out afterwards.
    state->changePending = false;
    FPDF_FORMFILLINFO *info = p_form->info;
    if (info && info->FFI_OnChange)
        info->FFI_OnChange(info);
    if (info && info->FFI_Invalidate) {
        for (FPDF_PAGE page : state->pages)
            info->FFI_Invalidate(info, page, 0, 0, 0, 0);
    }
}

// Zero or a negative number brings back the default. A run under way keeps the deadline it started
// with.
void zo_form_set_time_limit(int p_milliseconds)
{
    g_timeLimitMs = p_milliseconds > 0 ? p_milliseconds : ZoScriptTimeLimitMs;
}

extern "C" void FORM_ZoSetScriptTaskNotifier(void (*p_notifier)(void))
{
    g_taskNotifier = p_notifier;
}

// Takes at most one waiting script and returns 1, or 0 when no form has any, so the host can call
// it until it returns 0.
extern "C" int FORM_ZoRunPendingScriptTask(void)
{
    for (size_t tried = 0; tried < g_forms.size(); ++tried) {
        // With three forms and g_nextForm at 2 the order is 2, 0, 1, so a form with a busy timer
        // cannot hold up the others. An empty list skips the loop, so there is no division by
        // zero.
        const size_t index = (g_nextForm + tried) % g_forms.size();
        FPDF_FORMHANDLE form = g_forms[index];
        std::vector<std::string> &tasks = form->state->pendingTasks;
        if (tasks.empty())
            continue;
        g_nextForm = index + 1;
        ZoFormBusy busy(form);
        const std::string script = tasks.front();
        // Copied and removed before it runs: ticks arriving meanwhile may change the vector, and
        // the same script can then be queued again.
        tasks.erase(tasks.begin());
        // Permission is asked for each task. If it is refused, the task is dropped and still
        // counts as handled.
        if (zo_form_js_allowed(form))
            zo_form_run_script(form, script, ZoScriptEvent{"App", "Timer", nullptr, nullptr, 0});
        return 1;
    }
    return 0;
}

// Inside the form-fill environment: the action dispatcher, the JavaScript gate and what a
// document's environment keeps (its script interpreter, timers, pages and the notifications
// raised while a script runs). Host callbacks are only ever made outside the MuPDF boundary.
#pragma once

#include "engine/engine_internal.h"
#include "engine/fpdf_formfill.h"

#include <string>
#include <vector>

// What a script's `event` object says about why it runs.
struct ZoScriptEvent
{
    // `event.type` and `event.name`, e.g. "Doc"/"Open", "Field"/"Calculate".
    const char *type;
    const char *name;
    // The field (widget or field dictionary) for field events, else null.
    pdf_obj *target;
    // `event.value` for field events.
    const char *value;
    // Keyboard modifiers of the user's action, for URI actions.
    int modifiers;
    // Keystroke events: `event.change`, the selection it replaces (`event.selStart`,
    // `event.selEnd`, in characters) and `event.willCommit`.
    bool keystroke = false;
    const char *change = nullptr;
    int selStart = 0;
    int selEnd = 0;
    bool willCommit = false;
};

// A field the user works in: its page and its place in the page's `Annots`, which survive
// MuPDF replacing the widget's dictionary by a copy when a page reloads.
struct ZoFormWidgetRef
{
    FPDF_PAGE page = nullptr;
    int index = -1;
    bool operator==(const ZoFormWidgetRef &p_other) const
    {
        return page == p_other.page && index == p_other.index;
    }
    bool valid() const { return page && index >= 0; }
};

// Where the shown text of the focused field lies on the page: one rectangle per character
// boundary, so that the caret, the selection and clicks find their place in characters.
struct ZoFormCaretStop
{
    float x;
    // The right edge of the character that starts here (x itself at the end of a line).
    float right;
    // The line: its baseline and font size.
    float baseline;
    float size;
    int line;
};

// The interactive filling of one environment: the field in focus with its edit state, the
// button pressed, the field under the mouse, and the highlighting.
struct ZoFormFiller
{
    ZoFormWidgetRef focus;
    // MuPDF's field type (PDF_WIDGET_TYPE_*) of the focused field.
    int focusKind = 0;
    // Text fields and editable combo boxes: the text being edited, in Unicode scalar values,
    // with the caret and the selection's other end in characters.
    std::u32string text;
    int caret = 0;
    int anchor = 0;
    bool edited = false;
    // The first character shown of a single-line field whose text is wider than the field.
    int scroll = 0;
    // The high half of a surrogate pair typed in two calls.
    unsigned short pendingHigh = 0;
    // Caret stops of the shown text (characters scroll .. end), recorded when the appearance was
    // made.
    std::vector<ZoFormCaretStop> stops;
    // The combo box's list is open; the item the keyboard or mouse points at.
    bool listOpen = false;
    int listItem = -1;
    // A button pressed and not yet released; a text selection being dragged.
    ZoFormWidgetRef pressed;
    bool selecting = false;
    ZoFormWidgetRef hover;
    // Per engine field type (0 for all types): 0xRRGGBB.
    unsigned long highlightColor[8] = {0xFFE4DD, 0xFFE4DD, 0xFFE4DD, 0xFFE4DD,
                                       0xFFE4DD, 0xFFE4DD, 0xFFE4DD, 0xFFE4DD};
    unsigned char highlightAlpha = 0;
};

struct ZoFormState
{
    // MuPDF's interpreter state for this document, attached to the document only while a
    // script of ours runs, so that MuPDF never runs one on its own (page loads, value changes,
    // appearance synthesis).
    pdf_js *js = nullptr;
    bool jsFailed = false;
    std::vector<FPDF_PAGE> pages;
    // Host timer ids of this environment.
    std::vector<int> timers;
    // Timer scripts that fired and wait for the pump.
    std::vector<std::string> pendingTasks;
    // Notifications raised while a script ran, delivered when it ends.
    bool changePending = false;
    int runDepth = 0;
    // The current script run's end, in milliseconds of the steady clock; 0 outside a run.
    long long deadlineMs = 0;
    bool timedOut = false;
    // Entry points of the environment under way; an exit asked for meanwhile (from inside a
    // host callback) waits until the last one returns.
    int busy = 0;
    bool exitPending = false;
    // The watchdog's hold on this interpreter (engine_scripttrap.h); null when unavailable.
    struct ZoScriptTrapTarget *trap = nullptr;
    ZoFormFiller filler;
};

// Milliseconds one script run may take before it ends with a script error.
constexpr int ZoScriptTimeLimitMs = 5000;

// Runs an action and its `Next` chain (depth first, each action once) through the host's
// callbacks and the JavaScript gate.
void zo_form_dispatch(FPDF_FORMHANDLE p_form, pdf_obj *p_action, const ZoScriptEvent &p_event);

// Asks the host whether a script may run: no without a JavaScript platform record or an
// FFI_IsJavaScriptAllowed callback, else its answer.
bool zo_form_js_allowed(FPDF_FORMHANDLE p_form);

// Runs one script (UTF-8) that the host already allowed. On a field event, *p_rc and
// *p_value receive `event.rc` and `event.value` afterwards when the pointers are given.
// False when nothing ran (no interpreter) or the script failed.
// For keystroke events *p_change receives `event.change` afterwards.
bool zo_form_run_script(FPDF_FORMHANDLE p_form, const std::string &p_code, const ZoScriptEvent &p_event,
                        bool *p_rc = nullptr, std::string *p_value = nullptr, std::string *p_change = nullptr);

// The script of a JavaScript action (string or stream) as UTF-8; empty when there is none.
std::string zo_form_action_script(FPDF_FORMHANDLE p_form, pdf_obj *p_action);

// Delivers notifications queued while scripts ran, once the outermost run has ended.
void zo_form_flush_notifications(FPDF_FORMHANDLE p_form);

// Notes that a field changed: delivered at once outside a script, else when it ends.
void zo_form_note_change(FPDF_FORMHANDLE p_form);

// One calculation pass over `AcroForm` `CO`: the question is asked once, at the first field
// with a calculate script.
void zo_form_calculate(FPDF_FORMHANDLE p_form);

// The field's value formatted by its format script, behind the question; the raw value when
// there is no script, the host says no, or the script fails.
std::string zo_form_formatted_value(FPDF_FORMHANDLE p_form, pdf_obj *p_field);

// Held by every entry point that calls the host: the environment outlives the call even when
// the host ends it from inside a callback.
class ZoFormBusy
{
public:
    explicit ZoFormBusy(FPDF_FORMHANDLE p_form);
    ~ZoFormBusy();
    ZoFormBusy(const ZoFormBusy &) = delete;
    ZoFormBusy &operator=(const ZoFormBusy &) = delete;

private:
    FPDF_FORMHANDLE form;
};

// Makes the environment known to timers and the script pump (on init).
void zo_form_state_attach(FPDF_FORMHANDLE p_form);
// Drops the environment's interpreter, timers and tasks (on exit).
void zo_form_state_release(FPDF_FORMHANDLE p_form);

// UTF-8 as UTF-16 code units with a terminating 0.
std::vector<unsigned short> zo_form_utf16(const std::string &p_utf8);

// The time limit of one script run; 0 or less restores ZoScriptTimeLimitMs. For tests.
void zo_form_set_time_limit(int p_milliseconds);

// The FDF text of the form's fields: all (p_useList false), the listed fields, or all but
// them. Field dictionaries are the terminal fields the widgets belong to. May throw.
std::string zo_form_export_fdf(fz_context *p_ctx, FPDF_FORMHANDLE p_form, bool p_useList, bool p_exclude,
                               const std::vector<pdf_obj *> &p_fields);

// The terminal fields of the form, in field-tree order. May throw.
std::vector<pdf_obj *> zo_form_terminal_fields(fz_context *p_ctx, pdf_document *p_pdf);

// The terminal fields a form action's `Fields` array names (full names, field or widget
// dictionaries; a name stands for every terminal field at or under it), in list order. May
// throw.
std::vector<pdf_obj *> zo_form_action_fields(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_list);

// The terminal field a widget belongs to (the widget itself for a merged field, its parent
// for a kid widget), found by the widget's full field name; null when none. May throw.
pdf_obj *zo_form_field_of_widget(fz_context *p_ctx, pdf_document *p_pdf, pdf_obj *p_widget);

// Draws what the environment of the page's document puts over its fields on screen: the
// highlighting, the selection and caret of the focused text field, the selected items of list
// boxes and the open list of a combo box. Called while the form-field layer is recorded, in
// MuPDF's page space. Throws.
void zo_form_draw_layer(fz_context *p_ctx, ZoEnginePage *p_owner, pdf_page *p_page, fz_device *p_device);

// Gives the page's password fields that have a value but no appearance a masked one.
void zo_form_mask_passwords(FPDF_FORMHANDLE p_form, FPDF_PAGE p_page);

// Reset of the listed fields, all but them, or all; then a calculation pass and one change
// notification. False when the form has no fields.
bool zo_form_reset(FPDF_FORMHANDLE p_form, bool p_useList, bool p_exclude, const std::vector<pdf_obj *> &p_fields);

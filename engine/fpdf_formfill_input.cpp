// Filling in fields with the mouse and the keyboard: the focus and its Tab order, text editing
// in characters (never in MuPDF's UTF-8 bytes), check boxes, radio groups, list and combo
// boxes, push buttons, and what the form-field layer draws over the fields on screen.
//
// A text field's value changes only when the user commits it; while the user types, the
// field shows the text being edited: the appearance is made by MuPDF from that text put into
// `V` for the moment of one page reload, after which the committed value goes back. The same
// way shows a password masked and a committed value through its format script.
#include "engine/engine_formfill.h"
#include "engine/engine_objects.h"
#include "engine/fpdf_formfill.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>

// The handle behind FPDF_ANNOTATION. FORM_GetFocusedAnnot makes one on the heap, which
// FPDFPage_CloseAnnot deletes, while announceFocus lends the host one from its stack for the
// length of the callback. `widget` is a borrowed pointer: no reference is taken or dropped here.
struct ZoEngineAnnotation
{
    FPDF_PAGE page;
    pdf_obj *widget;
};

namespace {

// Field types as the engine's interface numbers them.
enum FieldType
{
    // As an argument to FPDF_SetFormFieldHighlightColor this value means every type at once. The
    // other numbers index `highlightColor`, and interactive() relies on the fillable types being
    // the unbroken range from PushButton to TextField.
    NoField = 0,
    PushButton = 1,
    CheckBox = 2,
    RadioButton = 3,
    ComboBox = 4,
    ListBox = 5,
    TextField = 6,
    Signature = 7,
};

// Annotation flags Invisible, Hidden and NoView.
constexpr int NotShownFlags = 1 | 2 | 32;
// The constants from here to CombFlag are bits of `Ff`, not of the annotation's `F`. PDF counts
// bit positions from 1, so position 13, multiline, is 1 << 12. Their meaning depends on the field
// type, which is why editsText tests EditFlag for combo boxes alone.
constexpr int ReadOnlyFlag = 1;
constexpr int MultilineFlag = 1 << 12;
constexpr int PasswordFlag = 1 << 13;
constexpr int NoToggleToOffFlag = 1 << 14;
constexpr int RadioFlag = 1 << 15;
constexpr int PushButtonFlag = 1 << 16;
constexpr int ComboFlag = 1 << 17;
constexpr int EditFlag = 1 << 18;
constexpr int CombFlag = 1 << 24;
constexpr int FieldTreeMaxDepth = 64;
// Items a combo box's open list shows at once.
constexpr int ListVisibleItems = 8;

// Cursor types of FFI_SetCursor.
constexpr int ArrowCursor = 0;
constexpr int BeamCursor = 3;
constexpr int HandCursor = 5;

bool usable(FPDF_FORMHANDLE p_form)
{
    return p_form && p_form->info && p_form->state;
}

// The page must belong to the form's own document, because widget references are a page and a
// position in its `Annots`, and both are used with the form's state and document.
bool ours(FPDF_FORMHANDLE p_form, FPDF_PAGE p_page)
{
    return usable(p_form) && p_page && p_page->document == p_form->document;
}

// Compares the page objects rather than the handles, so two handles opened on one page count as
// the same page.
bool samePage(FPDF_PAGE p_a, FPDF_PAGE p_b)
{
    return p_a && p_b && p_a->object == p_b->object;
}

// An invalid reference equals nothing, not even another invalid one. Callers use this after
// running a script: if the focus was cleared or moved meanwhile, the result is false and they
// stop.
bool sameWidget(const ZoFormWidgetRef &p_a, const ZoFormWidgetRef &p_b)
{
    return p_a.valid() && p_b.valid() && samePage(p_a.page, p_b.page) && p_a.index == p_b.index;
}

pdf_obj *annotsOf(fz_context *p_ctx, FPDF_PAGE p_page)
{
    return pdf_dict_get(p_ctx, p_page->object, PDF_NAME(Annots));
}

// The index is a position in `Annots`, which holds links and notes besides widgets. An index out
// of range, a damaged entry or an annotation of another kind gives nullptr, so callers can walk
// the whole array and skip what is not a widget. The result is borrowed.
pdf_obj *widgetAt(fz_context *p_ctx, FPDF_PAGE p_page, int p_index)
{
    if (!p_page || p_index < 0)
        return nullptr;
    pdf_obj *annots = annotsOf(p_ctx, p_page);
    if (p_index >= pdf_array_len(p_ctx, annots))
        return nullptr;
    pdf_obj *widget = pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, annots, p_index));
    if (!pdf_is_dict(p_ctx, widget) || !pdf_name_eq(p_ctx, pdf_dict_get(p_ctx, widget, PDF_NAME(Subtype)),
                                                    PDF_NAME(Widget)))
        return nullptr;
    return widget;
}

// Looks the widget up anew from page and index on each call. Scripts and host callbacks run
// between engine calls and may edit the page, so callers test for nullptr instead of trusting an
// earlier pointer.
pdf_obj *widgetOf(fz_context *p_ctx, const ZoFormWidgetRef &p_ref)
{
    return p_ref.valid() ? widgetAt(p_ctx, p_ref.page, p_ref.index) : nullptr;
}

int fieldFlags(fz_context *p_ctx, pdf_obj *p_widget)
{
    return pdf_to_int(p_ctx, zo_dict_get_inherited(p_ctx, p_widget, PDF_NAME(Ff)));
}

int fieldType(fz_context *p_ctx, pdf_obj *p_widget)
{
    pdf_obj *type = zo_dict_get_inherited(p_ctx, p_widget, PDF_NAME(FT));
    const int flags = fieldFlags(p_ctx, p_widget);
    if (pdf_name_eq(p_ctx, type, PDF_NAME(Btn))) {
        // The push button bit is tested before the radio bit, so a button with both set is a push
        // button.
        if (flags & PushButtonFlag)
            return PushButton;
        return (flags & RadioFlag) ? RadioButton : CheckBox;
    }
    if (pdf_name_eq(p_ctx, type, PDF_NAME(Ch)))
        return (flags & ComboFlag) ? ComboBox : ListBox;
    if (pdf_name_eq(p_ctx, type, PDF_NAME(Tx)))
        return TextField;
    if (pdf_name_eq(p_ctx, type, PDF_NAME(Sig)))
        return Signature;
    return NoField;
}

bool shown(fz_context *p_ctx, pdf_obj *p_widget)
{
    // `F` is read from the widget itself, not inherited. A value of 4 (print) is shown; 6 also has
    // the hidden bit 2 and is not.
    return (pdf_to_int(p_ctx, pdf_dict_get(p_ctx, p_widget, PDF_NAME(F))) & NotShownFlags) == 0;
}

// Fields the user can fill in: shown, not read-only, not signatures.
bool interactive(fz_context *p_ctx, pdf_obj *p_widget)
{
    const int type = fieldType(p_ctx, p_widget);
    // The range test leaves out both NoField and Signature. Since hit tests, Tab order, focus and
    // highlights go through this function, a field that becomes read-only or hidden drops out of
    // all of them.
    return type >= PushButton && type <= TextField && shown(p_ctx, p_widget) &&
           !(fieldFlags(p_ctx, p_widget) & ReadOnlyFlag);
}

fz_rect widgetRect(fz_context *p_ctx, pdf_obj *p_widget)
{
    return pdf_to_rect(p_ctx, pdf_dict_get(p_ctx, p_widget, PDF_NAME(Rect)));
}

// Whether keys edit `filler.text` for this field. A combo box without the edit flag takes its
// value from the list alone.
bool editsText(int p_type, int p_flags)
{
    return p_type == TextField || (p_type == ComboBox && (p_flags & EditFlag));
}

// The node that holds the value: the widget or the first ancestor with a name.
pdf_obj *fieldOf(fz_context *p_ctx, pdf_obj *p_widget)
{
    pdf_obj *node = p_widget;
    // The bound ends the climb in a tree whose `Parent` links loop. A tree with no name within 64
    // levels falls back to the widget, so for a widget that was found the result is not null.
    for (int depth = 0; node && depth < FieldTreeMaxDepth; ++depth) {
        if (pdf_dict_get(p_ctx, node, PDF_NAME(T)))
            return node;
        node = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, node, PDF_NAME(Parent)));
    }
    return p_widget;
}

// Marks every widget of the field so that the next page load draws it anew. Each node once:
// a damaged tree may list a kid twice or loop.
void markWidgets(fz_context *p_ctx, pdf_obj *p_node, int p_depth, ZoObjectSet *p_visited)
{
    pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_node);
    if (!pdf_is_dict(p_ctx, node) || p_depth > FieldTreeMaxDepth || !zo_object_set_insert(p_ctx, p_visited, node))
        return;
    pdf_dirty_obj(p_ctx, node);
    pdf_obj *kids = pdf_dict_get(p_ctx, node, PDF_NAME(Kids));
    const int count = pdf_array_len(p_ctx, kids);
    for (int i = 0; i < count; ++i)
        markWidgets(p_ctx, pdf_array_get(p_ctx, kids, i), p_depth + 1, p_visited);
}

// Owns the visited set for markWidgets and frees it also when the walk throws.
void dirtyWidgets(fz_context *p_ctx, pdf_obj *p_field)
{
    ZoObjectSet visited = {};
    fz_try(p_ctx)
    {
        markWidgets(p_ctx, p_field, 0, &visited);
    }
    fz_always(p_ctx)
    {
        zo_object_set_free(p_ctx, &visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

// Turns UTF-8 into one element per code point, so that caret, selection and maximum length count
// characters. Null gives an empty text. fz_chartorune consumes at least one byte even of a
// malformed sequence, so the loop ends.
std::u32string decode(const char *p_utf8)
{
    std::u32string text;
    for (const char *at = p_utf8; at && *at;) {
        int rune = 0;
        at += fz_chartorune(&rune, at);
        text.push_back(static_cast<char32_t>(rune));
    }
    return text;
}

// The inverse of decode, used wherever the edited text goes back to MuPDF, a script or the host.
std::string encode(const std::u32string &p_text)
{
    std::string bytes;
    char buffer[FZ_UTFMAX];
    for (char32_t rune : p_text)
        bytes.append(buffer, static_cast<size_t>(fz_runetochar(buffer, static_cast<int>(rune))));
    return bytes;
}

std::u32string decodeWide(FPDF_WIDESTRING p_text)
{
    std::u32string text;
    for (const unsigned short *unit = p_text; unit && *unit; ++unit) {
        char32_t rune = *unit;
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // Looking at the following unit is within bounds because the current one is not the
        // terminator. A lone surrogate is passed on unchanged.
        if (rune >= 0xD800 && rune < 0xDC00 && unit[1] >= 0xDC00 && unit[1] < 0xE000) {
            rune = 0x10000 + ((rune - 0xD800) << 10) + (unit[1] - 0xDC00);
            ++unit;
        }
        text.push_back(rune);
    }
    return text;
}

// The first number before `Tf` in a default-appearance string; 0 when none (automatic size).
float fontSizeOf(fz_context *p_ctx, pdf_obj *p_widget)
{
    const char *da = pdf_to_str_buf(p_ctx, zo_dict_get_inherited(p_ctx, p_widget, PDF_NAME(DA)));
    const char *tf = std::strstr(da, "Tf");
    if (!tf)
        return 0;
    // Walks backwards from `Tf` over white space, then over digits and dots. In "/Helv 12 Tf 0 g"
    // it stops before the 1 and yields 12. A string without such a number yields 0, which callers
    // replace by a default size.
    const char *end = tf;
    while (end > da && (end[-1] == ' ' || end[-1] == '\n' || end[-1] == '\r' || end[-1] == '\t'))
        --end;
    const char *start = end;
    while (start > da && (std::isdigit(static_cast<unsigned char>(start[-1])) || start[-1] == '.'))
        --start;
    return start < end ? static_cast<float>(fz_atof(start)) : 0;
}

float borderWidthOf(fz_context *p_ctx, pdf_obj *p_widget)
{
    pdf_obj *bs = pdf_dict_get(p_ctx, p_widget, PDF_NAME(BS));
    // The border style dictionary wins over the older `Border` array, whose third entry is the
    // width. With neither, the width is 1.
    if (pdf_is_dict(p_ctx, bs) && pdf_dict_get(p_ctx, bs, PDF_NAME(W)))
        return pdf_dict_get_real(p_ctx, bs, PDF_NAME(W));
    pdf_obj *border = pdf_dict_get(p_ctx, p_widget, PDF_NAME(Border));
    if (pdf_array_len(p_ctx, border) >= 3)
        return pdf_array_get_real(p_ctx, border, 2);
    return 1;
}

// A choice has two texts: `exported` is what goes into `V` and is compared with it, `label` is
// what the user sees in the list and in an editable combo box.
struct Option
{
    std::string exported;
    std::string label;
};

std::vector<Option> optionsOf(fz_context *p_ctx, pdf_obj *p_widget)
{
    std::vector<Option> options;
    pdf_obj *list = zo_dict_get_inherited(p_ctx, p_widget, PDF_NAME(Opt));
    const int count = pdf_array_len(p_ctx, list);
    for (int i = 0; i < count; ++i) {
        pdf_obj *entry = pdf_array_get(p_ctx, list, i);
        // An array entry is a pair of export value and label; a plain string serves as both.
        if (pdf_is_array(p_ctx, entry))
            options.push_back(Option{pdf_array_get_text_string(p_ctx, entry, 0),
                                     pdf_array_get_text_string(p_ctx, entry, 1)});
        else
            options.push_back(Option{pdf_to_text_string(p_ctx, entry), pdf_to_text_string(p_ctx, entry)});
    }
    return options;
}

int selectedOption(const std::vector<Option> &p_options, const std::string &p_value)
{
    // Where several options export the same value, the first one is taken as selected. No match
    // gives -1.
    for (size_t i = 0; i < p_options.size(); ++i) {
        if (p_options[i].exported == p_value)
            return static_cast<int>(i);
    }
    return -1;
}

// Lines of a list box as MuPDF's appearance lays them out: from `TI`, below the padding.
struct ListGeometry
{
    fz_rect rect;
    // The upper edge of the first visible line, in page space where y grows upwards.
    float top;
    float line;
    // The index of the option on that line, from `TI`.
    int first;
};

ListGeometry listGeometry(fz_context *p_ctx, pdf_obj *p_widget)
{
    ListGeometry geometry;
    geometry.rect = widgetRect(p_ctx, p_widget);
    // With size 10, border 1 and a rectangle whose top is 100, a line is 11.16 high and the first
    // starts at 98, so it reaches down to 86.84. Clicks, the selection bar and scrolling into view
    // rely on these same numbers.
    float size = fontSizeOf(p_ctx, p_widget);
    if (size <= 0)
        size = 12;
    geometry.line = size * 1.116f;
    geometry.top = geometry.rect.y1 - 2 * borderWidthOf(p_ctx, p_widget);
    geometry.first = std::max(0, pdf_dict_get_int(p_ctx, p_widget, PDF_NAME(TI)));
    return geometry;
}

// The open list of a combo box: below the field, or above it where the page ends.
struct DropList
{
    fz_rect box;
    float line;
    int first;
    int count;
};

// Computes where the open list lies and which options it shows. Drawing, hit testing and
// invalidation call it with the same `listItem`, so they agree on the rows; a change to one
// caller's arguments would make clicks land on the wrong option.
DropList dropList(fz_context *p_ctx, pdf_page *p_page, pdf_obj *p_widget, int p_optionCount, int p_item)
{
    DropList list;
    const fz_rect rect = widgetRect(p_ctx, p_widget);
    float size = fontSizeOf(p_ctx, p_widget);
    if (size <= 0)
        size = 10;
    list.line = size * 1.3f;
    list.count = std::min(p_optionCount, ListVisibleItems);
    // The current item is kept visible, at the bottom once the list scrolls. With 20 options and 8
    // rows, item 10 gives first = min(3, 12) = 3, item 2 gives min(-5, 12), raised to 0, and item
    // 19 gives 12.
    list.first = std::max(0, std::min(p_item - list.count + 1, p_optionCount - list.count));
    const float height = list.line * static_cast<float>(list.count);
    fz_rect media;
    fz_matrix ctm;
    pdf_page_transform(p_ctx, p_page, &media, &ctm);
    // Below the field is preferred, and is also used when the list fits neither below nor above.
    if (rect.y0 - height >= media.y0 || rect.y1 + height > media.y1)
        list.box = fz_make_rect(rect.x0, rect.y0 - height, rect.x1, rect.y0);
    else
        list.box = fz_make_rect(rect.x0, rect.y1, rect.x1, rect.y1 + height);
    return list;
}

int dropListItemAt(const DropList &p_list, float p_x, float p_y)
{
    if (p_x < p_list.box.x0 || p_x > p_list.box.x1 || p_y < p_list.box.y0 || p_y > p_list.box.y1)
        return -1;
    // Rows count from the top of the box downwards. A point exactly on the lower edge would give a
    // row one past the last, hence the clamp.
    const int row = static_cast<int>((p_list.box.y1 - p_y) / p_list.line);
    return p_list.first + std::min(std::max(row, 0), p_list.count - 1);
}

// ---------------------------------------------------------------------------------------
// The filler's state and the host's callbacks
// ---------------------------------------------------------------------------------------

ZoFormFiller &fillerOf(FPDF_FORMHANDLE p_form)
{
    return p_form->state->filler;
}

// A widget that cannot be found leaves the empty rectangle, which invalidateRect ignores.
fz_rect refRect(const ZoFormWidgetRef &p_ref)
{
    fz_rect rect = fz_empty_rect;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        if (pdf_obj *widget = widgetOf(ctx, p_ref))
            rect = widgetRect(ctx, widget);
    });
    return rect;
}

void invalidateRect(FPDF_FORMHANDLE p_form, FPDF_PAGE p_page, fz_rect p_rect)
{
    FPDF_FORMFILLINFO *info = p_form->info;
    // The host expects left, top, right, bottom in page space, so the larger y comes first.
    if (info->FFI_Invalidate && p_page && !fz_is_empty_rect(p_rect))
        info->FFI_Invalidate(info, p_page, p_rect.x0, p_rect.y1, p_rect.x1, p_rect.y0);
}

// The field's rectangle, with the open list of a combo box.
void invalidate(FPDF_FORMHANDLE p_form, const ZoFormWidgetRef &p_ref)
{
    fz_rect rect = refRect(p_ref);
    ZoFormFiller &filler = fillerOf(p_form);
    // The list's area is added only while `listOpen` is set. Whoever closes the list must
    // therefore invalidate before clearing the flag, or its remains stay on screen.
    if (filler.listOpen && sameWidget(p_ref, filler.focus)) {
        zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
            pdf_obj *widget = widgetOf(ctx, p_ref);
            const int count = static_cast<int>(optionsOf(ctx, widget).size());
            rect = fz_union_rect(rect, dropList(ctx, zo_page_current(ctx, p_ref.page), widget, count,
                                                filler.listItem).box);
        });
    }
    invalidateRect(p_form, p_ref.page, rect);
}

void committed(FPDF_FORMHANDLE p_form)
{
    // While a script runs, the change is handed to zo_form_note_change instead of calling the host
    // from inside the script.
    if (p_form->state->runDepth > 0) {
        zo_form_note_change(p_form);
        return;
    }
    FPDF_FORMFILLINFO *info = p_form->info;
    if (info->FFI_OnChange)
        info->FFI_OnChange(info);
}

// Fetches the JavaScript of one additional action, from the widget's own `AA` or else from that of
// its named field; empty when there is none. The text is copied out because the buffer MuPDF
// returns is freed before the call ends.
std::string fieldScript(FPDF_FORMHANDLE p_form, const ZoFormWidgetRef &p_ref, const char *p_key)
{
    std::string code;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, p_ref);
        if (!widget)
            return;
        pdf_obj *aa = pdf_dict_get(ctx, widget, PDF_NAME(AA));
        pdf_obj *action = pdf_dict_gets(ctx, aa, p_key);
        if (!action)
            action = pdf_dict_gets(ctx, pdf_dict_get(ctx, fieldOf(ctx, widget), PDF_NAME(AA)), p_key);
        pdf_obj *js = pdf_dict_get(ctx, action, PDF_NAME(JS));
        if (!js)
            return;
        char *text = pdf_load_stream_or_string_as_utf8(ctx, js);
        code = text;
        fz_free(ctx, text);
    });
    (void)p_form;
    return code;
}

// Runs a widget's additional action (its own `AA`, else its field's) through the dispatcher.
void runWidgetAction(FPDF_FORMHANDLE p_form, const ZoFormWidgetRef &p_ref, const char *p_key, const char *p_name,
                     int p_modifiers)
{
    // Widget, action and value are read in one engine call, and the dispatch follows after it has
    // ended. `value` must stay in scope until then, since the event holds a pointer into it.
    pdf_obj *widget = nullptr;
    pdf_obj *action = nullptr;
    std::string value;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        widget = widgetOf(ctx, p_ref);
        if (!widget)
            return;
        action = pdf_dict_gets(ctx, pdf_dict_get(ctx, widget, PDF_NAME(AA)), p_key);
        if (!action)
            action = pdf_dict_gets(ctx, pdf_dict_get(ctx, fieldOf(ctx, widget), PDF_NAME(AA)), p_key);
        value = pdf_field_value(ctx, widget);
    });
    if (action)
        zo_form_dispatch(p_form, action, ZoScriptEvent{"Field", p_name, widget, value.c_str(), p_modifiers});
}

// ---------------------------------------------------------------------------------------
// Appearances
// ---------------------------------------------------------------------------------------

// Reloads the loaded pages that show a widget drawn anew, so that MuPDF makes its
// appearance now; the focused page among them.
void reloadChangedPages(fz_context *p_ctx, FPDF_FORMHANDLE p_form, FPDF_PAGE p_focusPage)
{
    std::vector<FPDF_PAGE> &pages = p_form->state->pages;
    bool focusSeen = false;
    for (FPDF_PAGE page : pages) {
        // The focused page counts as changed whether or not one of its widgets is marked, because
        // the caller is about to read its layout.
        focusSeen = focusSeen || page == p_focusPage;
        pdf_obj *annots = annotsOf(p_ctx, page);
        const int count = pdf_array_len(p_ctx, annots);
        bool changed = page == p_focusPage;
        for (int i = 0; i < count && !changed; ++i)
            changed = pdf_obj_is_dirty(p_ctx, pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, annots, i)));
        if (changed)
            zo_page_current(p_ctx, page);
    }
    // The focused page is loaded even if the form's page list does not hold it.
    if (p_focusPage && !focusSeen)
        zo_page_current(p_ctx, p_focusPage);
}

// Finds MuPDF's annotation for a position in `Annots`. Positions cannot be matched directly, as
// MuPDF's widget list leaves out other annotations, so an indirect entry is matched by object
// number and a direct one by pointer. The page is made current first, and the annotation belongs
// to that loaded page.
pdf_annot *loadedWidget(fz_context *p_ctx, FPDF_PAGE p_page, int p_index)
{
    pdf_obj *entry = pdf_array_get(p_ctx, annotsOf(p_ctx, p_page), p_index);
    pdf_obj *resolved = pdf_resolve_indirect_chain(p_ctx, entry);
    pdf_page *page = zo_page_current(p_ctx, p_page);
    for (pdf_annot *annot = pdf_first_widget(p_ctx, page); annot; annot = pdf_next_widget(p_ctx, annot)) {
        pdf_obj *obj = pdf_annot_obj(p_ctx, annot);
        if (pdf_is_indirect(p_ctx, entry) ? pdf_to_num(p_ctx, obj) == pdf_to_num(p_ctx, entry) : obj == resolved)
            return annot;
    }
    return nullptr;
}

// MuPDF's layout points into the text in bytes of UTF-8; the caret counts characters.
int charsBefore(const char *p_base, const char *p_at)
{
    int count = 0;
    // In "aéb" the pointer to b is 3 bytes in, and the result is 2.
    for (const char *at = p_base; at < p_at && *at; ++count) {
        int rune = 0;
        at += fz_chartorune(&rune, at);
    }
    return count;
}

// Caret stops of the text the widget shows now (its `V`), one per character boundary.
void recordStops(fz_context *p_ctx, FPDF_PAGE p_page, int p_index, std::vector<ZoFormCaretStop> *p_stops)
{
    // Cleared before anything can fail, so a widget that is not found leaves no stops from an
    // earlier text.
    p_stops->clear();
    pdf_annot *annot = loadedWidget(p_ctx, p_page, p_index);
    if (!annot)
        return;
    const char *base = pdf_field_value(p_ctx, pdf_annot_obj(p_ctx, annot));
    const int count = fz_utflen(base);
    // One stop per character and one for the end of the text. Line -1 marks a stop the layout has
    // not filled, which the last loop looks for.
    std::vector<ZoFormCaretStop> starts(static_cast<size_t>(count) + 1, ZoFormCaretStop{0, 0, 0, 0, -1});
    fz_layout_block *layout = pdf_layout_text_widget(p_ctx, annot);
    float firstX = 0, firstBaseline = 0, firstSize = 0;
    int lineNumber = 0;
    for (fz_layout_line *line = layout->head; line; line = line->next, ++lineNumber) {
        if (lineNumber == 0) {
            firstX = line->x;
            firstBaseline = line->y;
            firstSize = line->font_size;
        }
        for (fz_layout_char *ch = line->text; ch; ch = ch->next) {
            const int index = charsBefore(base, ch->p);
            // Layout characters that point at the text's end have no character of their own and
            // are skipped.
            if (index < 0 || index >= count)
                continue;
            starts[static_cast<size_t>(index)] =
                ZoFormCaretStop{ch->x, ch->x + ch->advance, line->y, line->font_size, lineNumber};
        }
    }
    fz_drop_layout(p_ctx, layout);
    // An empty text gives no lines to measure, so the caret's place is estimated from the
    // rectangle. At height 20 the size is min(12, 14) = 12 and the baseline lies 4 + 2.4 = 6.4
    // above the lower edge.
    if (firstSize <= 0) {
        const fz_rect rect = pdf_annot_rect(p_ctx, annot);
        firstSize = std::min(12.0f, (rect.y1 - rect.y0) * 0.7f);
        firstX = rect.x0 + 2;
        firstBaseline = rect.y0 + (rect.y1 - rect.y0 - firstSize) / 2 + firstSize * 0.2f;
    }
    // Boundaries without a character of their own (line ends, the text's end) follow the
    // character before them.
    for (int i = 0; i <= count; ++i) {
        // The loop runs forwards so that a stop filled here can serve the one after it. In "ab",
        // stop 2 gets b's right edge as both `x` and `right`: a place for the caret with no width
        // to select.
        ZoFormCaretStop &stop = starts[static_cast<size_t>(i)];
        if (stop.line >= 0)
            continue;
        if (i > 0 && starts[static_cast<size_t>(i - 1)].line >= 0) {
            const ZoFormCaretStop &previous = starts[static_cast<size_t>(i - 1)];
            stop = ZoFormCaretStop{previous.right, previous.right, previous.baseline, previous.size, previous.line};
        } else {
            stop = ZoFormCaretStop{firstX, firstX, firstBaseline, firstSize, 0};
        }
    }
    *p_stops = starts;
}


// The focused text field shows p_shown until its page next reloads for another reason: made
// by MuPDF from p_shown put into `V` for one reload, after which `V` holds the committed
// value again. Records the caret stops of what is shown.
void showText(FPDF_FORMHANDLE p_form, const ZoFormWidgetRef &p_ref, const std::string &p_shown,
              std::vector<ZoFormCaretStop> *p_stops)
{
    ZoEngineDocument *document = p_form->document;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, p_ref);
        if (!widget)
            return;
        pdf_obj *field = fieldOf(ctx, widget);
        // Putting the new value releases the dictionary's hold on the old one, so a reference is
        // needed to put it back later.
        pdf_obj *kept = pdf_keep_obj(ctx, pdf_dict_get(ctx, field, PDF_NAME(V)));
        fz_try(ctx)
        {
            pdf_dict_put_text_string(ctx, field, PDF_NAME(V), p_shown.c_str());
            dirtyWidgets(ctx, field);
            // Raised before the pages are asked for, so that the reload below sees the temporary
            // value.
            zo_document_bump_field_generation(document);
            reloadChangedPages(ctx, p_form, p_ref.page);
            // Must come before `V` is restored, since recordStops reads the text from `V`.
            if (p_stops)
                recordStops(ctx, p_ref.page, p_ref.index, p_stops);
        }
        fz_always(ctx)
        {
            // Also runs when the reload threw, so text that was not committed does not remain in
            // the document. A field that had no `V` loses the key again instead of keeping an
            // empty one.
            if (kept)
                pdf_dict_put(ctx, field, PDF_NAME(V), kept);
            else
                pdf_dict_del(ctx, field, PDF_NAME(V));
            pdf_drop_obj(ctx, kept);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
    });
    // Putting the value back is an edit, and MuPDF drops the display-only appearances it
    // made at the reload for widgets without one: the pages load once more before they are
    // drawn (this field's appearance is in the document by now and stays).
    zo_document_bump_field_generation(document);
}

// A committed value (or state) of the field is drawn anew when its pages next load.
void redrawField(FPDF_FORMHANDLE p_form, pdf_obj *p_field)
{
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) { dirtyWidgets(ctx, p_field); });
    zo_document_bump_field_generation(p_form->document);
}

// Gives 0 when the widget is gone, which editsText reads as not editable for a combo box.
int fieldFlagsOf(const ZoFormWidgetRef &p_ref)
{
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, p_ref);
        return widget ? fieldFlags(ctx, widget) : 0;
    });
}

// Inherited like the other field entries; 0, also for a missing entry, means no limit in
// replaceSelection.
int maxLengthOf(const ZoFormWidgetRef &p_ref)
{
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, p_ref);
        return widget ? pdf_to_int(ctx, zo_dict_get_inherited(ctx, widget, PDF_NAME(MaxLen))) : 0;
    });
}

// Shows the text being edited, masked for a password, from the scroll position of a
// single-line field whose text is wider than the field, keeping the caret in view.
void showEditedText(FPDF_FORMHANDLE p_form)
{
    ZoFormFiller &filler = fillerOf(p_form);
    const int flags = fieldFlagsOf(filler.focus);
    std::u32string shown = filler.text;
    // One asterisk per character, so caret and selection positions in the real text fit the masked
    // one.
    if (flags & PasswordFlag)
        shown.assign(filler.text.size(), U'*');
    const bool scrolls = !(flags & (MultilineFlag | CombFlag));
    if (!scrolls)
        filler.scroll = 0;
    // A caret to the left of the shown part pulls the scroll position back to it.
    filler.scroll = std::min(filler.scroll, filler.caret);
    // The stops describe the shown part alone: stop i belongs to character scroll + i. Code that
    // uses them has to subtract or add the scroll position.
    showText(p_form, filler.focus, encode(shown.substr(static_cast<size_t>(filler.scroll))), &filler.stops);
    if (!scrolls || filler.stops.empty())
        return;
    const fz_rect rect = refRect(filler.focus);
    const float limit = rect.x1 - 2;
    const auto stopOf = [&](int p_char) -> const ZoFormCaretStop & {
        const int at = std::min(std::max(p_char - filler.scroll, 0), static_cast<int>(filler.stops.size()) - 1);
        return filler.stops[static_cast<size_t>(at)];
    };
    if (stopOf(filler.caret).x <= limit)
        return;
    // Scrolled just far enough that the caret sits at the right edge.
    const float caretX = stopOf(filler.caret).x;
    const float origin = stopOf(filler.scroll).x;
    int scroll = filler.scroll;
    // Skips characters until the caret fits. With limit 98, origin 2 and the caret at 118, it
    // stops at the first character whose x is at least 22, since 118 - (22 - 2) = 98.
    while (scroll < filler.caret && caretX - (stopOf(scroll).x - origin) > limit)
        ++scroll;
    filler.scroll = scroll;
    // Shown a second time because the scroll position changed, and with it the text on screen and
    // the stops.
    showText(p_form, filler.focus, encode(shown.substr(static_cast<size_t>(filler.scroll))), &filler.stops);
}

// The committed value as the field shows it when not in focus: through its format script.
void showCommittedValue(FPDF_FORMHANDLE p_form, const ZoFormWidgetRef &p_ref)
{
    pdf_obj *field = zo_engine_call<pdf_obj *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> pdf_obj * {
        pdf_obj *widget = widgetOf(ctx, p_ref);
        return widget ? fieldOf(ctx, widget) : nullptr;
    });
    if (!field)
        return;
    const int flags = fieldFlagsOf(p_ref);
    std::string raw;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) { raw = pdf_field_value(ctx, field); });
    // A password is masked from its committed value and leaves before the format script is asked,
    // so that script is not run for it here.
    if (flags & PasswordFlag) {
        showText(p_form, p_ref, encode(std::u32string(decode(raw.c_str()).size(), U'*')), nullptr);
        return;
    }
    const std::string formatted = zo_form_formatted_value(p_form, field);
    // When the format script changes nothing, the value in `V` is already what should be seen and
    // an ordinary redraw is enough.
    if (formatted != raw)
        showText(p_form, p_ref, formatted, nullptr);
    else
        redrawField(p_form, field);
}

// ---------------------------------------------------------------------------------------
// Text editing
// ---------------------------------------------------------------------------------------

int selectionStart(const ZoFormFiller &p_filler)
{
    // The caret may lie on either side of the anchor, depending on the direction of selecting.
    // Equal positions mean that nothing is selected.
    return std::min(p_filler.caret, p_filler.anchor);
}

int selectionEnd(const ZoFormFiller &p_filler)
{
    return std::max(p_filler.caret, p_filler.anchor);
}

// Follows a change of text or scroll position: makes the appearance and the caret stops anew, then
// asks the host to repaint. Caret moves within view need only the form layer and skip this.
void afterEdit(FPDF_FORMHANDLE p_form)
{
    ZoFormFiller &filler = fillerOf(p_form);
    showEditedText(p_form);
    invalidate(p_form, filler.focus);
}

// Replaces the selection by p_change as typing it would: the keystroke script may refuse or
// change it, the maximum length cuts it. True when the field took it.
bool replaceSelection(FPDF_FORMHANDLE p_form, std::u32string p_change)
{
    ZoFormFiller &filler = fillerOf(p_form);
    const ZoFormWidgetRef ref = filler.focus;
    const int start = selectionStart(filler);
    const int end = selectionEnd(filler);
    const std::string keystroke = fieldScript(p_form, ref, "K");
    if (!keystroke.empty() && zo_form_js_allowed(p_form)) {
        pdf_obj *widget = zo_engine_call<pdf_obj *>(nullptr, FPDF_ERR_UNKNOWN,
                                                    [&](fz_context *ctx) { return widgetOf(ctx, ref); });
        // Named variables, because the event stores pointers into them that must stay valid while
        // the script runs.
        const std::string value = encode(filler.text);
        const std::string change = encode(p_change);
        ZoScriptEvent event{"Field", "Keystroke", widget, value.c_str(), 0};
        event.keystroke = true;
        event.change = change.c_str();
        event.selStart = start;
        event.selEnd = end;
        bool rc = true;
        std::string changed;
        // A script that fails to run is treated as if there were none: the typed text goes in
        // unchanged. One that runs can refuse through `rc` or substitute its own text.
        if (zo_form_run_script(p_form, keystroke, event, &rc, nullptr, &changed)) {
            if (!rc)
                return false;
            p_change = decode(changed.c_str());
        }
        // The script may have moved the focus or ended the field's edit.
        if (!sameWidget(fillerOf(p_form).focus, ref))
            return false;
    }
    const int maxLength = maxLengthOf(ref);
    if (maxLength > 0) {
        // Counted after the selection is taken out. With a limit of 5, a text of 4 and 1 selected,
        // room is 5 - 3 = 2, so a paste of 3 characters keeps the first 2. This comes after the
        // script, so its replacement is cut too.
        const int room = maxLength - (static_cast<int>(filler.text.size()) - (end - start));
        if (room < static_cast<int>(p_change.size()))
            p_change.resize(static_cast<size_t>(std::max(room, 0)));
        // Nothing fits and nothing is selected, so there is no edit. With a selection the edit
        // goes on and removes it.
        if (p_change.empty() && start == end)
            return false;
    }
    filler.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), p_change);
    filler.caret = filler.anchor = start + static_cast<int>(p_change.size());
    // commitText returns at once without this flag, so an edit that did not set it would be lost
    // when the focus leaves.
    filler.edited = true;
    afterEdit(p_form);
    return true;
}

void moveCaret(FPDF_FORMHANDLE p_form, int p_to, bool p_extend)
{
    ZoFormFiller &filler = fillerOf(p_form);
    // Positions outside the text are clamped here, so key handling may pass the caret plus or
    // minus one without checking.
    p_to = std::max(0, std::min(p_to, static_cast<int>(filler.text.size())));
    if (filler.caret == p_to && (p_extend || filler.anchor == p_to))
        return;
    // The anchor stays behind when extending, which makes the span between the two the selection.
    filler.caret = p_to;
    if (!p_extend)
        filler.anchor = p_to;
    // A caret that leaves the shown part of a scrolled field scrolls the text.
    const int at = filler.caret - filler.scroll;
    bool outside = at < 0;
    // Multi-line and comb fields are excluded because showEditedText does not scroll them. A
    // position beyond the recorded stops is not judged here.
    if (!outside && at < static_cast<int>(filler.stops.size()) && !(fieldFlagsOf(filler.focus) & (MultilineFlag | CombFlag)))
        outside = filler.stops[static_cast<size_t>(at)].x > refRect(filler.focus).x1 - 2;
    if (outside) {
        afterEdit(p_form);
        return;
    }
    // Caret and selection are drawn by the form layer, so the field's appearance need not be made
    // again.
    zo_document_bump_form_layer(p_form->document);
    invalidate(p_form, filler.focus);
}

bool isWordCharacter(char32_t p_char)
{
    // Everything above ASCII counts as part of a word. That test comes first because isalnum is
    // defined only for values an unsigned char can hold.
    return p_char > 127 || std::isalnum(static_cast<int>(p_char)) || p_char == U'_';
}

// The character boundary nearest to the point, from the caret stops of what is shown.
int caretAt(const ZoFormFiller &p_filler, float p_x, float p_y)
{
    // Without a layout the caret goes to the end of the text.
    if (p_filler.stops.empty())
        return static_cast<int>(p_filler.text.size());
    // The line whose band holds the point, else the nearest one.
    int bestLine = 0;
    float bestDistance = 1e30f;
    for (const ZoFormCaretStop &stop : p_filler.stops) {
        // Each stop covers a vertical band around its baseline. Size 12 on baseline 100 covers 97
        // to 110.2; a point inside has distance 0, and among equal distances the first line wins.
        const float top = stop.baseline + stop.size * 0.85f;
        const float bottom = stop.baseline - stop.size * 0.25f;
        const float distance = p_y > top ? p_y - top : (p_y < bottom ? bottom - p_y : 0);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestLine = stop.line;
        }
    }
    int best = 0;
    float bestX = 1e30f;
    for (size_t i = 0; i < p_filler.stops.size(); ++i) {
        const ZoFormCaretStop &stop = p_filler.stops[i];
        if (stop.line != bestLine)
            continue;
        const float distance = std::fabs(stop.x - p_x);
        if (distance < bestX) {
            bestX = distance;
            best = static_cast<int>(i);
        }
    }
    // The index found counts from the first character shown, so the scroll position is added.
    return std::min(p_filler.scroll + best, static_cast<int>(p_filler.text.size()));
}

// The character boundary on the line above or below the caret, nearest its x.
int caretOnOtherLine(const ZoFormFiller &p_filler, int p_direction)
{
    const int at = p_filler.caret - p_filler.scroll;
    if (p_filler.stops.empty() || at < 0 || at >= static_cast<int>(p_filler.stops.size()))
        return p_filler.caret;
    // The x to aim for is read from the caret's present stop on each call; no column is remembered
    // over several moves.
    const ZoFormCaretStop &current = p_filler.stops[static_cast<size_t>(at)];
    const int line = current.line + p_direction;
    int best = -1;
    float bestX = 1e30f;
    for (size_t i = 0; i < p_filler.stops.size(); ++i) {
        if (p_filler.stops[i].line != line)
            continue;
        const float distance = std::fabs(p_filler.stops[i].x - current.x);
        if (distance < bestX) {
            bestX = distance;
            best = static_cast<int>(i);
        }
    }
    // Up on the first line goes to the start of the text, and down on the last line to its end.
    if (best < 0)
        return p_direction < 0 ? 0 : static_cast<int>(p_filler.text.size());
    return p_filler.scroll + best;
}

// ---------------------------------------------------------------------------------------
// Focus
// ---------------------------------------------------------------------------------------

void announceFocus(FPDF_FORMHANDLE p_form, const ZoFormWidgetRef &p_ref)
{
    FPDF_FORMFILLINFO *info = p_form->info;
    if (!info->FFI_OnFocusChange || !p_ref.valid())
        return;
    // Lives on the stack, so the host may use the handle only during the callback and must not
    // close it.
    ZoEngineAnnotation annotation = {p_ref.page, nullptr};
    int pageIndex = -1;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        annotation.widget = widgetOf(ctx, p_ref);
        pageIndex = zo_page_index_of(ctx, p_form->document->pdf, p_ref.page->object);
    });
    info->FFI_OnFocusChange(info, &annotation, pageIndex);
}

void tellTextFocus(FPDF_FORMHANDLE p_form, const std::u32string &p_text, bool p_focus)
{
    FPDF_FORMFILLINFO *info = p_form->info;
    if (!info->FFI_SetTextFieldFocus)
        return;
    const std::vector<unsigned short> units = zo_form_utf16(encode(p_text));
    // zo_form_utf16 ends its result with a zero unit, which the length leaves out.
    info->FFI_SetTextFieldFocus(info, units.data(), static_cast<FPDF_DWORD>(units.size() - 1), p_focus ? 1 : 0);
}

// Commits what was typed: the keystroke script's last word, then validation; refused text
// goes back to the committed value. True when the value changed.
bool commitText(FPDF_FORMHANDLE p_form)
{
    ZoFormFiller &filler = fillerOf(p_form);
    if (!filler.edited)
        return false;
    // Cleared before scripts run, so a script that causes another commit of this field finds
    // nothing left to commit.
    filler.edited = false;
    const ZoFormWidgetRef ref = filler.focus;
    std::string value = encode(filler.text);
    pdf_obj *widget = nullptr;
    pdf_obj *field = nullptr;
    std::string old;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        widget = widgetOf(ctx, ref);
        if (widget) {
            field = fieldOf(ctx, widget);
            old = pdf_field_value(ctx, field);
        }
    });
    if (!field)
        return false;
    bool accepted = true;
    const std::string keystroke = fieldScript(p_form, ref, "K");
    if (!keystroke.empty() && zo_form_js_allowed(p_form)) {
        // The same `K` script as for typing, now called with `willCommit`, the whole text as value
        // and an empty change. It may refuse the text or leave a different value, which then takes
        // the place of the typed one.
        ZoScriptEvent event{"Field", "Keystroke", widget, value.c_str(), 0};
        event.keystroke = true;
        event.change = "";
        event.willCommit = true;
        bool rc = true;
        std::string result;
        if (zo_form_run_script(p_form, keystroke, event, &rc, &result)) {
            accepted = rc;
            value = result;
        }
    }
    const std::string validate = fieldScript(p_form, ref, "V");
    // Validation sees the value as the keystroke script left it, and is skipped when that script
    // refused.
    if (accepted && !validate.empty() && zo_form_js_allowed(p_form)) {
        bool rc = true;
        std::string result;
        if (zo_form_run_script(p_form, validate, ZoScriptEvent{"Field", "Validate", widget, value.c_str(), 0}, &rc,
                               &result))
            accepted = rc;
    }
    if (!accepted || value == old) {
        // The focus may have moved during the scripts; the edit state then belongs to another
        // field and must not be overwritten.
        if (sameWidget(filler.focus, ref)) {
            filler.text = decode(old.c_str());
            filler.caret = filler.anchor = std::min(filler.caret, static_cast<int>(filler.text.size()));
        }
        return false;
    }
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_dict_put_text_string(ctx, field, PDF_NAME(V), value.c_str());
        dirtyWidgets(ctx, field);
    });
    zo_document_bump_field_generation(p_form->document);
    // Takes over the stored value, which a script may have changed from what was typed.
    if (sameWidget(filler.focus, ref))
        filler.text = decode(value.c_str());
    // Calculation comes after the value is stored, so calculated fields see it, and before the
    // host hears of the change.
    zo_form_calculate(p_form);
    committed(p_form);
    return true;
}

// Removes the focus after committing its field. True when a field had it.
bool killFocus(FPDF_FORMHANDLE p_form)
{
    // Commits, runs the blur action, clears the edit state, then restores the normal look. After
    // both steps that can run scripts the focus is checked again; if it has moved, the rest is
    // left undone because the state is now another field's.
    ZoFormFiller &filler = fillerOf(p_form);
    if (!filler.focus.valid())
        return false;
    const ZoFormWidgetRef ref = filler.focus;
    const int type = filler.focusKind;
    const int flags = fieldFlagsOf(ref);
    if (editsText(type, flags))
        commitText(p_form);
    if (!sameWidget(filler.focus, ref))
        return true;
    runWidgetAction(p_form, ref, "Bl", "Blur", 0);
    if (!sameWidget(filler.focus, ref))
        return true;
    const bool wasOpen = filler.listOpen;
    // Rectangle and open list are taken before the state is cleared, because invalidate needs
    // `focus` and `listOpen` to know the list's area.
    const fz_rect area = refRect(ref);
    if (wasOpen)
        invalidate(p_form, ref);
    filler.focus = ZoFormWidgetRef();
    filler.focusKind = NoField;
    filler.text.clear();
    filler.stops.clear();
    filler.caret = filler.anchor = filler.scroll = 0;
    filler.listOpen = false;
    filler.selecting = false;
    filler.pendingHigh = 0;
    // While in focus the field showed its raw text; from here it shows the committed value,
    // formatted or masked.
    if (type == TextField)
        showCommittedValue(p_form, ref);
    zo_document_bump_form_layer(p_form->document);
    if (type == TextField)
        tellTextFocus(p_form, std::u32string(), false);
    invalidateRect(p_form, ref.page, area);
    return true;
}

// Gives a widget the focus: the old field is committed first, then the state is filled, the host
// told and the focus action run. A hidden, read-only or missing widget still costs the old field
// its focus.
void setFocus(FPDF_FORMHANDLE p_form, const ZoFormWidgetRef &p_ref, bool p_selectAll)
{
    ZoFormFiller &filler = fillerOf(p_form);
    if (sameWidget(filler.focus, p_ref))
        return;
    killFocus(p_form);
    // A script of the field being left has set a focus of its own, which is kept.
    if (filler.focus.valid())
        return;
    int type = NoField;
    int flags = 0;
    std::string value;
    int item = -1;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, p_ref);
        if (!widget || !interactive(ctx, widget))
            return;
        type = fieldType(ctx, widget);
        flags = fieldFlags(ctx, widget);
        value = pdf_field_value(ctx, widget);
        if (type == ComboBox || type == ListBox)
            item = selectedOption(optionsOf(ctx, widget), value);
    });
    if (type == NoField)
        return;
    // The state is complete before the host and the focus action hear of it, since either may ask
    // for the focused field.
    filler.focus = p_ref;
    filler.focusKind = type;
    filler.listItem = item;
    filler.listOpen = false;
    filler.edited = false;
    filler.scroll = 0;
    filler.stops.clear();
    if (editsText(type, flags)) {
        filler.text = decode(value.c_str());
        filler.caret = static_cast<int>(filler.text.size());
        // Tab selects the whole text so that typing replaces it; a click leaves the selection
        // empty and sets the caret afterwards.
        filler.anchor = p_selectAll ? 0 : filler.caret;
    }
    announceFocus(p_form, p_ref);
    runWidgetAction(p_form, p_ref, "Fo", "Focus", 0);
    if (!sameWidget(filler.focus, p_ref))
        return;
    if (type == TextField) {
        tellTextFocus(p_form, filler.text, true);
        // The raw value while editing, also where a format script shows it otherwise.
        showEditedText(p_form);
    }
    zo_document_bump_form_layer(p_form->document);
    invalidate(p_form, p_ref);
}

// Widgets of the page in the order Tab visits them: rows (`Tabs` /R), columns (/C), or the
// order of `Annots`.
std::vector<int> tabOrder(FPDF_PAGE p_page)
{
    // Holds positions in `Annots`, with `rects` in step with it. Widgets that cannot be filled in
    // are left out, so Tab passes over them.
    std::vector<int> order;
    std::vector<fz_rect> rects;
    bool rows = false, columns = false;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *annots = annotsOf(ctx, p_page);
        const int count = pdf_array_len(ctx, annots);
        for (int i = 0; i < count; ++i) {
            pdf_obj *widget = widgetAt(ctx, p_page, i);
            if (widget && interactive(ctx, widget)) {
                order.push_back(i);
                rects.push_back(widgetRect(ctx, widget));
            }
        }
        const char *tabs = pdf_to_name(ctx, pdf_dict_gets(ctx, p_page->object, "Tabs"));
        rows = std::strcmp(tabs, "R") == 0;
        columns = std::strcmp(tabs, "C") == 0;
    });
    if (rows || columns) {
        std::vector<size_t> places(order.size());
        for (size_t i = 0; i < places.size(); ++i)
            places[i] = i;
        // Sorts places rather than the positions themselves, so that both vectors can still be
        // looked up. Equal keys keep their `Annots` order. In rows, tops of 700 and 699.5 are two
        // rows, as the comparison is exact.
        std::stable_sort(places.begin(), places.end(), [&](size_t p_a, size_t p_b) {
            const fz_rect &a = rects[p_a];
            const fz_rect &b = rects[p_b];
            if (rows)
                return a.y1 != b.y1 ? a.y1 > b.y1 : a.x0 < b.x0;
            return a.x0 != b.x0 ? a.x0 < b.x0 : a.y1 > b.y1;
        });
        std::vector<int> sorted;
        for (size_t place : places)
            sorted.push_back(order[place]);
        order = sorted;
    }
    return order;
}

bool tabToNext(FPDF_FORMHANDLE p_form, FPDF_PAGE p_page, bool p_backwards)
{
    ZoFormFiller &filler = fillerOf(p_form);
    FPDF_PAGE page = filler.focus.valid() ? filler.focus.page : p_page;
    const std::vector<int> order = tabOrder(page);
    if (order.empty())
        return false;
    // Used when nothing has the focus, or when the focused widget is no longer in the order: Tab
    // starts at the first field, Shift+Tab at the last.
    int next = p_backwards ? static_cast<int>(order.size()) - 1 : 0;
    if (filler.focus.valid()) {
        const auto at = std::find(order.begin(), order.end(), filler.focus.index);
        if (at != order.end()) {
            const int place = static_cast<int>(at - order.begin());
            const int count = static_cast<int>(order.size());
            // Wraps around at both ends. With three fields, stepping back from place 0 gives (0 +
            // 2) % 3 = 2; adding count - 1 avoids a negative remainder.
            next = (place + (p_backwards ? count - 1 : 1)) % count;
        }
    }
    ZoFormWidgetRef target;
    target.page = page;
    target.index = order[static_cast<size_t>(next)];
    // Tab in the page's only field still commits it.
    if (sameWidget(target, filler.focus))
        killFocus(p_form);
    // Returns early for a widget that already has the focus, which is why the single-field case
    // removes it first.
    setFocus(p_form, target, true);
    return true;
}

// ---------------------------------------------------------------------------------------
// Buttons and choices
// ---------------------------------------------------------------------------------------

// Turns a check box over, or a radio button on (off again only where the group allows it).
void toggleButton(FPDF_FORMHANDLE p_form, const ZoFormWidgetRef &p_ref)
{
    bool changed = false;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, p_ref);
        if (!widget)
            return;
        const int flags = fieldFlags(ctx, widget);
        pdf_obj *field = fieldOf(ctx, widget);
        pdf_obj *state = pdf_dict_get(ctx, widget, PDF_NAME(AS));
        // A widget is on when `AS` holds a name other than Off; a missing `AS` counts as off.
        const bool on = pdf_is_name(ctx, state) && !pdf_name_eq(ctx, state, PDF_NAME(Off));
        pdf_obj *value = pdf_button_field_on_state(ctx, widget);
        if (on) {
            // Leaves `changed` false, so a click on the chosen button of such a group recalculates
            // nothing and tells the host nothing.
            if ((flags & RadioFlag) && (flags & NoToggleToOffFlag))
                return;
            value = PDF_NAME(Off);
        }
        pdf_dict_put(ctx, field, PDF_NAME(V), value);
        // Each widget of the field shows the state it has under that name, else off; a widget
        // without appearances has the state its user gave it.
        pdf_obj *kids = pdf_dict_get(ctx, field, PDF_NAME(Kids));
        const int count = pdf_array_len(ctx, kids);
        // A field without `Kids` is its own widget, so the loop runs once on the field itself. For
        // kids with states /A and /B, choosing /B sets the first to Off and the second to /B,
        // which keeps one button of the group on.
        for (int i = 0; i < std::max(count, 1); ++i) {
            pdf_obj *kid = count > 0 ? pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, kids, i)) : field;
            pdf_obj *states = pdf_dict_getp(ctx, kid, "AP/N");
            const bool has = !pdf_name_eq(ctx, value, PDF_NAME(Off)) &&
                             (pdf_dict_get(ctx, states, value) || (kid == widget && !pdf_is_dict(ctx, states)));
            pdf_dict_put(ctx, kid, PDF_NAME(AS), has ? value : PDF_NAME(Off));
        }
        changed = true;
    });
    if (!changed)
        return;
    zo_document_bump_field_generation(p_form->document);
    zo_form_calculate(p_form);
    committed(p_form);
    invalidateRect(p_form, p_ref.page, refRect(p_ref));
    // The group's other buttons changed too.
    for (FPDF_PAGE page : std::vector<FPDF_PAGE>(p_form->state->pages)) {
        if (!samePage(page, p_ref.page))
            invalidateRect(p_form, page, fz_empty_rect);
    }
}

// Chooses the option of a list or combo box; with p_commit its value becomes the field's.
void chooseOption(FPDF_FORMHANDLE p_form, int p_item)
{
    ZoFormFiller &filler = fillerOf(p_form);
    const ZoFormWidgetRef ref = filler.focus;
    std::string label;
    bool changed = false;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, ref);
        if (!widget)
            return;
        const std::vector<Option> options = optionsOf(ctx, widget);
        if (p_item < 0 || p_item >= static_cast<int>(options.size()))
            return;
        label = options[static_cast<size_t>(p_item)].label;
        pdf_obj *field = fieldOf(ctx, widget);
        // Choosing the present value writes nothing and recalculates nothing, yet the code after
        // the call still updates the highlighted item and the edited text.
        if (pdf_field_value(ctx, field) == options[static_cast<size_t>(p_item)].exported)
            return;
        // `V` receives the export value, not the label, and `I` the position of the one chosen
        // option.
        pdf_dict_put_text_string(ctx, field, PDF_NAME(V), options[static_cast<size_t>(p_item)].exported.c_str());
        pdf_obj *selected = pdf_dict_put_array(ctx, field, PDF_NAME(I), 1);
        pdf_array_push_int(ctx, selected, p_item);
        // A list keeps the chosen item in view.
        if (fieldType(ctx, widget) == ListBox) {
            const ListGeometry geometry = listGeometry(ctx, widget);
            // Whole lines that fit below the top. With 98 units of height and lines of 11.16 that
            // is 8, so choosing item 10 with the first at 0 sets `TI` to 10 - 8 + 1 = 3 and shows
            // items 3 to 10.
            const int visible = std::max(1, static_cast<int>((geometry.top - geometry.rect.y0) / geometry.line));
            if (p_item < geometry.first)
                pdf_dict_put_int(ctx, widget, PDF_NAME(TI), p_item);
            else if (p_item >= geometry.first + visible)
                pdf_dict_put_int(ctx, widget, PDF_NAME(TI), p_item - visible + 1);
        }
        dirtyWidgets(ctx, field);
        changed = true;
    });
    filler.listItem = p_item;
    if (editsText(filler.focusKind, fieldFlagsOf(ref)) && !label.empty()) {
        filler.text = decode(label.c_str());
        filler.caret = filler.anchor = static_cast<int>(filler.text.size());
        // The label now stands in the edit text while `V` holds the export value. Leaving the flag
        // set would make the next commit overwrite that value with the label.
        filler.edited = false;
    }
    zo_document_bump_form_layer(p_form->document);
    if (changed) {
        zo_document_bump_field_generation(p_form->document);
        zo_form_calculate(p_form);
        committed(p_form);
    }
    invalidate(p_form, ref);
}

void openList(FPDF_FORMHANDLE p_form, bool p_open)
{
    ZoFormFiller &filler = fillerOf(p_form);
    if (filler.listOpen == p_open)
        return;
    // Invalidated while the flag is still set, so that the area the list covered is repainted;
    // when opening, the call after the change covers the new area.
    if (!p_open)
        invalidate(p_form, filler.focus);
    filler.listOpen = p_open;
    zo_document_bump_form_layer(p_form->document);
    invalidate(p_form, filler.focus);
}

int optionCount(const ZoFormWidgetRef &p_ref)
{
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        return static_cast<int>(optionsOf(ctx, widgetOf(ctx, p_ref)).size());
    });
}

// ---------------------------------------------------------------------------------------
// Hit tests
// ---------------------------------------------------------------------------------------

// The topmost interactive widget of the page under the point; -1 when none.
int hitTest(FPDF_PAGE p_page, double p_x, double p_y)
{
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        const int count = pdf_array_len(ctx, annotsOf(ctx, p_page));
        const fz_point point = fz_make_point(static_cast<float>(p_x), static_cast<float>(p_y));
        // Runs backwards because later annotations are drawn above earlier ones. A widget that
        // cannot be filled in is passed over, so a field beneath it can still be hit.
        for (int i = count - 1; i >= 0; --i) {
            pdf_obj *widget = widgetAt(ctx, p_page, i);
            if (widget && interactive(ctx, widget) && fz_is_point_inside_rect(point, widgetRect(ctx, widget)))
                return i;
        }
        return -1;
    });
}

// The item of the focused combo box's open list under the point; -1 when none.
int openListItemAt(FPDF_FORMHANDLE p_form, FPDF_PAGE p_page, double p_x, double p_y)
{
    ZoFormFiller &filler = fillerOf(p_form);
    // Mouse handlers ask this before hitTest, since the open list lies over other fields and has
    // to receive the event first.
    if (!filler.listOpen || !samePage(filler.focus.page, p_page))
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, filler.focus);
        const int count = static_cast<int>(optionsOf(ctx, widget).size());
        const DropList list = dropList(ctx, zo_page_current(ctx, filler.focus.page), widget, count, filler.listItem);
        return dropListItemAt(list, static_cast<float>(p_x), static_cast<float>(p_y));
    });
}

int listItemAt(const ZoFormWidgetRef &p_ref, double p_y)
{
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, p_ref);
        const ListGeometry geometry = listGeometry(ctx, widget);
        // With the top at 98 and lines of 11.16, y = 70 gives 28 / 11.16 = 2.5, row 2. A point in
        // the padding above the first line counts as row 0, and one below the last option gives
        // -1.
        const int row = static_cast<int>(std::floor((geometry.top - static_cast<float>(p_y)) / geometry.line));
        const int item = geometry.first + std::max(row, 0);
        return item < static_cast<int>(optionsOf(ctx, widget).size()) ? item : -1;
    });
}

// Turns hitTest's -1 into an invalid reference, so its result can be passed on without a check.
ZoFormWidgetRef refOn(FPDF_PAGE p_page, int p_index)
{
    ZoFormWidgetRef ref;
    if (p_index >= 0) {
        ref.page = p_page;
        ref.index = p_index;
    }
    return ref;
}

int cursorFor(const ZoFormWidgetRef &p_ref)
{
    const int type = zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, p_ref);
        return widget ? fieldType(ctx, widget) : 0;
    });
    // An editable combo box gets the text cursor as text fields do; other fillable fields get the
    // hand.
    if (editsText(type, fieldFlagsOf(p_ref)))
        return BeamCursor;
    return type == NoField ? ArrowCursor : HandCursor;
}

// Text of the focused field the user may take away: nothing from a password field.
std::u32string selectedText(FPDF_FORMHANDLE p_form, FPDF_PAGE p_page)
{
    ZoFormFiller &filler = fillerOf(p_form);
    if (!samePage(filler.focus.page, p_page) || !editsText(filler.focusKind, fieldFlagsOf(filler.focus)) ||
        (fieldFlagsOf(filler.focus) & PasswordFlag))
        return std::u32string();
    const int start = selectionStart(filler);
    // Taken from the edited text, not from what is shown, so characters scrolled out of view are
    // included.
    return filler.text.substr(static_cast<size_t>(start), static_cast<size_t>(selectionEnd(filler) - start));
}

bool textFocusOn(FPDF_FORMHANDLE p_form, FPDF_PAGE p_page)
{
    ZoFormFiller &filler = fillerOf(p_form);
    return samePage(filler.focus.page, p_page) && editsText(filler.focusKind, fieldFlagsOf(filler.focus));
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------

void fillRect(fz_context *p_ctx, fz_device *p_device, fz_matrix p_ctm, fz_rect p_rect, const float *p_rgb,
              float p_alpha)
{
    // MuPDF reports errors by jumping out, so the path is released in the always block and the
    // error passed on. The other drawing helpers follow the same pattern.
    fz_path *path = fz_new_path(p_ctx);
    fz_try(p_ctx)
    {
        fz_rectto(p_ctx, path, p_rect.x0, p_rect.y0, p_rect.x1, p_rect.y1);
        fz_fill_path(p_ctx, p_device, path, 0, p_ctm, fz_device_rgb(p_ctx), p_rgb, p_alpha, fz_default_color_params);
    }
    fz_always(p_ctx)
    {
        fz_drop_path(p_ctx, path);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

void strokeRect(fz_context *p_ctx, fz_device *p_device, fz_matrix p_ctm, fz_rect p_rect, const float *p_rgb)
{
    fz_path *path = fz_new_path(p_ctx);
    fz_stroke_state *stroke = fz_new_stroke_state(p_ctx);
    fz_try(p_ctx)
    {
        stroke->linewidth = 0.5f;
        fz_rectto(p_ctx, path, p_rect.x0, p_rect.y0, p_rect.x1, p_rect.y1);
        fz_stroke_path(p_ctx, p_device, path, stroke, p_ctm, fz_device_rgb(p_ctx), p_rgb, 1,
                       fz_default_color_params);
    }
    fz_always(p_ctx)
    {
        fz_drop_stroke_state(p_ctx, stroke);
        fz_drop_path(p_ctx, path);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

void drawLabel(fz_context *p_ctx, fz_device *p_device, fz_matrix p_ctm, fz_font *p_font, float p_size, float p_x,
               float p_y, const char *p_text, const float *p_rgb)
{
    fz_text *text = fz_new_text(p_ctx);
    fz_try(p_ctx)
    {
        // The matrix scales the font's unit size to p_size and puts the start of the baseline at
        // the given point, in page space.
        const fz_matrix trm = fz_make_matrix(p_size, 0, 0, p_size, p_x, p_y);
        fz_show_string(p_ctx, text, p_font, trm, p_text, 0, 0, FZ_BIDI_LTR, FZ_LANG_UNSET);
        fz_fill_text(p_ctx, p_device, text, p_ctm, fz_device_rgb(p_ctx), p_rgb, 1, fz_default_color_params);
    }
    fz_always(p_ctx)
    {
        fz_drop_text(p_ctx, text);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

const float SelectionColour[3] = {0.0f, 0.47f, 0.84f};
const float CaretColour[3] = {0, 0, 0};
const float White[3] = {1, 1, 1};
const float ListBorder[3] = {0.45f, 0.45f, 0.45f};

void drawTextFocus(fz_context *p_ctx, fz_device *p_device, fz_matrix p_ctm, const ZoFormFiller &p_filler,
                   fz_rect p_rect)
{
    if (p_filler.stops.empty())
        return;
    // The last stop marks the end of the text and has no character, so the selection loop stops
    // before it.
    const int last = static_cast<int>(p_filler.stops.size()) - 1;
    const auto stopOf = [&](int p_char) -> const ZoFormCaretStop & {
        return p_filler.stops[static_cast<size_t>(std::min(std::max(p_char - p_filler.scroll, 0), last))];
    };
    // Selected characters to the left of the scroll position are not on screen and have no stop.
    const int start = std::max(selectionStart(p_filler), p_filler.scroll);
    const int end = selectionEnd(p_filler);
    for (int i = start; i < end && i - p_filler.scroll < last; ++i) {
        const ZoFormCaretStop &stop = stopOf(i);
        // The same band around the baseline that caretAt uses to find a line, clipped to the field
        // below.
        fz_rect box = fz_make_rect(stop.x, stop.baseline - stop.size * 0.25f, stop.right,
                                   stop.baseline + stop.size * 0.85f);
        box = fz_intersect_rect(box, p_rect);
        if (!fz_is_empty_rect(box))
            fillRect(p_ctx, p_device, p_ctm, box, SelectionColour, 0.35f);
    }
    // With a selection no caret is drawn.
    if (start != end)
        return;
    const ZoFormCaretStop &caret = stopOf(p_filler.caret);
    const fz_rect bar = fz_intersect_rect(
        fz_make_rect(caret.x - 0.5f, caret.baseline - caret.size * 0.2f, caret.x + 0.5f,
                     caret.baseline + caret.size * 0.8f),
        p_rect);
    if (!fz_is_empty_rect(bar))
        fillRect(p_ctx, p_device, p_ctm, bar, CaretColour, 1);
}

void drawOpenList(fz_context *p_ctx, fz_device *p_device, fz_matrix p_ctm, pdf_page *p_page, pdf_obj *p_widget,
                  int p_item)
{
    const std::vector<Option> options = optionsOf(p_ctx, p_widget);
    if (options.empty())
        return;
    const DropList list = dropList(p_ctx, p_page, p_widget, static_cast<int>(options.size()), p_item);
    fillRect(p_ctx, p_device, p_ctm, list.box, White, 1);
    fz_font *font = fz_new_base14_font(p_ctx, "Helvetica");
    fz_try(p_ctx)
    {
        // Undoes the factor dropList applied, which gives back the font size.
        const float size = list.line / 1.3f;
        for (int row = 0; row < list.count; ++row) {
            const int item = list.first + row;
            const float top = list.box.y1 - list.line * static_cast<float>(row);
            if (item == p_item)
                fillRect(p_ctx, p_device, p_ctm, fz_make_rect(list.box.x0, top - list.line, list.box.x1, top),
                         SelectionColour, 1);
            // Items sit on a baseline 0.35 of the size above the row's lower edge: for size 10 the
            // row is 13 high and the baseline 3.5 up. The highlighted row has white text on the
            // selection colour.
            drawLabel(p_ctx, p_device, p_ctm, font, size, list.box.x0 + 2, top - list.line + size * 0.35f,
                      options[static_cast<size_t>(item)].label.c_str(), item == p_item ? White : CaretColour);
        }
        strokeRect(p_ctx, p_device, p_ctm, list.box, ListBorder);
    }
    fz_always(p_ctx)
    {
        fz_drop_font(p_ctx, font);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

void drawListSelection(fz_context *p_ctx, fz_device *p_device, fz_matrix p_ctm, pdf_obj *p_widget)
{
    const std::vector<Option> options = optionsOf(p_ctx, p_widget);
    const int item = selectedOption(options, pdf_field_value(p_ctx, p_widget));
    const ListGeometry geometry = listGeometry(p_ctx, p_widget);
    // Covers both an item scrolled out above and no selection at all, as -1 is below any first
    // line.
    if (item < geometry.first)
        return;
    const float top = geometry.top - geometry.line * static_cast<float>(item - geometry.first);
    // An item below the visible part gives an empty intersection and is not drawn.
    const fz_rect box = fz_intersect_rect(
        fz_make_rect(geometry.rect.x0 + 1, top - geometry.line, geometry.rect.x1 - 1, top), geometry.rect);
    if (!fz_is_empty_rect(box))
        fillRect(p_ctx, p_device, p_ctm, box, SelectionColour, 0.35f);
}

// The annotation handle of the focused widget; copied out for the host.
ZoEngineAnnotation *newAnnotation(FPDF_PAGE p_page, pdf_obj *p_widget)
{
    // A failed allocation gives nullptr instead of an exception, which must not pass through the C
    // interface.
    auto *annotation = new (std::nothrow) ZoEngineAnnotation;
    if (annotation) {
        annotation->page = p_page;
        annotation->widget = p_widget;
    }
    return annotation;
}

} // namespace

void zo_form_draw_layer(fz_context *p_ctx, ZoEnginePage *p_owner, pdf_page *p_page, fz_device *p_device)
{
    FPDF_FORMHANDLE form = p_owner->document->form;
    // A document without a usable form environment draws no layer.
    if (!usable(form))
        return;
    const ZoFormFiller &filler = form->state->filler;
    fz_matrix ctm;
    pdf_page_transform(p_ctx, p_page, nullptr, &ctm);
    const bool focusHere = samePage(filler.focus.page, p_owner);
    pdf_obj *annots = annotsOf(p_ctx, p_owner);
    const int count = pdf_array_len(p_ctx, annots);
    for (int i = 0; i < count; ++i) {
        pdf_obj *widget = widgetAt(p_ctx, p_owner, i);
        if (!widget || !interactive(p_ctx, widget))
            continue;
        const int type = fieldType(p_ctx, widget);
        // The selected line of a list box is marked whether or not the field has the focus, and
        // before the highlight that may go over it.
        if (type == ListBox)
            drawListSelection(p_ctx, p_device, ctm, widget);
        if (filler.highlightAlpha == 0 || (focusHere && filler.focus.index == i))
            continue;
        const unsigned long colour = filler.highlightColor[type];
        // Unpacks 0xRRGGBB into the range 0 to 1: 0x3366CC gives 0.2, 0.4 and 0.8.
        const float rgb[3] = {static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                              static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                              static_cast<float>(colour & 0xFF) / 255.0f};
        fillRect(p_ctx, p_device, ctm, widgetRect(p_ctx, widget), rgb, filler.highlightAlpha / 255.0f);
    }
    if (!focusHere)
        return;
    // Drawn after the loop, so that the caret and the open list lie above the highlights of
    // neighbouring fields.
    pdf_obj *widget = widgetAt(p_ctx, p_owner, filler.focus.index);
    if (!widget)
        return;
    if (editsText(filler.focusKind, fieldFlags(p_ctx, widget)))
        drawTextFocus(p_ctx, p_device, ctm, filler, widgetRect(p_ctx, widget));
    if (filler.focusKind == ComboBox && filler.listOpen)
        drawOpenList(p_ctx, p_device, ctm, p_page, widget, filler.listItem);
}

void zo_form_mask_passwords(FPDF_FORMHANDLE p_form, FPDF_PAGE p_page)
{
    if (!ours(p_form, p_page))
        return;
    // Password fields without an appearance of their own would be drawn by MuPDF from their
    // value, in the clear.
    std::vector<int> unmasked;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        const int count = pdf_array_len(ctx, annotsOf(ctx, p_page));
        for (int i = 0; i < count; ++i) {
            pdf_obj *widget = widgetAt(ctx, p_page, i);
            // Fields that already have an appearance stream, or no value, need no mask and are
            // left alone.
            if (widget && fieldType(ctx, widget) == TextField && (fieldFlags(ctx, widget) & PasswordFlag) &&
                !pdf_is_stream(ctx, pdf_dict_getp(ctx, widget, "AP/N")) && pdf_field_value(ctx, widget)[0])
                unmasked.push_back(i);
        }
    });
    // The positions are gathered first because showCommittedValue makes engine calls of its own
    // and reloads pages, which must not happen during the walk.
    for (int index : unmasked)
        showCommittedValue(p_form, refOn(p_page, index));
}

void zo_form_forget_page(ZoEnginePage *p_page)
{
    FPDF_FORMHANDLE form = p_page->document->form;
    if (!usable(form))
        return;
    ZoFormFiller &filler = form->state->filler;
    // Compares handles, not page objects as samePage does: it is this handle that goes away, and
    // the state must not keep a pointer to it.
    if (filler.focus.page == p_page) {
        // Closing without a host to ask: what was typed is kept as it stands, without scripts.
        if (filler.edited && editsText(filler.focusKind, fieldFlagsOf(filler.focus))) {
            const std::string value = encode(filler.text);
            const ZoFormWidgetRef ref = filler.focus;
            zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
                if (pdf_obj *widget = widgetOf(ctx, ref)) {
                    pdf_obj *field = fieldOf(ctx, widget);
                    pdf_dict_put_text_string(ctx, field, PDF_NAME(V), value.c_str());
                    // Marks the widgets so that other pages that show the field draw the stored
                    // text.
                    dirtyWidgets(ctx, field);
                }
            });
            zo_document_bump_field_generation(form->document);
        }
        // The state is cleared directly rather than through killFocus, so neither a blur action
        // nor a format script runs while the page closes.
        filler.focus = ZoFormWidgetRef();
        filler.focusKind = NoField;
        filler.text.clear();
        filler.stops.clear();
        filler.edited = false;
        filler.listOpen = false;
        filler.selecting = false;
        zo_document_bump_form_layer(form->document);
    }
    if (filler.pressed.page == p_page)
        filler.pressed = ZoFormWidgetRef();
    if (filler.hover.page == p_page)
        filler.hover = ZoFormWidgetRef();
    std::vector<FPDF_PAGE> &pages = form->state->pages;
    // Taken off the list so that reloadChangedPages no longer visits the closed page.
    pages.erase(std::remove(pages.begin(), pages.end(), p_page), pages.end());
}

extern "C" {

FPDF_BOOL FORM_OnMouseMove(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_modifier, double p_pageX,
                           double p_pageY)
{
    if (!ours(p_handle, p_page))
        return 0;
    ZoFormBusy busy(p_handle);
    ZoFormFiller &filler = fillerOf(p_handle);
    // A drag that selects text goes first and keeps following the pointer outside the field; after
    // it come the open list and then hovering.
    if (filler.selecting && samePage(filler.focus.page, p_page)) {
        moveCaret(p_handle, caretAt(filler, static_cast<float>(p_pageX), static_cast<float>(p_pageY)), true);
        return 1;
    }
    const int listItem = openListItemAt(p_handle, p_page, p_pageX, p_pageY);
    if (listItem >= 0) {
        if (listItem != filler.listItem) {
            filler.listItem = listItem;
            zo_document_bump_form_layer(p_handle->document);
            invalidate(p_handle, filler.focus);
        }
        if (p_handle->info->FFI_SetCursor)
            p_handle->info->FFI_SetCursor(p_handle->info, ArrowCursor);
        return 1;
    }
    const ZoFormWidgetRef hit = refOn(p_page, hitTest(p_page, p_pageX, p_pageY));
    if (!sameWidget(hit, filler.hover)) {
        const ZoFormWidgetRef left = filler.hover;
        // Updated before the actions run, so that a move arriving from inside one of them does not
        // report the same exit and entry again. If neither reference is valid they count as
        // different, but no action follows.
        filler.hover = hit;
        if (left.valid())
            runWidgetAction(p_handle, left, "X", "Mouse Exit", p_modifier);
        if (hit.valid())
            runWidgetAction(p_handle, hit, "E", "Mouse Enter", p_modifier);
    }
    // Over no field the event is left to the host, which keeps its own cursor.
    if (!hit.valid())
        return 0;
    if (p_handle->info->FFI_SetCursor)
        p_handle->info->FFI_SetCursor(p_handle->info, cursorFor(hit));
    return 1;
}

FPDF_BOOL FORM_OnMouseWheel(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int, const FS_POINTF *p_pageCoord, int,
                            int p_deltaY)
{
    if (!ours(p_handle, p_page) || !p_pageCoord || p_deltaY == 0)
        return 0;
    ZoFormBusy busy(p_handle);
    ZoFormFiller &filler = fillerOf(p_handle);
    if (filler.listOpen && openListItemAt(p_handle, p_page, p_pageCoord->x, p_pageCoord->y) >= 0) {
        const int count = optionCount(filler.focus);
        // A positive delta moves towards the start: from item 5 a delta of 1 gives 4. The result
        // is clamped to the options there are.
        filler.listItem = std::max(0, std::min(filler.listItem - p_deltaY, count - 1));
        zo_document_bump_form_layer(p_handle->document);
        invalidate(p_handle, filler.focus);
        return 1;
    }
    // A list box under the pointer scrolls its items.
    const ZoFormWidgetRef hit = refOn(p_page, hitTest(p_page, p_pageCoord->x, p_pageCoord->y));
    bool scrolled = false;
    pdf_obj *field = nullptr;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *widget = widgetOf(ctx, hit);
        if (!widget || fieldType(ctx, widget) != ListBox)
            return;
        const int count = static_cast<int>(optionsOf(ctx, widget).size());
        // Same direction and clamping as for the open list, but it moves the first visible line in
        // `TI` and leaves the selection alone.
        const int first = std::max(0, std::min(pdf_dict_get_int(ctx, widget, PDF_NAME(TI)) - p_deltaY, count - 1));
        if (first != pdf_dict_get_int(ctx, widget, PDF_NAME(TI))) {
            pdf_dict_put_int(ctx, widget, PDF_NAME(TI), first);
            field = fieldOf(ctx, widget);
        }
        // Set even when the list is already at its end, so that the page does not begin to scroll
        // under the pointer.
        scrolled = true;
    });
    // `field` is set only when `TI` really changed, so a wheel turn at the end of the list causes
    // no redraw.
    if (field) {
        redrawField(p_handle, field);
        invalidate(p_handle, hit);
    }
    return scrolled ? 1 : 0;
}

FPDF_BOOL FORM_OnLButtonDown(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_modifier, double p_pageX,
                             double p_pageY)
{
    if (!ours(p_handle, p_page))
        return 0;
    ZoFormBusy busy(p_handle);
    ZoFormFiller &filler = fillerOf(p_handle);
    const int listItem = openListItemAt(p_handle, p_page, p_pageX, p_pageY);
    if (listItem >= 0) {
        // Chosen before the list closes, so that the area of the open list is still invalidated.
        chooseOption(p_handle, listItem);
        openList(p_handle, false);
        return 1;
    }
    const ZoFormWidgetRef hit = refOn(p_page, hitTest(p_page, p_pageX, p_pageY));
    if (!hit.valid()) {
        // A click beside the fields commits the focused one, yet returns 0 so that the host can
        // use the click.
        killFocus(p_handle);
        return 0;
    }
    setFocus(p_handle, hit, false);
    runWidgetAction(p_handle, hit, "D", "Mouse Down", p_modifier);
    // The focus or mouse-down action may have moved the focus; what follows is meant for the
    // clicked field alone.
    if (!sameWidget(filler.focus, hit))
        return 1;
    const int flags = fieldFlagsOf(hit);
    if (editsText(filler.focusKind, flags) && filler.focusKind == TextField) {
        const int at = caretAt(filler, static_cast<float>(p_pageX), static_cast<float>(p_pageY));
        // With Shift the anchor stays and the selection is extended to the click.
        moveCaret(p_handle, at, (p_modifier & FWL_EVENTFLAG_ShiftKey) != 0);
        filler.selecting = true;
    } else if (filler.focusKind == ComboBox) {
        openList(p_handle, !filler.listOpen);
    } else if (filler.focusKind == ListBox) {
        const int item = listItemAt(hit, p_pageY);
        if (item >= 0)
            chooseOption(p_handle, item);
    } else {
        // Buttons act on release, so here the button is only remembered.
        filler.pressed = hit;
    }
    return 1;
}

FPDF_BOOL FORM_OnLButtonUp(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_modifier, double p_pageX,
                           double p_pageY)
{
    if (!ours(p_handle, p_page))
        return 0;
    ZoFormBusy busy(p_handle);
    ZoFormFiller &filler = fillerOf(p_handle);
    const bool wasSelecting = filler.selecting;
    filler.selecting = false;
    const ZoFormWidgetRef pressed = filler.pressed;
    // Forgotten at once, before actions run, so that each press leads to at most one activation.
    filler.pressed = ZoFormWidgetRef();
    const ZoFormWidgetRef hit = refOn(p_page, hitTest(p_page, p_pageX, p_pageY));
    // Released over another place, the button does nothing, which lets the user drag away to
    // cancel.
    if (pressed.valid() && sameWidget(pressed, hit)) {
        const int type = zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
            pdf_obj *widget = widgetOf(ctx, hit);
            return widget ? fieldType(ctx, widget) : 0;
        });
        // Toggled before the action runs, so that a script sees the new state.
        if (type == CheckBox || type == RadioButton)
            toggleButton(p_handle, hit);
        // The activation action takes the place of the mouse-up action where there is one.
        pdf_obj *activation = zo_engine_call<pdf_obj *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
            pdf_obj *widget = widgetOf(ctx, hit);
            return widget ? pdf_dict_get(ctx, widget, PDF_NAME(A)) : nullptr;
        });
        if (activation) {
            pdf_obj *widget = zo_engine_call<pdf_obj *>(nullptr, FPDF_ERR_UNKNOWN,
                                                        [&](fz_context *ctx) { return widgetOf(ctx, hit); });
            zo_form_dispatch(p_handle, activation, ZoScriptEvent{"Field", "Mouse Up", widget, "", p_modifier});
        } else {
            runWidgetAction(p_handle, hit, "U", "Mouse Up", p_modifier);
        }
        return 1;
    }
    if (hit.valid()) {
        runWidgetAction(p_handle, hit, "U", "Mouse Up", p_modifier);
        return 1;
    }
    // A selection drag that ends outside the fields still belongs to the form, so the host does
    // not take the release for a click.
    return wasSelecting ? 1 : 0;
}

FPDF_BOOL FORM_OnLButtonDoubleClick(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int, double p_pageX, double p_pageY)
{
    if (!ours(p_handle, p_page))
        return 0;
    ZoFormBusy busy(p_handle);
    ZoFormFiller &filler = fillerOf(p_handle);
    const ZoFormWidgetRef hit = refOn(p_page, hitTest(p_page, p_pageX, p_pageY));
    if (!hit.valid())
        return 0;
    if (sameWidget(filler.focus, hit) && filler.focusKind == TextField) {
        const int at = caretAt(filler, static_cast<float>(p_pageX), static_cast<float>(p_pageY));
        int start = at, end = at;
        const int length = static_cast<int>(filler.text.size());
        // Widens from the caret in both directions: in "foo bar" a double click at 5 selects 4 to
        // 7. Between two characters that are not part of a word the selection stays empty.
        while (start > 0 && isWordCharacter(filler.text[static_cast<size_t>(start - 1)]))
            --start;
        while (end < length && isWordCharacter(filler.text[static_cast<size_t>(end)]))
            ++end;
        filler.anchor = start;
        filler.caret = end;
        // Ends the drag the first click began, so that small pointer moves do not alter the chosen
        // word.
        filler.selecting = false;
        zo_document_bump_form_layer(p_handle->document);
        invalidate(p_handle, hit);
    }
    return 1;
}

FPDF_BOOL FORM_OnRButtonDown(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int, double p_pageX, double p_pageY)
{
    if (!ours(p_handle, p_page))
        return 0;
    // Reports only whether a field lies there; focus and state stay as they are.
    return hitTest(p_page, p_pageX, p_pageY) >= 0 ? 1 : 0;
}

FPDF_BOOL FORM_OnRButtonUp(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int, double p_pageX, double p_pageY)
{
    if (!ours(p_handle, p_page))
        return 0;
    return hitTest(p_page, p_pageX, p_pageY) >= 0 ? 1 : 0;
}

FPDF_BOOL FORM_OnKeyDown(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_keyCode, int p_modifier)
{
    if (!ours(p_handle, p_page))
        return 0;
    ZoFormBusy busy(p_handle);
    ZoFormFiller &filler = fillerOf(p_handle);
    const bool shift = (p_modifier & FWL_EVENTFLAG_ShiftKey) != 0;
    // Handled before the focus check, so Tab can enter the page's fields when none has the focus.
    // With Ctrl or Alt it is left to the host.
    if (p_keyCode == FWL_VKEY_Tab) {
        if (p_modifier & (FWL_EVENTFLAG_ControlKey | FWL_EVENTFLAG_AltKey))
            return 0;
        return tabToNext(p_handle, p_page, shift) ? 1 : 0;
    }
    if (!filler.focus.valid())
        return 0;
    const int flags = fieldFlagsOf(filler.focus);
    if (filler.focusKind == ComboBox || filler.focusKind == ListBox) {
        const int count = optionCount(filler.focus);
        const bool open = filler.listOpen;
        switch (p_keyCode) {
        case FWL_VKEY_Up:
        case FWL_VKEY_Down:
            if ((p_modifier & FWL_EVENTFLAG_AltKey) && filler.focusKind == ComboBox) {
                openList(p_handle, !open);
                return 1;
            }
            if (count > 0) {
                // With no option selected the item is -1: Down gives 0, and Up gives -2, clamped
                // to 0.
                const int item = std::max(0, std::min(filler.listItem + (p_keyCode == FWL_VKEY_Down ? 1 : -1),
                                                      count - 1));
                // In an open list the keys move just the highlight until Enter confirms it; in a
                // closed one each step changes the field's value at once.
                if (open) {
                    filler.listItem = item;
                    zo_document_bump_form_layer(p_handle->document);
                    invalidate(p_handle, filler.focus);
                } else {
                    chooseOption(p_handle, item);
                }
            }
            return 1;
        case FWL_VKEY_F4:
            if (filler.focusKind == ComboBox) {
                openList(p_handle, !open);
                return 1;
            }
            break;
        case FWL_VKEY_Escape:
            if (open) {
                openList(p_handle, false);
                return 1;
            }
            break;
        default:
            break;
        }
        // An editable combo box goes on to the text keys below. Its Up and Down keys have already
        // returned above, so they do not reach the multi-line handling.
        if (!editsText(filler.focusKind, flags))
            return 0;
    }
    if (!editsText(filler.focusKind, flags))
        return 0;
    const int length = static_cast<int>(filler.text.size());
    const bool word = (p_modifier & FWL_EVENTFLAG_ControlKey) != 0;
    switch (p_keyCode) {
    case FWL_VKEY_Left: {
        int to = filler.caret;
        // Without Shift, the key first collapses a selection to its left end instead of moving.
        if (!shift && filler.caret != filler.anchor) {
            to = selectionStart(filler);
        } else if (word) {
            // Skips separators, then the word before them. In "foo bar", 7 goes to 4 and 4 goes to
            // 0.
            while (to > 0 && !isWordCharacter(filler.text[static_cast<size_t>(to - 1)]))
                --to;
            while (to > 0 && isWordCharacter(filler.text[static_cast<size_t>(to - 1)]))
                --to;
        } else {
            --to;
        }
        moveCaret(p_handle, to, shift);
        return 1;
    }
    case FWL_VKEY_Right: {
        int to = filler.caret;
        if (!shift && filler.caret != filler.anchor) {
            to = selectionEnd(filler);
        } else if (word) {
            // The mirror image skips the word first, then the separators, and so lands on the
            // start of the next word: 0 goes to 4 in "foo bar".
            while (to < length && isWordCharacter(filler.text[static_cast<size_t>(to)]))
                ++to;
            while (to < length && !isWordCharacter(filler.text[static_cast<size_t>(to)]))
                ++to;
        } else {
            ++to;
        }
        moveCaret(p_handle, to, shift);
        return 1;
    }
    case FWL_VKEY_Home:
        moveCaret(p_handle, 0, shift);
        return 1;
    case FWL_VKEY_End:
        moveCaret(p_handle, length, shift);
        return 1;
    case FWL_VKEY_Up:
    case FWL_VKEY_Down:
        // In a single-line field the key is left to the host.
        if (!(flags & MultilineFlag))
            return 0;
        moveCaret(p_handle, caretOnOtherLine(filler, p_keyCode == FWL_VKEY_Down ? 1 : -1), shift);
        return 1;
    case FWL_VKEY_Delete:
        if (filler.caret == filler.anchor) {
            // At the end of the text there is nothing to delete, but the key still belongs to the
            // field.
            if (filler.caret >= length)
                return 1;
            // Selects the following character, so that deleting goes through replaceSelection and
            // the keystroke script like other edits.
            filler.anchor = filler.caret + 1;
        }
        replaceSelection(p_handle, std::u32string());
        return 1;
    default:
        return 0;
    }
}

FPDF_BOOL FORM_OnKeyUp(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_keyCode, int)
{
    if (!ours(p_handle, p_page))
        return 0;
    ZoFormFiller &filler = fillerOf(p_handle);
    // Tab is excepted, so its release goes to the host even though the press moved the focus.
    return filler.focus.valid() && p_keyCode != FWL_VKEY_Tab ? 1 : 0;
}

FPDF_BOOL FORM_OnChar(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, int p_character, int p_modifier)
{
    if (!ours(p_handle, p_page))
        return 0;
    ZoFormBusy busy(p_handle);
    ZoFormFiller &filler = fillerOf(p_handle);
    if (!filler.focus.valid() || !samePage(filler.focus.page, p_page))
        return 0;
    const int type = filler.focusKind;
    const int flags = fieldFlagsOf(filler.focus);
    if (type == CheckBox || type == RadioButton || type == PushButton) {
        // The space bar works a focused button; other characters are left to the host.
        if (p_character != ' ')
            return 0;
        const ZoFormWidgetRef ref = filler.focus;
        // A push button has no state to toggle, so just its activation action runs, as on a mouse
        // release.
        if (type == PushButton) {
            pdf_obj *widget = zo_engine_call<pdf_obj *>(nullptr, FPDF_ERR_UNKNOWN,
                                                        [&](fz_context *ctx) { return widgetOf(ctx, ref); });
            pdf_obj *activation = zo_engine_call<pdf_obj *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
                return widget ? pdf_dict_get(ctx, widget, PDF_NAME(A)) : nullptr;
            });
            if (activation)
                zo_form_dispatch(p_handle, activation, ZoScriptEvent{"Field", "Mouse Up", widget, "", p_modifier});
        } else {
            toggleButton(p_handle, ref);
        }
        return 1;
    }
    // Enter confirms the highlighted option of an open list. With the list closed, an editable
    // combo box goes on to the commit below.
    if ((type == ComboBox || type == ListBox) && p_character == '\r') {
        if (filler.listOpen) {
            chooseOption(p_handle, filler.listItem);
            openList(p_handle, false);
            return 1;
        }
    }
    if (!editsText(type, flags))
        return 0;
    // The host sends one UTF-16 unit per call, so a character beyond 0xFFFF arrives in two calls.
    const unsigned short unit = static_cast<unsigned short>(p_character);
    switch (unit) {
    case 0x01: // Ctrl+A
        filler.anchor = 0;
        filler.caret = static_cast<int>(filler.text.size());
        zo_document_bump_form_layer(p_handle->document);
        invalidate(p_handle, filler.focus);
        return 1;
    case 0x08: // Backspace
        if (filler.caret == filler.anchor) {
            if (filler.caret == 0)
                return 1;
            // Selects the character before the caret and deletes it through replaceSelection, with
            // the same script and limits as typing.
            filler.anchor = filler.caret - 1;
        }
        replaceSelection(p_handle, std::u32string());
        return 1;
    case '\r':
        if (flags & MultilineFlag) {
            replaceSelection(p_handle, U"\n");
        } else {
            // Enter commits a single-line field without giving up the focus.
            commitText(p_handle);
            if (sameWidget(filler.focus, filler.focus) && filler.focus.valid()) {
                // The committed text may be shorter than the typed one after a script, so both
                // ends of the selection are brought back into range before it is shown.
                filler.caret = std::min(filler.caret, static_cast<int>(filler.text.size()));
                filler.anchor = std::min(filler.anchor, static_cast<int>(filler.text.size()));
                afterEdit(p_handle);
            }
        }
        return 1;
    default:
        break;
    }
    // Other control characters (the clipboard keys among them) are the host's.
    if (unit < 0x20 || unit == 0x7F)
        return 0;
    if (unit >= 0xD800 && unit < 0xDC00) {
        // The first half of a pair is kept and reported as used; the text changes when the second
        // half arrives.
        filler.pendingHigh = unit;
        return 1;
    }
    char32_t rune = unit;
    if (unit >= 0xDC00 && unit < 0xE000) {
        // A second half without a first makes no character.
        if (!filler.pendingHigh)
            return 0;
        rune = 0x10000 + ((static_cast<char32_t>(filler.pendingHigh) - 0xD800) << 10) + (unit - 0xDC00);
    }
    // An ordinary character also clears a waiting first half, so that a later second half is not
    // joined to it.
    filler.pendingHigh = 0;
    replaceSelection(p_handle, std::u32string(1, rune));
    return 1;
}

FPDF_BOOL FORM_ForceToKillFocus(FPDF_FORMHANDLE p_handle)
{
    if (!usable(p_handle))
        return 0;
    ZoFormBusy busy(p_handle);
    return killFocus(p_handle) ? 1 : 0;
}

FPDF_BOOL FORM_GetFocusedAnnot(FPDF_FORMHANDLE p_handle, int *p_pageIndex, FPDF_ANNOTATION *p_annotation)
{
    if (!usable(p_handle) || !p_pageIndex || !p_annotation)
        return 0;
    *p_pageIndex = -1;
    *p_annotation = nullptr;
    const ZoFormWidgetRef focus = fillerOf(p_handle).focus;
    // Having no focus is not an error: the result is 1, with page index -1 and a null handle. A
    // returned handle belongs to the caller, who closes it with FPDFPage_CloseAnnot.
    if (!focus.valid())
        return 1;
    pdf_obj *widget = nullptr;
    int index = -1;
    zo_engine_run(FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        widget = widgetOf(ctx, focus);
        index = zo_page_index_of(ctx, p_handle->document->pdf, focus.page->object);
    });
    if (!widget)
        return 1;
    *p_pageIndex = index;
    *p_annotation = newAnnotation(focus.page, widget);
    return 1;
}

unsigned long FORM_GetSelectedText(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, void *p_buffer,
                                   unsigned long p_length)
{
    if (!ours(p_handle, p_page))
        return 0;
    const std::vector<unsigned short> units = zo_form_utf16(encode(selectedText(p_handle, p_page)));
    // In bytes, with the terminator: three characters of one unit each need 8. The size is
    // returned even when the buffer is missing or too small, in which case nothing is written, so
    // the host can ask first and allocate after.
    const unsigned long size = static_cast<unsigned long>(units.size() * 2);
    if (p_buffer && p_length >= size)
        std::memcpy(p_buffer, units.data(), size);
    return size;
}

void FORM_ReplaceSelection(FPDF_FORMHANDLE p_handle, FPDF_PAGE p_page, FPDF_WIDESTRING p_text)
{
    if (!ours(p_handle, p_page) || !textFocusOn(p_handle, p_page))
        return;
    ZoFormBusy busy(p_handle);
    std::u32string text = decodeWide(p_text);
    // A single-line field takes one line.
    if (!(fieldFlagsOf(fillerOf(p_handle).focus) & MultilineFlag)) {
        // Done before the keystroke script and the length limit see the text. The units are
        // replaced one by one, so a CR LF pair becomes two spaces.
        for (char32_t &rune : text) {
            if (rune == U'\r' || rune == U'\n' || rune == U'\t')
                rune = U' ';
        }
    }
    ZoFormFiller &filler = fillerOf(p_handle);
    // An empty text is still useful with a selection, which it deletes.
    if (text.empty() && filler.caret == filler.anchor)
        return;
    replaceSelection(p_handle, text);
}

void FPDFPage_CloseAnnot(FPDF_ANNOTATION p_annotation)
{
    // Frees the handle alone; the widget in the document is untouched, and null is accepted.
    delete p_annotation;
}

void FPDF_SetFormFieldHighlightColor(FPDF_FORMHANDLE p_handle, int p_fieldType, unsigned long p_color)
{
    if (!usable(p_handle) || p_fieldType < 0 || p_fieldType > Signature)
        return;
    ZoFormFiller &filler = fillerOf(p_handle);
    // Type 0 sets the colour of all types. The mask keeps the three colour bytes that
    // zo_form_draw_layer unpacks.
    if (p_fieldType == NoField)
        std::fill(std::begin(filler.highlightColor), std::end(filler.highlightColor), p_color & 0xFFFFFF);
    else
        filler.highlightColor[p_fieldType] = p_color & 0xFFFFFF;
    zo_document_bump_form_layer(p_handle->document);
}

void FPDF_SetFormFieldHighlightAlpha(FPDF_FORMHANDLE p_handle, unsigned char p_alpha)
{
    // An unchanged value returns early and so does not force the layer to be drawn again.
    if (!usable(p_handle) || fillerOf(p_handle).highlightAlpha == p_alpha)
        return;
    fillerOf(p_handle).highlightAlpha = p_alpha;
    zo_document_bump_form_layer(p_handle->document);
}

} // extern "C"

// Helpers shared by the annotation functions.
#include "engine_ext/annot_support.h"

#include "engine/engine_conventions.h"

#include <cstring>
#include <utility>

namespace {

// Index = subtype number; entry 0 stands for every name not listed.
const char *const SubtypeNames[] = {
    nullptr,     "Text",           "Link",  "FreeText", "Line",   "Square",      "Circle",     "Polygon",
    "PolyLine",  "Highlight",      "Underline", "Squiggly", "StrikeOut", "Stamp", "Caret",      "Ink",
    "Popup",     "FileAttachment", "Sound", "Movie",    "Widget", "Screen",      "PrinterMark", "TrapNet",
    "Watermark", "3D",             "RichMedia", "XFAWidget",
};

// Comes to 28 with the empty entry 0, so the valid subtype numbers are 1 to 27.
constexpr int SubtypeCount = static_cast<int>(sizeof(SubtypeNames) / sizeof(SubtypeNames[0]));

} // namespace

// Finds the number by position in SubtypeNames, so the table order must match the FPDF_ANNOT
// constants. "Popup" is at index 16, for example. The comparison is case-sensitive, and a missing
// or non-name entry counts as unknown.
int zo_annot_subtype(fz_context *p_ctx, pdf_obj *p_annot)
{
    pdf_obj *subtype = pdf_dict_get(p_ctx, p_annot, PDF_NAME(Subtype));
    if (!pdf_is_name(p_ctx, subtype))
        return FPDF_ANNOT_UNKNOWN;
    const char *name = pdf_to_name(p_ctx, subtype);
    // Starts at 1 because entry 0 is null and must not reach strcmp.
    for (int number = 1; number < SubtypeCount; ++number) {
        if (!std::strcmp(name, SubtypeNames[number]))
            return number;
    }
    return FPDF_ANNOT_UNKNOWN;
}

// The inverse of zo_annot_subtype. Gives null for 0, negative numbers and anything from 28 up.
const char *zo_annot_subtype_name(int p_subtype)
{
    return p_subtype > 0 && p_subtype < SubtypeCount ? SubtypeNames[p_subtype] : nullptr;
}

// The range from FreeText (3) to Ink (15) is contiguous. Link (2) and Popup (16) lie just outside
// it, so text, file attachment and sound have to be named separately.
bool zo_annot_is_markup(int p_subtype)
{
    return p_subtype == FPDF_ANNOT_TEXT || (p_subtype >= FPDF_ANNOT_FREETEXT && p_subtype <= FPDF_ANNOT_INK)
           || p_subtype == FPDF_ANNOT_FILEATTACHMENT || p_subtype == FPDF_ANNOT_SOUND;
}

// Adds pop-ups to the markup subtypes, for callers that must treat both alike.
bool zo_annot_is_titled(int p_subtype)
{
    return zo_annot_is_markup(p_subtype) || p_subtype == FPDF_ANNOT_POPUP;
}

pdf_obj *zo_annot_page(fz_context *p_ctx, pdf_document *p_pdf, int p_pageIndex)
{
    // Checked first because MuPDF throws for a page number it can't find, while callers get null
    // here.
    if (p_pageIndex < 0 || p_pageIndex >= pdf_count_pages(p_ctx, p_pdf))
        return nullptr;
    pdf_obj *page = pdf_resolve_indirect_chain(p_ctx, pdf_lookup_page_obj(p_ctx, p_pdf, p_pageIndex));
    return pdf_is_dict(p_ctx, page) ? page : nullptr;
}

// Returns the array itself, not a reference to it, or null if the page has none. Nothing is
// created; zo_annot_array_for is the variant that adds a missing array.
pdf_obj *zo_annot_list(fz_context *p_ctx, pdf_obj *p_page)
{
    pdf_obj *annots = pdf_dict_get(p_ctx, p_page, PDF_NAME(Annots));
    return pdf_is_array(p_ctx, annots) ? pdf_resolve_indirect_chain(p_ctx, annots) : nullptr;
}

// Bumps the generation of the document that owns p_annot; does nothing if no document is found for
// the object.
void zo_annot_changed(fz_context *p_ctx, pdf_obj *p_annot)
{
    ZoEngineDocument *document = zo_document_of_object(p_ctx, p_annot);
    if (document)
        zo_document_bump_generation(document);
}

// The narrower signal: it bumps only the annotation layer and leaves the document generation to
// zo_annot_changed.
void zo_annot_drawing_changed(fz_context *p_ctx, pdf_obj *p_annot)
{
    ZoEngineDocument *document = zo_document_of_object(p_ctx, p_annot);
    if (document)
        zo_document_bump_annot_layer(document);
}

// Chooses between the two signals by subtype. Links and widgets bump the document generation;
// everything else, including an annotation without a subtype, bumps the annotation layer.
void zo_annot_entries_changed(fz_context *p_ctx, pdf_obj *p_annot)
{
    if (zo_annot_name_is(p_ctx, p_annot, "Subtype", "Link") || zo_annot_name_is(p_ctx, p_annot, "Subtype", "Widget"))
        zo_annot_changed(p_ctx, p_annot);
    else
        zo_annot_drawing_changed(p_ctx, p_annot);
}

// Returns the target dictionary, which stays owned by the document, so callers must not drop it. A
// dictionary written directly under the key is refused, and so is a target whose "Type" is not
// "Annot".
pdf_obj *zo_annot_linked_by_reference(fz_context *p_ctx, pdf_obj *p_annot, const char *p_key)
{
    pdf_obj *stored = pdf_dict_gets(p_ctx, p_annot, p_key);
    // Must be tested on the stored value, before resolving, because the resolved object no longer
    // shows whether it was reached by reference.
    if (!pdf_is_indirect(p_ctx, stored))
        return nullptr;
    // MuPDF gives up on reference chains that loop, so a damaged file cannot hang this.
    pdf_obj *target = pdf_resolve_indirect_chain(p_ctx, stored);
    if (!pdf_is_dict(p_ctx, target) || !zo_annot_name_is(p_ctx, target, "Type", "Annot"))
        return nullptr;
    return target;
}

// False for a missing key and for a string with the same letters, since only name objects count.
bool zo_annot_name_is(fz_context *p_ctx, pdf_obj *p_dict, const char *p_key, const char *p_name)
{
    pdf_obj *value = pdf_dict_gets(p_ctx, p_dict, p_key);
    return pdf_is_name(p_ctx, value) && !std::strcmp(pdf_to_name(p_ctx, value), p_name);
}

bool zo_annot_text_is(fz_context *p_ctx, pdf_obj *p_obj, const char *p_text)
{
    size_t length = 0;
    const unsigned char *bytes = zo_string_bytes(p_ctx, p_obj, &length);
    if (!bytes)
        return false;
    return zo_text_equal(bytes, length, reinterpret_cast<const unsigned char *>(p_text), std::strlen(p_text));
}

// Any value that is not an array is replaced by a new empty one, so calling this can modify the
// dictionary and it is unsuitable for plain reading.
pdf_obj *zo_annot_array_for(fz_context *p_ctx, pdf_obj *p_dict, const char *p_key)
{
    pdf_obj *array = pdf_dict_gets(p_ctx, p_dict, p_key);
    if (pdf_is_array(p_ctx, array))
        return pdf_resolve_indirect_chain(p_ctx, array);
    array = pdf_new_array(p_ctx, pdf_get_bound_document(p_ctx, p_dict), 4);
    // The dictionary takes over the only reference. The returned pointer is borrowed and remains
    // valid while the entry stays in place.
    pdf_dict_puts_drop(p_ctx, p_dict, p_key, array);
    return array;
}

void zo_annot_array_clear(fz_context *p_ctx, pdf_obj *p_array)
{
    // Runs from the end so that a deletion never shifts an entry still to be visited; three
    // entries go in the order 2, 1, 0.
    for (int index = pdf_array_len(p_ctx, p_array) - 1; index >= 0; --index)
        pdf_array_delete(p_ctx, p_array, index);
}

// Leaves *p_value untouched and returns 0 if the entry is missing or not a number, so a caller's
// preset default survives.
int zo_annot_number_at(fz_context *p_ctx, pdf_obj *p_array, int p_index, float *p_value)
{
    pdf_obj *entry = pdf_array_get(p_ctx, p_array, p_index);
    if (!pdf_is_number(p_ctx, entry))
        return 0;
    *p_value = pdf_to_real(p_ctx, entry);
    return 1;
}

void zo_annot_put_number(fz_context *p_ctx, pdf_obj *p_array, int p_index, float p_value)
{
    pdf_array_put_drop(p_ctx, p_array, p_index, pdf_new_real(p_ctx, p_value));
}

// All or nothing: p_box is written only after exactly four numbers were read. The corners may come
// in either order; zo_annot_normalized sorts them where that matters.
int zo_annot_read_box(fz_context *p_ctx, pdf_obj *p_array, ZoAnnotBox *p_box)
{
    if (!pdf_is_array(p_ctx, p_array) || pdf_array_len(p_ctx, p_array) != 4)
        return 0;
    float values[4];
    for (int index = 0; index < 4; ++index) {
        if (!zo_annot_number_at(p_ctx, p_array, index, &values[index]))
            return 0;
    }
    *p_box = {values[0], values[1], values[2], values[3]};
    return 1;
}

// Swaps each axis on its own: left 300 and right 100 become 100 and 300, while a correct bottom
// and top stay as they are.
ZoAnnotBox zo_annot_normalized(ZoAnnotBox p_box)
{
    ZoAnnotBox box = p_box;
    if (box.left > box.right)
        std::swap(box.left, box.right);
    if (box.bottom > box.top)
        std::swap(box.bottom, box.top);
    return box;
}

// Shared edges count as inside, so a box contains itself. Both boxes are sorted first, because
// swapped corners would make the comparisons meaningless.
bool zo_annot_box_contains(ZoAnnotBox p_outer, ZoAnnotBox p_inner)
{
    const ZoAnnotBox outer = zo_annot_normalized(p_outer);
    const ZoAnnotBox inner = zo_annot_normalized(p_inner);
    return outer.left <= inner.left && outer.bottom <= inner.bottom && outer.right >= inner.right
           && outer.top >= inner.top;
}

void zo_annot_put_box(fz_context *p_ctx, pdf_obj *p_dict, const char *p_key, ZoAnnotBox p_box)
{
    pdf_obj *array = pdf_new_array(p_ctx, pdf_get_bound_document(p_ctx, p_dict), 4);
    // Stored before it is filled, so the dictionary already owns the array if one of the pushes
    // throws.
    pdf_dict_puts_drop(p_ctx, p_dict, p_key, array);
    pdf_array_push_real(p_ctx, array, p_box.left);
    pdf_array_push_real(p_ctx, array, p_box.bottom);
    pdf_array_push_real(p_ctx, array, p_box.right);
    pdf_array_push_real(p_ctx, array, p_box.top);
}

// Finds the stream under "AP/N". If that entry is a dictionary of states, the annotation's `AS`
// name selects one of them; without such a name, or without a matching stream, the result is null.
pdf_obj *zo_annot_normal_appearance(fz_context *p_ctx, pdf_obj *p_annot)
{
    pdf_obj *normal = pdf_dict_getp(p_ctx, p_annot, "AP/N");
    // The stream test must come first, because MuPDF also reports a stream as a dictionary and it
    // would be searched for states.
    if (pdf_is_stream(p_ctx, normal))
        return pdf_resolve_indirect_chain(p_ctx, normal);
    if (!pdf_is_dict(p_ctx, normal))
        return nullptr;
    pdf_obj *state = pdf_dict_get(p_ctx, p_annot, PDF_NAME(AS));
    if (!pdf_is_name(p_ctx, state))
        return nullptr;
    pdf_obj *stream = pdf_dict_get(p_ctx, normal, state);
    return pdf_is_stream(p_ctx, stream) ? pdf_resolve_indirect_chain(p_ctx, stream) : nullptr;
}

void zo_annot_widen_appearance_box(fz_context *p_ctx, pdf_obj *p_annot, ZoAnnotBox p_box)
{
    pdf_obj *stream = zo_annot_normal_appearance(p_ctx, p_annot);
    if (!stream)
        return;
    ZoAnnotBox current;
    if (!zo_annot_read_box(p_ctx, pdf_dict_get(p_ctx, stream, PDF_NAME(BBox)), &current))
        return;
    // Replaces the box only if the new one covers the old one completely, so it can't cut anything
    // off. With a current width of 0 to 100, a box from -5 to 105 can pass, but one from 10 to 200
    // is ignored.
    if (zo_annot_box_contains(p_box, current))
        zo_annot_put_box(p_ctx, stream, "BBox", p_box);
}

// A `BS` dictionary takes precedence, and "Border" is not consulted when there is one. Otherwise
// the width is the third number of "Border", so [0 0 2] gives 2.
float zo_annot_border_width(fz_context *p_ctx, pdf_obj *p_annot)
{
    pdf_obj *borderStyle = pdf_dict_get(p_ctx, p_annot, PDF_NAME(BS));
    if (pdf_is_dict(p_ctx, borderStyle))
        return pdf_to_real(p_ctx, pdf_dict_get(p_ctx, borderStyle, PDF_NAME(W)));
    pdf_obj *border = pdf_dict_get(p_ctx, p_annot, PDF_NAME(Border));
    float width = 0;
    // pdf_array_len gives 0 for anything that is not an array, so a missing or malformed "Border"
    // needs no check of its own.
    if (pdf_array_len(p_ctx, border) >= 3 && zo_annot_number_at(p_ctx, border, 2, &width))
        return width;
    return 0;
}

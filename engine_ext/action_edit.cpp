// Action dictionaries: kinds, the follow-up chain in `Next`, the setters and readers of each
// supported kind, field lists of reset-form and submit-form actions, and the destination of
// go-to actions.
//
// A field list names fields by full name (a text string) or by reference to a field.
// Reading resolves a name, or a reference to a field that is not its own widget, to every
// terminal field at or under it: the field's own widget dictionary, or, for a field whose
// widgets are kids (radio groups, fields shown on several pages), its first widget, which
// writes back as the same field. Writing a widget by reference refers to its terminal
// field, once per field.
#include "engine/engine_conventions.h"
#include "engine/engine_destinations.h"
#include "engine/engine_internal.h"
#include "engine/engine_objects.h"
#include "engine_ext/engine_ext_internal.h"
#include "engine_ext/fpdf_zoaction.h"

#include <cstring>

namespace {

// Field trees deeper than this are damaged; their lower levels are ignored.
constexpr int FieldTreeMaxDepth = 64;

// Folds the raw kinds into the public ones. A kind without a case here, such as ZoActionGoToE,
// comes out as unsupported, so code that must tell such kinds apart has to ask zo_action_raw_kind
// itself.
int interfaceKind(int p_rawKind)
{
    switch (p_rawKind) {
    case ZoActionGoTo:
        return PDFACTION_GOTO;
    case ZoActionGoToR:
        return PDFACTION_REMOTEGOTO;
    case ZoActionURI:
        return PDFACTION_URI;
    case ZoActionLaunch:
        return PDFACTION_LAUNCH;
    case ZoActionNamed:
        return PDFACTION_NAMED;
    case ZoActionResetForm:
        return PDFACTION_RESETFORM;
    case ZoActionSubmitForm:
        return PDFACTION_SUBMITFORM;
    case ZoActionJavaScript:
        return PDFACTION_JAVASCRIPT;
    default:
        return PDFACTION_UNSUPPORTED;
    }
}

int interfaceKindOf(fz_context *p_ctx, pdf_obj *p_action)
{
    return interfaceKind(zo_action_raw_kind(p_ctx, p_action));
}

// Asks for the raw kind because ZoActionGoToE has no public counterpart. The functions that write
// or clear a destination go by this test, while the ones that read it go by interfaceKindOf and
// answer for go-to and remote go-to actions.
bool acceptsDestination(fz_context *p_ctx, pdf_obj *p_action)
{
    const int kind = zo_action_raw_kind(p_ctx, p_action);
    return kind == ZoActionGoTo || kind == ZoActionGoToR || kind == ZoActionGoToE;
}

// Judges `D` by its object type alone: a name or a string is a named destination, anything else
// that is not null counts as explicit. The contents of an explicit destination are not examined,
// so an empty array is explicit too.
int destinationType(fz_context *p_ctx, pdf_obj *p_action)
{
    pdf_obj *dest = pdf_dict_get(p_ctx, p_action, PDF_NAME(D));
    if (!dest || pdf_is_null(p_ctx, dest))
        return ZOPDF_ACTION_DEST_NONE;
    return (pdf_is_name(p_ctx, dest) || pdf_is_string(p_ctx, dest)) ? ZOPDF_ACTION_DEST_NAMED
                                                                  : ZOPDF_ACTION_DEST_EXPLICIT;
}

// Empties the action and writes `Type` and `S`.
void startAction(fz_context *p_ctx, pdf_obj *p_action, const char *p_kind)
{
    // Cleared first so that no entry of the former kind stays beside the new `S`: a URI action
    // turned into a go-to action must not keep its `URI`.
    zo_dict_clear(p_ctx, p_action);
    pdf_dict_put(p_ctx, p_action, PDF_NAME(Type), PDF_NAME(Action));
    pdf_dict_put_drop(p_ctx, p_action, PDF_NAME(S), pdf_new_name(p_ctx, p_kind));
}

// startAction for a kind with an entry whose value the caller made before the action was
// emptied, so that a value that cannot be made leaves the action as it was. Drops p_value.
void startActionWith(fz_context *p_ctx, pdf_obj *p_action, const char *p_kind, pdf_obj *p_key, pdf_obj *p_value)
{
    fz_try(p_ctx)
    {
        startAction(p_ctx, p_action, p_kind);
        pdf_dict_put(p_ctx, p_action, p_key, p_value);
    }
    fz_always(p_ctx)
    {
        // The dictionary took its own hold of the value, so the caller's is released whether or
        // not the writing succeeded. Callers must not use p_value afterwards.
        pdf_drop_obj(p_ctx, p_value);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

// A missing `Type` is accepted, but one that names something other than `Annot` rules the
// dictionary out even when its `Subtype` is `Widget`.
bool isWidget(fz_context *p_ctx, pdf_obj *p_dict)
{
    pdf_obj *type = pdf_dict_get(p_ctx, p_dict, PDF_NAME(Type));
    // `Type` is optional in annotation dictionaries.
    return pdf_name_eq(p_ctx, pdf_dict_get(p_ctx, p_dict, PDF_NAME(Subtype)), PDF_NAME(Widget)) &&
           (!type || pdf_name_eq(p_ctx, type, PDF_NAME(Annot)));
}

// ---------------------------------------------------------------------------------------
// UTF-16 text kept in MuPDF memory, so that it can live across fz_try.
// ---------------------------------------------------------------------------------------

struct Units
{
    // Null until the first append. unitsReserve may move the block, so code that has to remember a
    // place in the text keeps an index and not a pointer.
    unsigned short *data;
    // Length and capacity count UTF-16 units, not bytes; calls that take bytes need them doubled.
    size_t length;
    size_t capacity;
};

// Doubles from 32 until the request fits: 100 units lead through 64 to a capacity of 128. The
// fields change after fz_realloc has returned, so when it throws they still describe the old block
// and unitsFree can release it.
void unitsReserve(fz_context *p_ctx, Units *p_units, size_t p_length)
{
    if (p_length <= p_units->capacity)
        return;
    size_t capacity = p_units->capacity ? p_units->capacity : 32;
    while (capacity < p_length)
        capacity *= 2;
    p_units->data = static_cast<unsigned short *>(fz_realloc(p_ctx, p_units->data, capacity * sizeof(unsigned short)));
    p_units->capacity = capacity;
}

void unitsAppendUnit(fz_context *p_ctx, Units *p_units, unsigned short p_unit)
{
    unitsReserve(p_ctx, p_units, p_units->length + 1);
    p_units->data[p_units->length++] = p_unit;
}

// Appends the Unicode text of a string or name object.
void unitsAppendText(fz_context *p_ctx, Units *p_units, pdf_obj *p_text)
{
    size_t length = 0;
    // An object without string bytes, such as a missing title, adds nothing and is no error.
    const unsigned char *bytes = zo_string_bytes(p_ctx, p_text, &length);
    if (!bytes)
        return;
    ZoTextDecoder decoder;
    zo_text_decoder_init(&decoder, bytes, length);
    unsigned short unit = 0;
    // The decoder deals with the string's encoding and hands out UTF-16 units, so names stored in
    // different encodings become comparable unit by unit.
    while (zo_text_decoder_next(&decoder, &unit))
        unitsAppendUnit(p_ctx, p_units, unit);
}

// Resets the fields as well, so the same variable can be filled or freed again.
void unitsFree(fz_context *p_ctx, Units *p_units)
{
    fz_free(p_ctx, p_units->data);
    *p_units = Units{};
}

// One decoded unit is enough for an answer. The type is tested as well because zo_string_bytes
// also serves name objects, and a name does not count as text here.
bool hasText(fz_context *p_ctx, pdf_obj *p_string)
{
    size_t length = 0;
    const unsigned char *bytes = zo_string_bytes(p_ctx, p_string, &length);
    if (!bytes || !pdf_is_string(p_ctx, p_string))
        return false;
    ZoTextDecoder decoder;
    zo_text_decoder_init(&decoder, bytes, length);
    unsigned short unit = 0;
    return zo_text_decoder_next(&decoder, &unit) != 0;
}

// ---------------------------------------------------------------------------------------
// Writing field lists
// ---------------------------------------------------------------------------------------

// The full field name of a widget or field: the non-empty `T` of each dictionary from the
// top of the field tree down to it, joined with ".". A dictionary met twice ends the walk.
void fullFieldName(fz_context *p_ctx, pdf_obj *p_field, Units *p_name)
{
    // Climbs from the widget to the top and collects the dictionaries on the way, then reads them
    // backwards. For a widget without `T` under "b" under "a" the chain is widget, b, a, and the
    // name becomes "a.b".
    ZoObjectSet visited = {};
    pdf_obj **chain = nullptr;
    int chainLength = 0;
    int chainCapacity = 0;
    Units part = {};
    // These change inside fz_try and are needed afterwards; fz_var keeps their current values when
    // an error jumps out, so that the block freed is the latest one.
    fz_var(chain);
    fz_var(chainLength);
    fz_var(chainCapacity);
    fz_try(p_ctx)
    {
        // The set ends the walk on a `Parent` loop, which would otherwise run until memory is
        // gone. The nodes are resolved first, so that a dictionary is recognised however it was
        // reached.
        for (pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_field);
             pdf_is_dict(p_ctx, node) && zo_object_set_insert(p_ctx, &visited, node);
             node = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, node, PDF_NAME(Parent)))) {
            if (chainLength == chainCapacity) {
                chainCapacity = chainCapacity ? chainCapacity * 2 : 8;
                chain = static_cast<pdf_obj **>(fz_realloc(p_ctx, chain, chainCapacity * sizeof(pdf_obj *)));
            }
            chain[chainLength++] = node;
        }
        for (int i = chainLength - 1; i >= 0; --i) {
            // Resetting the length keeps the allocated block for the next part.
            part.length = 0;
            unitsAppendText(p_ctx, &part, pdf_dict_get(p_ctx, chain[i], PDF_NAME(T)));
            // unitsAppendText takes name objects too, so the type is tested separately: a `T` that
            // is not a string adds neither text nor a dot.
            if (!pdf_is_string(p_ctx, pdf_dict_get(p_ctx, chain[i], PDF_NAME(T))) || part.length == 0)
                continue;
            // The dot depends on what p_name already holds, so the caller must pass it empty;
            // otherwise the new name would be joined to the old one.
            if (p_name->length > 0)
                unitsAppendUnit(p_ctx, p_name, '.');
            unitsReserve(p_ctx, p_name, p_name->length + part.length);
            std::memcpy(p_name->data + p_name->length, part.data, part.length * sizeof(unsigned short));
            p_name->length += part.length;
        }
    }
    fz_always(p_ctx)
    {
        fz_free(p_ctx, chain);
        unitsFree(p_ctx, &part);
        zo_object_set_free(p_ctx, &visited);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

pdf_obj *newTextStringFromUnits(fz_context *p_ctx, const Units *p_units)
{
    // The extra unit keeps the request above zero bytes for an empty text. It is not a terminator:
    // it is neither written nor counted below.
    auto *bytes = static_cast<unsigned short *>(fz_malloc(p_ctx, (p_units->length + 1) * sizeof(unsigned short)));
    auto *littleEndian = reinterpret_cast<unsigned char *>(bytes);
    for (size_t i = 0; i < p_units->length; ++i) {
        // Bytes are laid down low byte first whatever the machine's own order is: the unit 0x20AC
        // becomes AC 20.
        littleEndian[2 * i] = static_cast<unsigned char>(p_units->data[i] & 0xFF);
        littleEndian[2 * i + 1] = static_cast<unsigned char>(p_units->data[i] >> 8);
    }
    pdf_obj *string = nullptr;
    fz_var(string);
    fz_try(p_ctx)
    {
        // The length is in bytes, two for each unit: a name of 3 units passes 6.
        string = zo_new_text_string(p_ctx, bytes, static_cast<unsigned long>(p_units->length * 2));
    }
    fz_always(p_ctx)
    {
        fz_free(p_ctx, bytes);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return string;
}

// The terminal field a widget belongs to: the widget itself when it is its field's own
// dictionary (it carries the name, or has no parent), else the parent whose kids are its
// widgets. Readers reset and submit fields, so a reference must name the field, not a kid.
pdf_obj *terminalFieldOf(fz_context *p_ctx, pdf_obj *p_widget)
{
    // Climbs one level at most. A radio button without `T` gives the group above it; a widget with
    // a `T` gives itself even when it has a parent, since it is then a named field of its own.
    pdf_obj *parent = pdf_resolve_indirect_chain(p_ctx, pdf_dict_get(p_ctx, p_widget, PDF_NAME(Parent)));
    if (pdf_dict_get(p_ctx, p_widget, PDF_NAME(T)) || !pdf_is_dict(p_ctx, parent))
        return p_widget;
    return parent;
}

// Replaces `Fields` with a new array and keeps the order of p_widgets. p_byName[i] chooses between
// a text string with the full name and a reference. Null handles are passed over, and a count of 0
// still writes an empty list, which readFieldList reports as present with no entries.
void writeFieldList(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_action, FPDF_ZOACROFORMFIELD *p_widgets,
                    int p_count, const int *p_byName)
{
    pdf_obj *fields = pdf_dict_put_array(p_ctx, p_action, PDF_NAME(Fields), p_count > 0 ? p_count : 1);
    Units name = {};
    // The fields referred to and named so far: two widgets of one field give one entry of
    // each kind.
    ZoObjectSet referenced = {};
    ZoObjectSet named = {};
    fz_var(referenced);
    fz_var(named);
    fz_try(p_ctx)
    {
        for (int i = 0; i < p_count; ++i) {
            pdf_obj *widget = p_widgets[i] ? zo_obj(p_widgets[i]) : nullptr;
            if (!widget)
                continue;
            if (p_byName[i]) {
                // Compared by terminal field and not by widget: two buttons of one radio group
                // have the same full name, so the second adds nothing.
                if (!zo_object_set_insert(p_ctx, &named, terminalFieldOf(p_ctx, widget)))
                    continue;
                // The buffer is shared by all entries, and fullFieldName appends to what it finds.
                name.length = 0;
                fullFieldName(p_ctx, widget, &name);
                // A field with no non-empty `T` on its way up has no name to be found by, so it
                // gets no entry.
                if (name.length > 0)
                    pdf_array_push_drop(p_ctx, fields, newTextStringFromUnits(p_ctx, &name));
            } else {
                pdf_obj *field = terminalFieldOf(p_ctx, widget);
                if (!zo_object_set_insert(p_ctx, &referenced, field))
                    continue;
                // A direct field dictionary cannot be referred to.
                pdf_obj *reference = zo_new_reference(p_ctx, p_document, field);
                if (reference)
                    pdf_array_push_drop(p_ctx, fields, reference);
            }
        }
    }
    fz_always(p_ctx)
    {
        unitsFree(p_ctx, &name);
        zo_object_set_free(p_ctx, &referenced);
        zo_object_set_free(p_ctx, &named);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

// ---------------------------------------------------------------------------------------
// Reading field lists
// ---------------------------------------------------------------------------------------

struct FieldListRead
{
    // The widgets already reported. It lasts for the whole list, so a field reached by two
    // entries, say by its own name and by its parent's, is counted once.
    ZoObjectSet taken;
    // The field dictionaries met during one walk of the tree. Emptied before each entry's walk,
    // unlike the set above.
    ZoObjectSet visitedFields;
    // Both arrays may be null, in which case the widgets are just counted. They belong to the
    // caller.
    FPDF_ZOACROFORMFIELD *widgets;
    int *byName;
    int count;
};

// Records a widget once, so the by-name flag of the first entry that reached it stands. The count
// grows with or without arrays: a first call with null arrays gives the size they need, and the
// caller must provide that much room. The handle stored is the dictionary itself, borrowed and not
// to be released.
void take(fz_context *p_ctx, FieldListRead *p_read, pdf_obj *p_dict, int p_byName)
{
    if (!zo_object_set_insert(p_ctx, &p_read->taken, p_dict))
        return;
    if (p_read->widgets)
        p_read->widgets[p_read->count] = reinterpret_cast<FPDF_ZOACROFORMFIELD>(p_dict);
    if (p_read->byName)
        p_read->byName[p_read->count] = p_byName;
    ++p_read->count;
}

// Whether the full name p_full is p_query or lies under it ("a.b" lies under "a").
bool nameMatches(const Units *p_full, const Units *p_query)
{
    // The length test comes first because it keeps both the comparison and the look at the
    // following unit inside the longer name.
    if (p_full->length < p_query->length ||
        std::memcmp(p_full->data, p_query->data, p_query->length * sizeof(unsigned short)) != 0)
        return false;
    // The unit after the common part decides: for the query "a", "a.b" has a dot there and
    // matches, while "ab" has a "b" and does not.
    return p_full->length == p_query->length || p_full->data[p_query->length] == '.';
}

// Visits the field tree below p_node in order, taking the widget of every terminal field
// whose full name matches p_query (every one for a null query), with the by-name flag.
// p_name holds the full name of p_node's parent.
void takeFieldsNamed(fz_context *p_ctx, FieldListRead *p_read, pdf_obj *p_node, const Units *p_query, Units *p_name,
                     int p_depth, int p_byName = 1)
{
    pdf_obj *node = pdf_resolve_indirect_chain(p_ctx, p_node);
    // Leaves before p_name is touched, so the caller's name is intact. Top-level nodes have depth
    // 0; with a limit of 64, a node at depth 64 is still visited and one at 65 is not.
    if (!pdf_is_dict(p_ctx, node) || p_depth > FieldTreeMaxDepth ||
        !zo_object_set_insert(p_ctx, &p_read->visitedFields, node))
        return;
    // p_name works as a stack: each level adds its own part, passes the result down and cuts it
    // back to this length at the end.
    const size_t parentLength = p_name->length;
    pdf_obj *title = pdf_dict_get(p_ctx, node, PDF_NAME(T));
    // A node with an empty title adds no dot either, the same rule as in fullFieldName. Both have
    // to agree, or a name written by one would not be found again by the other.
    if (hasText(p_ctx, title)) {
        if (p_name->length > 0)
            unitsAppendUnit(p_ctx, p_name, '.');
        unitsAppendText(p_ctx, p_name, title);
    }
    pdf_obj *kids = pdf_dict_get(p_ctx, node, PDF_NAME(Kids));
    // Gives 0 when `Kids` is missing or no array, which makes the node a terminal field.
    const int kidCount = pdf_array_len(p_ctx, kids);
    // The first kid decides for all of them.
    pdf_obj *firstKid = pdf_array_get(p_ctx, kids, 0);
    // As form readers decide it: kids that carry a name or kids of their own are fields,
    // other kids are the field's widgets.
    const bool hasFieldKids = kidCount > 0 && pdf_is_dict(p_ctx, firstKid) &&
                              (pdf_dict_get(p_ctx, firstKid, PDF_NAME(T)) || pdf_dict_get(p_ctx, firstKid, PDF_NAME(Kids)));
    // The name is not compared at this level: for the query "a.b" the walk has to pass through
    // "a", which does not match. The query "a" still reaches everything below, since nameMatches
    // accepts longer names at the terminal fields.
    if (hasFieldKids) {
        for (int i = 0; i < kidCount; ++i)
            takeFieldsNamed(p_ctx, p_read, pdf_array_get(p_ctx, kids, i), p_query, p_name, p_depth + 1, p_byName);
    } else if (!p_query || nameMatches(p_name, p_query)) {
        // A field merged with its widget is reported itself; otherwise one of its kids has to
        // stand for it.
        if (isWidget(p_ctx, node)) {
            take(p_ctx, p_read, node, p_byName);
        } else {
            for (int i = 0; i < kidCount; ++i) {
                pdf_obj *kid = pdf_resolve_indirect_chain(p_ctx, pdf_array_get(p_ctx, kids, i));
                if (pdf_is_dict(p_ctx, kid) && isWidget(p_ctx, kid)) {
                    take(p_ctx, p_read, kid, p_byName);
                    // One widget is enough: the others show the same field and would be written
                    // back as the same reference.
                    break;
                }
            }
        }
    }
    // Cutting by length holds even if the block was moved while the kids were read.
    p_name->length = parentLength;
}

// Finds the fields by comparing names over the tree under `AcroForm`. A document without form
// fields yields nothing, and an entry that names no existing field is passed over silently.
void takeNamedEntry(fz_context *p_ctx, pdf_document *p_document, FieldListRead *p_read, pdf_obj *p_entry)
{
    pdf_obj *acroForm = pdf_dict_get(p_ctx, zo_catalog(p_ctx, p_document), PDF_NAME(AcroForm));
    pdf_obj *fields = pdf_dict_get(p_ctx, acroForm, PDF_NAME(Fields));
    const int count = pdf_array_len(p_ctx, fields);
    if (count == 0)
        return;
    Units query = {};
    Units name = {};
    fz_try(p_ctx)
    {
        unitsAppendText(p_ctx, &query, p_entry);
        // Every name walks the whole tree once; the set stops cycles and shared kids.
        zo_object_set_free(p_ctx, &p_read->visitedFields);
        for (int i = 0; i < count; ++i) {
            // Each top-level field starts a name of its own; takeFieldsNamed cuts the name back,
            // and this makes the start explicit.
            name.length = 0;
            takeFieldsNamed(p_ctx, p_read, pdf_array_get(p_ctx, fields, i), &query, &name, 0);
        }
    }
    fz_always(p_ctx)
    {
        unitsFree(p_ctx, &query);
        unitsFree(p_ctx, &name);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
}

// Fills the outputs of both form readers from the action's `Flags` and `Fields`.
void readFieldList(fz_context *p_ctx, pdf_document *p_document, pdf_obj *p_action, int *p_hasFields, int *p_exclude,
                   FPDF_ZOACROFORMFIELD *p_widgets, int *p_count, int *p_byName)
{
    // No list and an empty list are different answers: without `Fields` the outputs stay as
    // zeroOutputs left them, while an empty array sets p_hasFields to 1 with a count of 0.
    pdf_obj *fields = pdf_dict_get(p_ctx, p_action, PDF_NAME(Fields));
    if (!fields)
        return;
    if (p_hasFields)
        *p_hasFields = 1;
    // The lowest bit of `Flags` turns the list into the fields to leave out: 5 & 1 gives 1, 4 & 1
    // gives 0. It has a meaning beside a list, so it is read after the list was found.
    if (p_exclude)
        *p_exclude = pdf_dict_get_int(p_ctx, p_action, PDF_NAME(Flags)) & 1;
    FieldListRead read = {};
    fz_var(read);
    // p_count is output only; the capacity of the arrays is not known here.
    read.widgets = p_widgets;
    read.byName = p_byName;
    fz_try(p_ctx)
    {
        const int length = pdf_is_array(p_ctx, fields) ? pdf_array_len(p_ctx, fields) : 0;
        for (int i = 0; i < length; ++i) {
            // The entry is deliberately left unresolved, because being a reference is what
            // separates a field given by reference from one given by name.
            pdf_obj *entry = pdf_array_get(p_ctx, pdf_resolve_indirect_chain(p_ctx, fields), i);
            if (pdf_is_indirect(p_ctx, entry)) {
                pdf_obj *target = pdf_resolve_indirect_chain(p_ctx, entry);
                if (!pdf_is_dict(p_ctx, target))
                    continue;
                // A referenced widget is reported as it is, even when it is one of several kids,
                // and not exchanged for the first widget of its field.
                if (isWidget(p_ctx, target)) {
                    take(p_ctx, &read, target, 0);
                } else {
                    // A field that is not its own widget stands, as its name does, for the
                    // terminal fields at or under it, each by its (first) widget.
                    Units name = {};
                    fz_var(name);
                    // Emptied for each entry because an earlier one may have passed through the
                    // same nodes. After "a.b", a reference to "a" has to descend again to reach
                    // "a.c"; read.taken keeps "a.b" from being reported twice.
                    zo_object_set_free(p_ctx, &read.visitedFields);
                    fz_try(p_ctx)
                    {
                        // With a null query the names are built but not compared, so it does not
                        // matter that they start at the target and not at the top of the tree.
                        takeFieldsNamed(p_ctx, &read, target, nullptr, &name, 0, 0);
                    }
                    fz_always(p_ctx)
                    {
                        unitsFree(p_ctx, &name);
                    }
                    fz_catch(p_ctx)
                    {
                        fz_rethrow(p_ctx);
                    }
                }
            } else if (hasText(p_ctx, entry)) {
                // Anything else in the list, such as a number or a dictionary written directly
                // into it, is passed over.
                takeNamedEntry(p_ctx, p_document, &read, entry);
            }
        }
    }
    fz_always(p_ctx)
    {
        zo_object_set_free(p_ctx, &read.taken);
        zo_object_set_free(p_ctx, &read.visitedFields);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    // Written after the whole list was read, so an error on the way leaves the zero from
    // zeroOutputs.
    if (p_count)
        *p_count = read.count;
}

// The readers call this before any test of their own, so a call that fails early or meets another
// kind of action leaves no stale values. The other outputs are not touched.
void zeroOutputs(int *p_hasFields, int *p_exclude, int *p_count)
{
    if (p_hasFields)
        *p_hasFields = 0;
    if (p_exclude)
        *p_exclude = 0;
    if (p_count)
        *p_count = 0;
}

} // namespace

extern "C" {

unsigned long FPDFAction_GetType(FPDF_ACTION p_action)
{
    if (!p_action)
        return PDFACTION_UNSUPPORTED;
    return zo_engine_call<unsigned long>(PDFACTION_UNSUPPORTED, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        return static_cast<unsigned long>(interfaceKindOf(ctx, zo_obj(p_action)));
    });
}

// Tells apart kinds that FPDFAction_GetType merges into PDFACTION_UNSUPPORTED.
int FPDFAction_GetRawType(FPDF_ACTION p_action)
{
    if (!p_action)
        return ZoActionUnknown;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) { return zo_action_raw_kind(ctx, zo_obj(p_action)); });
}

// `Next` holds either one action or an array of them. The array's length is returned as it stands,
// including elements that are no dictionaries, for which FPDFAction_GetNextAction gives null; a
// loop over the count has to expect that.
int FPDFAction_CountNextActions(FPDF_ACTION p_action)
{
    if (!p_action)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *next = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, zo_obj(p_action), PDF_NAME(Next)));
        if (pdf_is_dict(ctx, next))
            return 1;
        if (pdf_is_array(ctx, next))
            return pdf_array_len(ctx, next);
        return 0;
    });
}

FPDF_ACTION FPDFAction_GetNextAction(FPDF_ACTION p_action, int p_index)
{
    if (!p_action || p_index < 0)
        return nullptr;
    return zo_engine_call<FPDF_ACTION>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_ACTION {
        pdf_obj *next = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, zo_obj(p_action), PDF_NAME(Next)));
        pdf_obj *found = nullptr;
        // A single follow-up answers to index 0 alone. For an array, an index past the end gives
        // null from pdf_array_get and so a null handle.
        if (pdf_is_dict(ctx, next))
            found = p_index == 0 ? next : nullptr;
        else if (pdf_is_array(ctx, next))
            found = pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, next, p_index));
        return pdf_is_dict(ctx, found) ? zo_action_handle(ctx, found) : nullptr;
    });
}

// Returns the index at which FPDFAction_GetNextAction finds the new action: 0 when there was none,
// 1 when a single one becomes an array, 3 when the array held three.
int FPDFAction_AppendNextAction(FPDF_ACTION p_action)
{
    if (!p_action)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *action = zo_obj(p_action);
        pdf_obj *entry = pdf_dict_get(ctx, action, PDF_NAME(Next));
        pdf_obj *next = pdf_resolve_indirect_chain(ctx, entry);
        pdf_obj *follower = nullptr;
        fz_var(follower);
        int index = 0;
        if (pdf_is_dict(ctx, next)) {
            // The old follow-up stays as it was, a reference or the dictionary itself.
            pdf_keep_obj(ctx, entry);
            fz_try(ctx)
            {
                // Storing the array under `Next` releases the dictionary's hold on the old entry,
                // which is why the entry is kept above until the array has taken it.
                pdf_obj *chain = pdf_dict_put_array(ctx, action, PDF_NAME(Next), 2);
                pdf_array_push(ctx, chain, entry);
                follower = pdf_array_push_dict(ctx, chain, 2);
            }
            fz_always(ctx)
            {
                pdf_drop_obj(ctx, entry);
            }
            fz_catch(ctx)
            {
                fz_rethrow(ctx);
            }
            index = 1;
        } else if (pdf_is_array(ctx, next)) {
            // Works on the resolved array, so an array held by reference grows in place and `Next`
            // goes on referring to it.
            follower = pdf_array_push_dict(ctx, next, 2);
            index = pdf_array_len(ctx, next) - 1;
        } else {
            // Reached when `Next` is missing or is neither a dictionary nor an array; an unusable
            // value is replaced.
            follower = zo_dict_put_new_direct_dict(ctx, action, PDF_NAME(Next));
        }
        // The new action has no `S` yet and thus no kind. One of the setters has to be called on
        // it next.
        pdf_dict_put(ctx, follower, PDF_NAME(Type), PDF_NAME(Action));
        return index;
    });
}

FPDF_BOOL FPDFAction_CopyContent(FPDF_ACTION p_action, FPDF_ACTION p_source)
{
    if (!p_action || !p_source)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        // Kept because clearing the action may release the last hold on a source that lives inside
        // it.
        pdf_obj *source = pdf_keep_obj(ctx, zo_obj(p_source));
        pdf_obj *copy = nullptr;
        fz_var(copy);
        fz_try(ctx)
        {
            // Copied aside first: the source may be the action itself or live inside it.
            const int length = pdf_dict_len(ctx, source);
            copy = pdf_new_dict(ctx, pdf_get_bound_document(ctx, action), length + 1);
            for (int i = 0; i < length; ++i) {
                pdf_obj *key = pdf_dict_get_key(ctx, source, i);
                // The follow-ups of the source are not part of its content. The other values are
                // copied in depth, so a later change to a destination array in one action does not
                // show in the other; references inside them still lead to the same objects.
                if (!pdf_name_eq(ctx, key, PDF_NAME(Next)))
                    pdf_dict_put_drop(ctx, copy, key, pdf_deep_copy_obj(ctx, pdf_dict_get_val(ctx, source, i)));
            }
            // The first change to the action. An error while the copy was being made leaves it as
            // it was.
            zo_dict_clear(ctx, action);
            for (int i = 0; i < pdf_dict_len(ctx, copy); ++i)
                pdf_dict_put(ctx, action, pdf_dict_get_key(ctx, copy, i), pdf_dict_get_val(ctx, copy, i));
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, copy);
            pdf_drop_obj(ctx, source);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return 1;
    });
}

FPDF_BOOL FPDFAction_SetURI(FPDF_ACTION p_action, const char *p_uri, unsigned long p_length)
{
    if (!p_action)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        startActionWith(ctx, zo_obj(p_action), "URI", PDF_NAME(URI), zo_new_ascii_string(ctx, p_uri, p_length));
        return 1;
    });
}

FPDF_BOOL FPDFAction_SetLaunch(FPDF_ACTION p_action, const char *p_file, unsigned long p_length)
{
    if (!p_action)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        startAction(ctx, action, "Launch");
        // The file is stored as a plain string, the short form of a file specification, and not as
        // a dictionary.
        pdf_dict_put_drop(ctx, action, PDF_NAME(F), zo_new_text_string_from_utf8(ctx, p_file, p_length));
        return 1;
    });
}

// Leaves the action without a destination. It has to run before FPDFAction_SetNamedDest or
// FPDFAction_SetExplicitDest, since both refuse an action whose kind takes no destination.
FPDF_BOOL FPDFAction_SetGoTo(FPDF_ACTION p_action)
{
    if (!p_action)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        startAction(ctx, zo_obj(p_action), "GoTo");
        return 1;
    });
}

// Sets the file alone; the place within it is added afterwards by the destination setters.
FPDF_BOOL FPDFAction_SetRemoteGoTo(FPDF_ACTION p_action, const char *p_file, unsigned long p_length)
{
    if (!p_action)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        startAction(ctx, action, "GoToR");
        pdf_dict_put_drop(ctx, action, PDF_NAME(F), zo_new_text_string_from_utf8(ctx, p_file, p_length));
        return 1;
    });
}

FPDF_BOOL FPDFAction_SetNamed(FPDF_ACTION p_action, const char *p_name, unsigned long p_length)
{
    if (!p_action)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        // Without a name there is nothing to write: the action stays as it was.
        pdf_obj *name = zo_new_name_from_bytes(ctx, p_name, p_length);
        if (!name)
            return 0;
        fz_try(ctx)
        {
            startAction(ctx, action, "Named");
            pdf_dict_put(ctx, action, PDF_NAME(N), name);
        }
        fz_always(ctx)
        {
            pdf_drop_obj(ctx, name);
        }
        fz_catch(ctx)
        {
            fz_rethrow(ctx);
        }
        return 1;
    });
}

FPDF_BOOL FPDFAction_SetJavaScript(FPDF_ACTION p_action, FPDF_WIDESTRING p_script, unsigned long p_length)
{
    if (!p_action)
        return 0;
    // A leading byte-order mark says how the bytes are ordered; it is not part of the script,
    // and kept it would become a character at the script's start in the file.
    const auto *bytes = reinterpret_cast<const unsigned char *>(p_script);
    // p_length counts bytes while p_script advances by units, hence one step against two bytes. FF
    // FE 41 00 with length 4 becomes 41 00 with length 2. The length is tested before the bytes
    // are read.
    if (p_script && p_length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        ++p_script;
        p_length -= 2;
    }
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        startActionWith(ctx, zo_obj(p_action), "JavaScript", PDF_NAME(JS),
                        zo_new_text_string(ctx, p_script, p_length));
        return 1;
    });
}

FPDF_BOOL FPDFAction_SetResetForm(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, FPDF_BOOL p_hasList,
                                  FPDF_BOOL p_exclude, FPDF_ZOACROFORMFIELD *p_widgets, int p_count,
                                  const int *p_byName)
{
    // The arrays are required when there is something to read from them; a list with a count of 0
    // may come with null arrays.
    if (!p_document || !p_action || (p_hasList && p_count > 0 && (!p_widgets || !p_byName)))
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        startAction(ctx, action, "ResetForm");
        // Without a list neither `Flags` nor `Fields` is written, which in PDF means that all
        // fields are reset. An empty list is a different request and is written as such.
        if (p_hasList) {
            pdf_dict_put_int(ctx, action, PDF_NAME(Flags), p_exclude ? 1 : 0);
            writeFieldList(ctx, p_document->pdf, action, p_widgets, p_count, p_byName);
        }
        return 1;
    });
}

FPDF_BOOL FPDFAction_SetSubmitForm(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, const char *p_url,
                                   unsigned long p_urlLength, int p_flags, FPDF_BOOL p_hasList, FPDF_BOOL p_exclude,
                                   FPDF_ZOACROFORMFIELD *p_widgets, int p_count, const int *p_byName)
{
    if (!p_document || !p_action || (p_hasList && p_count > 0 && (!p_widgets || !p_byName)))
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        startActionWith(ctx, action, "SubmitForm", PDF_NAME(F), zo_new_ascii_string(ctx, p_url, p_urlLength));
        if (p_hasList) {
            // The lowest bit belongs to p_exclude here, whatever p_flags says about it: 5 without
            // exclusion is stored as 4, and 4 with exclusion as 5. The other bits pass unchanged.
            pdf_dict_put_int(ctx, action, PDF_NAME(Flags), (p_flags & ~1) | (p_exclude ? 1 : 0));
            writeFieldList(ctx, p_document->pdf, action, p_widgets, p_count, p_byName);
        } else {
            // With no list to invert, p_exclude is not used and the flags are stored as given.
            pdf_dict_put_int(ctx, action, PDF_NAME(Flags), p_flags);
        }
        return 1;
    });
}

unsigned long FPDFAction_GetNamedActionName(FPDF_ACTION p_action, void *p_buffer, unsigned long p_bufferLength)
{
    if (!p_action)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *action = zo_obj(p_action);
        if (interfaceKindOf(ctx, action) != PDFACTION_NAMED)
            return 0;
        return zo_byte_string_out(ctx, pdf_dict_get(ctx, action, PDF_NAME(N)), p_buffer, p_bufferLength);
    });
}

unsigned long FPDFAction_GetJavaScript(FPDF_ACTION p_action, void *p_buffer, unsigned long p_bufferLength)
{
    if (!p_action)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *action = zo_obj(p_action);
        if (interfaceKindOf(ctx, action) != PDFACTION_JAVASCRIPT)
            return 0;
        pdf_obj *script = pdf_dict_get(ctx, action, PDF_NAME(JS));
        // PDF allows the script as a string or as a stream. The value is tested as pdf_dict_get
        // returns it, because MuPDF finds stream data through the reference and not through the
        // resolved dictionary.
        return pdf_is_stream(ctx, script) ? zo_stream_text_out(ctx, script, p_buffer, p_bufferLength)
                                          : zo_text_out(ctx, script, p_buffer, p_bufferLength);
    });
}

// Usually called twice: with null arrays for the count, then with arrays of that size. The result
// is 1 for any reset-form action, with or without a list, so the caller has to look at
// p_hasFields.
FPDF_BOOL FPDFAction_GetResetFormFields(FPDF_FORMHANDLE p_form, FPDF_ACTION p_action, int *p_hasFields,
                                        int *p_exclude, FPDF_ZOACROFORMFIELD *p_widgets, int *p_count,
                                        int *p_byName)
{
    zeroOutputs(p_hasFields, p_exclude, p_count);
    if (!p_form || !p_form->document || !p_action)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        if (interfaceKindOf(ctx, action) != PDFACTION_RESETFORM)
            return 0;
        readFieldList(ctx, p_form->document->pdf, action, p_hasFields, p_exclude, p_widgets, p_count, p_byName);
        return 1;
    });
}

FPDF_BOOL FPDFAction_GetSubmitForm(FPDF_FORMHANDLE p_form, FPDF_ACTION p_action, char *p_url,
                                   unsigned long *p_urlBytesNeeded, int *p_flags, int *p_hasFields, int *p_exclude,
                                   FPDF_ZOACROFORMFIELD *p_widgets, int *p_count, int *p_byName)
{
    zeroOutputs(p_hasFields, p_exclude, p_count);
    if (!p_form || !p_form->document || !p_action)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        if (interfaceKindOf(ctx, action) != PDFACTION_SUBMITFORM)
            return 0;
        // The stored value complete with its lowest bit; p_exclude repeats that bit when there is
        // a list.
        if (p_flags)
            *p_flags = pdf_dict_get_int(ctx, action, PDF_NAME(Flags));
        readFieldList(ctx, p_form->document->pdf, action, p_hasFields, p_exclude, p_widgets, p_count, p_byName);
        if (p_url || p_urlBytesNeeded) {
            pdf_obj *url = pdf_dict_get(ctx, action, PDF_NAME(F));
            // An `F` that is not a string, such as a file specification dictionary, is reported as
            // an empty address needing 1 byte.
            const bool isString = pdf_is_string(ctx, url);
            const size_t length = isString ? pdf_to_str_len(ctx, url) : 0;
            // One more than the string for the terminating zero. p_urlBytesNeeded is not read as a
            // size, so p_url must already have room for this many bytes; a call with a null p_url
            // gives the number first.
            if (p_urlBytesNeeded)
                *p_urlBytesNeeded = static_cast<unsigned long>(length + 1);
            if (p_url) {
                if (length)
                    std::memcpy(p_url, pdf_to_str_buf(ctx, url), length);
                p_url[length] = 0;
            }
        }
        return 1;
    });
}

int FPDFAction_GetDestType(FPDF_ACTION p_action)
{
    if (!p_action)
        return ZOPDF_ACTION_DEST_NONE;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) {
        pdf_obj *action = zo_obj(p_action);
        const int kind = interfaceKindOf(ctx, action);
        // A `D` entry in an action of another kind is not reported.
        if (kind != PDFACTION_GOTO && kind != PDFACTION_REMOTEGOTO)
            return static_cast<int>(ZOPDF_ACTION_DEST_NONE);
        return destinationType(ctx, action);
    });
}

FPDF_BOOL FPDFAction_ClearDest(FPDF_ACTION p_action)
{
    if (!p_action)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        if (!acceptsDestination(ctx, action))
            return 0;
        // Deleting a missing key does nothing, so the call also succeeds when there was no
        // destination.
        pdf_dict_del(ctx, action, PDF_NAME(D));
        return 1;
    });
}

FPDF_BOOL FPDFAction_SetNamedDest(FPDF_ACTION p_action, const char *p_name, unsigned long p_length)
{
    if (!p_action || !p_name)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        if (!acceptsDestination(ctx, action))
            return 0;
        pdf_obj *name = zo_new_name_from_bytes(ctx, p_name, p_length);
        if (!name)
            return 0;
        // Stored as a name object, which destinationType recognises as named just like a string.
        // The previous destination, named or explicit, is replaced.
        pdf_dict_put_drop(ctx, action, PDF_NAME(D), name);
        return 1;
    });
}

FPDF_BOOL FPDFAction_SetExplicitDest(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, int p_pageIndex,
                                     int p_zoomMode, int p_paramCount, const int *p_hasValue, const float *p_values)
{
    if (!p_document || !p_action)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *action = zo_obj(p_action);
        if (!acceptsDestination(ctx, action))
            return 0;
        // The array belongs to the action from the start and is filled in place, so there is
        // nothing to drop here.
        pdf_obj *dest = pdf_dict_put_array(ctx, action, PDF_NAME(D), 6);
        return zo_build_explicit_dest(ctx, p_document->pdf, dest, p_pageIndex, p_zoomMode, p_paramCount, p_hasValue,
                                      p_values);
    });
}

unsigned long FPDFAction_GetNamedDest(FPDF_ACTION p_action, void *p_buffer, unsigned long p_bufferLength)
{
    if (!p_action)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *action = zo_obj(p_action);
        const int kind = interfaceKindOf(ctx, action);
        // An explicit destination gives 0 bytes here; FPDFAction_GetDestType tells it apart from a
        // missing one.
        if ((kind != PDFACTION_GOTO && kind != PDFACTION_REMOTEGOTO) ||
            destinationType(ctx, action) != ZOPDF_ACTION_DEST_NAMED)
            return 0;
        return zo_text_out(ctx, pdf_dict_get(ctx, action, PDF_NAME(D)), p_buffer, p_bufferLength);
    });
}

} // extern "C"

// Text entries of annotations (contents, names, dates, title, subject, rich text) and the
// generic key functions.
#include "engine/engine_conventions.h"
#include "engine_ext/annot_support.h"
#include "engine_ext/fpdf_zoannot.h"

namespace {

// Reads and writes single entries of an annotation dictionary. The entry-specific exports pair a
// fixed key with a SubtypeSet and, apart from the two that read rich text, hand both to getText or
// setText, which refuse an annotation whose subtype is outside the set. The generic exports take
// the key from the caller and do not look at the subtype. Null arguments are turned away first;
// the dictionary work then runs inside zo_engine_call, whose first argument is the result for
// failure. Setters write first and tell loaded pages afterwards.
enum SubtypeSet { AllSubtypes, TitledSubtypes, MarkupSubtypes };

// AllSubtypes lands in the default case, so an annotation with an unknown subtype passes there.
// Popup is what separates the other two sets: it has a title and subject, but no creation date.
bool inSet(int p_subtype, SubtypeSet p_set)
{
    switch (p_set) {
    case TitledSubtypes:
        return zo_annot_is_titled(p_subtype);
    case MarkupSubtypes:
        return zo_annot_is_markup(p_subtype);
    default:
        return true;
    }
}

// Two kinds of "nothing" are kept apart: a null annotation or a refused subtype returns 0 with the
// buffer untouched, while a missing entry on an accepted subtype ends in zo_empty_text_out.
unsigned long getText(FPDF_ZOANNOTATION p_annot, const char *p_key, SubtypeSet p_set, void *p_buffer,
                      unsigned long p_length)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *annot = zo_obj(p_annot);
        if (!inSet(zo_annot_subtype(ctx, annot), p_set))
            return 0;
        // The result of zo_text_out is passed on unless it is 0, the case of a value without text.
        // FPDFZoAnnot_GetStringValue leaves out the replacement below and hands that 0 to its
        // caller.
        const unsigned long needed = zo_text_out(ctx, pdf_dict_gets(ctx, annot, p_key), p_buffer, p_length);
        return needed ? needed : zo_empty_text_out(p_buffer, p_length);
    });
}

// Replaces whatever the key held, also a value that was not a string. Null or empty text is no
// request to delete the entry: it goes to zo_new_text_string as given.
FPDF_BOOL setText(FPDF_ZOANNOTATION p_annot, const char *p_key, SubtypeSet p_set, FPDF_WIDESTRING p_text,
                  unsigned long p_bytes)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (!inSet(zo_annot_subtype(ctx, annot), p_set))
            return 0;
        // The put takes over the reference to the new string and drops it even when it throws, so
        // no cleanup block is needed here.
        pdf_dict_puts_drop(ctx, annot, p_key, zo_new_text_string(ctx, p_text, p_bytes));
        // Must follow the write. This notice is enough because a text entry does not move the
        // annotation within its page's list.
        zo_annot_entries_changed(ctx, annot);
        return 1;
    });
}

} // namespace

extern "C" {

unsigned long FPDFZoAnnot_GetContents(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length)
{
    return getText(p_annot, "Contents", AllSubtypes, p_buffer, p_length);
}

FPDF_BOOL FPDFZoAnnot_SetContents(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes)
{
    return setText(p_annot, "Contents", AllSubtypes, p_text, p_bytes);
}

// The name is stored as given; keeping it unique is up to the caller.
FPDF_BOOL FPDFZoAnnot_SetUniqueName(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes)
{
    return setText(p_annot, "NM", AllSubtypes, p_text, p_bytes);
}

unsigned long FPDFZoAnnot_GetModifiedDate(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length)
{
    return getText(p_annot, "M", AllSubtypes, p_buffer, p_length);
}

// The text is not checked for being a well-formed PDF date.
FPDF_BOOL FPDFZoAnnot_SetModifiedDate(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes)
{
    return setText(p_annot, "M", AllSubtypes, p_text, p_bytes);
}

unsigned long FPDFZoAnnot_GetTitle(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length)
{
    return getText(p_annot, "T", TitledSubtypes, p_buffer, p_length);
}

FPDF_BOOL FPDFZoAnnot_SetTitle(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes)
{
    return setText(p_annot, "T", TitledSubtypes, p_text, p_bytes);
}

unsigned long FPDFZoAnnot_GetSubject(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length)
{
    return getText(p_annot, "Subj", TitledSubtypes, p_buffer, p_length);
}

FPDF_BOOL FPDFZoAnnot_SetSubject(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes)
{
    return setText(p_annot, "Subj", TitledSubtypes, p_text, p_bytes);
}

// Uses the narrower markup set: a Popup gets 0 here although its title can be read.
unsigned long FPDFZoAnnot_GetCreationDate(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length)
{
    return getText(p_annot, "CreationDate", MarkupSubtypes, p_buffer, p_length);
}

FPDF_BOOL FPDFZoAnnot_SetCreationDate(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes)
{
    return setText(p_annot, "CreationDate", MarkupSubtypes, p_text, p_bytes);
}

// Tests presence alone, so an `RC` with an empty string also counts as rich text.
FPDF_BOOL FPDFZoAnnot_HasRichText(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        return zo_annot_is_titled(zo_annot_subtype(ctx, annot)) && pdf_dict_gets(ctx, annot, "RC") ? 1 : 0;
    });
}

// Cannot go through getText because `RC` may be a stream as well as a string. The subtype check
// and the handling of empty text follow the same contract.
unsigned long FPDFZoAnnot_GetRichText(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *annot = zo_obj(p_annot);
        if (!zo_annot_is_titled(zo_annot_subtype(ctx, annot)))
            return 0;
        pdf_obj *richText = pdf_dict_gets(ctx, annot, "RC");
        const unsigned long needed = pdf_is_stream(ctx, richText)
                                         ? zo_stream_text_out(ctx, richText, p_buffer, p_length)
                                         : zo_text_out(ctx, richText, p_buffer, p_length);
        return needed ? needed : zo_empty_text_out(p_buffer, p_length);
    });
}

// Writes a string even where `RC` was a stream: the entry is replaced and the old stream object is
// not edited.
FPDF_BOOL FPDFZoAnnot_SetRichText(FPDF_ZOANNOTATION p_annot, FPDF_WIDESTRING p_text, unsigned long p_bytes)
{
    return setText(p_annot, "RC", TitledSubtypes, p_text, p_bytes);
}

// A value of any type counts. It is not resolved, so a reference to a missing object still makes
// the key present.
FPDF_BOOL FPDFZoAnnot_HasKey(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key)
{
    if (!p_annot || !p_key)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        return pdf_dict_gets(ctx, zo_obj(p_annot), p_key) ? 1 : 0;
    });
}

// Tells how the value is stored, not what it leads to: `5 0 R` gives FPDF_OBJECT_REFERENCE even
// when object 5 is a string. Integers and reals both give FPDF_OBJECT_NUMBER. A missing key, a
// null argument and an error share FPDF_OBJECT_UNKNOWN.
int FPDFZoAnnot_GetValueType(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key)
{
    if (!p_annot || !p_key)
        return FPDF_OBJECT_UNKNOWN;
    return zo_engine_call(static_cast<int>(FPDF_OBJECT_UNKNOWN), FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> int {
        pdf_obj *value = pdf_dict_gets(ctx, zo_obj(p_annot), p_key);
        // The tests below resolve references, so a reference must be caught first.
        if (!value)
            return FPDF_OBJECT_UNKNOWN;
        if (pdf_is_indirect(ctx, value))
            return FPDF_OBJECT_REFERENCE;
        if (pdf_is_bool(ctx, value))
            return FPDF_OBJECT_BOOLEAN;
        if (pdf_is_number(ctx, value))
            return FPDF_OBJECT_NUMBER;
        if (pdf_is_string(ctx, value))
            return FPDF_OBJECT_STRING;
        if (pdf_is_name(ctx, value))
            return FPDF_OBJECT_NAME;
        if (pdf_is_array(ctx, value))
            return FPDF_OBJECT_ARRAY;
        if (pdf_is_stream(ctx, value))
            return FPDF_OBJECT_STREAM;
        if (pdf_is_dict(ctx, value))
            return FPDF_OBJECT_DICTIONARY;
        return FPDF_OBJECT_NULLOBJ;
    });
}

unsigned long FPDFZoAnnot_GetStringValue(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key, void *p_buffer,
                                         unsigned long p_length)
{
    if (!p_annot || !p_key)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        return zo_text_out(ctx, pdf_dict_gets(ctx, zo_obj(p_annot), p_key), p_buffer, p_length);
    });
}

FPDF_BOOL FPDFZoAnnot_StringValueEquals(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key, FPDF_WIDESTRING p_text)
{
    if (!p_annot || !p_key || !p_text)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        size_t length = 0;
        const unsigned char *bytes = zo_string_bytes(ctx, pdf_dict_gets(ctx, zo_obj(p_annot), p_key), &length);
        // A value without string bytes equals nothing, not even an empty p_text.
        if (!bytes)
            return 0;
        ZoTextDecoder decoder;
        zo_text_decoder_init(&decoder, bytes, length);
        const unsigned short *expected = p_text;
        unsigned short unit = 0;
        // Compares one UTF-16 unit at a time, which needs no buffer for the decoded text. Stored
        // "ab" against "abc" leaves the loop with p_text still at "c", and the test after the loop
        // answers 0.
        while (zo_text_decoder_next(&decoder, &unit)) {
            // The test for 0 stops at the end of p_text. Without it, a zero unit in the stored
            // text would match the terminator and the next step would read past it.
            if (*expected == 0 || *expected != unit)
                return 0;
            ++expected;
        }
        return *expected == 0 ? 1 : 0;
    });
}

// p_value is written just when the entry is a boolean; with a result of 0 the caller's variable
// keeps its old content.
FPDF_BOOL FPDFZoAnnot_GetBooleanValue(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key, int *p_value)
{
    if (!p_annot || !p_key || !p_value)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *value = pdf_dict_gets(ctx, zo_obj(p_annot), p_key);
        if (!pdf_is_bool(ctx, value))
            return 0;
        *p_value = pdf_to_bool(ctx, value) ? 1 : 0;
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_SetBooleanValue(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key, int p_value)
{
    if (!p_annot || !p_key)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        // PDF_TRUE and PDF_FALSE are MuPDF constants, so there is no reference to drop. Any
        // non-zero p_value stores true.
        pdf_dict_puts(ctx, zo_obj(p_annot), p_key, p_value ? PDF_TRUE : PDF_FALSE);
        // The key is the caller's choice and may affect more than drawing, hence the broad notice
        // that makes loaded pages rebuild their annotation lists.
        zo_annot_changed(ctx, zo_obj(p_annot));
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_HasLinkedAnnot(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key)
{
    return FPDFZoAnnot_GetLinkedAnnot(p_annot, p_key) ? 1 : 0;
}

FPDF_ZOANNOTATION FPDFZoAnnot_GetLinkedAnnot(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_key)
{
    if (!p_annot || !p_key)
        return nullptr;
    return zo_engine_call<FPDF_ZOANNOTATION>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_ZOANNOTATION {
        // Follows references to the end but accepts a direct dictionary as well, unlike
        // zo_annot_linked_by_reference, which insists on a reference.
        pdf_obj *target = pdf_resolve_indirect_chain(ctx, pdf_dict_gets(ctx, zo_obj(p_annot), p_key));
        // The target has to name its `Type` as Annot; a dictionary that leaves `Type` out is not
        // reported.
        if (!pdf_is_dict(ctx, target) || !zo_annot_name_is(ctx, target, "Type", "Annot"))
            return nullptr;
        return zo_annotation_handle(ctx, target);
    });
}

} // extern "C"

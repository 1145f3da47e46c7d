// How annotations link to each other (replies, groups, pop-ups and their parents, review
// state notes) and the pop-up's open flag and the note icon. Each function follows one link
// only; walking whole chains is left to the callers, which guard them against loops.
#include "engine/engine_conventions.h"
#include "engine/engine_objects.h"
#include "engine_ext/annot_support.h"
#include "engine_ext/fpdf_zoannot.h"

#include <cstring>

namespace {

// Pairs the text stored under "State" with the text stored under "StateModel".
// FPDFZoAnnot_SetState writes both halves of one row, and FPDFZoAnnot_GetState searches the first
// half to get the number back.
struct ReviewState
{
    const char *state;
    const char *model;
};

// Indexed by the state number.
const ReviewState ReviewStates[] = {
    {"Unmarked", "Marked"},  {"Marked", "Marked"},    {"None", "Review"},
    {"Accepted", "Review"},  {"Rejected", "Review"},  {"Completed", "Review"},
    {"Cancelled", "Review"}, {"Deferred", "Review"},  {"Future", "Review"},
};

// Comes to 9, so the valid state numbers are 0 to 8. Appending a row widens the range that
// FPDFZoAnnot_SetState accepts without touching its check.
constexpr int ReviewStateCount = static_cast<int>(sizeof(ReviewStates) / sizeof(ReviewStates[0]));

// The `IRT` target of a markup annotation whose `RT` is p_relation.
pdf_obj *relationTarget(fz_context *p_ctx, pdf_obj *p_annot, const char *p_relation)
{
    // Only markup subtypes can be replies or group members, so an `IRT` on a link, widget or
    // pop-up is ignored.
    if (!zo_annot_is_markup(zo_annot_subtype(p_ctx, p_annot)))
        return nullptr;
    // An annotation that has `IRT` but no `RT` yields null here. That is why writeLink stores `RT`
    // along with a reply link, and why removing `RT` keeps a state note from being reported as a
    // reply.
    if (!zo_annot_name_is(p_ctx, p_annot, "RT", p_relation))
        return nullptr;
    return zo_annot_linked_by_reference(p_ctx, p_annot, "IRT");
}

// The pop-up of a markup annotation, or null for other subtypes; a pop-up is not markup, so it
// can't have one of its own.
pdf_obj *popupOf(fz_context *p_ctx, pdf_obj *p_annot)
{
    if (!zo_annot_is_markup(zo_annot_subtype(p_ctx, p_annot)))
        return nullptr;
    return zo_annot_linked_by_reference(p_ctx, p_annot, "Popup");
}

// The opposite direction of popupOf, read from the pop-up's own "Parent" entry. The two entries
// are stored separately and nothing here checks that they agree.
pdf_obj *parentOf(fz_context *p_ctx, pdf_obj *p_annot)
{
    if (zo_annot_subtype(p_ctx, p_annot) != FPDF_ANNOT_POPUP)
        return nullptr;
    return zo_annot_linked_by_reference(p_ctx, p_annot, "Parent");
}

// True only if the string sits directly in the dictionary. pdf_is_string follows references, so
// the indirect check is needed to turn away a string kept in an object of its own.
bool storedAsString(fz_context *p_ctx, pdf_obj *p_annot, const char *p_key)
{
    pdf_obj *value = pdf_dict_gets(p_ctx, p_annot, p_key);
    return !pdf_is_indirect(p_ctx, value) && pdf_is_string(p_ctx, value);
}

// A state note is a text annotation with a usable `IRT` reference and direct strings for both
// "State" and "StateModel". The strings may hold unfamiliar text; telling known models and states
// apart is left to stateModel and FPDFZoAnnot_GetState.
bool isStateAnnot(fz_context *p_ctx, pdf_obj *p_annot)
{
    return zo_annot_subtype(p_ctx, p_annot) == FPDF_ANNOT_TEXT
           && zo_annot_linked_by_reference(p_ctx, p_annot, "IRT")
           && storedAsString(p_ctx, p_annot, "State") && storedAsString(p_ctx, p_annot, "StateModel");
}

// Maps the model text to its constant, or -1 for any other text. Callers check isStateAnnot first,
// so the entry is known to be a direct string.
int stateModel(fz_context *p_ctx, pdf_obj *p_annot)
{
    pdf_obj *model = pdf_dict_gets(p_ctx, p_annot, "StateModel");
    if (zo_annot_text_is(p_ctx, model, "Marked"))
        return FPDFZOANNOT_STATEMODEL_MARKED;
    if (zo_annot_text_is(p_ctx, model, "Review"))
        return FPDFZOANNOT_STATEMODEL_REVIEW;
    return -1;
}

// Shared path of the link getters: a null handle gives null before the engine is entered,
// otherwise p_read picks the target and it is wrapped as a handle. p_read is a plain function
// pointer, so a lambda passed here must not capture anything.
FPDF_ZOANNOTATION readLink(FPDF_ZOANNOTATION p_annot, pdf_obj *(*p_read)(fz_context *, pdf_obj *))
{
    if (!p_annot)
        return nullptr;
    return zo_engine_call<FPDF_ZOANNOTATION>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_ZOANNOTATION {
        return zo_annotation_handle(ctx, p_read(ctx, zo_obj(p_annot)));
    });
}

// Writes p_key := reference to p_target after p_allowed accepted both. A target that is not
// an indirect object cannot be referred to: the key is removed and the result is 0.
FPDF_BOOL writeLink(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot, FPDF_ZOANNOTATION p_target,
                    const char *p_key, bool (*p_allowed)(int p_annotSubtype, int p_targetSubtype), bool p_reply,
                    bool p_stateTarget)
{
    // All three handles are required, so a null target is refused and can't be used to clear a
    // link.
    if (!p_document || !p_annot || !p_target)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *target = zo_obj(p_target);
        // The check comes before the first write, so a refused pair of subtypes leaves the
        // annotation as it was.
        if (!p_allowed(zo_annot_subtype(ctx, annot), zo_annot_subtype(ctx, target)))
            return 0;
        // The reference is made in p_document, which is also the document whose generation is
        // bumped below. The _drop call then hands it over to the dictionary, so there is nothing
        // left to release.
        pdf_obj *reference = zo_new_reference(ctx, p_document->pdf, target);
        if (reference)
            pdf_dict_puts_drop(ctx, annot, p_key, reference);
        else
            pdf_dict_dels(ctx, annot, p_key);
        // Replaces an earlier "Group" relation too, so an annotation that was a group member
        // becomes a reply to the new target.
        if (p_reply)
            pdf_dict_puts(ctx, annot, "RT", PDF_NAME(R));
        // State notes share the `IRT` key with replies. Without `RT`, relationTarget finds neither
        // a reply nor a group member, and only isStateAnnot recognises the link.
        if (p_stateTarget)
            pdf_dict_dels(ctx, annot, "RT");
        // Also reached when no reference could be made, because the key was removed and the
        // dictionary may have changed anyway.
        zo_document_bump_generation(p_document);
        return reference ? 1 : 0;
    });
}

// Only the replying side is restricted; the target may have any subtype, hence the unnamed
// parameter.
bool replyAllowed(int p_annotSubtype, int)
{
    return zo_annot_is_markup(p_annotSubtype);
}

// Mirrors the subtype check in popupOf and also demands that the target is a pop-up, which the
// getter does not verify.
bool popupAllowed(int p_annotSubtype, int p_targetSubtype)
{
    return zo_annot_is_markup(p_annotSubtype) && p_targetSubtype == FPDF_ANNOT_POPUP;
}

// The same pair as popupAllowed with the roles swapped: the pop-up is the annotation being
// written.
bool parentAllowed(int p_annotSubtype, int p_targetSubtype)
{
    return p_annotSubtype == FPDF_ANNOT_POPUP && zo_annot_is_markup(p_targetSubtype);
}

// Matches the text subtype that isStateAnnot demands; the target's subtype is not looked at.
bool stateTargetAllowed(int p_annotSubtype, int)
{
    return p_annotSubtype == FPDF_ANNOT_TEXT;
}

} // namespace

extern "C" {

FPDF_BOOL FPDFZoAnnot_IsReply(FPDF_ZOANNOTATION p_annot)
{
    return FPDFZoAnnot_GetInReplyTo(p_annot) ? 1 : 0;
}

FPDF_ZOANNOTATION FPDFZoAnnot_GetInReplyTo(FPDF_ZOANNOTATION p_annot)
{
    return readLink(p_annot, [](fz_context *p_ctx, pdf_obj *p_obj) { return relationTarget(p_ctx, p_obj, "R"); });
}

// Writes `IRT` and sets `RT` to "R", the two entries that FPDFZoAnnot_GetInReplyTo needs to find
// the target again.
FPDF_BOOL FPDFZoAnnot_SetInReplyTo(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot, FPDF_ZOANNOTATION p_target)
{
    return writeLink(p_document, p_annot, p_target, "IRT", replyAllowed, true, false);
}

FPDF_BOOL FPDFZoAnnot_IsGroupMember(FPDF_ZOANNOTATION p_annot)
{
    return FPDFZoAnnot_GetGroupHead(p_annot) ? 1 : 0;
}

FPDF_ZOANNOTATION FPDFZoAnnot_GetGroupHead(FPDF_ZOANNOTATION p_annot)
{
    return readLink(p_annot,
                    [](fz_context *p_ctx, pdf_obj *p_obj) { return relationTarget(p_ctx, p_obj, "Group"); });
}

FPDF_BOOL FPDFZoAnnot_HasPopup(FPDF_ZOANNOTATION p_annot)
{
    return FPDFZoAnnot_GetPopup(p_annot) ? 1 : 0;
}

FPDF_ZOANNOTATION FPDFZoAnnot_GetPopup(FPDF_ZOANNOTATION p_annot)
{
    return readLink(p_annot, popupOf);
}

// Writes only the markup annotation's side. The pop-up's "Parent" needs its own call to
// FPDFZoAnnot_SetParent.
FPDF_BOOL FPDFZoAnnot_SetPopup(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot, FPDF_ZOANNOTATION p_popup)
{
    return writeLink(p_document, p_annot, p_popup, "Popup", popupAllowed, false, false);
}

FPDF_BOOL FPDFZoAnnot_HasParent(FPDF_ZOANNOTATION p_annot)
{
    return FPDFZoAnnot_GetParent(p_annot) ? 1 : 0;
}

FPDF_ZOANNOTATION FPDFZoAnnot_GetParent(FPDF_ZOANNOTATION p_annot)
{
    return readLink(p_annot, parentOf);
}

// Writes only the pop-up's side and leaves the parent's "Popup" entry alone, so linking both ways
// takes this call and FPDFZoAnnot_SetPopup.
FPDF_BOOL FPDFZoAnnot_SetParent(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_popup, FPDF_ZOANNOTATION p_parent)
{
    return writeLink(p_document, p_popup, p_parent, "Parent", parentAllowed, false, false);
}

// Returns 1 only for a pop-up whose "Open" is the boolean true. A closed pop-up, a missing or
// non-boolean entry and another subtype all give 0, so 0 alone does not tell them apart.
int FPDFZoAnnot_GetOpen(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> int {
        pdf_obj *annot = zo_obj(p_annot);
        if (zo_annot_subtype(ctx, annot) != FPDF_ANNOT_POPUP)
            return 0;
        pdf_obj *open = pdf_dict_get(ctx, annot, PDF_NAME(Open));
        return pdf_is_bool(ctx, open) && pdf_to_bool(ctx, open) ? 1 : 0;
    });
}

// Any nonzero p_open is stored as true. Subtypes other than pop-ups are refused, in line with
// FPDFZoAnnot_GetOpen.
FPDF_BOOL FPDFZoAnnot_SetOpen(FPDF_ZOANNOTATION p_annot, int p_open)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (zo_annot_subtype(ctx, annot) != FPDF_ANNOT_POPUP)
            return 0;
        pdf_dict_put_bool(ctx, annot, PDF_NAME(Open), p_open ? 1 : 0);
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_IsStateAnnot(FPDF_ZOANNOTATION p_annot)
{
    return FPDFZoAnnot_GetStateTarget(p_annot) ? 1 : 0;
}

// Stricter than reading `IRT` alone: the target is returned only once "State" and "StateModel" are
// present as well.
FPDF_ZOANNOTATION FPDFZoAnnot_GetStateTarget(FPDF_ZOANNOTATION p_annot)
{
    return readLink(p_annot, [](fz_context *p_ctx, pdf_obj *p_obj) -> pdf_obj * {
        return isStateAnnot(p_ctx, p_obj) ? zo_annot_linked_by_reference(p_ctx, p_obj, "IRT") : nullptr;
    });
}

// Sets the link but not the state texts. On a fresh text annotation FPDFZoAnnot_GetStateTarget
// stays null until FPDFZoAnnot_SetState has been called too; the order of the two calls does not
// matter.
FPDF_BOOL FPDFZoAnnot_SetStateTarget(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot,
                                     FPDF_ZOANNOTATION p_target)
{
    return writeLink(p_document, p_annot, p_target, "IRT", stateTargetAllowed, false, true);
}

int FPDFZoAnnot_GetStateModel(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> int {
        pdf_obj *annot = zo_obj(p_annot);
        return isStateAnnot(ctx, annot) ? stateModel(ctx, annot) : -1;
    });
}

// Returns the row number in ReviewStates that fits both texts. "Accepted" under "Review" gives 3,
// while "Accepted" under "Marked" gives -1.
int FPDFZoAnnot_GetState(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> int {
        pdf_obj *annot = zo_obj(p_annot);
        if (!isStateAnnot(ctx, annot))
            return -1;
        const int model = stateModel(ctx, annot);
        if (model < 0)
            return -1;
        pdf_obj *state = pdf_dict_gets(ctx, annot, "State");
        for (int number = 0; number < ReviewStateCount; ++number) {
            // Rows below FPDFZOANNOT_STATE_NONE belong to the "Marked" model and the rest to
            // "Review". The comparison is true when the note and the row fall on the same side, so
            // the table must keep its marked rows first.
            const bool sameModel = (model == FPDFZOANNOT_STATEMODEL_MARKED) == (number < FPDFZOANNOT_STATE_NONE);
            if (sameModel && zo_annot_text_is(ctx, state, ReviewStates[number].state))
                return number;
        }
        // An unknown review state is still a review state; an unknown mark is nothing.
        return model == FPDFZOANNOT_STATEMODEL_REVIEW ? FPDFZOANNOT_STATE_UNKNOWN_REVIEW : -1;
    });
}

// Hands out the stored text as it is, so a caller can still show a state that FPDFZoAnnot_GetState
// only reports as unknown.
unsigned long FPDFZoAnnot_GetStateText(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *annot = zo_obj(p_annot);
        if (!isStateAnnot(ctx, annot))
            return 0;
        return zo_text_out(ctx, pdf_dict_gets(ctx, annot, "State"), p_buffer, p_length);
    });
}

// Stores both texts of the chosen row, so state and model always match: 3 writes "Accepted" and
// "Review". The `IRT` link is not touched, and without it the getters do not treat the annotation
// as a state note.
FPDF_BOOL FPDFZoAnnot_SetState(FPDF_ZOANNOTATION p_annot, int p_state)
{
    // The range check has to come before the table access, since p_state is used directly as the
    // index.
    if (!p_annot || p_state < 0 || p_state >= ReviewStateCount)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (zo_annot_subtype(ctx, annot) != FPDF_ANNOT_TEXT)
            return 0;
        // The texts are ASCII, which PDFDocEncoding stores unchanged.
        const ReviewState &state = ReviewStates[p_state];
        // The new strings are stored directly in the dictionary, the form that storedAsString
        // requires when they are read back.
        pdf_dict_puts_drop(ctx, annot, "State", pdf_new_string(ctx, state.state, std::strlen(state.state)));
        pdf_dict_puts_drop(ctx, annot, "StateModel", pdf_new_string(ctx, state.model, std::strlen(state.model)));
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

unsigned long FPDFZoAnnot_GetIconName(FPDF_ZOANNOTATION p_annot, void *p_buffer, unsigned long p_length)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<unsigned long>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> unsigned long {
        pdf_obj *annot = zo_obj(p_annot);
        if (zo_annot_subtype(ctx, annot) != FPDF_ANNOT_TEXT)
            return 0;
        const unsigned long needed = zo_byte_string_out(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Name)), p_buffer, p_length);
        // When the first call yields 0, the result comes from writing out zero bytes instead, so a
        // note without a usable name is answered like one with an empty name.
        return needed ? needed : zo_bytes_out(nullptr, 0, p_buffer, p_length);
    });
}

// Stores p_name as a name object without comparing it with any list of icons, so custom names are
// accepted.
FPDF_BOOL FPDFZoAnnot_SetIconName(FPDF_ZOANNOTATION p_annot, FPDF_BYTESTRING p_name)
{
    if (!p_annot || !p_name)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (zo_annot_subtype(ctx, annot) != FPDF_ANNOT_TEXT)
            return 0;
        pdf_dict_put_name(ctx, annot, PDF_NAME(Name), p_name);
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

} // extern "C"

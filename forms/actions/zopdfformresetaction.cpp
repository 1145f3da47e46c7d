// A reset-form action.
#include "forms/actions/zopdfformresetaction.h"

#include "engine_ext/fpdf_zoaction.h"
#include "forms/actions/zopdfformfieldlist.h"

// Reads a reset action's fields into a selection and writes that selection into a new reset
// action. Reading asks the engine twice: first with null arrays for the flags and the count, then
// with arrays of that size. The setter marks the wrapper modified only when the selection differs,
// so setting an equal one still lets the action be written by copying its keys.
ZoPDFFormResetAction::ZoPDFFormResetAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
    : ZoPDFAction(p_document, p_form, p_action)
{
    if (!p_action || FPDFAction_GetType(p_action) != PDFACTION_RESETFORM)
        return;
    int hasList = 0;
    int exclude = 0;
    int count = 0;
    if (!FPDFAction_GetResetFormFields(p_form, p_action, &hasList, &exclude, nullptr, &count, nullptr))
        return;
    selection.setHasFieldList(hasList != 0);
    selection.setExclude(exclude != 0);
    if (!hasList || count <= 0)
        return;
    ZoPDFFormFieldList list(count);
    if (FPDFAction_GetResetFormFields(p_form, p_action, &hasList, &exclude, list.widgets(), &count, list.byName()))
        list.addTo(selection, count);
}

void ZoPDFFormResetAction::assign(const ZoPDFAction *p_other)
{
    ZoPDFAction::assign(p_other);
    const auto *other = dynamic_cast<const ZoPDFFormResetAction *>(p_other);
    // Null or an action of another class resets the selection to its default.
    selection = other ? other->selection : ZoPDFFormFieldSelection();
}

void ZoPDFFormResetAction::setFieldSelection(const ZoPDFFormFieldSelection &p_selection)
{
    if (p_selection == selection)
        return;
    selection = p_selection;
    markModified();
}

void ZoPDFFormResetAction::writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const
{
    // Having no list differs from having an empty one: an empty list still passes 1, with a count
    // of 0.
    if (!selection.hasFieldList()) {
        FPDFAction_SetResetForm(p_document, p_target, 0, 0, nullptr, 0, nullptr);
        return;
    }
    const ZoPDFFormFieldList list(selection);
    FPDFAction_SetResetForm(p_document, p_target, 1, selection.exclude(), list.widgets(), list.count(), list.byName());
}

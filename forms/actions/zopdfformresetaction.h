// A reset-form action: the fields it resets.
#pragma once

#include "forms/actions/zopdfaction.h"
#include "forms/zopdfformfieldselection.h"

// Adds a field selection to the base action's binding and chain. The getter returns a copy, so an
// edit takes effect only through setFieldSelection, which also marks a bound action modified.
class ZoPDFFormResetAction : public ZoPDFAction
{
public:
    ZoPDFFormResetAction() = default;
    ZoPDFFormResetAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

    void assign(const ZoPDFAction *p_other) override;
    // The engine's own number, not the Kind value, which is 6.
    int engineType() const override { return 12; }
    int kind() const override { return FormReset; }

    ZoPDFFormFieldSelection fieldSelection() const { return selection; }
    void setFieldSelection(const ZoPDFFormFieldSelection &p_selection);

protected:
    void writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

private:
    ZoPDFFormFieldSelection selection;
};

// An action of a kind the program does not edit: its dictionary is carried over as it is.
#pragma once

#include "forms/actions/zopdfaction.h"

class ZoPDFUnsupportedAction : public ZoPDFAction
{
public:
    ZoPDFUnsupportedAction() = default;
    ZoPDFUnsupportedAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

    void assign(const ZoPDFAction *p_other) override;
    // The raw type read; 0 when created empty.
    int engineType() const override { return rawType; }
    int kind() const override { return Unsupported; }

protected:
    // Nothing: only copying the dictionary it was read from keeps what it holds.
    void writeContent(FPDF_DOCUMENT, FPDF_ACTION) const override {}

private:
    int rawType = 0;
};

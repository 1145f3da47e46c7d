// A JavaScript action: the script it runs.
#pragma once

#include "forms/actions/zopdfaction.h"

#include <QString>

// Adds the script text to the base action. The getter returns a copy, so a change has to go
// through setScript, which also marks a bound action modified.
class ZoPDFJavaScriptAction : public ZoPDFAction
{
public:
    ZoPDFJavaScriptAction() = default;
    ZoPDFJavaScriptAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

    void assign(const ZoPDFAction *p_other) override;
    // The engine's number; the Kind value is 8.
    int engineType() const override { return 14; }
    int kind() const override { return JavaScript; }

    QString script() const { return code; }
    void setScript(const QString &p_code);

protected:
    void writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

private:
    QString code;
};

// A submit-form action: where the data goes, in which format, and which fields.
#pragma once

#include "forms/actions/zopdfaction.h"
#include "forms/zopdfformfieldselection.h"

#include <QString>

class ZoPDFFormSubmitAction : public ZoPDFAction
{
public:
    enum Format
    {
        Fdf = 0,
        Html = 1,
        Xfdf = 2,
        Pdf = 3
    };
    // The submit-form flags the program edits and writes; the others survive only an
    // unedited action, whose dictionary is copied.
    enum Flag
    {
        IncludeExclude = 0x1,
        ExportFormat = 0x4,
        XfdfFormat = 0x20,
        SubmitPdf = 0x100,
        WrittenFlags = IncludeExclude | ExportFormat | XfdfFormat | SubmitPdf
    };

    ZoPDFFormSubmitAction() = default;
    ZoPDFFormSubmitAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

    void assign(const ZoPDFAction *p_other) override;
    int engineType() const override { return 11; }
    int kind() const override { return FormSubmit; }

    QString url() const { return address; }
    // Format by the flags, SubmitPdf before XfdfFormat before ExportFormat.
    int format() const;
    bool hasOtherFlags() const { return (submitFlags & ~WrittenFlags) != 0; }
    int flags() const { return submitFlags; }
    ZoPDFFormFieldSelection fieldSelection() const { return selection; }
    void setUrl(const QString &p_url);
    // Replaces the format's flag bits and keeps the others.
    void setFormat(int p_format);
    void setFieldSelection(const ZoPDFFormFieldSelection &p_selection);

protected:
    void writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

private:
    QString address;
    int submitFlags = 0;
    ZoPDFFormFieldSelection selection;
};

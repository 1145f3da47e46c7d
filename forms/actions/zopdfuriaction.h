// A URI action: a web address to open.
#pragma once

#include "forms/actions/zopdfaction.h"

#include <QString>

// Holds an address as editable text between reading it from an engine action and writing it to
// one; the encoding for the document takes place on writing, so uri() returns the unencoded form.
class ZoPDFUriAction : public ZoPDFAction
{
public:
    ZoPDFUriAction() = default;
    ZoPDFUriAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

    void assign(const ZoPDFAction *p_other) override;
    int engineType() const override { return 6; }
    int kind() const override { return Uri; }

    QString uri() const { return address; }
    void setUri(const QString &p_address);

protected:
    void writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

private:
    QString address;
};

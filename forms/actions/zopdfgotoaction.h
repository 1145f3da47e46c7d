// A go-to action: a destination in this document, explicit or named, or none.
#pragma once

#include "forms/actions/zopdfaction.h"
#include "pdf/zopdfdestination.h"

#include <QString>

class ZoPDFGotoAction : public ZoPDFAction
{
public:
    // The engine's destination kinds.
    enum DestinationKind
    {
        NoDestination = 0,
        ExplicitDestination = 1,
        NamedDestination = 2
    };

    // Page 0, view XYZ without parameters.
    ZoPDFGotoAction();
    ZoPDFGotoAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

    void assign(const ZoPDFAction *p_other) override;
    int engineType() const override;
    int kind() const override;

    int destinationKind() const { return destKind; }
    ZoPDFDestination destination() const { return dest; }
    QString namedDestination() const { return name; }
    void setDestinationKind(int p_kind);
    void setDestination(const ZoPDFDestination &p_destination);
    void setNamedDestination(const QString &p_name);

protected:
    void writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;
    // The destination part alone, for this kind and the remote one.
    void writeDestination(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const;

private:
    int destKind = ExplicitDestination;
    QString name;
    ZoPDFDestination dest;
};

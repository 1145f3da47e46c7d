// A named action: one of the viewer's own tasks, by name (`N`).
#pragma once

#include "forms/actions/zopdfaction.h"

#include <QString>

// Adds the action's name to the base action. The getter returns a copy, so a change has to go
// through setName, which also marks a bound action modified.
class ZoPDFNamedAction : public ZoPDFAction
{
public:
    ZoPDFNamedAction() = default;
    ZoPDFNamedAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

    void assign(const ZoPDFAction *p_other) override;
    // The engine's number; the Kind value is 5.
    int engineType() const override { return 10; }
    int kind() const override { return Named; }

    QString name() const { return actionName; }
    void setName(const QString &p_actionName);

protected:
    void writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

private:
    QString actionName;
};

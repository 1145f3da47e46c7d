// A launch action: a file to open.
#pragma once

#include "forms/actions/zopdfaction.h"

#include <QString>

// Adds a file path to the base action. The getter returns a copy, so a change has to go through
// setFilePath, which also marks a bound action modified so that the new path is written.
class ZoPDFLaunchAction : public ZoPDFAction
{
public:
    ZoPDFLaunchAction() = default;
    ZoPDFLaunchAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

    void assign(const ZoPDFAction *p_other) override;
    int engineType() const override { return 4; }
    int kind() const override { return Launch; }

    QString filePath() const { return path; }
    void setFilePath(const QString &p_path);

protected:
    void writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

private:
    QString path;
};

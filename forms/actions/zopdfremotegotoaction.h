// A go-to action into another file.
#pragma once

#include "forms/actions/zopdfgotoaction.h"

// Holds the other file's path next to the destination inherited from the go-to action; kind()
// tells the two apart, as code that casts to the base class gets both.
class ZoPDFRemoteGotoAction : public ZoPDFGotoAction
{
public:
    ZoPDFRemoteGotoAction() = default;
    ZoPDFRemoteGotoAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

    void assign(const ZoPDFAction *p_other) override;
    int engineType() const override;
    int kind() const override;

    QString filePath() const { return path; }
    void setFilePath(const QString &p_path);

protected:
    void writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const override;

private:
    QString path;
};

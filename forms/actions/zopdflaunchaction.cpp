// A launch action.
#include "forms/actions/zopdflaunchaction.h"

#include "engine_ext/fpdf_zoaction.h"
#include "pdf/zopdfactionhelper.h"

// Reads the file path of a launch action and writes it back as UTF-8. An action of another type
// leaves the path empty, and setting an equal path does not mark the wrapper modified.
ZoPDFLaunchAction::ZoPDFLaunchAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
    : ZoPDFAction(p_document, p_form, p_action)
{
    if (p_action && FPDFAction_GetType(p_action) == PDFACTION_LAUNCH)
        path = ZoPDFActionHelper::filePath(p_action);
}

void ZoPDFLaunchAction::assign(const ZoPDFAction *p_other)
{
    ZoPDFAction::assign(p_other);
    const auto *other = dynamic_cast<const ZoPDFLaunchAction *>(p_other);
    path = other ? other->path : QString();
}

void ZoPDFLaunchAction::setFilePath(const QString &p_path)
{
    if (p_path == path)
        return;
    path = p_path;
    markModified();
}

void ZoPDFLaunchAction::writeContent(FPDF_DOCUMENT, FPDF_ACTION p_target) const
{
    const QByteArray bytes = path.toUtf8();
    // The length counts UTF-8 bytes, not characters: a path of five characters with one é passes
    // 6.
    FPDFAction_SetLaunch(p_target, bytes.constData(), static_cast<unsigned long>(bytes.size()));
}

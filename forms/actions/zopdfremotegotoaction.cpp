// A go-to action into another file.
#include "forms/actions/zopdfremotegotoaction.h"

#include "engine_ext/fpdf_zoaction.h"
#include "pdf/zopdfactionhelper.h"

// Adds the path of the other file to a go-to action, while the destination stays with the base
// class. The path is read from the engine's action on construction, copied by assign and written
// out by writeContent ahead of the destination.
ZoPDFRemoteGotoAction::ZoPDFRemoteGotoAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
    : ZoPDFGotoAction(p_document, p_form, p_action)
{
    if (p_action && FPDFAction_GetType(p_action) == PDFACTION_REMOTEGOTO)
        path = ZoPDFActionHelper::filePath(p_action);
}

void ZoPDFRemoteGotoAction::assign(const ZoPDFAction *p_other)
{
    ZoPDFGotoAction::assign(p_other);
    const auto *other = dynamic_cast<const ZoPDFRemoteGotoAction *>(p_other);
    // A source of another class has no path to give, so an old path is dropped.
    path = other ? other->path : QString();
}

int ZoPDFRemoteGotoAction::engineType() const
{
    return 2;
}

int ZoPDFRemoteGotoAction::kind() const
{
    return RemoteGoto;
}

void ZoPDFRemoteGotoAction::setFilePath(const QString &p_path)
{
    // An unchanged path must not mark the action as modified.
    if (p_path == path)
        return;
    path = p_path;
    markModified();
}

void ZoPDFRemoteGotoAction::writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const
{
    const QByteArray bytes = path.toUtf8();
    FPDFAction_SetRemoteGoTo(p_target, bytes.constData(), static_cast<unsigned long>(bytes.size()));
    writeDestination(p_document, p_target);
}

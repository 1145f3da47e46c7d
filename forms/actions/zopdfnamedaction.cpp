// A named action.
#include "forms/actions/zopdfnamedaction.h"

#include "engine_ext/fpdf_zoaction.h"
#include "pdf/zopdfactionhelper.h"

// Reads the name of a named action and writes it back as UTF-8. An action of another type leaves
// the name empty, and setting an equal name does not mark the wrapper modified.
ZoPDFNamedAction::ZoPDFNamedAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
    : ZoPDFAction(p_document, p_form, p_action)
{
    if (p_action && FPDFAction_GetType(p_action) == PDFACTION_NAMED)
        actionName = ZoPDFActionHelper::namedActionName(p_action);
}

void ZoPDFNamedAction::assign(const ZoPDFAction *p_other)
{
    ZoPDFAction::assign(p_other);
    const auto *other = dynamic_cast<const ZoPDFNamedAction *>(p_other);
    // Null or an action of another class leaves no name, rather than the previous one.
    actionName = other ? other->actionName : QString();
}

void ZoPDFNamedAction::setName(const QString &p_actionName)
{
    if (p_actionName == actionName)
        return;
    actionName = p_actionName;
    markModified();
}

void ZoPDFNamedAction::writeContent(FPDF_DOCUMENT, FPDF_ACTION p_target) const
{
    const QByteArray bytes = actionName.toUtf8();
    // The size is passed along, so it must be that of the encoded bytes, not of the QString.
    FPDFAction_SetNamed(p_target, bytes.constData(), static_cast<unsigned long>(bytes.size()));
}

// A JavaScript action.
#include "forms/actions/zopdfjavascriptaction.h"

#include "engine_ext/fpdf_zoaction.h"
#include "pdf/zopdfactionhelper.h"

// Reads the script of a JavaScript action and writes it back as UTF-16LE bytes. An action of
// another type leaves the script empty, and setting an equal script does not mark the wrapper
// modified.
ZoPDFJavaScriptAction::ZoPDFJavaScriptAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
    : ZoPDFAction(p_document, p_form, p_action)
{
    if (p_action && FPDFAction_GetType(p_action) == PDFACTION_JAVASCRIPT)
        code = ZoPDFActionHelper::javaScript(p_action);
}

void ZoPDFJavaScriptAction::assign(const ZoPDFAction *p_other)
{
    ZoPDFAction::assign(p_other);
    const auto *other = dynamic_cast<const ZoPDFJavaScriptAction *>(p_other);
    code = other ? other->code : QString();
}

void ZoPDFJavaScriptAction::setScript(const QString &p_code)
{
    if (p_code == code)
        return;
    code = p_code;
    markModified();
}

void ZoPDFJavaScriptAction::writeContent(FPDF_DOCUMENT, FPDF_ACTION p_target) const
{
    // UTF-16LE behind its byte-order mark, as a text string takes it; reading drops the mark.
    QByteArray bytes("\xFF\xFE", 2);
    // The low byte goes first: U+0041 becomes 41 00. A character beyond U+FFFF is two units here
    // and so takes four bytes.
    for (const QChar unit : code) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    // The length is in bytes and includes the mark: a script of three units passes 8.
    FPDFAction_SetJavaScript(p_target, reinterpret_cast<FPDF_WIDESTRING>(bytes.constData()),
                             static_cast<unsigned long>(bytes.size()));
}

// A URI action.
#include "forms/actions/zopdfuriaction.h"

#include "engine_ext/fpdf_zoaction.h"
#include "pdf/zopdfactionhelper.h"
#include "pdf/zopdfuri.h"

// Keeps the address of a URI action as text. It is read from the engine's action on construction,
// copied by assign, changed by setUri and turned into bytes when writeContent puts it into the
// target action.
ZoPDFUriAction::ZoPDFUriAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
    : ZoPDFAction(p_document, p_form, p_action)
{
    if (p_action && FPDFAction_GetType(p_action) == PDFACTION_URI)
        address = ZoPDFActionHelper::uri(p_document, p_action);
}

void ZoPDFUriAction::assign(const ZoPDFAction *p_other)
{
    ZoPDFAction::assign(p_other);
    const auto *other = dynamic_cast<const ZoPDFUriAction *>(p_other);
    // A source of another class leaves no address behind.
    address = other ? other->address : QString();
}

void ZoPDFUriAction::setUri(const QString &p_address)
{
    // Setting the same address again must not mark the action as modified.
    if (p_address == address)
        return;
    address = p_address;
    markModified();
}

void ZoPDFUriAction::writeContent(FPDF_DOCUMENT, FPDF_ACTION p_target) const
{
    // The address as typed: a non-ASCII host as punycode, other bytes percent-encoded.
    const QByteArray bytes = uriToPdfBytes(address);
    FPDFAction_SetURI(p_target, bytes.constData(), static_cast<unsigned long>(bytes.size()));
}

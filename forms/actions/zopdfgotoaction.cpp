// A go-to action.
#include "forms/actions/zopdfgotoaction.h"

#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zoaction.h"
#include "pdf/zopdfactionhelper.h"

// Holds a destination as a kind, a name and an explicit destination, and writes only the part that
// the kind selects. The setters are independent: giving a name does not switch the kind, so a
// caller changing from an explicit to a named destination sets both. Writing first makes the
// target a go-to, then adds the destination through writeDestination.
ZoPDFGotoAction::ZoPDFGotoAction() : dest(0, ZoPDFDestination::ViewXYZ, {}) {}

// Starts from NoDestination instead of the in-class ExplicitDestination, so an action that is null
// or of another type ends up without a destination.
ZoPDFGotoAction::ZoPDFGotoAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
    : ZoPDFAction(p_document, p_form, p_action), destKind(NoDestination)
{
    const unsigned long type = p_action ? FPDFAction_GetType(p_action) : PDFACTION_UNSUPPORTED;
    // Remote go-to actions are read here too, because their destination is held the same way.
    if (type != PDFACTION_GOTO && type != PDFACTION_REMOTEGOTO)
        return;
    destKind = FPDFAction_GetDestType(p_action);
    if (destKind == NamedDestination)
        name = ZoPDFActionHelper::namedDestination(p_action);
    else if (destKind == ExplicitDestination)
        dest = ZoPDFDestination::fromEngine(p_document, FPDFAction_GetDest(p_document, p_action));
}

void ZoPDFGotoAction::assign(const ZoPDFAction *p_other)
{
    ZoPDFAction::assign(p_other);
    if (const auto *other = dynamic_cast<const ZoPDFGotoAction *>(p_other)) {
        destKind = other->destKind;
        name = other->name;
        dest = other->dest;
    } else {
        // This reset differs from a new wrapper, which starts with an explicit destination on page
        // 0.
        destKind = NoDestination;
        name.clear();
        dest = ZoPDFDestination();
    }
}

int ZoPDFGotoAction::engineType() const
{
    return 1;
}

int ZoPDFGotoAction::kind() const
{
    return Goto;
}

void ZoPDFGotoAction::setDestinationKind(int p_kind)
{
    if (p_kind == destKind)
        return;
    // The name and the explicit destination are kept, so switching the kind back brings the
    // earlier value into use again.
    destKind = p_kind;
    markModified();
}

void ZoPDFGotoAction::setDestination(const ZoPDFDestination &p_destination)
{
    if (p_destination == dest)
        return;
    dest = p_destination;
    markModified();
}

void ZoPDFGotoAction::setNamedDestination(const QString &p_name)
{
    if (p_name == name)
        return;
    name = p_name;
    markModified();
}

void ZoPDFGotoAction::writeContent(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const
{
    // SetGoTo empties the target, so it has to come before the destination. A subclass that
    // reports another kind skips it and gets the destination part alone.
    if (kind() == Goto)
        FPDFAction_SetGoTo(p_target);
    writeDestination(p_document, p_target);
}

void ZoPDFGotoAction::writeDestination(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const
{
    switch (destKind) {
    case NoDestination:
        FPDFAction_ClearDest(p_target);
        break;
    case ExplicitDestination:
        // A go-to without a valid destination is written without D rather than with a wrong one.
        if (dest.isValid())
            ZoPDFActionHelper::setDestination(p_document, p_target, dest);
        break;
    case NamedDestination: {
        const QByteArray bytes = name.toUtf8();
        FPDFAction_SetNamedDest(p_target, bytes.constData(), static_cast<unsigned long>(bytes.size()));
        break;
    }
    default:
        break;
    }
}

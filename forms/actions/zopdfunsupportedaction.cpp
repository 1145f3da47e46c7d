// An action of a kind the program does not edit.
#include "forms/actions/zopdfunsupportedaction.h"

#include "engine_ext/fpdf_zoaction.h"

// Remembers the engine's raw type number of an action that cannot be edited; it stays 0 for a null
// action or one of another type.
ZoPDFUnsupportedAction::ZoPDFUnsupportedAction(FPDF_DOCUMENT p_document, FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
    : ZoPDFAction(p_document, p_form, p_action)
{
    if (p_action && FPDFAction_GetType(p_action) == PDFACTION_UNSUPPORTED)
        rawType = FPDFAction_GetRawType(p_action);
}

void ZoPDFUnsupportedAction::assign(const ZoPDFAction *p_other)
{
    ZoPDFAction::assign(p_other);
    const auto *other = dynamic_cast<const ZoPDFUnsupportedAction *>(p_other);
    // A source of another class resets the number to 0.
    rawType = other ? other->rawType : 0;
}

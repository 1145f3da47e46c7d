// Which form fields a form action concerns.
#include "forms/zopdfformfieldselection.h"

bool ZoPDFFormFieldSelection::addField(FPDF_ZOACROFORMFIELD p_field, bool p_byName)
{
    // The order of adding is kept, and a second add of a listed handle leaves its first by-name
    // mark as it was.
    if (fields.contains(p_field))
        return false;
    fields.append(p_field);
    // Grows in step with fields, so one index serves both lists.
    byName.append(p_byName);
    return true;
}

FPDF_ZOACROFORMFIELD ZoPDFFormFieldSelection::field(int p_index) const
{
    return p_index >= 0 && p_index < fields.size() ? fields.at(p_index) : nullptr;
}

bool ZoPDFFormFieldSelection::isByName(int p_index) const
{
    return p_index >= 0 && p_index < byName.size() && byName.at(p_index);
}

bool ZoPDFFormFieldSelection::isFieldByName(FPDF_ZOACROFORMFIELD p_field) const
{
    // An unlisted handle gives index -1, which the range check in isByName turns into false.
    return isByName(fields.indexOf(p_field));
}

bool ZoPDFFormFieldSelection::operator==(const ZoPDFFormFieldSelection &p_other) const
{
    if (!fieldList && !p_other.fieldList)
        return true;
    // Lists compare in order: A then B differs from B then A.
    return fieldList == p_other.fieldList && excluded == p_other.excluded && fields == p_other.fields &&
           byName == p_other.byName;
}

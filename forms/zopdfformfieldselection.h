// Which form fields a reset-form or submit-form action concerns: all of them, the listed
// ones, or all but the listed ones, each listed field named by its full name or referred to
// by its dictionary.
#pragma once

#include "engine/fpdf_view.h"

#include <QVector>

class ZoPDFFormFieldSelection
{
public:
    // False (and nothing changes) when the handle is listed already.
    bool addField(FPDF_ZOACROFORMFIELD p_field, bool p_byName);
    int fieldCount() const { return fields.size(); }
    // Null outside 0..count-1.
    FPDF_ZOACROFORMFIELD field(int p_index) const;
    bool containsField(FPDF_ZOACROFORMFIELD p_field) const { return fields.contains(p_field); }
    // False outside 0..count-1.
    bool isByName(int p_index) const;
    // False when the handle is not listed.
    bool isFieldByName(FPDF_ZOACROFORMFIELD p_field) const;

    bool hasFieldList() const { return fieldList; }
    void setHasFieldList(bool p_hasFieldList) { fieldList = p_hasFieldList; }
    bool exclude() const { return excluded; }
    void setExclude(bool p_exclude) { excluded = p_exclude; }

    // Selections without a field list are equal whatever else they hold: they all mean every
    // field of the form.
    bool operator==(const ZoPDFFormFieldSelection &p_other) const;
    bool operator!=(const ZoPDFFormFieldSelection &p_other) const { return !(*this == p_other); }

private:
    bool fieldList = false;
    bool excluded = false;
    QVector<FPDF_ZOACROFORMFIELD> fields;
    QVector<bool> byName;
};

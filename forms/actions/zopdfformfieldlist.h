// The arrays through which the engine's form-action readers and setters exchange a field
// list: widget handles and by-name flags side by side.
#pragma once

#include "engine/fpdf_view.h"
#include "forms/zopdfformfieldselection.h"

#include <vector>

class ZoPDFFormFieldList
{
public:
    // Room for p_count entries, for a reader to fill.
    explicit ZoPDFFormFieldList(int p_count);
    // The selection's fields, for a setter.
    explicit ZoPDFFormFieldList(const ZoPDFFormFieldSelection &p_selection);

    FPDF_ZOACROFORMFIELD *widgets() { return handles.data(); }
    const int *byName() const { return names.data(); }
    int *byName() { return names.data(); }
    FPDF_ZOACROFORMFIELD *widgets() const { return const_cast<FPDF_ZOACROFORMFIELD *>(handles.data()); }
    int count() const { return static_cast<int>(handles.size()); }
    // Adds the first p_count entries a reader filled (at most the room there is).
    void addTo(ZoPDFFormFieldSelection &p_selection, int p_count) const;

private:
    std::vector<FPDF_ZOACROFORMFIELD> handles;
    std::vector<int> names;
};

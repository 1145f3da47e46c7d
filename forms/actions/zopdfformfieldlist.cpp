// Field lists as the engine exchanges them.
#include "forms/actions/zopdfformfieldlist.h"

#include <algorithm>

// Keeps two parallel arrays, one handle and one by-name flag per index, either zeroed for a reader
// to fill or copied from a selection for a setter. A negative count gives empty arrays.
ZoPDFFormFieldList::ZoPDFFormFieldList(int p_count)
    : handles(static_cast<size_t>(std::max(0, p_count)), nullptr), names(static_cast<size_t>(std::max(0, p_count)), 0)
{}

ZoPDFFormFieldList::ZoPDFFormFieldList(const ZoPDFFormFieldSelection &p_selection)
{
    for (int i = 0; i < p_selection.fieldCount(); ++i) {
        handles.push_back(p_selection.field(i));
        names.push_back(p_selection.isByName(i) ? 1 : 0);
    }
}

void ZoPDFFormFieldList::addTo(ZoPDFFormFieldSelection &p_selection, int p_count) const
{
    const int count = std::min(p_count, this->count());
    for (int i = 0; i < count; ++i) {
        // Entries whose handle stayed null are skipped, so the selection may gain fewer fields
        // than the count.
        if (handles[static_cast<size_t>(i)])
            p_selection.addField(handles[static_cast<size_t>(i)], names[static_cast<size_t>(i)] != 0);
    }
}

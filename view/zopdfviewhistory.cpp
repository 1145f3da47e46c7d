// The view history's list operations.
#include "view/zopdfviewhistory.h"

void ZoPDFViewHistory::add(const ZoPDFViewHistoryEntry &p_entry)
{
    while (entries.size() > index + 1)
        entries.removeLast();
    entries.append(p_entry);
    while (entries.size() > Capacity)
        entries.removeFirst();
    index = entries.size() - 1;
}

bool ZoPDFViewHistory::step(bool p_back)
{
    if (p_back ? !canStepBack() : !canStepForward())
        return false;
    index += p_back ? -1 : 1;
    return true;
}

const ZoPDFViewHistoryEntry *ZoPDFViewHistory::current() const
{
    return (index >= 0 && index < entries.size()) ? &entries.at(index) : nullptr;
}

// The back-and-forward history of one single view: what the view showed each time it came
// to rest, at most Capacity entries, with an index at the entry of the current state.
#pragma once

#include "view/zopdfviewhistoryentry.h"

#include <QList>

class ZoPDFViewHistory
{
public:
    static constexpr int Capacity = 100;

    // Drops the entries after the index (a new step ends the way forward), appends the
    // entry, drops the oldest beyond Capacity and points the index at the new entry.
    void add(const ZoPDFViewHistoryEntry &p_entry);
    bool canStepBack() const { return !entries.isEmpty() && index > 0; }
    bool canStepForward() const { return !entries.isEmpty() && index < entries.size() - 1; }
    // Moves the index one entry; false (nothing moves) at the end of the list.
    bool step(bool p_back);

    // -1 while the list is empty.
    int currentIndex() const { return index; }
    int size() const { return entries.size(); }
    const ZoPDFViewHistoryEntry &entry(int p_index) const { return entries.at(p_index); }
    // Null while the list is empty.
    const ZoPDFViewHistoryEntry *current() const;

private:
    QList<ZoPDFViewHistoryEntry> entries;
    int index = -1;
};

// Size steps and the size bookkeeping shared by every ribbon item.
#include "widgets/ribbon/zoribbonitem.h"

// Steps a size along 1, 2 and 4, stopping at either end, and keeps each item's current size within
// its mask of allowed ones. The constructor starts at the largest allowed size without calling
// sizeChanged; setSize reports each real change through it.
int nextLargerSize(int p_size)
{
    switch (p_size) {
    case ZoRibbonItem::Small:
        return ZoRibbonItem::Medium;
    case ZoRibbonItem::Medium:
    case ZoRibbonItem::Large:
        return ZoRibbonItem::Large;
    default:
        return p_size;
    }
}

int nextSmallerSize(int p_size)
{
    switch (p_size) {
    case ZoRibbonItem::Large:
        return ZoRibbonItem::Medium;
    case ZoRibbonItem::Medium:
    case ZoRibbonItem::Small:
        return ZoRibbonItem::Small;
    default:
        return p_size;
    }
}

ZoRibbonItem::ZoRibbonItem(int p_allowedSizes)
    : largest((p_allowedSizes & Large) ? Large : (p_allowedSizes & Medium) ? Medium : Small),
      allowed(p_allowedSizes), currentSize(largest)
{
}

ZoRibbonItem::~ZoRibbonItem() = default;

void ZoRibbonItem::sizeChanged(int, int) {}

void ZoRibbonItem::setSize(int p_size)
{
    // With mask 5 (Small and Large), 2 & 5 gives 0, not 2, so Medium is refused.
    if ((p_size & allowed) != p_size || (p_size == 0 && allowed != 0))
        return;
    if (p_size == currentSize)
        return;
    const int old = currentSize;
    // Stored before the hook runs, so size() already gives the new value inside sizeChanged.
    currentSize = p_size;
    sizeChanged(old, p_size);
}

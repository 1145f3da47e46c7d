// Pre-order walk of an item model.
#include "app/zodepthfirstabstractitemmodeliterator.h"

// Keeps the index to be handed out next in current, so hasNext only checks its validity. next()
// works out the successor before it returns, trying child, then column, then row.
ZoDepthFirstAbstractItemModelIterator::ZoDepthFirstAbstractItemModelIterator(const QAbstractItemModel *p_model,
                                                                             const QModelIndex *p_start)
    : ZoAbstractItemModelIterator(p_model, p_start), current(start)
{
}

bool ZoDepthFirstAbstractItemModelIterator::hasNext() const
{
    return current.isValid();
}

QModelIndex ZoDepthFirstAbstractItemModelIterator::next()
{
    const QModelIndex result = current;
    if (!result.isValid())
        return result;

    QModelIndex following = firstChild(result);
    if (!following.isValid())
        following = nextColumn(result);
    if (!following.isValid())
        following = nextRow(result);
    // Climbs until an ancestor has a next row. A top-level index has an invalid parent, so
    // following stays invalid there and the walk ends.
    for (QModelIndex ancestor = result.parent(); !following.isValid() && ancestor.isValid();
         ancestor = ancestor.parent())
        following = nextRow(ancestor);
    current = following;
    return result;
}

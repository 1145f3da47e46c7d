// Level-order walk of an item model.
#include "app/zobreadthfirstabstractitemmodeliterator.h"

// The index to return next waits in current, so hasNext() only tests it and next() works out the
// successor before it returns; an invalid start index ends the walk at once.
ZoBreadthFirstAbstractItemModelIterator::ZoBreadthFirstAbstractItemModelIterator(const QAbstractItemModel *p_model,
                                                                                 const QModelIndex *p_start)
    : ZoAbstractItemModelIterator(p_model, p_start), current(start)
{
}

bool ZoBreadthFirstAbstractItemModelIterator::hasNext() const
{
    return current.isValid();
}

QModelIndex ZoBreadthFirstAbstractItemModelIterator::next()
{
    const QModelIndex result = current;
    if (!result.isValid())
        return result;

    const QModelIndex child = firstChild(result);
    if (child.isValid())
        queue.append(child);
    QModelIndex following = nextColumn(result);
    if (!following.isValid())
        following = nextRow(result);
    // A queued run begins only when the present one has ended, which keeps levels whole: A with
    // child A1, followed by B with child B1, gives A, B, A1, B1.
    if (!following.isValid() && !queue.isEmpty())
        following = queue.takeFirst();
    current = following;
    return result;
}

// Level-order walk of an item model over the start, its following siblings and all their
// descendants; it never moves up to the start's parent or to rows above the start.
#pragma once

#include "app/zoabstractitemmodeliterator.h"

class ZoBreadthFirstAbstractItemModelIterator : public ZoAbstractItemModelIterator
{
public:
    ZoBreadthFirstAbstractItemModelIterator(const QAbstractItemModel *p_model, const QModelIndex *p_start = nullptr);

    bool hasNext() const override;
    QModelIndex next() override;

private:
    // First children of visited indexes, each standing for its whole row run.
    QList<QModelIndex> queue;
    QModelIndex current;
};

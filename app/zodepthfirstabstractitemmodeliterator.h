// Pre-order walk of an item model from a start index to the end of the whole model (not
// only the start's subtree). Further columns are visited only for rows without children.
#pragma once

#include "app/zoabstractitemmodeliterator.h"

class ZoDepthFirstAbstractItemModelIterator : public ZoAbstractItemModelIterator
{
public:
    ZoDepthFirstAbstractItemModelIterator(const QAbstractItemModel *p_model, const QModelIndex *p_start = nullptr);

    bool hasNext() const override;
    QModelIndex next() override;

private:
    QModelIndex current;
};

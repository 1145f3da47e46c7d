// Walks the indexes of an item-model tree one by one from a start index.
#include "app/zoabstractitemmodeliterator.h"

#include <QAbstractItemModel>

// Supplies the start index and the single steps from which subclasses build their walk through a
// model's tree. A subclass decides the order in hasNext() and next(), and collectMatching drives
// those two to the end. Each step answers with an invalid index where the tree has nothing
// further, and needs a non-null model.
ZoAbstractItemModelIterator::ZoAbstractItemModelIterator(const QAbstractItemModel *p_model,
                                                         const QModelIndex *p_start)
    : model(p_model)
{
    if (p_start)
        start = *p_start;
    else if (model)
        start = model->index(0, 0);
}

ZoAbstractItemModelIterator::~ZoAbstractItemModelIterator() = default;

void ZoAbstractItemModelIterator::collectMatching(QList<QModelIndex> &p_out,
                                                  std::function<bool(const QModelIndex &)> p_predicate)
{
    while (hasNext()) {
        const QModelIndex index = next();
        // next() has already moved on, so the predicate judges the index returned, not the
        // iterator's new position. An empty predicate would throw here.
        if (p_predicate(index))
            p_out.append(index);
    }
}

// Asked through hasIndex first: not every model checks the range in index() itself.
QModelIndex ZoAbstractItemModelIterator::firstChild(const QModelIndex &p_index) const
{
    return model->hasIndex(0, 0, p_index) ? model->index(0, 0, p_index) : QModelIndex();
}

// Stays in the row: with three columns, (2,0) leads to (2,1), then (2,2), then an invalid index.
QModelIndex ZoAbstractItemModelIterator::nextColumn(const QModelIndex &p_index) const
{
    const QModelIndex parent = p_index.parent();
    const int row = p_index.row(), column = p_index.column() + 1;
    return model->hasIndex(row, column, parent) ? model->index(row, column, parent) : QModelIndex();
}

// Returns to column 0, so (2,1) leads to (3,0). An invalid index has row -1 and would lead to the
// model's first index, so a walk must stop before passing one in.
QModelIndex ZoAbstractItemModelIterator::nextRow(const QModelIndex &p_index) const
{
    const QModelIndex parent = p_index.parent();
    const int row = p_index.row() + 1;
    return model->hasIndex(row, 0, parent) ? model->index(row, 0, parent) : QModelIndex();
}

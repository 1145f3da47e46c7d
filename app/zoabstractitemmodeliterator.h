// Walks the indexes of an item-model tree one by one from a start index. The model must
// not change while an iterator is in use: the iterator holds plain QModelIndex values.
#pragma once

#include <QList>
#include <QModelIndex>

#include <functional>

class QAbstractItemModel;

class ZoAbstractItemModelIterator
{
public:
    // A null start means the model's first index (row 0, column 0 under the root).
    ZoAbstractItemModelIterator(const QAbstractItemModel *p_model, const QModelIndex *p_start);
    virtual ~ZoAbstractItemModelIterator();

    virtual bool hasNext() const = 0;
    // The current index; then moves on (to an invalid index after the last one).
    virtual QModelIndex next() = 0;

    // Appends every remaining index the predicate accepts, in walking order; the list is
    // not cleared and the iterator is exhausted afterwards.
    void collectMatching(QList<QModelIndex> &p_out, std::function<bool(const QModelIndex &)> p_predicate);

protected:
    QModelIndex firstChild(const QModelIndex &p_index) const;
    QModelIndex nextColumn(const QModelIndex &p_index) const;
    QModelIndex nextRow(const QModelIndex &p_index) const;

    const QAbstractItemModel *model;
    QModelIndex start;
};

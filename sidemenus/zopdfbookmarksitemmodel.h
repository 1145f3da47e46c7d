// The bookmarks panel's tree data: one item per outline item, its handle in the item. Colour
// and style are not copied into the items; they are read from the engine whenever the tree
// paints, so an applied edit shows without a rebuild.
#pragma once

#include <QFont>
#include <QMimeData>
#include <QStandardItemModel>

class ZoPDFBookmarksItemModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit ZoPDFBookmarksItemModel(QObject *p_parent = nullptr);
    ~ZoPDFBookmarksItemModel() override;

    QVariant data(const QModelIndex &p_index, int p_role = Qt::DisplayRole) const override;
    bool dropMimeData(const QMimeData *p_data, Qt::DropAction p_action, int p_row, int p_column,
                      const QModelIndex &p_parent) override;
    Qt::DropActions supportedDropActions() const override;

signals:
    void sPreDropMimeData(const QMimeData *p_data, Qt::DropAction p_action, int p_row, int p_column,
                          QModelIndex p_parent);
    void sPostDropMimeData(const QMimeData *p_data, Qt::DropAction p_action, int p_row, int p_column,
                           QModelIndex p_parent);

private:
    // By the engine's style flags: plain, italic, bold, bold and italic.
    QFont fonts[4];
};

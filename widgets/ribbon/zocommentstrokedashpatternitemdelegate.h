// Draws a dash-pattern list entry as a sample line of its pattern.
#pragma once

#include <QStyledItemDelegate>

class ZoCommentStrokeDashPatternItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZoCommentStrokeDashPatternItemDelegate(QObject *p_parent = nullptr);
    ~ZoCommentStrokeDashPatternItemDelegate() override;

    void paint(QPainter *p_painter, const QStyleOptionViewItem &p_option, const QModelIndex &p_index) const override;
    QSize sizeHint(const QStyleOptionViewItem &p_option, const QModelIndex &p_index) const override;
};

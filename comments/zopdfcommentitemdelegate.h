// Draws the rows of the comments panel: a comment row with its mark box, date, author,
// subject, type, wrapped contents, review-state counts and history icon, all read from the
// item's data (never from the engine), and a group row as a tinted title.
#pragma once

#include "comments/zopdfcommentrowlayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPixmap>
#include <QStyledItemDelegate>

class ZoPDFCommentItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The item data roles of a comment row.
    enum Role
    {
        AnnotationRole = Qt::UserRole + 1,
        PageRole = Qt::UserRole + 2,
        AuthorRole = Qt::UserRole + 3,
        SubjectRole = Qt::UserRole + 4,
        TypeRole = Qt::UserRole + 5,
        ModifiedRole = Qt::UserRole + 6,
        CreatedRole = Qt::UserRole + 7,
        ContentsRole = Qt::UserRole + 8,
        MarkedRole = Qt::UserRole + 9,
        // Six counts (Accepted .. Future), then their six tooltips.
        StateCountRole = Qt::UserRole + 10,
        StateAuthorsToolTipRole = Qt::UserRole + 16,
        HistoryToolTipRole = Qt::UserRole + 22,
        DatesToolTipRole = Qt::UserRole + 23
    };

    ZoPDFCommentItemDelegate();
    ~ZoPDFCommentItemDelegate() override;

    int rowWidth() const { return width; }
    void setRowWidth(int p_width) { width = p_width; }
    int indentStep() const { return indent; }
    void setIndentStep(int p_step) { indent = p_step; }
    const QFont &rowFont() const { return font; }

    ZoPDFCommentRowLayout layoutRow(const QStyleOptionViewItem &p_option, const QModelIndex &p_index) const;

    void paint(QPainter *p_painter, const QStyleOptionViewItem &p_option, const QModelIndex &p_index) const override;
    QSize sizeHint(const QStyleOptionViewItem &p_option, const QModelIndex &p_index) const override;
    bool editorEvent(QEvent *p_event, QAbstractItemModel *p_model, const QStyleOptionViewItem &p_option,
                     const QModelIndex &p_index) override;

signals:
    void sMarkedChanged(QModelIndex p_index, bool p_marked);

private:
    int width = 150;
    int indent = 10;
    QFont font;
    QFont smallFont;
    QFontMetrics metrics;
    QFontMetrics smallMetrics;
    QPixmap tickPixmap;
    QList<QPixmap> statePixmaps;
    QPixmap historyPixmap;
};

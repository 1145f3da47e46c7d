// The dash-pattern sample.
#include "widgets/ribbon/zocommentstrokedashpatternitemdelegate.h"

#include "app/zotextutils.h"
#include "widgets/misc/zouiscale.h"

#include <QPainter>
#include <QPen>

// Draws each entry of a dash-pattern list as a sample line. The pattern comes from the entry's
// Qt::UserRole text, lengths joined by '|'. paint() turns it into a pen, and sizeHint() gives the
// room the line needs.
ZoCommentStrokeDashPatternItemDelegate::ZoCommentStrokeDashPatternItemDelegate(QObject *p_parent)
    : QStyledItemDelegate(p_parent)
{
}

ZoCommentStrokeDashPatternItemDelegate::~ZoCommentStrokeDashPatternItemDelegate() = default;

void ZoCommentStrokeDashPatternItemDelegate::paint(QPainter *p_painter, const QStyleOptionViewItem &p_option,
                                                   const QModelIndex &p_index) const
{
    // The base class draws first, so that the selection background lies under the sample line.
    QStyledItemDelegate::paint(p_painter, p_option, p_index);
    QVector<double> lengths;
    // A text that is no list of numbers leaves the entry with the base drawing alone.
    if (!parseDoubleList(p_index.data(Qt::UserRole).toString(), lengths, QLatin1Char('|')))
        return;
    // Qt measures dashes in pen widths: half a length at width 4 draws twice its points in
    // pixels, scaled with the screen.
    QVector<qreal> dashes;
    // For "|5|3|3|3" this gives 2.5, 1.5, 1.5, 1.5 pen widths; at pen width 4 that is 10, 6, 6 and
    // 6 pixels.
    for (double length : lengths)
        dashes.append(length / 2.0);
    const qreal scale = uiScaled(100, p_option.widget) / 100.0;
    // Flat caps keep the gaps true: square caps would lengthen each dash by half the pen width at
    // both ends.
    QPen pen(QBrush(Qt::black), 4 * scale, lengths.size() < 2 ? Qt::SolidLine : Qt::CustomDashLine, Qt::FlatCap,
             Qt::BevelJoin);
    // setDashPattern() itself switches a pen to custom dashes, so a solid line must not reach it.
    if (lengths.size() >= 2) {
        pen.setDashOffset(0);
        pen.setDashPattern(dashes);
    }
    // The view uses one painter for its entries; without save and restore the pen would carry over
    // to the next drawing.
    p_painter->save();
    p_painter->setPen(pen);
    const QRect rect = p_option.rect;
    const qreal y = rect.top() + rect.height() / 2.0;
    const int inset = uiScaled(10, p_option.widget);
    // QRect::right() is left + width - 1, hence the + 1: with left 0, width 100 and inset 10 the
    // line runs from 10 to 90.
    p_painter->drawLine(QPointF(rect.left() + inset, y), QPointF(rect.right() + 1 - inset, y));
    p_painter->restore();
}

QSize ZoCommentStrokeDashPatternItemDelegate::sizeHint(const QStyleOptionViewItem &p_option,
                                                       const QModelIndex &p_index) const
{
    Q_UNUSED(p_index);
    return QSize(uiScaled(100, p_option.widget), uiScaled(20, p_option.widget));
}

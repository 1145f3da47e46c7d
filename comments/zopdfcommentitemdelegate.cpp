// The comments panel's rows: layout, painting, mark box and part-dependent tooltips.
#include "comments/zopdfcommentitemdelegate.h"

#include "app/zoiconloader.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The size is set on a copy of the application font taken when the delegate is built, so a later
// change of the application font does not reach the rows.
QFont rowFontOf(int p_pointSize)
{
    QFont font = QApplication::font();
    font.setPointSize(p_pointSize);
    return font;
}

QPixmap pixmapOf(const char *p_path)
{
    return loadIcon(QLatin1String(p_path)).pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
}

// Counts the index itself as well as its ancestors: a group row gives 1, a comment directly under
// it 2, an invalid index 0.
int depthOf(const QModelIndex &p_index)
{
    int depth = 0;
    for (QModelIndex at = p_index; at.isValid(); at = at.parent())
        ++depth;
    return depth;
}

// Used both to measure the author block and to draw it, so the two cannot drift apart. An empty
// author stays empty, without the colon, which lets the subject start at the left edge.
QString authorText(const QModelIndex &p_index)
{
    const QString author = p_index.data(ZoPDFCommentItemDelegate::AuthorRole).toString();
    return author.isEmpty() ? author : author + QStringLiteral(": ");
}

// Translucent on purpose of layering: paint() may lay this tint over the same row more than once,
// and each pass deepens it.
const QColor Tint(48, 96, 255, 32);
const QColor Outline(48, 96, 255, 128);

} // namespace

// The metrics are built from the fonts, so the fonts must stay declared before them in the class:
// members are initialised in declaration order.
ZoPDFCommentItemDelegate::ZoPDFCommentItemDelegate()
    : font(rowFontOf(8)), smallFont(rowFontOf(7)), metrics(font), smallMetrics(smallFont),
      tickPixmap(pixmapOf(":img/misc/checkbox_tick.svg")), historyPixmap(pixmapOf(":img/sidemenu/comments/state_history.svg"))
{
    // The order is a contract: the pixmap at position i is drawn for the count at StateCountRole +
    // i, so it must follow the roles' order from Accepted to Future.
    for (const char *path : {":img/sidemenu/comments/state_accepted.svg", ":img/sidemenu/comments/state_rejected.svg",
                             ":img/sidemenu/comments/state_completed.svg", ":img/sidemenu/comments/state_cancelled.svg",
                             ":img/sidemenu/comments/state_deferred.svg", ":img/sidemenu/comments/state_future.svg"})
        statePixmaps << pixmapOf(path);
}

ZoPDFCommentItemDelegate::~ZoPDFCommentItemDelegate() = default;

// Sizes the blocks at the origin first and then moves them into place. paint(), sizeHint() and
// editorEvent() all take their rectangles from here, so what is drawn, the row height and the
// mouse targets agree. The width comes from setRowWidth(), not from the option's rectangle.
ZoPDFCommentRowLayout ZoPDFCommentItemDelegate::layoutRow(const QStyleOptionViewItem &p_option,
                                                          const QModelIndex &p_index) const
{
    ZoPDFCommentRowLayout layout;
    // With the defaults a comment at depth 2 gets 150 - 2 * 10 = 130 pixels; from depth 6 on the
    // floor of 100 takes over.
    const int w = std::max(width - depthOf(p_index) * indent, 100);
    const int f = metrics.lineSpacing() + 3;
    layout.markBox = QRect(0, 0, f, f);
    // A sample date gives the width, so the column is the same for every row whatever its date;
    // two lines of height leave room for the wrapped text.
    layout.date = QRect(0, 0, metrics.boundingRect(QStringLiteral("00 MMM 0000")).width(), 2 * f);
    // The date may take at most half of what the mark box leaves: with w = 130 and f = 15 a date
    // wider than 57 is dropped. The null rectangle has width 0, so its space goes back to the text
    // below.
    if (layout.date.width() > (w - f) / 2)
        layout.date = QRect();
    const int textWidth = w - layout.markBox.width() - layout.date.width();
    const QString author = authorText(p_index);
    // The author is served first and the subject gets the remainder, which is 0 when the author
    // fills the line.
    layout.author = QRect(0, 0, std::min(textWidth, metrics.boundingRect(author).width()), f);
    layout.subject = QRect(0, 0,
                           std::min(textWidth - layout.author.width(),
                                    metrics.boundingRect(p_index.data(SubjectRole).toString()).width()),
                           f);
    layout.type = QRect(0, 0, textWidth, f);
    // The height of 1 is a starting value; wrapping at width w extends the result downwards. The
    // small metrics must match the small font paint() uses for the contents.
    const int contentsHeight = smallMetrics
                                   .boundingRect(QRect(0, 0, w, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                 p_index.data(ContentsRole).toString())
                                   .height();
    layout.contents = QRect(0, 0, w, contentsHeight);
    QRect stateLine(0, 0, w, f);
    // The plain sum ignores the three one-pixel overlaps made below, so three rows stay free at
    // the bottom: with f = 15 and contents of 20 the state line ends at 61 and the row at 64.
    layout.whole = QRect(0, 0, w, contentsHeight + layout.type.height() + layout.author.height() + stateLine.height());

    // Each block starts on the last pixel row of the one above (QRect's inclusive edges).
    const int left = p_option.rect.left();
    const int top = p_option.rect.top();
    layout.markBox.moveTopRight(QPoint(left + w, top));
    if (!layout.date.isNull())
        layout.date.moveTopRight(QPoint(left + w - layout.markBox.width(), top));
    layout.author.moveTopLeft(QPoint(left, top));
    layout.subject.moveTopLeft(QPoint(left + layout.author.width(), top));
    layout.type.moveTopLeft(QPoint(left, layout.author.bottom()));
    layout.contents.moveTopLeft(QPoint(left, layout.type.bottom()));
    stateLine.moveTopLeft(QPoint(left, layout.contents.bottom()));
    layout.whole.moveTopLeft(QPoint(left, top));

    // The history icon claims the right end before the states are placed, because it shortens the
    // space they may use.
    int limit = stateLine.right();
    if (!p_index.data(HistoryToolTipRole).toString().isEmpty()) {
        layout.history = QRect(0, 0, f, stateLine.height());
        layout.history.moveTopRight(stateLine.topRight());
        limit = layout.history.left();
    }
    QRect cell(stateLine.left(), stateLine.top(), f, stateLine.height());
    for (int i = 0; i < ZoPDFCommentRowLayout::StateCount; ++i) {
        // A state without a count takes no cells, so the ones that follow close up.
        if (p_index.data(StateCountRole + i).toInt() <= 0)
            continue;
        // A state needs two cells, icon and number. With the line starting at 0, w = 130 and f =
        // 15, four states fit (90 + 30 < 129) and a fifth becomes the overflow mark; with a
        // history icon the limit is 115 and three fit. States from there on keep empty rectangles,
        // which painting and hit tests skip.
        if (cell.left() + 2 * cell.width() >= limit) {
            layout.overflow = cell;
            break;
        }
        layout.stateIcon[i] = cell;
        cell.translate(cell.width(), 0);
        layout.stateCount[i] = cell;
        cell.translate(cell.width(), 0);
    }
    return layout;
}

void ZoPDFCommentItemDelegate::paint(QPainter *p_painter, const QStyleOptionViewItem &p_option,
                                     const QModelIndex &p_index) const
{
    p_painter->save();
    p_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p_painter->setFont(font);
    // A row with a parent is a comment, replies included; a top-level row is a group title.
    const bool comment = p_index.parent().isValid();
    if (!comment)
        p_painter->fillRect(p_option.rect, Tint);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is shrunk
    // to stay inside the row.
    const QRect r = p_option.rect.adjusted(0, 0, -1, -1);
    for (QStyle::StateFlag flag : {QStyle::State_Selected, QStyle::State_MouseOver}) {
        if (p_option.state & flag) {
            p_painter->fillRect(r, Tint);
            p_painter->setPen(Outline);
            p_painter->drawRect(r);
        }
    }
    const int centred = Qt::AlignLeft | Qt::AlignVCenter;
    if (comment) {
        const ZoPDFCommentRowLayout layout = layoutRow(p_option, p_index);
        p_painter->setPen(QColor(255, 128, 64));
        p_painter->drawText(layout.date, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                            p_index.data(ModifiedRole).toString());
        p_painter->setPen(QColor(48, 96, 255));
        p_painter->drawText(layout.author, centred, authorText(p_index));
        p_painter->setPen(Qt::black);
        p_painter->drawText(layout.subject, centred, p_index.data(SubjectRole).toString());
        p_painter->setPen(QColor(128, 128, 128));
        p_painter->drawText(layout.type, centred,
                            QLatin1Char('[') + p_index.data(TypeRole).toString() + QLatin1Char(']'));
        p_painter->setFont(smallFont);
        p_painter->setPen(Qt::black);
        p_painter->drawText(layout.contents, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                            p_index.data(ContentsRole).toString());
        // The drawn box is inset by two pixels, while clicks count on the whole mark box. The tick
        // is scaled to the inset box.
        const QRect box = layout.markBox.adjusted(2, 2, -2, -2);
        p_painter->fillRect(box, Qt::white);
        p_painter->setPen(Outline);
        p_painter->drawRect(box);
        if (p_index.data(MarkedRole).toBool())
            p_painter->drawPixmap(box, tickPixmap);
        p_painter->setFont(font);
        for (int i = 0; i < ZoPDFCommentRowLayout::StateCount; ++i) {
            const int count = p_index.data(StateCountRole + i).toInt();
            if (count <= 0 || layout.stateIcon[i].isEmpty() || layout.stateCount[i].isEmpty())
                continue;
            p_painter->drawPixmap(layout.stateIcon[i], statePixmaps.at(i));
            p_painter->drawText(layout.stateCount[i], centred, QString::number(count));
        }
        if (!layout.overflow.isEmpty())
            p_painter->drawText(layout.overflow, centred, QStringLiteral("..."));
        if (!layout.history.isEmpty())
            p_painter->drawPixmap(layout.history, historyPixmap);
    } else {
        p_painter->setPen(QColor(48, 96, 128));
        p_painter->drawText(r.adjusted(5, 0, 0, 0), centred, p_index.data(Qt::DisplayRole).toString());
    }
    p_painter->restore();
}

// A comment's height depends on the row width through the wrapped contents, so after setRowWidth()
// the view has to ask for the sizes again.
QSize ZoPDFCommentItemDelegate::sizeHint(const QStyleOptionViewItem &p_option, const QModelIndex &p_index) const
{
    if (p_index.parent().isValid())
        return layoutRow(p_option, p_index).whole.size();
    return QStyledItemDelegate::sizeHint(p_option, p_index);
}

bool ZoPDFCommentItemDelegate::editorEvent(QEvent *p_event, QAbstractItemModel *p_model,
                                           const QStyleOptionViewItem &p_option, const QModelIndex &p_index)
{
    // Group rows carry neither a mark box nor tooltips.
    if (!p_event || !p_index.parent().isValid())
        return QStyledItemDelegate::editorEvent(p_event, p_model, p_option, p_index);
    if (p_event->type() == QEvent::MouseButtonRelease) {
        const QPoint position = static_cast<QMouseEvent *>(p_event)->pos();
        if (layoutRow(p_option, p_index).markBox.contains(position)) {
            // The model is not changed here: the signal carries the wanted new value, and the
            // receiver has to store it.
            emit sMarkedChanged(p_index, !p_index.data(MarkedRole).toBool());
            return true;
        }
    } else if (p_event->type() == QEvent::MouseMove && p_model) {
        // The standard tooltip reads ToolTipRole from the model, so the text for the part under
        // the mouse is put there on each move.
        const QPoint position = static_cast<QMouseEvent *>(p_event)->pos();
        const ZoPDFCommentRowLayout layout = layoutRow(p_option, p_index);
        QString tip;
        if (!layout.date.isEmpty() && layout.date.contains(position)) {
            tip = p_index.data(DatesToolTipRole).toString();
        } else if (!layout.history.isEmpty() && layout.history.contains(position)) {
            tip = p_index.data(HistoryToolTipRole).toString();
        } else {
            for (int i = 0; i < ZoPDFCommentRowLayout::StateCount; ++i) {
                // The same conditions as in paint(), so a state hidden behind the overflow mark
                // has no tooltip.
                if (p_index.data(StateCountRole + i).toInt() > 0 && !layout.stateIcon[i].isEmpty() &&
                    !layout.stateCount[i].isEmpty() &&
                    (layout.stateIcon[i].contains(position) || layout.stateCount[i].contains(position))) {
                    tip = p_index.data(StateAuthorsToolTipRole + i).toString();
                    break;
                }
            }
        }
        // An empty text is written too; otherwise the tooltip of the part left behind would
        // remain.
        p_model->setData(p_index, tip, Qt::ToolTipRole);
    }
    return QStyledItemDelegate::editorEvent(p_event, p_model, p_option, p_index);
}

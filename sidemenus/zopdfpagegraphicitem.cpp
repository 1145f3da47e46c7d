/*
 * Draws one thumbnail cell and fits its page into the rectangle it is given. The constructor
 * builds the child items without geometry; layout() then assigns the page, places the children and
 * tells the caller whether the image was dropped. Selection changes are reported to the scene
 * first and then shown through the cell's own pen and brush.
 */
#include "sidemenus/zopdfpagegraphicitem.h"

#include "sidemenus/zopdfpagesscene.h"
#include "sidemenus/zopdfpagethumbnailgraphicitem.h"

#include <QBrush>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QtMath>

namespace {

QPen selectionPen(const QColor &p_color, qreal p_width)
{
    return QPen(QBrush(p_color), p_width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// qFuzzyCompare is relative and finds almost nothing equal to 0, so 1 is added to both sides;
// coordinates at the origin then compare as expected.
bool sameRect(const QRectF &p_a, const QRectF &p_b)
{
    return qFuzzyCompare(p_a.x() + 1, p_b.x() + 1) && qFuzzyCompare(p_a.y() + 1, p_b.y() + 1) &&
           qFuzzyCompare(p_a.width() + 1, p_b.width() + 1) && qFuzzyCompare(p_a.height() + 1, p_b.height() + 1);
}

} // namespace

ZoPDFPageGraphicItem::ZoPDFPageGraphicItem(ZoPDFThumbnailRendererInterface *p_renderer)
{
    // Siblings with equal z values are drawn in creation order, so the shadow lies under the
    // thumbnail and the frame on top of it.
    label = new QGraphicsSimpleTextItem(this);
    shadow = new QGraphicsRectItem(this);
    shadow->setPen(Qt::NoPen);
    shadow->setBrush(Qt::gray);
    thumbnailItem = new ZoPDFPageThumbnailGraphicItem(this, p_renderer);
    frame = new QGraphicsRectItem(this);
    frame->setPen(QPen(QColor(255, 150, 50), 2));
    frame->setBrush(Qt::transparent);
    frame->setVisible(false);
    setPen(selectionPen(Qt::transparent, 0));
    setBrush(Qt::transparent);
}

int ZoPDFPageGraphicItem::pageIndex() const
{
    return thumbnailItem->pageIndex();
}

bool ZoPDFPageGraphicItem::isCurrentPageFrameVisible() const
{
    return frame->isVisible();
}

void ZoPDFPageGraphicItem::setCurrentPageFrameVisible(bool p_visible)
{
    frame->setVisible(p_visible);
    update();
}

void ZoPDFPageGraphicItem::setSelectionState(int p_state)
{
    // The scene keeps the selection of pages whose cells do not exist.
    if (auto *pages = dynamic_cast<ZoPDFPagesScene *>(scene()))
        pages->noteSelectionState(pageIndex(), p_state);
    // Only the restyling is skipped for an equal state; the scene has been told above either way.
    if (p_state == state)
        return;
    state = p_state;
    switch (state) {
    case MainSelected:
        setPen(selectionPen(QColor(48, 96, 255, 160), 1));
        setBrush(QColor(48, 96, 255, 80));
        break;
    case Selected:
        setPen(selectionPen(QColor(48, 96, 255, 128), 1));
        setBrush(QColor(48, 96, 255, 32));
        break;
    default:
        setPen(selectionPen(Qt::transparent, 0));
        setBrush(Qt::transparent);
        break;
    }
    update();
}

bool ZoPDFPageGraphicItem::layout(int p_pageIndex, const QSizeF &p_pageSize, const QRectF &p_rect, bool p_current,
                                  int p_rotation, bool p_force)
{
    QSizeF pageSize = p_pageSize;
    if (p_rotation % 2 == 1)
        pageSize.transpose();
    setRect(p_rect);
    label->setText(QString::number(p_pageIndex + 1));
    const QRectF labelBox = label->boundingRect();

    // Keeps 3 units free at the sides and top; the 7 below are a gap of 4 above the label and 3
    // under it. With a 100 by 100 cell and a label 13 high the area is 94 by 77. A 600 by 800 page
    // with rotation 1 becomes 800 by 600 and fits as 94 by 70.5.
    const QRectF area = p_rect.adjusted(3, 3, -3, -(7 + labelBox.height()));
    QRectF target;
    if (pageSize.width() > 0 && pageSize.height() > 0 && area.width() > 0 && area.height() > 0) {
        const QSizeF fitted = pageSize.scaled(area.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), fitted);
        target.moveCenter(area.center());
    } else {
        target = QRectF(area.center(), QSizeF(0, 0));
    }
    shadow->setRect(target.adjusted(2, 2, 2, 2));

    bool dropped = false;
    if (!sameRect(thumbnailItem->rect(), target) || thumbnailItem->viewRotation() != p_rotation ||
        thumbnailItem->pageIndex() != p_pageIndex || p_force) {
        thumbnailItem->setPage(p_pageIndex, p_rotation);
        thumbnailItem->setRect(target);
        thumbnailItem->dropImage();
        dropped = true;
    }
    label->setPos(p_rect.center().x() - labelBox.width() / 2, target.bottom() + 4);
    frame->setVisible(p_current);
    frame->setRect(target.adjusted(1, 1, -1, -1));
    return dropped;
}

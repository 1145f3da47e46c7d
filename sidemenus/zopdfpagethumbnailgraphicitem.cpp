/*
 * Paints a page as a white rectangle with its image on top. Rendering starts in paint(): with no
 * image held it asks the renderer, which may answer with a null image; setImage() then brings the
 * picture later and requests another paint.
 */
#include "sidemenus/zopdfpagethumbnailgraphicitem.h"

#include "sidemenus/zopdfthumbnailrendererinterface.h"

#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

ZoPDFPageThumbnailGraphicItem::ZoPDFPageThumbnailGraphicItem(QGraphicsItem *p_parent,
                                                             ZoPDFThumbnailRendererInterface *p_renderer)
    : QGraphicsRectItem(p_parent), renderer(p_renderer)
{
    setPen(QPen(Qt::darkGray, 1));
    setBrush(Qt::white);
}

// Leaves the held image alone; dropImage() is what makes the next paint ask for the new page or
// rotation.
void ZoPDFPageThumbnailGraphicItem::setPage(int p_pageIndex, int p_rotation)
{
    page = p_pageIndex;
    quarterTurns = p_rotation;
}

// A bounding rectangle of 102 by 142 gives an image of 100 by 140.
QSize ZoPDFPageThumbnailGraphicItem::imageSize() const
{
    // The paint's option rectangle is the bounding rectangle made integral the same way.
    return boundingRect().toRect().adjusted(1, 1, -1, -1).size();
}

void ZoPDFPageThumbnailGraphicItem::setImage(const QImage &p_image)
{
    cached = p_image;
    update();
}

void ZoPDFPageThumbnailGraphicItem::dropImage()
{
    cached = QImage();
    update();
}

void ZoPDFPageThumbnailGraphicItem::paint(QPainter *p_painter, const QStyleOptionGraphicsItem *p_option,
                                          QWidget *p_widget)
{
    QGraphicsRectItem::paint(p_painter, p_option, p_widget);
    const QRect imageRect = p_option->rect.adjusted(1, 1, -1, -1);
    if (cached.isNull() && renderer && page >= 0 && !imageRect.isEmpty())
        cached = renderer->renderThumbnail(page, imageSize(), quarterTurns);
    if (!cached.isNull())
        p_painter->drawImage(imageRect, cached);
}

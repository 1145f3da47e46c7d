// A page's thumbnail inside its cell: a white, bordered rectangle that draws the page's
// image, asked for the first time it is painted (it may come later, from the pages view's
// worker) and kept until its page, rotation or size changes or the pages view drops it to
// stay within its memory budget.
#pragma once

#include <QGraphicsRectItem>
#include <QImage>

class ZoPDFThumbnailRendererInterface;

class ZoPDFPageThumbnailGraphicItem : public QGraphicsRectItem
{
public:
    ZoPDFPageThumbnailGraphicItem(QGraphicsItem *p_parent, ZoPDFThumbnailRendererInterface *p_renderer);

    int pageIndex() const { return page; }
    int viewRotation() const { return quarterTurns; }
    void setPage(int p_pageIndex, int p_rotation);

    const QImage &image() const { return cached; }
    // The image's size in pixels: the thumbnail inside its one-pixel border.
    QSize imageSize() const;
    // An image rendered for this page at imageSize(), handed in after a paint asked for it.
    void setImage(const QImage &p_image);
    // Forgets the image; the next paint renders it again.
    void dropImage();

    void paint(QPainter *p_painter, const QStyleOptionGraphicsItem *p_option, QWidget *p_widget) override;

private:
    int page = -1;
    int quarterTurns = 0;
    QImage cached;
    ZoPDFThumbnailRendererInterface *renderer;
};

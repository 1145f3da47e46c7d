// One page's cell in the thumbnails: the page number below a drop-shadowed thumbnail, an
// orange frame while the page is the active view's actual page, and a tinted background
// for the selection.
#pragma once

#include <QGraphicsRectItem>

class QGraphicsSimpleTextItem;
class ZoPDFPageThumbnailGraphicItem;
class ZoPDFThumbnailRendererInterface;

class ZoPDFPageGraphicItem : public QGraphicsRectItem
{
public:
    enum SelectionState
    {
        NotSelected = 0,
        MainSelected = 1,
        Selected = 2
    };

    explicit ZoPDFPageGraphicItem(ZoPDFThumbnailRendererInterface *p_renderer);

    int pageIndex() const;
    ZoPDFPageThumbnailGraphicItem *thumbnail() const { return thumbnailItem; }
    bool isCurrentPageFrameVisible() const;
    void setCurrentPageFrameVisible(bool p_visible);

    int selectionState() const { return state; }
    void setSelectionState(int p_state);

    // Places the cell at p_rect for page p_pageIndex of size p_pageSize (in points, not
    // yet rotated). The image is dropped when its rectangle, page or rotation changes, or
    // when p_force asks for it; true when it was.
    bool layout(int p_pageIndex, const QSizeF &p_pageSize, const QRectF &p_rect, bool p_current, int p_rotation,
                bool p_force);

private:
    QGraphicsSimpleTextItem *label;
    QGraphicsRectItem *shadow;
    ZoPDFPageThumbnailGraphicItem *thumbnailItem;
    QGraphicsRectItem *frame;
    int state = NotSelected;
};

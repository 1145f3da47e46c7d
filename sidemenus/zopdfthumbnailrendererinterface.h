// What draws a page's thumbnail for the thumbnail items: the pages view, which knows the
// document and its form layer.
#pragma once

#include <QImage>
#include <QSize>

class ZoPDFThumbnailRendererInterface
{
public:
    virtual ~ZoPDFThumbnailRendererInterface();

    // A null image when the page cannot be drawn now (no page, rendering suspended); the
    // caller asks again at its next paint. A renderer that draws on another thread returns
    // null too and hands the image to the item once it is done.
    virtual QImage renderThumbnail(int p_pageIndex, QSize p_size, int p_rotation) = 0;
};

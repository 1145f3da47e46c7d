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
    // caller asks again at its next paint.
    virtual QImage renderThumbnail(int p_pageIndex, QSize p_size, int p_rotation) = 0;
};

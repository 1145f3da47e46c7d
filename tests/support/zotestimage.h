// Reading test images: where the pixels of a kind are. Header only, so that suites without
// Qt GUI need not link it.
#pragma once

#include <QImage>
#include <QRect>

namespace ZoTest {

// The smallest rectangle holding every pixel inside p_area (the whole image when p_area is
// null) for which p_matches(QRgb) holds, read as Format_ARGB32; empty when there is none.
template <typename Matches>
QRect pixelBounds(const QImage &p_image, Matches p_matches, const QRect &p_area = QRect())
{
    const QImage image = p_image.convertToFormat(QImage::Format_ARGB32);
    const QRect area = p_area.isNull() ? image.rect() : p_area & image.rect();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (p_matches(line[x]))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace ZoTest

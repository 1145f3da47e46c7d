// Tinting a colour item's icon.
#include "widgets/ribbon/zocoloricontint.h"

#include "app/zoiconloader.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>

namespace {

// The sizes of the ribbon's icons at 96 dpi: small and medium items, large items.
constexpr int smallSide = 24;
constexpr int largeSide = 48;

// Both bounds count: a reference of 200 with a tolerance of 10 accepts 190 to 210, and a tolerance
// of 0 accepts only 200.
bool within(int p_value, int p_reference, int p_tolerance)
{
    return std::abs(p_value - p_reference) <= p_tolerance;
}

} // namespace

// The tinted icon starts as the plain drawing, so colorIcon() has something to show before the
// first updateColorIcon, and throughout in mode NoTint.
ZoColorIconTint::ZoColorIconTint(const QString &p_iconPath, const QString &p_noneIconPath, int p_iconMode,
                                 const QColor &p_referenceColor, int p_tolerance, int p_alphaMode)
    : base(loadIcon(p_iconPath)), tinted(loadIcon(p_iconPath)), none(loadIcon(p_noneIconPath)), mode(p_iconMode),
      alpha(p_alphaMode), reference(p_referenceColor), toleranceValue(std::abs(p_tolerance))
{
}

QColor ZoColorIconTint::colorWithAlphaMode(int p_mode, const QColor &p_color, const QColor &p_alphaSource)
{
    QColor result = p_color;
    switch (p_mode) {
    case OpaqueAlpha:
        result.setAlpha(255);
        break;
    case SourceAlpha:
        result.setAlpha(p_alphaSource.alpha());
        break;
    case ProductAlpha:
        // The product is taken on the 0 to 1 scale and its fraction cut off: two alphas of 128
        // give about 0.252, times 255 is 64.25, so 64.
        result.setAlpha(int(std::clamp(p_alphaSource.alphaF() * p_color.alphaF(), 0.0, 1.0) * 255.0));
        break;
    // ColorAlpha and unknown modes end here and keep p_color's own alpha.
    default:
        break;
    }
    return result;
}

QPixmap ZoColorIconTint::tintedPixmap(const QSize &p_size, const QColor &p_color) const
{
    // The square and the bar have no source pixel to take an alpha from. Opaque white stands in,
    // so SourceAlpha gives 255 and ProductAlpha gives p_color's own alpha.
    const QColor opaqueWhite(Qt::white);
    // This mode does not use the drawing, so it comes before the null test and works without one.
    if (mode == WholeSquare) {
        QPixmap pixmap(p_size);
        pixmap.fill(colorWithAlphaMode(alpha, p_color, opaqueWhite));
        return pixmap;
    }
    if (base.isNull())
        return QPixmap();
    QPixmap pixmap = base.pixmap(p_size, QIcon::Normal, QIcon::Off);
    if (pixmap.isNull())
        return pixmap;
    if (mode == BarUnderIcon) {
        const int height = pixmap.height();
        QPainter painter(&pixmap);
        // Integer division sets the bar: a height of 24 gives a top of 96 / 5 = 19 and a thickness
        // of 4, so rows 19 to 22 are painted and row 23 stays free.
        painter.fillRect(QRect(0, (4 * height) / 5, pixmap.width(), height / 5),
                         colorWithAlphaMode(alpha, p_color, opaqueWhite));
        return pixmap;
    }
    // Unpremultiplied, so that an anti-aliased edge of the reference colour still matches
    // and keeps its own alpha.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // Fully transparent pixels are left out whatever colour they carry. With a black
            // reference, a background of (0, 0, 0, 0) would otherwise match, and OpaqueAlpha would
            // make it solid.
            if (qAlpha(pixel) == 0 || !within(qRed(pixel), reference.red(), toleranceValue) ||
                !within(qGreen(pixel), reference.green(), toleranceValue) ||
                !within(qBlue(pixel), reference.blue(), toleranceValue))
                continue;
            line[x] = colorWithAlphaMode(alpha, p_color, QColor::fromRgba(pixel)).rgba();
        }
    }
    return QPixmap::fromImage(image);
}

void ZoColorIconTint::updateColorIcon(const QColor &p_color, double p_scale)
{
    if (mode == NoTint)
        return;
    // Each rebuild starts from an empty icon and the untouched base, so earlier tints neither
    // remain nor add up.
    tinted = QIcon();
    QList<QSize> sizes = base.availableSizes(QIcon::Normal, QIcon::Off);
    if (sizes.isEmpty()) {
        for (int side : {smallSide, largeSide}) {
            sizes.append(QSize(side, side));
            // A scale of 1.25 gives the sides 24, 30, 48 and 60; a scale of 1 adds nothing to 24
            // and 48.
            const int scaled = qRound(side * p_scale);
            if (scaled != side && !sizes.contains(QSize(scaled, scaled)))
                sizes.append(QSize(scaled, scaled));
        }
    }
    for (const QSize &size : qAsConst(sizes)) {
        const QPixmap pixmap = tintedPixmap(size, p_color);
        if (!pixmap.isNull())
            tinted.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    }
}

QIcon ZoColorIconTint::refreshedIcon(bool p_noneChecked, const QColor &p_color, double p_scale)
{
    // The tinted icon is not rebuilt on this path, so colorIcon() keeps its earlier colour until a
    // later call gets past this test.
    if (p_noneChecked && !none.isNull())
        return none;
    updateColorIcon(p_color, p_scale);
    return tinted;
}

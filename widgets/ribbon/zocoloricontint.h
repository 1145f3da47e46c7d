// The icon of a colour item that shows the colour it stands for: the item's drawing, tinted
// with the picked colour, or a drawing of its own while "None" is picked. The tint recolours
// the whole square, a bar under the drawing, or the drawing's pixels of one reference colour.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class ZoColorIconTint
{
public:
    enum IconMode
    {
        NoTint = 0,
        WholeSquare = 1,
        BarUnderIcon = 2,
        // The pixels within the tolerance of the reference colour.
        RecolourMatching = 3
    };

    // Where the tint's alpha comes from (colorWithAlphaMode).
    enum AlphaMode
    {
        OpaqueAlpha = 0,
        ColorAlpha = 1,
        SourceAlpha = 2,
        ProductAlpha = 3
    };

    // An empty p_noneIconPath gives no "None" drawing; a negative tolerance counts as its
    // absolute value.
    ZoColorIconTint(const QString &p_iconPath, const QString &p_noneIconPath, int p_iconMode,
                    const QColor &p_referenceColor, int p_tolerance, int p_alphaMode);

    // p_color's red, green and blue with the alpha p_mode picks: 255, p_color's own,
    // p_alphaSource's, or the product of both.
    static QColor colorWithAlphaMode(int p_mode, const QColor &p_color, const QColor &p_alphaSource);

    // Rebuilds colorIcon with p_color. A drawing that offers no sizes of its own (an SVG) is
    // tinted at 24 and 48 pixels, and at those sizes times p_scale, the widget's scale, so
    // that a dense screen shows it sharp.
    void updateColorIcon(const QColor &p_color, double p_scale = 1.0);
    // The icon to show: the "None" drawing while p_noneChecked and there is one, else the
    // tinted drawing, rebuilt with p_color.
    QIcon refreshedIcon(bool p_noneChecked, const QColor &p_color, double p_scale = 1.0);

    const QIcon &baseIcon() const { return base; }
    const QIcon &colorIcon() const { return tinted; }
    const QIcon &noneIcon() const { return none; }
    int iconMode() const { return mode; }
    int alphaMode() const { return alpha; }
    const QColor &referenceColor() const { return reference; }
    int tolerance() const { return toleranceValue; }

private:
    QPixmap tintedPixmap(const QSize &p_size, const QColor &p_color) const;

    QIcon base;
    QIcon tinted;
    QIcon none;
    int mode;
    int alpha;
    QColor reference;
    int toleranceValue;
};

// Shading of a sheet's margins.
#include "print/zopdfprintmarginshading.h"

#include "app/zogeometry.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <cmath>

// Paints a sheet's margins as translucent bands, with dashed lines along the edges of the print
// area. The margins are first limited to the upright sheet, then turned together with the sheet
// and the print area when the paper is shown sideways. Three parallel tables, ordered left, right,
// top, bottom as shown, drive the fills and the lines, so a side must keep its index in each.
QColor printMarginBandColour()
{
    return QColor(255, 200, 150, 150);
}

void paintPrintMargins(QPainter *p_painter, const QSizeF &p_portraitSheetPx, const QMarginsF &p_marginsPx,
                       bool p_landscape)
{
    const auto tiny = [](double p_value) { return std::abs(p_value) <= 1e-12; };
    if (!p_painter
        || (tiny(p_marginsPx.left()) && tiny(p_marginsPx.top()) && tiny(p_marginsPx.right())
            && tiny(p_marginsPx.bottom())))
        return;

    const QMarginsF upright = clampMarginsToSize(p_marginsPx, p_portraitSheetPx);
    QRectF sheet(QPointF(0, 0), p_portraitSheetPx);
    QRectF area = sheet - upright;
    // Left, right, top, bottom of the sheet as shown.
    double margins[4] = {upright.left(), upright.right(), upright.top(), upright.bottom()};
    if (p_landscape) {
        // The area is turned before the sheet, since its new top needs the upright width. With a
        // 600 x 800 sheet and margins left 10, top 20, right 30, bottom 40, the area (10, 20, 560
        // x 740) becomes (20, 30, 740 x 560).
        area = QRectF(area.top(), sheet.width() - area.right(), area.height(), area.width());
        sheet = QRectF(0, 0, sheet.height(), sheet.width());
        margins[0] = upright.top();
        margins[1] = upright.bottom();
        margins[2] = upright.right();
        margins[3] = upright.left();
    }

    // A NaN margin is not 0: it is shaded rather than silently dropped.
    const auto shown = [&margins](int p_side) { return !(margins[p_side] == 0.0); };
    const QRectF bands[4] = {
        QRectF(0, 0, area.left(), sheet.height()),
        QRectF(area.right(), 0, sheet.width() - area.right(), sheet.height()),
        QRectF(0, 0, sheet.width(), area.top()),
        QRectF(0, area.bottom(), sheet.width(), sheet.height() - area.bottom()),
    };
    for (int side = 0; side < 4; ++side) {
        if (shown(side))
            p_painter->fillRect(bands[side], printMarginBandColour());
    }

    // The pen is changed for the dashes, so the caller's painter state is saved here and restored
    // at the end.
    p_painter->save();
    p_painter->setPen(QPen(QBrush(Qt::gray), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    const int width = int(sheet.width());
    const int height = int(sheet.height());
    const int lines[4][4] = {
        {int(area.left()), 0, int(area.left()), height},
        {int(area.right()), 0, int(area.right()), height},
        {0, int(area.top()), width, int(area.top())},
        {0, int(area.bottom()), width, int(area.bottom())},
    };
    for (int side = 0; side < 4; ++side) {
        if (shown(side))
            p_painter->drawLine(lines[side][0], lines[side][1], lines[side][2], lines[side][3]);
    }
    p_painter->restore();
}

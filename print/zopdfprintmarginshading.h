// The shaded margins of a sheet of paper, as the print preview and the page-margins editor
// draw them over the sheet's picture.
#pragma once

#include <QMarginsF>
#include <QSizeF>

class QColor;
class QPainter;

// The band colour: light orange, half transparent, so that the page shows through.
QColor printMarginBandColour();

// Shades each margin of a sheet drawn from (0, 0) and dashes the print area's edge across
// the sheet. p_portraitSheetPx and p_marginsPx are the upright paper and its margins in
// pixels; margins beyond the sheet are clamped to it. With p_landscape the sheet is shown
// turned a quarter turn counter-clockwise, as the page layout turns it: the upright top
// margin is on the left. Nothing is drawn when all four margins are 0.
void paintPrintMargins(QPainter *p_painter, const QSizeF &p_portraitSheetPx, const QMarginsF &p_marginsPx,
                       bool p_landscape);

// Where a single view puts its pages: the page cells, grid rows and columns and the size of
// the canvas, in layout pixels, for one view mode, rotation, scale and page gap.
#pragma once

#include "pdf/zopdfpagegeometry.h"
#include "view/zopdfpagelayoutcell.h"
#include "view/zopdfpagelayoutcolumn.h"
#include "view/zopdfpagelayoutrow.h"

#include <QPointF>
#include <QSizeF>
#include <QVector>

class ZoPDFPageLayout
{
public:
    ZoPDFPageLayout();

    // Recomputes every field from scratch. Without a table (null) the layout is empty; an
    // empty table still gives the canvas margins and, in the cover modes, one empty row.
    // p_rotation is the view rotation in quarter turns, p_scale layout pixels per point,
    // p_columns the column setting of the multi-page modes, p_gap the page gap in pixels.
    void compute(const ZoPDFPageGeometryTable *p_geometries, int p_viewMode, int p_rotation, double p_scale,
                 int p_columns, double p_gap);

    // The cell at a grid position, or null where the position holds no page or lies
    // outside the grid.
    const ZoPDFPageLayoutCell *cellAt(int p_row, int p_column) const;

    // The cell nearest to a layout point (the first one containing it wins at once; on a
    // tie the one visited first), or -1 without cells. The search starts at the cell whose
    // share of the canvas height p_scrollY points at, so the usual hit is found first.
    int nearestPageInLayout(const QPointF &p_layoutPoint, double p_scrollY) const;

    // The first cell, in the same visiting order, whose rectangle intersects the 1 x 1
    // square at the layout point; -1 when none does.
    int pageAtLayoutPoint(const QPointF &p_layoutPoint, double p_scrollY) const;

    // Modes 1, 3 and 5 show all rows one below the other.
    static bool isContinuousViewMode(int p_viewMode);

    int pageCount = 0;
    int rowCount = 0;
    int columnCount = 0;
    double tallestRowHeight = 0.0;
    QSizeF totalSize;
    // One cell per page; cell index and page index are the same number.
    QVector<ZoPDFPageLayoutCell> cells;
    // Per row, per column: the index into cells, -1 where the position holds no page.
    // Indexes rather than pointers keep a copied layout valid.
    QVector<QVector<int>> grid;
    QVector<ZoPDFPageLayoutRow> rows;
    QVector<ZoPDFPageLayoutColumn> columns;

private:
    int searchStartIndex(double p_scrollY) const;
    template <typename Visit>
    void visitFromStart(double p_scrollY, Visit p_visit) const;
};

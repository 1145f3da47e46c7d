// Where a single view puts its pages: the page cells, grid rows and columns and the size of
// the canvas, in layout pixels, for one view mode, rotation, scale and page gap.
#pragma once

#include "pdf/zopdfpagegeometry.h"
#include "view/zopdfpagelayoutcell.h"
#include "view/zopdfpagelayoutcolumn.h"
#include "view/zopdfpagelayoutrow.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

#include <iterator>

// A read-only sequence of records made on access from what Source stores: a layout keeps
// per page only what cannot be derived (a document of a million pages would otherwise hold
// several records of its layout per page, per view). Items are values, so hold a copy, not
// a reference into the sequence.
template <typename Source>
class ZoPDFPageLayoutSequence
{
public:
    using Value = typename Source::Value;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = int;
        using pointer = void;
        using reference = Value;

        const_iterator(const Source *p_source, int p_index) : source(p_source), index(p_index) {}
        Value operator*() const { return source->item(index); }
        const_iterator &operator++()
        {
            ++index;
            return *this;
        }
        bool operator==(const const_iterator &p_other) const { return index == p_other.index; }
        bool operator!=(const const_iterator &p_other) const { return index != p_other.index; }

    private:
        const Source *source;
        int index;
    };

    int size() const { return source.count(); }
    bool isEmpty() const { return source.count() == 0; }
    Value operator[](int p_index) const { return source.item(p_index); }
    Value at(int p_index) const { return source.item(p_index); }
    // The item, or a default one for an index outside the sequence.
    Value value(int p_index) const { return p_index >= 0 && p_index < size() ? source.item(p_index) : Value(); }
    Value last() const { return source.item(size() - 1); }
    const_iterator begin() const { return const_iterator(&source, 0); }
    const_iterator end() const { return const_iterator(&source, size()); }

    Source source;
};

// Consecutive rows that are alike: the same pages per row, in the same columns, of the same
// sizes. Pages of a long book mostly share one size, so a book of a million pages has a
// handful of these, and the rows, cells and lookups of a layout are worked out from them
// arithmetically instead of being stored per page.
struct ZoPDFPageLayoutRowRun
{
    int firstRow = 0;
    int rowCount = 0;
    // Pages in each row and the column of each row's first page.
    int pageCount = 0;
    int firstColumn = 0;
    // Where the run's page rectangles start in the layout's table of them.
    int cellOffset = 0;
    // The first row's top; each further row lies one height and one gap lower.
    double top = 0.0;
    double height = 0.0;
    // The width of a row's own pages side by side, with the gaps between them.
    double ownWidth = 0.0;
};

// What cells and rows are made from: the runs in row order and, per run, its first row's
// page rectangles. Shared by the layout's sequences (implicitly shared vectors).
struct ZoPDFPageLayoutRuns
{
    // The run holding row 0 <= p_row < row count.
    const ZoPDFPageLayoutRowRun &runOfRow(int p_row) const;
    // The top of row p_row of p_run.
    double rowTop(const ZoPDFPageLayoutRowRun &p_run, int p_row) const
    {
        return p_run.top + (p_row - p_run.firstRow) * (p_run.height + gap);
    }

    QVector<ZoPDFPageLayoutRowRun> runs;
    // Per run, the page rectangles of each of its rows, their tops measured from the row's top.
    QVector<QRectF> rowRects;
    double gap = 0.0;
};

// Cells: a cell's row and column follow from its index, its rectangle from its row's run.
struct ZoPDFPageLayoutCellSource
{
    using Value = ZoPDFPageLayoutCell;
    int count() const { return pageCount; }
    ZoPDFPageLayoutCell item(int p_index) const;
    QRectF rect(int p_index) const;

    ZoPDFPageLayoutRuns rows;
    int pageCount = 0;
    int cover = 0;
    int columnCount = 1;
};

// Rows: each from its run; the bands' other edges are the same for every row.
struct ZoPDFPageLayoutRowSource
{
    using Value = ZoPDFPageLayoutRow;
    int count() const { return rowCount; }
    ZoPDFPageLayoutRow item(int p_index) const;

    ZoPDFPageLayoutRuns rows;
    int rowCount = 0;
    double columnWidthSum = 0.0;
    double canvasWidth = 0.0;
};

// The grid: per row, per column the cell index, -1 where the position holds no page; it
// follows from the page count, the column count and the cover cell alone.
struct ZoPDFPageLayoutGridSource
{
    using Value = QVector<int>;
    int count() const { return rowCount; }
    QVector<int> item(int p_row) const;
    int at(int p_row, int p_column) const;

    int rowCount = 0;
    int columnCount = 0;
    int cover = 0;
    int pageCount = 0;
};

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

    // The index of the cell at a grid position, or -1 where the position holds no page or
    // lies outside the grid.
    int pageIndexAt(int p_row, int p_column) const;

    // The cell nearest to a layout point (the first one containing it wins at once; on a
    // tie the one visited first), or -1 without cells. The search starts at the cell whose
    // share of the canvas height p_scrollY points at, so the usual hit is found first.
    int nearestPageInLayout(const QPointF &p_layoutPoint, double p_scrollY) const;

    // The first cell, in the same visiting order, whose rectangle intersects the 1 x 1
    // square at the layout point; -1 when none does.
    int pageAtLayoutPoint(const QPointF &p_layoutPoint, double p_scrollY) const;

    // The page whose centre lies nearest to the height p_y, the lowest index on a tie; -1
    // without pages. Pages are centred on their rows, so it is the first page of the row
    // whose middle lies nearest.
    int pageCentredNearest(double p_y) const;

    // The cells whose rectangles intersect p_rect, in page order.
    QList<int> pagesIntersecting(const QRectF &p_rect) const;

    // Modes 1, 3 and 5 show all rows one below the other.
    static bool isContinuousViewMode(int p_viewMode);

    int pageCount = 0;
    int rowCount = 0;
    int columnCount = 0;
    double tallestRowHeight = 0.0;
    QSizeF totalSize;
    // One cell per page; cell index and page index are the same number.
    ZoPDFPageLayoutSequence<ZoPDFPageLayoutCellSource> cells;
    // Per row, per column: the index into cells, -1 where the position holds no page.
    ZoPDFPageLayoutSequence<ZoPDFPageLayoutGridSource> grid;
    ZoPDFPageLayoutSequence<ZoPDFPageLayoutRowSource> rows;
    QVector<ZoPDFPageLayoutColumn> columns;

private:
    int searchStartIndex(double p_scrollY) const;
    double rowTopOf(int p_index) const;
    double rowBottomOf(int p_index) const;
    // The first row from p_from on for which p_before is false (rowCount when none); rows
    // for which it holds must all come first.
    template <typename Before>
    int firstRowNotBefore(int p_from, Before p_before) const;
    // The first row whose bottom is not above p_y (rowCount when none).
    int firstRowReaching(double p_y) const;
    double rowMiddle(int p_row) const;
    template <typename Visit, typename PastAbove, typename PastBelow>
    void visitFromStart(double p_scrollY, Visit p_visit, PastAbove p_pastUp, PastBelow p_pastDown) const;
};

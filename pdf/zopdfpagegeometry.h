// What a document knows of one page's shape without loading it: the displayed size, the
// page's own rotation and its page box. Views lay their pages out from a table of these.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QVector>

#include <initializer_list>

class ZoPDFDocument;

struct ZoPDFPageGeometry
{
    // Width and height in points as the page is displayed (its own rotation applied).
    QSizeF size;
    // The page's own rotation in quarter turns clockwise, 0 to 3.
    int rotation = 0;
    // The page box in PDF user space, normalised (x, y are the smaller edges).
    QRectF box;

    // The page box from the edges the engine reports (left, top, right, bottom). Engines
    // report boxes with either vertical edge first, so the result is normalised.
    static QRectF boxFromEdges(double p_left, double p_top, double p_right, double p_bottom);

    // The same numbers exactly (QSizeF and QRectF compare with a tolerance).
    bool sameAs(const ZoPDFPageGeometry &p_other) const;
};

// One entry per page, in page order. Stored as runs of equal entries: the pages of most
// documents share one shape, and a table of a million pages would otherwise hold a million
// copies of it. Entries are read as values.
class ZoPDFPageGeometryTable
{
public:
    ZoPDFPageGeometryTable() = default;
    ZoPDFPageGeometryTable(int p_count, const ZoPDFPageGeometry &p_entry);
    ZoPDFPageGeometryTable(std::initializer_list<ZoPDFPageGeometry> p_entries);

    int size() const { return count; }
    bool isEmpty() const { return count == 0; }
    // The entry at 0 <= p_index < size().
    ZoPDFPageGeometry at(int p_index) const;
    ZoPDFPageGeometry operator[](int p_index) const { return at(p_index); }
    ZoPDFPageGeometry last() const { return at(count - 1); }
    // One past the last index of the run of equal entries that holds 0 <= p_index < size():
    // the entries from p_index up to it are all at(p_index).
    int runEnd(int p_index) const;

    void append(const ZoPDFPageGeometry &p_entry);
    // p_count copies of the entry at the end.
    void append(const ZoPDFPageGeometry &p_entry, int p_count);
    ZoPDFPageGeometryTable &operator<<(const ZoPDFPageGeometry &p_entry)
    {
        append(p_entry);
        return *this;
    }
    void clear();
    // Keeps the first p_count entries.
    void truncate(int p_count);

    // Runs of equal entries the table holds (for measuring how compact it is).
    int runCount() const { return runs.size(); }

private:
    struct Run
    {
        // One past the run's last index.
        int end;
        ZoPDFPageGeometry entry;
    };
    QVector<Run> runs;
    int count = 0;
};

// Empties the table; with a document, gives it one entry per page from the document's
// per-page size, rotation and box queries (which do not load pages; read for all pages in
// one pass where the document can). A query that fails leaves its entry's fields at zero.
void loadPageGeometries(ZoPDFPageGeometryTable &p_table, ZoPDFDocument *p_document);

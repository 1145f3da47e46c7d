// The page box normalisation of the per-page geometry record and the table of a document.
#include "pdf/zopdfpagegeometry.h"

#include "pdf/zopdfdocument.h"

#include <algorithm>

// Normalises page boxes and keeps the pages' shapes as runs of equal neighbours. A run stores just
// its exclusive end; its start is the end of the run before it, or 0, so ends must rise and the
// last one must equal count. append extends or adds the last run, lookups search by end, and
// truncate cuts from the back. Box edges may come in either order: top 792 and bottom 0 give y 0
// and height 792.
QRectF ZoPDFPageGeometry::boxFromEdges(double p_left, double p_top, double p_right, double p_bottom)
{
    return QRectF(p_left, p_top, p_right - p_left, p_bottom - p_top).normalized();
}

bool ZoPDFPageGeometry::sameAs(const ZoPDFPageGeometry &p_other) const
{
    return size.width() == p_other.size.width() && size.height() == p_other.size.height() &&
           rotation == p_other.rotation && box.x() == p_other.box.x() && box.y() == p_other.box.y() &&
           box.width() == p_other.box.width() && box.height() == p_other.box.height();
}

ZoPDFPageGeometryTable::ZoPDFPageGeometryTable(int p_count, const ZoPDFPageGeometry &p_entry)
{
    append(p_entry, p_count);
}

ZoPDFPageGeometryTable::ZoPDFPageGeometryTable(std::initializer_list<ZoPDFPageGeometry> p_entries)
{
    for (const ZoPDFPageGeometry &entry : p_entries)
        append(entry);
}

ZoPDFPageGeometry ZoPDFPageGeometryTable::at(int p_index) const
{
    Q_ASSERT(p_index >= 0 && p_index < count);
    // Finds the first run whose end lies beyond the index. With ends 3 and 5, index 2 falls in the
    // first run and index 3 in the second.
    const auto run = std::upper_bound(runs.cbegin(), runs.cend(), p_index,
                                      [](int p_at, const Run &p_run) { return p_at < p_run.end; });
    return run != runs.cend() ? run->entry : ZoPDFPageGeometry();
}

int ZoPDFPageGeometryTable::runEnd(int p_index) const
{
    Q_ASSERT(p_index >= 0 && p_index < count);
    const auto run = std::upper_bound(runs.cbegin(), runs.cend(), p_index,
                                      [](int p_at, const Run &p_run) { return p_at < p_run.end; });
    return run != runs.cend() ? run->end : count;
}

void ZoPDFPageGeometryTable::append(const ZoPDFPageGeometry &p_entry)
{
    append(p_entry, 1);
}

void ZoPDFPageGeometryTable::append(const ZoPDFPageGeometry &p_entry, int p_count)
{
    if (p_count <= 0)
        return;
    count += p_count;
    // Only the last run is compared, which is enough to keep neighbouring runs different.
    if (!runs.isEmpty() && runs.last().entry.sameAs(p_entry))
        runs.last().end = count;
    else
        runs.append(Run{count, p_entry});
}

void ZoPDFPageGeometryTable::truncate(int p_count)
{
    if (p_count >= count)
        return;
    if (p_count <= 0) {
        clear();
        return;
    }
    // With ends 3 and 8, keeping 5 shortens the last run to end at 5. Keeping 3 removes it, since
    // it would start at 3 and hold nothing.
    while (!runs.isEmpty() && runs.last().end > p_count) {
        const int start = runs.size() > 1 ? runs.at(runs.size() - 2).end : 0;
        if (start < p_count) {
            runs.last().end = p_count;
            break;
        }
        runs.removeLast();
    }
    count = p_count;
}

void ZoPDFPageGeometryTable::clear()
{
    runs.clear();
    count = 0;
}

void loadPageGeometries(ZoPDFPageGeometryTable &p_table, ZoPDFDocument *p_document)
{
    p_table.clear();
    if (!p_document || p_document->readPageGeometries(&p_table))
        return;
    const int count = p_document->pageCount();
    for (int i = 0; i < count; ++i) {
        ZoPDFPageGeometry entry;
        double width = 0.0, height = 0.0;
        if (p_document->pageSize(i, &width, &height))
            entry.size = QSizeF(width, height);
        int rotation = 0;
        if (p_document->pageRotation(i, &rotation))
            entry.rotation = rotation;
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
        if (p_document->pageBox(i, &left, &top, &right, &bottom))
            entry.box = ZoPDFPageGeometry::boxFromEdges(left, top, right, bottom);
        // Appended even when queries failed, so that table indexes stay page indexes.
        p_table.append(entry);
    }
}

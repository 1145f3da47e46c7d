// The page's text layer: lines built once from the engine's text page, selections kept as
// character ranges, and caret positions as fractional character indexes.
#include "pdf/zopdfpagetext.h"

#include "engine_ext/fpdf_zopageobj.h"
#include "engine_ext/fpdf_zotext.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"

#include <QMutexLocker>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Turns the characters of the engine's text page into lines, selections, a search hit and caret
// positions. buildLines makes lines from character ranges and serves the whole page, the selection
// and the hit alike. A selection change edits the ranges and marks its lines stale; selectionLines
// rebuilds them when next asked. In a caret position the whole part is the character index and the
// fraction the place across that character. Engine calls run under this mutex, which is recursive
// because the methods that lock it call one another; the small character tests rely on their
// caller holding it.
QRecursiveMutex *engineLock()
{
    return ZoPDFLibrary::instance()->engineMutex();
}

// The rectangle's corners in the order lines and characters keep them: (left, top),
// (right, top), (right, bottom), (left, bottom), where top is the smaller y.
QPolygonF quadOf(const QRectF &p_rect, const QTransform &p_transform)
{
    QPolygonF quad;
    quad.reserve(4);
    quad << p_transform.map(p_rect.topLeft()) << p_transform.map(p_rect.topRight())
         << p_transform.map(p_rect.bottomRight()) << p_transform.map(p_rect.bottomLeft());
    return quad;
}

QTransform rotation(double p_radians)
{
    QTransform transform;
    transform.rotateRadians(p_radians);
    return transform;
}

// Angles are compared at five decimals so that the float noise of one baseline does not split it.
qint64 angleKey(double p_angle)
{
    // Rounding gives fixed steps, not a tolerance: 0.000012 and 0.000014 share key 1, while
    // 0.000016 already has key 2.
    return std::llround(p_angle * 100000.0);
}

bool isLineBreak(unsigned int p_code)
{
    return p_code == 13 || p_code == 10;
}

double distance(const QPointF &p_a, const QPointF &p_b)
{
    const QPointF d = p_a - p_b;
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

bool quadContains(const QRectF &p_bounds, const QPolygonF &p_quad, const QPointF &p_point)
{
    // The upright bounds are a cheap first test; for slanted text they also cover points outside
    // the quad, which the polygon test then rejects.
    return p_bounds.contains(p_point) && p_quad.containsPoint(p_point, Qt::OddEvenFill);
}

// Stands for the right side of a character while floor still yields its index: 7.99999 belongs to
// character 7, but 8.0 would be the left side of character 8.
constexpr double RightEdge = 0.99999;
// Starting distance of the nearest-character searches; a candidate has to be closer than this to
// be taken.
constexpr double FarAway = 2147483647.0;

} // namespace

// The status reaches StatusLoaded only once a text page exists, so methods that check the status
// first may use textPage without testing it.
ZoPDFPageText::ZoPDFPageText(ZoPDFPage *p_page) : page(p_page)
{
    textStatus = StatusNotLoaded;
    QMutexLocker locker(engineLock());
    textStatus = StatusLoading;
    if (!page || !page->enginePage()) {
        textStatus = StatusNoPage;
        return;
    }
    textPage = FPDFText_LoadPage(page->enginePage());
    if (!textPage) {
        textStatus = StatusTextPageFailed;
        return;
    }
    textStatus = StatusLoaded;
}

const ZoPDFPageText::Lines &ZoPDFPageText::lines() const
{
    // Built on first use: a page that is only searched or drawn never needs them, and
    // building them costs as much as reading the page's text.
    if (!linesBuilt) {
        QMutexLocker locker(engineLock());
        // Set whatever the outcome: if the text did not load, buildLines leaves the list empty and
        // later calls do not try again.
        linesBuilt = true;
        buildLines({Range(0, charCount() - 1)}, pageLines);
    }
    return pageLines;
}

ZoPDFPageText::~ZoPDFPageText()
{
    QMutexLocker locker(engineLock());
    if (textPage)
        FPDFText_ClosePage(textPage);
    textPage = nullptr;
}

// Returns -1 without a text page and 0 for a page without characters. Loops that run up to the
// count minus one do nothing in both cases.
int ZoPDFPageText::charCount() const
{
    if (!textPage)
        return -1;
    QMutexLocker locker(engineLock());
    return FPDFText_CountChars(textPage);
}

// Gives a character's quad, turned with its text, and the upright box around it. The glyph's
// corners are rotated until the text runs level, widened there, and rotated back. Either output
// may be null; on false neither is written.
bool ZoPDFPageText::charQuad(int p_index, QPolygonF *p_quad, QRectF *p_bounds) const
{
    if (textStatus != StatusLoaded)
        return false;
    QMutexLocker locker(engineLock());
    // A negative angle is the engine's failure value, as for an index out of range.
    const double angle = FPDFText_GetCharAngle(textPage, p_index);
    if (angle < 0.0)
        return false;
    FS_POINTF corners[4];
    double originX = 0.0;
    double originY = 0.0;
    double advance = 0.0;
    FS_RECTF loose;
    if (!FPDFText_GetCharQuad(textPage, p_index, &corners[0], &corners[1], &corners[2], &corners[3]) ||
        !FPDFText_GetCharOrigin(textPage, p_index, &originX, &originY) ||
        !FPDFText_GetCharAdvance(textPage, p_index, &advance) || !FPDFText_GetLooseCharBox(textPage, p_index, &loose))
        return false;
    // With the origin at y 100 and a loose box from 97 to 109, height is 12 and descent 3, so the
    // band below runs from 97 to 109 even for a full stop.
    const double height = std::fabs(loose.bottom - loose.top);
    const double descent = originY - loose.bottom;
    const QTransform upright = rotation(angle);
    const QTransform back = rotation(-angle);
    QPolygonF glyph;
    for (const FS_POINTF &corner : corners)
        glyph << upright.map(QPointF(corner.x, corner.y));
    // Taken in the level frame, where the box fits the glyph closely; around slanted corners it
    // would be too large.
    QRectF rect = glyph.boundingRect();
    const QPointF origin = upright.map(QPointF(originX, originY));
    // The quad covers at least the pen's advance and the font's band, so that spaces and thin
    // glyphs can still be hit and lines keep one height.
    rect.setLeft(std::min(rect.left(), origin.x()));
    rect.setRight(std::max(rect.right(), origin.x() + advance));
    rect.setTop(std::min(rect.top(), origin.y() - descent));
    rect.setBottom(std::max(rect.bottom(), origin.y() - descent + height));
    const QPolygonF quad = quadOf(rect, back);
    if (p_quad)
        *p_quad = quad;
    if (p_bounds)
        *p_bounds = quad.boundingRect();
    return true;
}

// Replaces p_lines with the lines that the characters of p_ranges form. A line opens at the first
// character that has a quad and is not generated, grows with the following ones and is stored when
// it closes. No line crosses from one range into the next, so separate selected pieces of one
// printed line become separate entries.
void ZoPDFPageText::buildLines(const QList<Range> &p_ranges, Lines &p_lines) const
{
    QMutexLocker locker(engineLock());
    p_lines.clear();
    if (textStatus != StatusLoaded || p_ranges.isEmpty())
        return;
    const int count = charCount();
    // Width of the margin strips beside each line, so that they reach across the page; without a
    // page they have no width.
    const double diagonal = page ? page->diagonal() : 0.0;
    for (const Range &range : p_ranges) {
        // Callers may pass indexes outside the text. For 10 characters, the range -2 to 50 becomes
        // 0 to 9, and 0 to -1 stays empty.
        const int first = std::max(range.first, 0);
        const int last = std::min(range.second, count - 1);
        bool open = false;
        ZoPDFTextLine line;
        QTransform upright;
        QRectF rect;
        for (int i = first; i <= last; ++i) {
            const double angle = FPDFText_GetCharAngle(textPage, i);
            const int kind = FPDFText_GetCharType(textPage, i);
            const unsigned int code = FPDFText_GetUnicode(textPage, i);
            QPolygonF quad;
            const bool hasQuad = charQuad(i, &quad, nullptr);
            // Characters the engine generated have no glyph of their own on the page, so they
            // neither open a line nor widen it.
            if (hasQuad && angle >= 0.0 && kind != FPDF_TEXTCHAR_GENERATED) {
                if (!open) {
                    open = true;
                    line = ZoPDFTextLine();
                    line.first = i;
                    line.angle = angle;
                    upright = rotation(angle);
                    // rect lives in the frame turned by the line's own angle, where the text runs
                    // level; it becomes a page-space quad only when the line closes.
                    rect = upright.map(quad).boundingRect();
                } else {
                    rect = rect.united(upright.map(quad).boundingRect());
                }
            }
            // A generated space is passed over before the angle check, so it cannot split a line.
            // As the range's last character it must go on, or the open line would never be stored.
            if (kind == FPDF_TEXTCHAR_GENERATED && code == 32 && i != last)
                continue;
            // Also reached by the second half of a generated CR LF pair: the CR closed the line,
            // and the LF must not produce an empty one.
            if (!open)
                continue;
            // A line ends at a change of angle, a generated line break, a hyphen that splits a
            // word across lines, or the end of the range.
            const bool close = angleKey(angle) != angleKey(line.angle) ||
                               (kind == FPDF_TEXTCHAR_GENERATED && isLineBreak(code)) ||
                               kind == FPDF_TEXTCHAR_HYPHEN || i == last;
            if (!close)
                continue;
            const QTransform back = rotation(-line.angle);
            // The last index is inclusive and may be the line break itself: for "ab" with a
            // generated CR LF the line is 0 to 2, and index 3 belongs to no line.
            line.last = i;
            line.lineQuad = quadOf(rect, back);
            line.bounds = line.lineQuad.boundingRect();
            // The left strip ends where the line begins and the right one starts where it ends,
            // both at the line's height; charPositionAt uses them for points beside the text.
            line.leftMarginQuad = quadOf(QRectF(rect.left() - diagonal, rect.top(), diagonal, rect.height()), back);
            line.leftMarginBounds = line.leftMarginQuad.boundingRect();
            line.rightMarginQuad = quadOf(QRectF(rect.right(), rect.top(), diagonal, rect.height()), back);
            line.rightMarginBounds = line.rightMarginQuad.boundingRect();
            p_lines.append(line);
            open = false;
        }
    }
}

void ZoPDFPageText::selectInRect(const QRectF &p_rect, bool p_extendToTextObjects)
{
    QMutexLocker locker(engineLock());
    ranges.clear();
    selectionStale = true;
    const int count = charCount();
    const QPolygonF area(p_rect);
    for (const ZoPDFTextLine &line : lines()) {
        if (!line.bounds.intersects(p_rect) || !line.lineQuad.intersects(area))
            continue;
        // Adjoining hits share one range. If characters 3, 4, 5 and 7 touch the rectangle and 6
        // does not, the ranges are 3 to 5 and 7 to 7. The flag starts anew for each line, so a
        // range does not run across lines.
        bool run = false;
        const int last = std::min(line.last, count - 1);
        for (int i = std::max(line.first, 0); i <= last; ++i) {
            QPolygonF quad;
            QRectF bounds;
            // Skipped characters leave the flag alone, so a generated space between two hit words
            // ends up inside their range instead of splitting it.
            if (isGenerated(i) || !charQuad(i, &quad, &bounds) || !bounds.isValid())
                continue;
            if (bounds.intersects(p_rect) && quad.intersects(area)) {
                if (!run)
                    ranges.append(Range(i, i));
                run = true;
                ranges.last().second = i;
            } else {
                run = false;
            }
        }
    }
    if (p_extendToTextObjects)
        extendSelectionToTextObjects();
}

// Selects p_first to p_last, both inclusive; a p_last below p_first leaves nothing selected. The
// indexes are stored as given, and buildLines clips them to the text later. When the text is not
// loaded the old selection stays.
void ZoPDFPageText::setSelection(int p_first, int p_last, bool p_extendToTextObjects)
{
    if (textStatus != StatusLoaded)
        return;
    QMutexLocker locker(engineLock());
    ranges.clear();
    if (p_last >= p_first)
        ranges.append(Range(p_first, p_last));
    if (p_extendToTextObjects)
        extendSelectionToTextObjects();
    selectionStale = true;
}

void ZoPDFPageText::selectAll()
{
    if (textStatus != StatusLoaded)
        return;
    QMutexLocker locker(engineLock());
    // On a page without characters this is the range 0 to -1, from which no line is built.
    ranges = {Range(0, charCount() - 1)};
    selectionStale = true;
}

void ZoPDFPageText::clearSelection()
{
    // Needs no lock because no engine call is made. The old lines stay in memory until
    // selectionLines rebuilds them.
    ranges.clear();
    selectionStale = true;
}

// Widens each range to whole text objects at both ends. If characters 10 to 19 come from one
// object, a selection of 12 to 14 becomes 10 to 19. An end whose character has no text object
// stays where it is.
void ZoPDFPageText::extendSelectionToTextObjects()
{
    QMutexLocker locker(engineLock());
    const int count = charCount();
    for (Range &range : ranges) {
        if (FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(textPage, range.first)) {
            while (range.first > 0 && FPDFText_GetCharTextObject(textPage, range.first - 1) == object)
                --range.first;
        }
        if (FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(textPage, range.second)) {
            while (range.second + 1 < count && FPDFText_GetCharTextObject(textPage, range.second + 1) == object)
                ++range.second;
        }
    }
    // Two ranges inside the same object have both grown to its limits and now overlap.
    mergeSelectionRanges();
    selectionStale = true;
}

// Joins ranges that share a character: 0 to 5 and 5 to 9 become 0 to 9, while 0 to 4 and 5 to 9
// stay apart. The starts and the ends must already be in rising order, because a later range's end
// simply replaces the current one.
void ZoPDFPageText::mergeSelectionRanges()
{
    if (ranges.isEmpty())
        return;
    QList<Range> merged;
    Range current = ranges.first();
    for (int i = 1; i < ranges.size(); ++i) {
        const Range &range = ranges.at(i);
        if (range.first > current.second) {
            merged.append(current);
            current = range;
        } else {
            current.second = range.second;
        }
    }
    merged.append(current);
    ranges = merged;
}

// The first selected index, or -1 without a selection. Characters between this and selectionEnd
// need not all be selected, since there may be gaps between ranges.
int ZoPDFPageText::selectionStart() const
{
    return ranges.isEmpty() ? -1 : ranges.first().first;
}

int ZoPDFPageText::selectionEnd() const
{
    return ranges.isEmpty() ? -1 : ranges.last().second;
}

// The reference is to a member that is rebuilt in place, so its contents change on the first call
// after the selection has changed.
const ZoPDFPageText::Lines &ZoPDFPageText::selectionLines()
{
    if (selectionStale) {
        selectionStale = false;
        buildLines(ranges, selLines);
    }
    return selLines;
}

bool ZoPDFPageText::selectionContains(const QPointF &p_point)
{
    for (const ZoPDFTextLine &line : selectionLines()) {
        if (quadContains(line.bounds, line.lineQuad, p_point))
            return true;
    }
    return false;
}

bool ZoPDFPageText::textContains(const QPointF &p_point) const
{
    for (const ZoPDFTextLine &line : lines()) {
        if (quadContains(line.bounds, line.lineQuad, p_point))
            return true;
    }
    return false;
}

// Appends to p_out without clearing it first.
void ZoPDFPageText::selectedText(QByteArray &p_out)
{
    linesText(selectionLines(), p_out);
}

// Writes the lines as raw UTF-16 units in the machine's byte order, two bytes each, with no
// terminator: on a little-endian machine "A" becomes the bytes 0x41 0x00. Lines selected from one
// printed line in separate pieces are also parted by a line feed.
void ZoPDFPageText::linesText(const Lines &p_lines, QByteArray &p_out) const
{
    if (textStatus != StatusLoaded)
        return;
    QMutexLocker locker(engineLock());
    const int count = charCount();
    auto append = [&p_out](ushort p_unit) { p_out.append(reinterpret_cast<const char *>(&p_unit), sizeof p_unit); };
    for (int n = 0; n < p_lines.size(); ++n) {
        const ZoPDFTextLine &line = p_lines.at(n);
        const int last = std::min(line.last, count - 1);
        for (int i = std::max(line.first, 0); i <= last; ++i) {
            const unsigned int code = FPDFText_GetUnicode(textPage, i);
            switch (FPDFText_GetCharType(textPage, i)) {
            case FPDF_TEXTCHAR_NORMAL:
            case 4:
                if (code != 0)
                    append(static_cast<ushort>(code));
                break;
            case FPDF_TEXTCHAR_GENERATED:
                // A generated line break reads as nothing: lines are joined by one line feed.
                if (code == 32)
                    append(32);
                break;
            case FPDF_TEXTCHAR_HYPHEN:
                // Written as a plain hyphen whatever code the engine reports; the line feed
                // follows it, so the split word is not joined again.
                append('-');
                break;
            default:
                break;
            }
        }
        if (n + 1 < p_lines.size())
            append(10);
    }
}

// Makes one annotation for the whole selection, with one quad per line. Nothing is appended when
// the selection is empty or the annotation cannot be created.
void ZoPDFPageText::createAnnotationsFromSelection(int p_kind, QList<AnnotationOnPage> &p_out, const QColor &p_color)
{
    if (p_kind < SelectionHighlight || p_kind > SelectionLink || !page || !page->document() ||
        !page->enginePage() || textStatus != StatusLoaded)
        return;
    QMutexLocker locker(engineLock());
    FPDF_DOCUMENT document = page->document()->engineDocument();
    if (!document)
        return;
    const Lines &lines = selectionLines();
    if (lines.isEmpty())
        return;
    QRectF rect;
    QVector<FS_QUADPOINTSF> quads;
    for (const ZoPDFTextLine &line : lines) {
        const QPolygonF &quad = line.lineQuad;
        if (quad.size() < 4)
            continue;
        rect = rect.isValid() ? rect.united(line.bounds) : line.bounds;
        // Upper left, upper right, lower left, lower right of the line in a y-up page.
        FS_QUADPOINTSF points;
        // The line quad's "bottom" corners have the larger y, which is the upper side on a y-up
        // page. A line from x 10 to 60 and y 700 to 712 gives (10,712), (60,712), (10,700),
        // (60,700).
        points.x1 = static_cast<float>(quad.at(3).x());
        points.y1 = static_cast<float>(quad.at(3).y());
        points.x2 = static_cast<float>(quad.at(2).x());
        points.y2 = static_cast<float>(quad.at(2).y());
        points.x3 = static_cast<float>(quad.at(0).x());
        points.y3 = static_cast<float>(quad.at(0).y());
        points.x4 = static_cast<float>(quad.at(1).x());
        points.y4 = static_cast<float>(quad.at(1).y());
        quads.append(points);
    }
    if (quads.isEmpty())
        return;
    FS_RECTF bounds;
    bounds.left = static_cast<float>(rect.left());
    // The engine's rectangle has its top at the larger y, the reverse of QRectF.
    bounds.top = static_cast<float>(std::max(rect.top(), rect.bottom()));
    bounds.right = static_cast<float>(rect.right());
    bounds.bottom = static_cast<float>(std::min(rect.top(), rect.bottom()));
    const int pageIndex = page->index();
    FPDF_ZOANNOTATION annotation =
        p_kind == SelectionLink
            ? ZoPDFAnnotationHelper::createLink(document, pageIndex, &bounds, quads)
            : ZoPDFAnnotationHelper::createTextMarkup(document, pageIndex, p_kind - 1, &bounds, quads, p_color);
    // The annotation handle is passed on open, with its page index; nothing here closes it.
    if (annotation)
        p_out.append(AnnotationOnPage(annotation, pageIndex));
}

// Replaces the previous hit. A p_last below p_first, such as 0 and -1, leaves no lines and so
// removes the hit.
void ZoPDFPageText::setSearchHit(int p_first, int p_last)
{
    buildLines({Range(p_first, p_last)}, searchHitLines);
}

QRectF ZoPDFPageText::searchHitBounds() const
{
    QRectF bounds;
    // Joins the boxes of a hit that spans several lines; the result is a null rectangle when there
    // is no hit.
    for (const ZoPDFTextLine &line : searchHitLines)
        bounds = bounds.isNull() ? line.bounds : bounds.united(line.bounds);
    return bounds;
}

// --- caret and word navigation ---

bool ZoPDFPageText::isGenerated(int p_index) const
{
    // Takes no lock and checks no status: the caller holds the engine lock and has a loaded text
    // page.
    return FPDFText_GetCharType(textPage, p_index) == FPDF_TEXTCHAR_GENERATED;
}

bool ZoPDFPageText::isSeparator(int p_index) const
{
    if (isGenerated(p_index))
        return true;
    const unsigned int code = FPDFText_GetUnicode(textPage, p_index);
    // Tab, line feed, carriage return and space. Punctuation is not among them, so "end," counts
    // as one word with its comma.
    return code == 9 || code == 10 || code == 13 || code == 32;
}

// Projects the point onto the quad's reading direction and returns the index plus the fraction
// covered. For character 7 between x 100 and 110, a point at x 104 gives 7.4 and one at x 130
// gives 7.99999. A quad without width gives the plain index.
double ZoPDFPageText::positionInQuad(int p_index, const QPolygonF &p_quad, const QPointF &p_point) const
{
    const QPointF along = p_quad.at(1) - p_quad.at(0);
    const double length = std::sqrt(along.x() * along.x() + along.y() * along.y());
    double fraction = 0.0;
    if (length > 0.0) {
        const QPointF offset = p_point - p_quad.at(0);
        fraction = (offset.x() * along.x() + offset.y() * along.y()) / (length * length);
    }
    return p_index + std::clamp(fraction, 0.0, RightEdge);
}

// Returns -1 for a line that holds nothing but generated characters; callers must test for it
// before using the index.
int ZoPDFPageText::firstRealChar(const ZoPDFTextLine &p_line, int p_count) const
{
    for (int i = std::max(p_line.first, 0); i < p_count && i <= p_line.last; ++i) {
        if (!isGenerated(i))
            return i;
    }
    return -1;
}

int ZoPDFPageText::lastRealChar(const ZoPDFTextLine &p_line, int p_count) const
{
    for (int i = std::min(p_line.last, p_count - 1); i >= std::max(p_line.first, 0); --i) {
        if (!isGenerated(i))
            return i;
    }
    return -1;
}

// Finds the caret position under a point, or -1. A line containing the point is tried first. With
// p_nearest, a gap between its characters resolves to the character whose centre is closest; with
// p_margins, a point beside the text resolves to the start or end of a line.
double ZoPDFPageText::charPositionAt(const QPointF &p_point, bool p_nearest, bool p_margins) const
{
    if (textStatus != StatusLoaded)
        return -1.0;
    QMutexLocker locker(engineLock());
    const int count = charCount();
    for (const ZoPDFTextLine &line : lines()) {
        if (!quadContains(line.bounds, line.lineQuad, p_point))
            continue;
        double best = FarAway;
        double result = -1.0;
        for (int i = std::max(line.first, 0); i < count && i <= line.last; ++i) {
            QPolygonF quad;
            QRectF bounds;
            if (isGenerated(i) || !charQuad(i, &quad, &bounds))
                continue;
            if (quadContains(bounds, quad, p_point))
                return positionInQuad(i, quad, p_point);
            if (!p_nearest)
                continue;
            const QPointF centre = (quad.at(0) + quad.at(1) + quad.at(2) + quad.at(3)) / 4.0;
            const double d = distance(centre, p_point);
            if (d < best) {
                best = d;
                result = positionInQuad(i, quad, p_point);
            }
        }
        // The first line that contains the point decides, even with -1; margins are only for
        // points outside all lines.
        return result;
    }
    if (!p_margins)
        return -1.0;
    double best = FarAway;
    double result = -1.0;
    for (const ZoPDFTextLine &line : lines()) {
        if (quadContains(line.leftMarginBounds, line.leftMarginQuad, p_point)) {
            // The middle of the strip's side that touches the text. A point between two columns
            // can lie in the right margin of one line and the left margin of another, and the
            // closer text wins.
            const QPointF edge = (line.leftMarginQuad.at(1) + line.leftMarginQuad.at(2)) / 2.0;
            const double d = distance(edge, p_point);
            const int first = firstRealChar(line, count);
            if (d < best && first >= 0) {
                best = d;
                result = first;
            }
        } else if (quadContains(line.rightMarginBounds, line.rightMarginQuad, p_point)) {
            const QPointF edge = (line.rightMarginQuad.at(0) + line.rightMarginQuad.at(3)) / 2.0;
            const double d = distance(edge, p_point);
            const int last = lastRealChar(line, count);
            if (d < best && last >= 0) {
                best = d;
                result = last + RightEdge;
            }
        }
    }
    return result;
}

// Shared entry check of the caret moves: returns the character count, or -1 if the position cannot
// be moved from. Clearing p_end first lets callers tell a failure (-1 and false) from reaching the
// end of the text (-1 and true).
int ZoPDFPageText::moveStart(double p_pos, bool *p_end) const
{
    if (p_end)
        *p_end = false;
    if (textStatus != StatusLoaded)
        return -1;
    const int count = charCount();
    return p_pos < 0.0 || p_pos >= count ? -1 : count;
}

double ZoPDFPageText::nextCharPosition(double p_pos, bool *p_end) const
{
    QMutexLocker locker(engineLock());
    const int count = moveStart(p_pos, p_end);
    if (count < 0)
        return -1.0;
    const double c = std::floor(p_pos);
    // From the left half the caret first goes to the right side of the same character: 4.2 becomes
    // 4.99999.
    if (p_pos - c <= 0.5)
        return c + RightEdge;
    // From the right half it keeps its fraction and moves one character on: 4.99999 becomes
    // 5.99999. If character 5 is generated, it goes to 6.0, the left side of the next one.
    double pos = p_pos + 1.0;
    while (pos < count) {
        const int k = static_cast<int>(std::floor(pos));
        if (!isGenerated(k))
            return pos;
        pos = k + 1;
    }
    if (p_end)
        *p_end = true;
    return -1.0;
}

double ZoPDFPageText::previousCharPosition(double p_pos, bool *p_end) const
{
    QMutexLocker locker(engineLock());
    const int count = moveStart(p_pos, p_end);
    if (count < 0)
        return -1.0;
    const double c = std::floor(p_pos);
    // The mirror of nextCharPosition: 4.99999 becomes 4.0, and from there the next step gives 3.0.
    if (p_pos - c > 0.5)
        return c;
    double pos = p_pos - 1.0;
    while (pos >= 0.0) {
        const int k = static_cast<int>(std::floor(pos));
        if (!isGenerated(k))
            return pos;
        // Lands on the right side of the character before the generated one. For k = 0 this is
        // below zero, which ends the loop and reports the end.
        pos = k - 1 + RightEdge;
    }
    if (p_end)
        *p_end = true;
    return -1.0;
}

double ZoPDFPageText::nextWordPosition(double p_pos, bool *p_end) const
{
    QMutexLocker locker(engineLock());
    const int count = moveStart(p_pos, p_end);
    if (count < 0)
        return -1.0;
    // Rounding treats a caret on the right side of a character as standing before the next one:
    // 4.99999 counts as 5.
    int i = qRound(p_pos);
    if (i == count) {
        if (p_end)
            *p_end = true;
        return -1.0;
    }
    while (i < count && !isSeparator(i))
        ++i;
    while (i < count && isSeparator(i))
        ++i;
    // In "ab cd", 0 moves to 3, the start of "cd"; from 3 there is no further word, so the caret
    // goes to 4.99999. Another call rounds that to 5, the count, and reports the end.
    return i < count ? i : count - 0.00001;
}

double ZoPDFPageText::previousWordPosition(double p_pos, bool *p_end) const
{
    QMutexLocker locker(engineLock());
    const int count = moveStart(p_pos, p_end);
    if (count < 0)
        return -1.0;
    const int n = qRound(p_pos);
    if (n == 0) {
        if (p_end)
            *p_end = true;
        return -1.0;
    }
    // Steps back over separators, then over the word before them. In "ab cd", 4.99999 gives 3, 3
    // gives 0, and 0 reports the end.
    int i = n - 1;
    while (i >= 0 && isSeparator(i))
        --i;
    while (i >= 0 && !isSeparator(i))
        --i;
    return i + 1;
}

// Returns -1 for characters outside the lines, such as the second half of a line break; callers
// must not use that as an index.
int ZoPDFPageText::lineOf(int p_index) const
{
    const Lines &all = lines();
    for (int n = 0; n < all.size(); ++n) {
        if (all.at(n).first <= p_index && p_index <= all.at(n).last)
            return n;
    }
    return -1;
}

// Where the caret lands on the neighbouring line p_lineIndex: straight across from the caret
// when the two lines run roughly the same way, else -1.
double ZoPDFPageText::positionOnLine(int p_lineIndex, double p_pos) const
{
    // The caret's character must lie on a line, which positionBelow and positionAbove check before
    // calling.
    const ZoPDFTextLine &from = lines().at(lineOf(static_cast<int>(std::floor(p_pos))));
    const ZoPDFTextLine &to = lines().at(p_lineIndex);
    double difference = std::fmod(std::fabs(from.angle - to.angle), 2.0 * M_PI);
    // Takes the shorter way round: 355 and 5 degrees differ by 350, which becomes 10 and passes
    // the limit of 20 below.
    if (difference > M_PI)
        difference = 2.0 * M_PI - difference;
    QLineF caret;
    if (difference * 180.0 / M_PI >= 20.0 || !caretLine(p_pos, &caret))
        return -1.0;
    // Runs through the middle of the target line, from its left side to its right side.
    const QLineF middle((to.lineQuad.at(0) + to.lineQuad.at(3)) / 2.0, (to.lineQuad.at(1) + to.lineQuad.at(2)) / 2.0);
    QPointF meeting;
    // Both lines count as endless here, so the short caret line is prolonged until it meets the
    // neighbour; only parallel lines fail.
    if (caret.intersects(middle, &meeting) == QLineF::NoIntersection)
        return -1.0;
    // On a shorter neighbour the meeting point lies beyond its text, and the margin strips then
    // give the end of that line.
    return charPositionAt(meeting, true, true);
}

// Moves to the next line in text order, which need not be the one printed below, as at the foot of
// a column. -1 with p_end set means the caret was on the last line.
double ZoPDFPageText::positionBelow(double p_pos, bool *p_end) const
{
    if (p_end)
        *p_end = false;
    if (textStatus != StatusLoaded)
        return -1.0;
    QMutexLocker locker(engineLock());
    const int n = p_pos < 0.0 ? -1 : lineOf(static_cast<int>(std::floor(p_pos)));
    if (n < 0)
        return -1.0;
    if (n == lines().size() - 1) {
        if (p_end)
            *p_end = true;
        return -1.0;
    }
    const double across = positionOnLine(n + 1, p_pos);
    if (across >= 0.0)
        return across;
    // When going straight across fails, the caret goes to the start of the next line.
    const int first = firstRealChar(lines().at(n + 1), charCount());
    return first >= 0 ? first : -1.0;
}

double ZoPDFPageText::positionAbove(double p_pos, bool *p_end) const
{
    if (p_end)
        *p_end = false;
    if (textStatus != StatusLoaded)
        return -1.0;
    QMutexLocker locker(engineLock());
    const int n = p_pos < 0.0 ? -1 : lineOf(static_cast<int>(std::floor(p_pos)));
    if (n < 0)
        return -1.0;
    if (n == 0) {
        if (p_end)
            *p_end = true;
        return -1.0;
    }
    const double across = positionOnLine(n - 1, p_pos);
    if (across >= 0.0)
        return across;
    // The fallback upwards is the end of the previous line, so the caret still moves back through
    // the text.
    const int last = lastRealChar(lines().at(n - 1), charCount());
    return last >= 0 ? last + RightEdge : -1.0;
}

bool ZoPDFPageText::caretLine(double p_pos, QLineF *p_line) const
{
    if (textStatus != StatusLoaded)
        return false;
    QMutexLocker locker(engineLock());
    if (p_pos < 0.0 || p_pos > charCount())
        return false;
    const double c = std::floor(p_pos);
    QPolygonF quad;
    if (!charQuad(static_cast<int>(c), &quad, nullptr))
        return false;
    // The left half of a character puts the caret on its left side and the right half on its right
    // side: 4.3 is drawn before character 4, 4.5 after it.
    const QLineF line = p_pos - c < 0.5 ? QLineF(quad.at(0), quad.at(3)) : QLineF(quad.at(1), quad.at(2));
    if (p_line)
        *p_line = line;
    return true;
}

// Gives the caret positions at both ends of the word around p_pos. In "ab cd", 3.6 gives 3 and
// 4.99999. On a separator it returns false and leaves the outputs as they were; either output may
// be null.
bool ZoPDFPageText::wordRangeAt(double p_pos, double *p_first, double *p_last) const
{
    if (textStatus != StatusLoaded)
        return false;
    QMutexLocker locker(engineLock());
    const int count = charCount();
    if (p_pos < 0.0 || p_pos >= count)
        return false;
    const int n = static_cast<int>(std::floor(p_pos));
    if (isSeparator(n))
        return false;
    int first = n;
    while (first > 0 && !isSeparator(first - 1))
        --first;
    int end = n;
    while (end < count && !isSeparator(end))
        ++end;
    if (p_first)
        *p_first = first;
    if (p_last)
        *p_last = end - 1 + RightEdge;
    return true;
}

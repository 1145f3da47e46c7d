// Annotation geometry: the rectangle and the appearance box that follows it, ink strokes,
// lines and their endings, polygon and polyline vertices, quadrilaterals.
#include "engine_ext/annot_support.h"
#include "engine_ext/fpdf_zoannot.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// `LE` names, indexed by the line-ending number.
const char *const LineEndingNames[] = {"None",        "Square",       "Circle",        "Diamond", "OpenArrow",
                                       "ClosedArrow", "ROpenArrow",   "RClosedArrow",  "Butt",    "Slash"};

// Taken from the table, so the range checks and the name search follow when an entry is added. The
// order of the names must keep matching the line-ending numbers.
constexpr int LineEndingCount = static_cast<int>(sizeof(LineEndingNames) / sizeof(LineEndingNames[0]));

// Counts above this cannot be indexed by int.
constexpr size_t MaxCount = static_cast<size_t>(INT_MAX);

bool isPolySubtype(int p_subtype)
{
    return p_subtype == FPDF_ANNOT_POLYGON || p_subtype == FPDF_ANNOT_POLYLINE;
}

// The range test relies on the text-markup constants being numbered consecutively from highlight
// to strikeout.
bool isQuadSubtype(int p_subtype)
{
    return p_subtype == FPDF_ANNOT_LINK || (p_subtype >= FPDF_ANNOT_HIGHLIGHT && p_subtype <= FPDF_ANNOT_STRIKEOUT);
}

// Takes the test as a function pointer so that one helper serves single subtypes, such as ink, and
// groups, such as polygon with polyline.
bool hasSubtype(fz_context *p_ctx, pdf_obj *p_annot, bool (*p_accept)(int))
{
    return p_accept(zo_annot_subtype(p_ctx, p_annot));
}

bool isInk(int p_subtype)
{
    return p_subtype == FPDF_ANNOT_INK;
}

bool isLine(int p_subtype)
{
    return p_subtype == FPDF_ANNOT_LINE;
}

// `Rect` := the box; then the normal appearance's box follows when the new rectangle holds
// it. Links and text markups are drawn from their quadrilaterals, so their boxes stay.
void setRect(fz_context *p_ctx, pdf_obj *p_annot, ZoAnnotBox p_box)
{
    zo_annot_put_box(p_ctx, p_annot, "Rect", p_box);
    const int subtype = zo_annot_subtype(p_ctx, p_annot);
    // These are the subtypes isQuadSubtype() accepts. Their appearance box is widened by
    // FPDFZoAnnot_SetQuadPoints instead.
    if (subtype != FPDF_ANNOT_LINK && !(subtype >= FPDF_ANNOT_HIGHLIGHT && subtype <= FPDF_ANNOT_STRIKEOUT))
        zo_annot_widen_appearance_box(p_ctx, p_annot, p_box);
}

// The lookup's result is ignored on purpose: `value` starts at 0 so that a damaged entry reads as
// 0 and the positions of the points after it do not shift.
float numberOrZero(fz_context *p_ctx, pdf_obj *p_array, int p_index)
{
    float value = 0;
    zo_annot_number_at(p_ctx, p_array, p_index, &value);
    return value;
}

// Coordinates are stored flat as x, y, x, y, so point 3 sits in entries 6 and 7. The caller must
// supply room for p_count points.
void readPoints(fz_context *p_ctx, pdf_obj *p_array, int p_count, FS_POINTF *p_points)
{
    for (int index = 0; index < p_count; ++index) {
        p_points[index].x = numberOrZero(p_ctx, p_array, 2 * index);
        p_points[index].y = numberOrZero(p_ctx, p_array, 2 * index + 1);
    }
}

// Replaces entries that already exist and never lengthens the array. Callers pass half the array's
// length as the count, which keeps every index inside it.
void overwritePoints(fz_context *p_ctx, pdf_obj *p_array, int p_count, const FS_POINTF *p_points)
{
    for (int index = 0; index < p_count; ++index) {
        zo_annot_put_number(p_ctx, p_array, 2 * index, p_points[index].x);
        zo_annot_put_number(p_ctx, p_array, 2 * index + 1, p_points[index].y);
    }
}

// Adds two entries per point at the end and leaves earlier ones alone. Marking the annotation as
// changed is left to the caller.
void appendPoints(fz_context *p_ctx, pdf_obj *p_array, const FS_POINTF *p_points, size_t p_count)
{
    for (size_t index = 0; index < p_count; ++index) {
        pdf_array_push_real(p_ctx, p_array, p_points[index].x);
        pdf_array_push_real(p_ctx, p_array, p_points[index].y);
    }
}

// Null separates a missing or mistyped entry from an empty array, which a length of 0 alone could
// not do; the line and line-ending setters depend on that. The array is borrowed from p_dict.
pdf_obj *arrayValue(fz_context *p_ctx, pdf_obj *p_dict, const char *p_key)
{
    pdf_obj *array = pdf_dict_gets(p_ctx, p_dict, p_key);
    return pdf_is_array(p_ctx, array) ? pdf_resolve_indirect_chain(p_ctx, array) : nullptr;
}

// The array under p_key of an annotation whose subtype p_accept takes; null for other
// subtypes and when the entry is no array.
pdf_obj *arrayOf(fz_context *p_ctx, pdf_obj *p_annot, bool (*p_accept)(int), const char *p_key)
{
    return hasSubtype(p_ctx, p_annot, p_accept) ? arrayValue(p_ctx, p_annot, p_key) : nullptr;
}

// Stroke p_stroke of an ink annotation's `InkList` when both exist and are arrays.
pdf_obj *inkStroke(fz_context *p_ctx, pdf_obj *p_annot, int p_stroke)
{
    pdf_obj *inkList = arrayOf(p_ctx, p_annot, isInk, "InkList");
    // The index is checked against the list as it is in the file, so callers may pass any number
    // and get null for one out of range.
    if (!inkList || p_stroke < 0 || p_stroke >= pdf_array_len(p_ctx, inkList))
        return nullptr;
    pdf_obj *stroke = pdf_array_get(p_ctx, inkList, p_stroke);
    return pdf_is_array(p_ctx, stroke) ? pdf_resolve_indirect_chain(p_ctx, stroke) : nullptr;
}

// Inverse of the table: the position of the matching name is its number. Matching is
// case-sensitive, and an unknown name or a value that is no name reads as no ending.
int lineEndingNumber(fz_context *p_ctx, pdf_obj *p_name)
{
    if (!pdf_is_name(p_ctx, p_name))
        return FPDFZOANNOT_LE_NONE;
    const char *name = pdf_to_name(p_ctx, p_name);
    for (int number = 0; number < LineEndingCount; ++number) {
        if (!std::strcmp(name, LineEndingNames[number]))
            return number;
    }
    return FPDFZOANNOT_LE_NONE;
}

// Writes both `LE` entries for the subtypes p_accept takes. Lines and polygons or polylines share
// this body through different tests.
FPDF_BOOL setLineEndings(FPDF_ZOANNOTATION p_annot, int p_start, int p_end, bool (*p_accept)(int))
{
    // The table has ten entries; other numbers have no name to write.
    if (!p_annot || p_start < 0 || p_start >= LineEndingCount || p_end < 0 || p_end >= LineEndingCount)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (!hasSubtype(ctx, annot, p_accept))
            return 0;
        pdf_obj *endings = arrayValue(ctx, annot, "LE");
        // -1 marks a missing array. Arrays of 0 to 2 entries are updated in place; a missing or
        // longer one is replaced by a fresh pair.
        const int length = endings ? pdf_array_len(ctx, endings) : -1;
        if (length < 0 || length > 2) {
            // The array is created for the document the annotation belongs to.
            endings = pdf_new_array(ctx, pdf_get_bound_document(ctx, annot), 2);
            // The dictionary takes over the reference before the names are pushed. If a push
            // throws, the array is already owned and does not leak, and `endings` stays usable
            // because the annotation holds it.
            pdf_dict_puts_drop(ctx, annot, "LE", endings);
            pdf_array_push_name(ctx, endings, LineEndingNames[p_start]);
            pdf_array_push_name(ctx, endings, LineEndingNames[p_end]);
        } else {
            pdf_obj *start = pdf_new_name(ctx, LineEndingNames[p_start]);
            // Overwrites where an entry exists and appends where it does not. With length 1 the
            // start is replaced and the end pushed; with length 0 both are pushed. The start must
            // go first, or a pushed end would land at index 0.
            if (length >= 1)
                pdf_array_put_drop(ctx, endings, 0, start);
            else
                pdf_array_push_drop(ctx, endings, start);
            pdf_obj *end = pdf_new_name(ctx, LineEndingNames[p_end]);
            // `length` is the count from before the start was written, so 2 is the only case with
            // an old end to replace. Both drop calls take over the new name's reference.
            if (length == 2)
                pdf_array_put_drop(ctx, endings, 1, end);
            else
                pdf_array_push_drop(ctx, endings, end);
        }
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

// For an accepted subtype this succeeds even without `LE`, reporting no ending on either side. For
// other subtypes the outputs are not touched.
FPDF_BOOL getLineEndings(FPDF_ZOANNOTATION p_annot, int *p_start, int *p_end, bool (*p_accept)(int))
{
    if (!p_annot || !p_start || !p_end)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (!hasSubtype(ctx, annot, p_accept))
            return 0;
        *p_start = FPDFZOANNOT_LE_NONE;
        *p_end = FPDFZOANNOT_LE_NONE;
        pdf_obj *endings = arrayValue(ctx, annot, "LE");
        const int length = endings ? pdf_array_len(ctx, endings) : 0;
        // A one-entry array supplies only the start; entries past the second are ignored.
        if (length >= 1)
            *p_start = lineEndingNumber(ctx, pdf_array_get(ctx, endings, 0));
        if (length >= 2)
            *p_end = lineEndingNumber(ctx, pdf_array_get(ctx, endings, 1));
        return 1;
    });
}

} // namespace

extern "C" {

FPDF_BOOL FPDFZoAnnot_GetRect(FPDF_ZOANNOTATION p_annot, FS_RECTF *p_rect)
{
    if (!p_annot || !p_rect)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        // Preset to zeros, and the outcome of the read is not checked, so the call returns 1
        // whether or not the annotation has a `Rect`.
        ZoAnnotBox box = {0, 0, 0, 0};
        zo_annot_read_box(ctx, pdf_dict_get(ctx, zo_obj(p_annot), PDF_NAME(Rect)), &box);
        p_rect->left = box.left;
        p_rect->bottom = box.bottom;
        p_rect->right = box.right;
        p_rect->top = box.top;
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_SetRect(FPDF_ZOANNOTATION p_annot, const FS_RECTF *p_rect)
{
    if (!p_annot || !p_rect)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        setRect(ctx, annot, {p_rect->left, p_rect->bottom, p_rect->right, p_rect->top});
        // A pop-up is dragged with a write at every mouse move; the page's contents stay
        // recorded.
        zo_annot_entries_changed(ctx, annot);
        return 1;
    });
}

// Goes through FPDFZoAnnot_SetRect, so the null check, the appearance handling and the change
// notice are the same as for any other rectangle.
FPDF_BOOL FPDFZoAnnot_ClearRect(FPDF_ZOANNOTATION p_annot)
{
    const FS_RECTF empty = {0, 0, 0, 0};
    return FPDFZoAnnot_SetRect(p_annot, &empty);
}

// Returns the new stroke's index, which the other ink calls take as p_stroke, or -1 when it is
// refused. `Rect` is not adjusted; FPDFZoAnnot_UpdateInkRect does that.
int FPDFZoAnnot_AddInkStroke(FPDF_ZOANNOTATION p_annot, const FS_POINTF *p_points, size_t p_count)
{
    if (!p_annot || !p_points || p_count == 0 || p_count > MaxCount)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> int {
        pdf_obj *annot = zo_obj(p_annot);
        if (!hasSubtype(ctx, annot, isInk))
            return -1;
        pdf_obj *existing = arrayValue(ctx, annot, "InkList");
        // The returned index is an int, so a list that is already at the int limit is refused
        // before anything is added.
        if (existing && pdf_array_len(ctx, existing) >= INT_MAX)
            return -1;
        pdf_obj *inkList = zo_annot_array_for(ctx, annot, "InkList");
        // Only a starting capacity, since the array grows as points are pushed. 300 points ask for
        // 600 entries, 1000 points for 1024; the cap also keeps the cast to int in range for huge
        // counts.
        pdf_obj *stroke = pdf_array_push_array(ctx, inkList, static_cast<int>(std::min<size_t>(2 * p_count, 1024)));
        appendPoints(ctx, stroke, p_points, p_count);
        zo_annot_entries_changed(ctx, annot);
        // The stroke was pushed last, so its index is the new length minus one.
        return pdf_array_len(ctx, inkList) - 1;
    });
}

// Empties the list but keeps the `InkList` entry. Returns 0 when there is no list, and 1 when the
// list was already empty.
FPDF_BOOL FPDFZoAnnot_ClearInkList(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *inkList = arrayOf(ctx, annot, isInk, "InkList");
        if (!inkList)
            return 0;
        zo_annot_array_clear(ctx, inkList);
        zo_annot_entries_changed(ctx, annot);
        return 1;
    });
}

// Extends an existing stroke and never creates one: an index without a stroke array returns 0. As
// with adding a stroke, `Rect` stays as it was.
FPDF_BOOL FPDFZoAnnot_AppendInkStrokePoints(FPDF_ZOANNOTATION p_annot, int p_stroke, const FS_POINTF *p_points,
                                            size_t p_count)
{
    if (!p_annot || !p_points || p_count == 0 || p_count > MaxCount || p_stroke < 0)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *stroke = inkStroke(ctx, annot, p_stroke);
        if (!stroke)
            return 0;
        appendPoints(ctx, stroke, p_points, p_count);
        zo_annot_entries_changed(ctx, annot);
        return 1;
    });
}

// Counts every entry of the list, including any that is not an array. An index below this count
// can therefore still be refused by the calls that go through inkStroke().
int FPDFZoAnnot_CountInkStrokes(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> int {
        return pdf_array_len(ctx, arrayOf(ctx, zo_obj(p_annot), isInk, "InkList"));
    });
}

int FPDFZoAnnot_CountInkStrokePoints(FPDF_ZOANNOTATION p_annot, int p_stroke)
{
    if (!p_annot)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> int {
        pdf_obj *stroke = inkStroke(ctx, zo_obj(p_annot), p_stroke);
        // Two entries make a point and an odd one at the end is ignored: 7 entries count as 3
        // points.
        return stroke ? pdf_array_len(ctx, stroke) / 2 : 0;
    });
}

// The buffer must hold as many points as FPDFZoAnnot_CountInkStrokePoints reports for the stroke;
// there is no size argument to check against.
FPDF_BOOL FPDFZoAnnot_GetInkStrokePoints(FPDF_ZOANNOTATION p_annot, int p_stroke, FS_POINTF *p_points)
{
    if (!p_annot || !p_points)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *stroke = inkStroke(ctx, zo_obj(p_annot), p_stroke);
        if (!stroke)
            return 0;
        readPoints(ctx, stroke, pdf_array_len(ctx, stroke) / 2, p_points);
        return 1;
    });
}

// Moves the points of a stroke without changing their number. p_points is read for as many points
// as the stroke already has, so it must supply them all.
FPDF_BOOL FPDFZoAnnot_SetInkStrokePoints(FPDF_ZOANNOTATION p_annot, int p_stroke, const FS_POINTF *p_points)
{
    if (!p_annot || !p_points)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *stroke = inkStroke(ctx, annot, p_stroke);
        if (!stroke)
            return 0;
        overwritePoints(ctx, stroke, pdf_array_len(ctx, stroke) / 2, p_points);
        zo_annot_entries_changed(ctx, annot);
        return 1;
    });
}

// Recomputes `Rect` from the ink itself: the bounds of all readable points, widened by half the
// border width on each side.
FPDF_BOOL FPDFZoAnnot_UpdateInkRect(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (!hasSubtype(ctx, annot, isInk))
            return 0;
        // Emptied first, so the early returns below leave a zero rectangle instead of one that
        // fitted earlier strokes.
        setRect(ctx, annot, {0, 0, 0, 0});
        zo_annot_entries_changed(ctx, annot);
        const float width = zo_annot_border_width(ctx, annot);
        // A negative width would shrink the box instead of padding it. The call still reports
        // success, with the rectangle left empty.
        if (width < 0)
            return 1;
        pdf_obj *inkList = arrayValue(ctx, annot, "InkList");
        // A missing list has length 0, so the loop is skipped and `found` stays false.
        const int strokes = pdf_array_len(ctx, inkList);
        bool found = false;
        ZoAnnotBox bounds = {0, 0, 0, 0};
        for (int strokeIndex = 0; strokeIndex < strokes; ++strokeIndex) {
            pdf_obj *stroke = pdf_array_get(ctx, inkList, strokeIndex);
            if (!pdf_is_array(ctx, stroke))
                continue;
            const int points = pdf_array_len(ctx, stroke) / 2;
            for (int point = 0; point < points; ++point) {
                float x = 0;
                float y = 0;
                // A pair with an unreadable coordinate is left out. Reading it as 0, as
                // readPoints() does, would stretch the bounds toward the origin.
                if (!zo_annot_number_at(ctx, stroke, 2 * point, &x) || !zo_annot_number_at(ctx, stroke, 2 * point + 1, &y))
                    continue;
                // The first good point seeds the bounds. Starting from the zero box would pull the
                // origin into every result.
                if (!found) {
                    bounds = {x, y, x, y};
                    found = true;
                } else {
                    bounds.left = std::min(bounds.left, x);
                    bounds.bottom = std::min(bounds.bottom, y);
                    bounds.right = std::max(bounds.right, x);
                    bounds.top = std::max(bounds.top, y);
                }
            }
        }
        if (!found)
            return 1;
        // A stroke is painted half its width to either side of its path. Points (10, 20) and (30,
        // 50) with width 2 give the rectangle 9, 19, 31, 51.
        const float half = width / 2;
        setRect(ctx, annot, {bounds.left - half, bounds.bottom - half, bounds.right + half, bounds.top + half});
        return 1;
    });
}

// Needs four readable numbers in `L`; entries after the fourth are ignored.
FPDF_BOOL FPDFZoAnnot_GetLine(FPDF_ZOANNOTATION p_annot, FS_POINTF *p_start, FS_POINTF *p_end)
{
    if (!p_annot || !p_start || !p_end)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *line = arrayOf(ctx, zo_obj(p_annot), isLine, "L");
        float values[4];
        if (!line)
            return 0;
        // Collected in a local array first, so a failure partway leaves both output points
        // untouched.
        for (int index = 0; index < 4; ++index) {
            if (!zo_annot_number_at(ctx, line, index, &values[index]))
                return 0;
        }
        *p_start = {values[0], values[1]};
        *p_end = {values[2], values[3]};
        return 1;
    });
}

// Writes `L` only; `Rect` is not adjusted to the new end points.
FPDF_BOOL FPDFZoAnnot_SetLine(FPDF_ZOANNOTATION p_annot, FS_POINTF p_start, FS_POINTF p_end)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (!hasSubtype(ctx, annot, isLine))
            return 0;
        const float values[4] = {p_start.x, p_start.y, p_end.x, p_end.y};
        pdf_obj *line = arrayValue(ctx, annot, "L");
        // Same scheme as for line endings: -1 stands for a missing array, and an array with more
        // than four entries is replaced, not trimmed.
        const int length = line ? pdf_array_len(ctx, line) : -1;
        if (length < 0 || length >= 5) {
            line = pdf_new_array(ctx, pdf_get_bound_document(ctx, annot), 4);
            // Handed to the annotation before it is filled, so a throwing push cannot leak it.
            pdf_dict_puts_drop(ctx, annot, "L", line);
            for (float value : values)
                pdf_array_push_real(ctx, line, value);
        } else {
            for (int index = 0; index < 4; ++index) {
                // A short array is completed: with length 2, entries 0 and 1 are overwritten and
                // the end point's two numbers are pushed.
                if (index < length)
                    zo_annot_put_number(ctx, line, index, values[index]);
                else
                    pdf_array_push_real(ctx, line, values[index]);
            }
        }
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_SetLineEndings(FPDF_ZOANNOTATION p_annot, int p_start, int p_end)
{
    return setLineEndings(p_annot, p_start, p_end, isLine);
}

FPDF_BOOL FPDFZoAnnot_GetLineEndings(FPDF_ZOANNOTATION p_annot, int *p_start, int *p_end)
{
    return getLineEndings(p_annot, p_start, p_end, isLine);
}

// Polygons are accepted along with polylines; a line annotation is refused here and goes through
// FPDFZoAnnot_SetLineEndings.
FPDF_BOOL FPDFZoAnnot_SetPolyLineEndings(FPDF_ZOANNOTATION p_annot, int p_start, int p_end)
{
    return setLineEndings(p_annot, p_start, p_end, isPolySubtype);
}

FPDF_BOOL FPDFZoAnnot_GetPolyLineEndings(FPDF_ZOANNOTATION p_annot, int *p_start, int *p_end)
{
    return getLineEndings(p_annot, p_start, p_end, isPolySubtype);
}

FPDF_BOOL FPDFZoAnnot_AppendVertex(FPDF_ZOANNOTATION p_annot, FS_POINTF p_point)
{
    if (!p_annot)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (!hasSubtype(ctx, annot, isPolySubtype))
            return 0;
        // The single point is passed as an array of one, which adds its x and y at the end of
        // `Vertices`.
        appendPoints(ctx, zo_annot_array_for(ctx, annot, "Vertices"), &p_point, 1);
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

FPDF_BOOL FPDFZoAnnot_SetVertex(FPDF_ZOANNOTATION p_annot, int p_index, FS_POINTF p_point)
{
    // The largest index accepted is 1073741823, for which 2 x index + 1 is exactly INT_MAX; one
    // more would overflow the entry number.
    if (!p_annot || p_index < 0 || p_index > (INT_MAX - 1) / 2)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *vertices = arrayOf(ctx, annot, isPolySubtype, "Vertices");
        float existing = 0;
        // Reading the vertex's y entry proves that the pair lies inside the array, as x comes just
        // before it. The value read is not used.
        if (!vertices || !zo_annot_number_at(ctx, vertices, 2 * p_index + 1, &existing))
            return 0;
        zo_annot_put_number(ctx, vertices, 2 * p_index, p_point.x);
        zo_annot_put_number(ctx, vertices, 2 * p_index + 1, p_point.y);
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

// Gives the number of points FPDFZoAnnot_GetVertices writes and FPDFZoAnnot_SetVertices reads.
// Other subtypes count as 0.
int FPDFZoAnnot_CountVertices(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> int {
        return pdf_array_len(ctx, arrayOf(ctx, zo_obj(p_annot), isPolySubtype, "Vertices")) / 2;
    });
}

// The caller sizes the buffer from FPDFZoAnnot_CountVertices. An unreadable coordinate comes back
// as 0, so the count still holds.
FPDF_BOOL FPDFZoAnnot_GetVertices(FPDF_ZOANNOTATION p_annot, FS_POINTF *p_points)
{
    if (!p_annot || !p_points)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *vertices = arrayOf(ctx, zo_obj(p_annot), isPolySubtype, "Vertices");
        if (!vertices)
            return 0;
        readPoints(ctx, vertices, pdf_array_len(ctx, vertices) / 2, p_points);
        return 1;
    });
}

// Replaces all coordinates but keeps the number of vertices; FPDFZoAnnot_AppendVertex is the call
// that adds one.
FPDF_BOOL FPDFZoAnnot_SetVertices(FPDF_ZOANNOTATION p_annot, const FS_POINTF *p_points)
{
    if (!p_annot || !p_points)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        pdf_obj *vertices = arrayOf(ctx, annot, isPolySubtype, "Vertices");
        if (!vertices)
            return 0;
        overwritePoints(ctx, vertices, pdf_array_len(ctx, vertices) / 2, p_points);
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

// Replaces the whole set of quadrilaterals, eight numbers each, and passes their common bounds on
// for the appearance box. `Rect` itself is not written.
FPDF_BOOL FPDFZoAnnot_SetQuadPoints(FPDF_ZOANNOTATION p_annot, int p_count, const FS_QUADPOINTSF *p_quads)
{
    if (!p_annot || p_count <= 0 || !p_quads)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *annot = zo_obj(p_annot);
        if (!hasSubtype(ctx, annot, isQuadSubtype))
            return 0;
        pdf_obj *quadPoints = zo_annot_array_for(ctx, annot, "QuadPoints");
        // Without this the new quadrilaterals would be added after the old ones.
        zo_annot_array_clear(ctx, quadPoints);
        // Seeded from a real corner so that the origin does not count as part of the area. This is
        // why an empty list has to be refused above.
        ZoAnnotBox bounds = {p_quads[0].x1, p_quads[0].y1, p_quads[0].x1, p_quads[0].y1};
        for (int quad = 0; quad < p_count; ++quad) {
            const FS_QUADPOINTSF &q = p_quads[quad];
            const FS_POINTF corners[4] = {{q.x1, q.y1}, {q.x2, q.y2}, {q.x3, q.y3}, {q.x4, q.y4}};
            // Corners are stored in the order given, with no sorting, so FPDFZoAnnot_GetQuadPoints
            // returns them in the same order.
            appendPoints(ctx, quadPoints, corners, 4);
            for (const FS_POINTF &corner : corners) {
                bounds.left = std::min(bounds.left, corner.x);
                bounds.bottom = std::min(bounds.bottom, corner.y);
                bounds.right = std::max(bounds.right, corner.x);
                bounds.top = std::max(bounds.top, corner.y);
            }
        }
        // Called once with the bounds of all quadrilaterals, after the loop, so the box is judged
        // against the full area and not against one quadrilateral at a time.
        zo_annot_widen_appearance_box(ctx, annot, bounds);
        zo_annot_changed(ctx, annot);
        return 1;
    });
}

int FPDFZoAnnot_CountQuadPoints(FPDF_ZOANNOTATION p_annot)
{
    if (!p_annot)
        return 0;
    return zo_engine_call(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> int {
        // Only complete sets of eight count: 17 entries make 2 quadrilaterals.
        return pdf_array_len(ctx, arrayOf(ctx, zo_obj(p_annot), isQuadSubtype, "QuadPoints")) / 8;
    });
}

FPDF_BOOL FPDFZoAnnot_GetQuadPoints(FPDF_ZOANNOTATION p_annot, int p_index, FS_QUADPOINTSF *p_quad)
{
    if (!p_annot || !p_quad || p_index < 0)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        pdf_obj *quadPoints = arrayOf(ctx, zo_obj(p_annot), isQuadSubtype, "QuadPoints");
        // A missing array has length 0, so every index is refused here. Passing the check also
        // means that 8 x p_index + 7 is inside the array and cannot overflow.
        if (p_index >= pdf_array_len(ctx, quadPoints) / 8)
            return 0;
        FS_POINTF corners[4];
        for (int corner = 0; corner < 4; ++corner) {
            // Quadrilateral 1 occupies entries 8 to 15; its third corner (`corner` 2) has x at 8 +
            // 4 = 12 and y at 13.
            corners[corner].x = numberOrZero(ctx, quadPoints, 8 * p_index + 2 * corner);
            corners[corner].y = numberOrZero(ctx, quadPoints, 8 * p_index + 2 * corner + 1);
        }
        *p_quad = {corners[0].x, corners[0].y, corners[1].x, corners[1].y,
                   corners[2].x, corners[2].y, corners[3].x, corners[3].y};
        return 1;
    });
}

} // extern "C"

// What each comment subtype looks like: the stream text of every generator, the resources
// it selects, and the two writers that put it into the document, as a new normal appearance
// stream or into the existing one so that its object number and every reference stay.
#include "engine_ext/appearance_content.h"
#include "engine_ext/appearance_generation.h"

#include "engine_ext/annot_support.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Builds the content stream of an annotation's normal appearance and stores it in the PDF. The
// generate and regenerate functions call run, which keeps the state of one pass in a Job, picks
// the generator for the subtype, lets it append operators to the job's buffer, then builds the
// resources and hands both to one of two writers. The generator has to come first: some of them
// change Rect or create a font, which the writers and the resources read afterwards. When a
// generator returns false, no stream is written. Errors pass through run, which drops what it
// holds before rethrowing.
enum WriteMode
{
    NewStream,
    Rewrite
};

// One generator run. Plain data: it lives across fz_try.
struct Job
{
    fz_context *ctx;
    pdf_document *doc;
    pdf_obj *annot;
    // A WriteMode value; run compares it with Rewrite and treats anything else as NewStream.
    int mode;
    // Null unless the caller wants the drawn points.
    ZoAppearancePoints *points;
    // The operators written so far. Created and dropped by run; the writers copy it into the
    // document once the generator has finished.
    fz_buffer *content;
    // The pop-up's font dictionary (a reference, owned by the run), or null.
    pdf_obj *font;
    // Returns false when there is nothing to draw; whatever it has already put into content is
    // then thrown away.
    bool (*generator)(Job &p_job);
    // `BBox` from the quadrilaterals instead of `Rect`.
    bool textMarkup;
    // Blend mode Multiply instead of Normal in the graphics state, so that text under a highlight
    // stays readable.
    bool multiply;
};

using Generator = bool (*)(Job &p_job);

// A squiggle longer than any page's edge is a damaged file; its zigzag is bounded so that it
// cannot fill memory.
constexpr double MaxSquiggleSteps = 50000;
// Shared by all quadrilaterals of one annotation, since the limit per squiggle alone would not
// bound a file with very many of them. Four squiggles of full length use it up.
constexpr double MaxSquiggleStepsPerAnnotation = 200000;

// Default colours as three RGB components, the count colorInto assumes for a default.
const float Black[] = {0, 0, 0};
const float Yellow[] = {1, 1, 0};

fz_point point(float p_x, float p_y)
{
    return fz_make_point(p_x, p_y);
}

// p + k·v
fz_point moved(fz_point p_point, fz_point p_vector, float p_factor)
{
    return point(p_point.x + p_factor * p_vector.x, p_point.y + p_factor * p_vector.y);
}

// The vector divided by its length, or as it is when it is too short to have a direction.
fz_point unitOrSelf(fz_point p_vector)
{
    // The limit keeps the division away from zero. Callers that pass two coinciding points get a
    // vector of almost no length back, so whatever they offset along it stays at the point.
    const float length = std::sqrt(p_vector.x * p_vector.x + p_vector.y * p_vector.y);
    if (length < 0.0001f)
        return p_vector;
    return point(p_vector.x / length, p_vector.y / length);
}

void addPoint(Job &p_job, fz_point p_point)
{
    ZoAppearancePoints *points = p_job.points;
    if (!points)
        return;
    // Capacity grows 16, 32, 64 and so on. A failed allocation throws before items or capacity is
    // assigned, so the caller's struct still describes the old block and can be freed as usual.
    if (points->count == points->capacity) {
        const int capacity = points->capacity ? points->capacity * 2 : 16;
        points->items = fz_realloc_array(p_job.ctx, points->items, capacity, fz_point);
        points->capacity = capacity;
    }
    points->items[points->count++] = p_point;
}

void text(Job &p_job, const char *p_text)
{
    zo_ap_text(p_job.ctx, p_job.content, p_text);
}

void number(Job &p_job, float p_value)
{
    zo_ap_number(p_job.ctx, p_job.content, p_value);
}

void pointText(Job &p_job, fz_point p_point)
{
    zo_ap_point(p_job.ctx, p_job.content, p_point);
}

float realAt(fz_context *p_ctx, pdf_obj *p_array, int p_index)
{
    // A missing index or an entry that is not a number reads as 0, so callers check lengths but
    // not the type of each entry.
    return pdf_to_real(p_ctx, pdf_array_get(p_ctx, p_array, p_index));
}

pdf_obj *arrayValue(fz_context *p_ctx, pdf_obj *p_dict, const char *p_key)
{
    // Null stands for both a missing entry and one of another type. Callers pass the result
    // straight to pdf_array_len, which gives 0 for null.
    pdf_obj *value = pdf_dict_gets(p_ctx, p_dict, p_key);
    return pdf_is_array(p_ctx, value) ? pdf_resolve_indirect_chain(p_ctx, value) : nullptr;
}

// A number entry, 0 when absent or not a number.
float numberValue(fz_context *p_ctx, pdf_obj *p_dict, const char *p_key)
{
    return pdf_to_real(p_ctx, pdf_dict_gets(p_ctx, p_dict, p_key));
}

// `Rect` as stored; all zero when it is not four numbers.
ZoAnnotBox storedRect(Job &p_job)
{
    ZoAnnotBox box = {0, 0, 0, 0};
    zo_annot_read_box(p_job.ctx, pdf_dict_get(p_job.ctx, p_job.annot, PDF_NAME(Rect)), &box);
    return box;
}

// The bounding box of every point of every whole quadrilateral; zero without one.
ZoAnnotBox quadBounds(Job &p_job)
{
    fz_context *ctx = p_job.ctx;
    pdf_obj *quads = arrayValue(ctx, p_job.annot, "QuadPoints");
    // Eight numbers make a quadrilateral; a rest is ignored, so 20 numbers count as two.
    const int count = pdf_array_len(ctx, quads) / 8;
    if (count == 0)
        return {0, 0, 0, 0};
    // Starts from the first point rather than from zero, which would otherwise pull the origin
    // into the box.
    ZoAnnotBox box = {realAt(ctx, quads, 0), realAt(ctx, quads, 1), realAt(ctx, quads, 0), realAt(ctx, quads, 1)};
    for (int index = 0; index < count * 4; ++index) {
        const float x = realAt(ctx, quads, 2 * index);
        const float y = realAt(ctx, quads, 2 * index + 1);
        box.left = std::fmin(box.left, x);
        box.bottom = std::fmin(box.bottom, y);
        box.right = std::fmax(box.right, x);
        box.top = std::fmax(box.top, y);
    }
    return box;
}

// A colour operator from a colour array (1 grey, 3 RGB, 4 CMYK components; other lengths
// are transparent and write nothing), or from the default when the array is missing.
void colorInto(fz_context *p_ctx, fz_buffer *p_buffer, pdf_obj *p_array, bool p_stroke, const float *p_default)
{
    float components[4] = {0, 0, 0, 0};
    int count = 0;
    // An empty array is still an array, so it ends in the return below and does not fall back to
    // the default colour.
    if (pdf_is_array(p_ctx, p_array)) {
        count = pdf_array_len(p_ctx, p_array);
        if (count != 1 && count != 3 && count != 4)
            return;
        for (int index = 0; index < count; ++index)
            components[index] = realAt(p_ctx, p_array, index);
    } else {
        if (!p_default)
            return;
        count = 3;
        for (int index = 0; index < count; ++index)
            components[index] = p_default[index];
    }
    for (int index = 0; index < count; ++index) {
        // Operands come before their operator: the default yellow used as a fill gives "1 1 0 rg".
        zo_ap_number(p_ctx, p_buffer, components[index]);
        zo_ap_text(p_ctx, p_buffer, " ");
    }
    const char *fill = count == 1 ? "g\n" : count == 3 ? "rg\n" : "k\n";
    const char *stroke = count == 1 ? "G\n" : count == 3 ? "RG\n" : "K\n";
    zo_ap_text(p_ctx, p_buffer, p_stroke ? stroke : fill);
}

void color(Job &p_job, const char *p_key, bool p_stroke, const float *p_default)
{
    colorInto(p_job.ctx, p_job.content, pdf_dict_gets(p_job.ctx, p_job.annot, p_key), p_stroke, p_default);
}

// `IC` with at least one entry: the shape is filled.
bool hasInteriorColor(Job &p_job)
{
    return pdf_array_len(p_job.ctx, arrayValue(p_job.ctx, p_job.annot, "IC")) >= 1;
}

void dashPattern(Job &p_job)
{
    fz_context *ctx = p_job.ctx;
    pdf_obj *style = pdf_dict_get(ctx, p_job.annot, PDF_NAME(BS));
    pdf_obj *dashes = nullptr;
    // A dashed BS takes its pattern from its own D and never looks at Border, even when D is
    // missing. With any other BS, or none, the fourth entry of a four-entry Border is used.
    if (pdf_is_dict(ctx, style) && zo_annot_name_is(ctx, style, "S", "D")) {
        dashes = pdf_dict_get(ctx, style, PDF_NAME(D));
    } else {
        pdf_obj *border = pdf_dict_get(ctx, p_job.annot, PDF_NAME(Border));
        if (pdf_is_array(ctx, border) && pdf_array_len(ctx, border) == 4)
            dashes = pdf_array_get(ctx, border, 3);
    }
    const int count = pdf_is_array(ctx, dashes) ? pdf_array_len(ctx, dashes) : 0;
    if (count == 0)
        return;
    text(p_job, "[");
    // At most ten entries are copied, which bounds what a very long array can add. The array 3 2
    // becomes "[3 2 ] 0 d"; with no entries nothing is written and the line stays solid.
    for (int index = 0; index < count && index < 10; ++index) {
        number(p_job, realAt(ctx, dashes, index));
        text(p_job, " ");
    }
    text(p_job, "] 0 d\n");
}

const char *paintOperator(bool p_stroke, bool p_fill)
{
    // The operators b and s close the path before painting, and f fills it as if closed, so
    // callers need not add h. The n matters too: a path has to be ended by some painting operator
    // even when nothing is to be seen.
    if (p_stroke)
        return p_fill ? "b" : "s";
    return p_fill ? "f" : "n";
}

void selectGraphicsState(Job &p_job)
{
    // The name has to match the key that newResources puts under ExtGState; otherwise opacity and
    // blend mode would not apply.
    text(p_job, "/GS gs ");
}

// ---------------------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------------------

// The generated resources: the graphics state GS with the annotation's opacity, and the
// pop-up's font. A new direct dictionary.
pdf_obj *newResources(Job &p_job, bool p_multiply)
{
    fz_context *ctx = p_job.ctx;
    pdf_obj *opacityValue = pdf_dict_get(ctx, p_job.annot, PDF_NAME(CA));
    // A CA that is missing or not a number means fully opaque.
    const float opacity = pdf_is_number(ctx, opacityValue) ? pdf_to_real(ctx, opacityValue) : 1.0f;
    pdf_obj *resources = pdf_new_dict(ctx, p_job.doc, 2);
    fz_try(ctx)
    {
        pdf_obj *states = pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 1);
        pdf_obj *state = pdf_dict_puts_dict(ctx, states, "GS", 5);
        pdf_dict_put(ctx, state, PDF_NAME(Type), PDF_NAME(ExtGState));
        // CA governs stroking and ca filling; both get the same value so that border and interior
        // fade together.
        pdf_dict_put_real(ctx, state, PDF_NAME(CA), opacity);
        pdf_dict_put_real(ctx, state, PDF_NAME(ca), opacity);
        pdf_dict_puts_drop(ctx, state, "AIS", PDF_FALSE);
        pdf_dict_put(ctx, state, PDF_NAME(BM), p_multiply ? PDF_NAME(Multiply) : PDF_NAME(Normal));
        if (p_job.font) {
            pdf_obj *fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1);
            // FONT is the name the pop-up text operators select. The dictionary takes its own
            // reference, so the one in the job remains for run to drop.
            pdf_dict_puts(ctx, fonts, "FONT", p_job.font);
        }
    }
    fz_catch(ctx)
    {
        // Dropped here on failure only; on success the reference passes to the caller.
        pdf_drop_obj(ctx, resources);
        fz_rethrow(ctx);
    }
    return resources;
}

void fillStreamDictionary(Job &p_job, pdf_obj *p_stream, pdf_obj *p_resources, bool p_textMarkup)
{
    fz_context *ctx = p_job.ctx;
    pdf_dict_put_int(ctx, p_stream, PDF_NAME(FormType), 1);
    pdf_dict_put(ctx, p_stream, PDF_NAME(Type), PDF_NAME(XObject));
    pdf_dict_put(ctx, p_stream, PDF_NAME(Subtype), PDF_NAME(Form));
    // With the identity matrix and a BBox in the same coordinates as Rect, generators can draw
    // directly at page positions.
    pdf_dict_put_matrix(ctx, p_stream, PDF_NAME(Matrix), fz_identity);
    // Rect is read again here, after the generator, because ink and textNote store a new one while
    // drawing. Reading it earlier would clip the drawing to the old rectangle.
    zo_annot_put_box(ctx, p_stream, "BBox", p_textMarkup ? quadBounds(p_job) : storedRect(p_job));
    pdf_dict_put(ctx, p_stream, PDF_NAME(Resources), p_resources);
}

// A new indirect stream becomes `N` of `AP`; the earlier `N` stays in the file, unreferenced.
int writeNewStream(Job &p_job, pdf_obj *p_resources, bool p_textMarkup)
{
    fz_context *ctx = p_job.ctx;
    pdf_obj *dictionary = pdf_new_dict(ctx, p_job.doc, 8);
    pdf_obj *stream = nullptr;
    // The variable is assigned inside fz_try and dropped in fz_always; without fz_var its value
    // could be lost when an error jumps out.
    fz_var(stream);
    fz_try(ctx)
    {
        fillStreamDictionary(p_job, dictionary, p_resources, p_textMarkup);
        // The 0 says that the buffer holds plain, uncompressed content.
        stream = pdf_add_stream(ctx, p_job.doc, p_job.content, dictionary, 0);
        pdf_obj *appearance = pdf_dict_get(ctx, p_job.annot, PDF_NAME(AP));
        // An existing AP is kept along with its other entries; one is created only when there is
        // no dictionary. N is set as the last step, so an error before it leaves the earlier
        // appearance in place.
        if (!pdf_is_dict(ctx, appearance))
            appearance = pdf_dict_put_dict(ctx, p_job.annot, PDF_NAME(AP), 1);
        pdf_dict_put(ctx, appearance, PDF_NAME(N), stream);
    }
    fz_always(ctx)
    {
        // Both local references are dropped on success as well, since N now holds its own
        // reference to the stream.
        pdf_drop_obj(ctx, dictionary);
        pdf_drop_obj(ctx, stream);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
    return 1;
}

// The stream directly under `N` gets the new content and dictionary entries; its object
// number, and so every reference to it, stays. 0 and nothing changed without one.
int rewriteStream(Job &p_job, pdf_obj *p_resources, bool p_textMarkup)
{
    fz_context *ctx = p_job.ctx;
    pdf_obj *normal = pdf_dict_get(ctx, pdf_dict_get(ctx, p_job.annot, PDF_NAME(AP)), PDF_NAME(N));
    // N may also be a dictionary of streams for several states, which is not redrawn.
    if (!pdf_is_stream(ctx, normal))
        return 0;
    pdf_update_stream(ctx, p_job.doc, normal, p_job.content, 0);
    // Entries not set here stay in the stream's dictionary, while Resources is replaced as a
    // whole, so names that the old content used are gone with it.
    fillStreamDictionary(p_job, pdf_resolve_indirect_chain(ctx, normal), p_resources, p_textMarkup);
    return 1;
}

// ---------------------------------------------------------------------------------------
// Line endings
// ---------------------------------------------------------------------------------------

void ending(Job &p_job, const char *p_name, fz_point p_at, fz_point p_out, fz_point p_side, float p_width,
            bool p_stroke, bool p_fill)
{
    // Endings scale with the line: a width of 2 gives s = 3. The vector p_out points away from the
    // line at this end and p_side is perpendicular to it; both are expected to have length 1, so
    // that factors of s are real distances.
    const float s = 1.5f * p_width;
    const char *paint = paintOperator(p_stroke, p_fill);
    // Writes a path, paints it and records its corners. An open shape is stroked with S whatever
    // p_stroke and p_fill say, because the closing operators would join its ends.
    auto path = [&](const fz_point *p_points, int p_count, bool p_closedShape) {
        for (int index = 0; index < p_count; ++index) {
            pointText(p_job, p_points[index]);
            text(p_job, index == 0 ? " m " : " l ");
            addPoint(p_job, p_points[index]);
        }
        if (p_closedShape) {
            text(p_job, paint);
            text(p_job, "\n");
        } else {
            text(p_job, " S\n");
        }
    };
    if (!std::strcmp(p_name, "Square")) {
        // The corners go round the square in order; at s = 3 it measures 6 by 6, centred on the
        // end point and turned with the line.
        const fz_point corners[] = {moved(moved(p_at, p_out, s), p_side, s), moved(moved(p_at, p_out, -s), p_side, s),
                                    moved(moved(p_at, p_out, -s), p_side, -s), moved(moved(p_at, p_out, s), p_side, -s)};
        path(corners, 4, true);
    } else if (!std::strcmp(p_name, "Circle")) {
        zo_ap_ellipse(p_job.ctx, p_job.content, p_at.x, p_at.y, s, s);
        text(p_job, paint);
        text(p_job, "\n");
        // Curves have no corners to record, so the four extreme points stand in for them; their
        // bounding box is that of the circle.
        addPoint(p_job, point(p_at.x + s, p_at.y));
        addPoint(p_job, point(p_at.x, p_at.y + s));
        addPoint(p_job, point(p_at.x - s, p_at.y));
        addPoint(p_job, point(p_at.x, p_at.y - s));
    } else if (!std::strcmp(p_name, "Diamond")) {
        // Half the diagonal of the Square ending, so the diamond is that same square turned by 45
        // degrees: s = 3 gives 4.243.
        const float t = s * 1.4142135f;
        const fz_point corners[] = {moved(p_at, p_out, t), moved(p_at, p_side, t), moved(p_at, p_out, -t),
                                    moved(p_at, p_side, -t)};
        path(corners, 4, true);
    } else if (!std::strcmp(p_name, "OpenArrow") || !std::strcmp(p_name, "ClosedArrow")
               || !std::strcmp(p_name, "ROpenArrow") || !std::strcmp(p_name, "RClosedArrow")) {
        const bool reversed = p_name[0] == 'R';
        // The base lies 2s behind the tip, or 2s beyond it for the reversed kinds, and the wings
        // reach s to each side. At width 2 that is 6 back and 3 sideways. The tip is the middle
        // point of the path, so an open arrow is stroked as a V.
        const fz_point base = moved(p_at, p_out, reversed ? 2 * s : -2 * s);
        const fz_point arrow[] = {moved(base, p_side, -s), p_at, moved(base, p_side, s)};
        path(arrow, 3, std::strstr(p_name, "Closed") != nullptr);
    } else if (!std::strcmp(p_name, "Butt")) {
        const fz_point bar[] = {moved(p_at, p_side, s), moved(p_at, p_side, -s)};
        path(bar, 2, false);
    } else if (!std::strcmp(p_name, "Slash")) {
        // 30 degrees off the perpendicular: tan 30° = 0.57735.
        const float c = 0.57735f;
        // With s = 3 one end is 3 to the side and 1.732 back, the other its mirror image through
        // the end point. Names matching no branch, including the empty one, draw nothing.
        const fz_point bar[] = {moved(moved(p_at, p_side, s), p_out, -c * s), moved(moved(p_at, p_side, -s), p_out, c * s)};
        path(bar, 2, false);
    }
}

// The name at the index of `LE`; empty when absent or not a name.
const char *endingName(fz_context *p_ctx, pdf_obj *p_annot, int p_index)
{
    // LE must be an array here; a single name gives an empty string. The result belongs to the PDF
    // object and must not be freed.
    pdf_obj *name = pdf_array_get(p_ctx, pdf_dict_get(p_ctx, p_annot, PDF_NAME(LE)), p_index);
    return pdf_is_name(p_ctx, name) ? pdf_to_name(p_ctx, name) : "";
}

// ---------------------------------------------------------------------------------------
// Generators
// ---------------------------------------------------------------------------------------

// Square and Circle share their colours, width and the rectangle inside the border.
ZoAnnotBox shapeStart(Job &p_job, float *p_width)
{
    // The state, colours, width and dashes are written before the path, since they may not stand
    // between path construction and painting.
    selectGraphicsState(p_job);
    color(p_job, "IC", false, nullptr);
    color(p_job, "C", true, Black);
    const float width = zo_appearance_border_width(p_job.ctx, p_job.annot);
    *p_width = width;
    // Normalized first, because moving the edges of an inverted rectangle inwards would enlarge
    // it.
    ZoAnnotBox box = zo_annot_normalized(storedRect(p_job));
    if (width > 0) {
        number(p_job, width);
        text(p_job, " w ");
        dashPattern(p_job);
        // A stroke straddles its path, so half the width is taken off each side to keep it inside
        // Rect: 0 0 100 50 with width 4 becomes 2 2 98 48. Without a border the full rectangle is
        // used.
        box.left += width / 2;
        box.bottom += width / 2;
        box.right -= width / 2;
        box.top -= width / 2;
    }
    return box;
}

bool square(Job &p_job)
{
    float width = 0;
    const ZoAnnotBox box = shapeStart(p_job, &width);
    number(p_job, box.left);
    text(p_job, " ");
    number(p_job, box.bottom);
    text(p_job, " ");
    // The re operator takes a corner, a width and a height, not two corners: the box 2 2 98 48 is
    // written as 2 2 96 46.
    number(p_job, box.right - box.left);
    text(p_job, " ");
    number(p_job, box.top - box.bottom);
    text(p_job, " re ");
    text(p_job, paintOperator(width > 0, hasInteriorColor(p_job)));
    text(p_job, "\n");
    return true;
}

bool circle(Job &p_job)
{
    float width = 0;
    const ZoAnnotBox box = shapeStart(p_job, &width);
    // The ellipse touches the middle of each side of the inset box: 2 2 98 48 gives centre 50 25
    // and radii 48 and 23.
    zo_ap_ellipse(p_job.ctx, p_job.content, (box.left + box.right) / 2, (box.bottom + box.top) / 2,
                  (box.right - box.left) / 2, (box.top - box.bottom) / 2);
    text(p_job, paintOperator(width > 0, hasInteriorColor(p_job)));
    text(p_job, "\n");
    return true;
}

bool ink(Job &p_job)
{
    fz_context *ctx = p_job.ctx;
    const float width = zo_appearance_border_width(ctx, p_job.annot);
    pdf_obj *inkList = arrayValue(ctx, p_job.annot, "InkList");
    const int strokes = pdf_array_len(ctx, inkList);
    // Written as a negation so that a width that is not a number also ends here.
    if (!(width > 0) || strokes == 0)
        return false;
    selectGraphicsState(p_job);
    color(p_job, "C", true, Black);
    number(p_job, width);
    text(p_job, " w 1 J 1 j ");
    dashPattern(p_job);

    // The rectangle is derived from the strokes on every run; widening the stored one
    // instead made it grow with every regeneration.
    bool found = false;
    ZoAnnotBox bounds = {0, 0, 0, 0};
    for (int strokeIndex = 0; strokeIndex < strokes; ++strokeIndex) {
        pdf_obj *stroke = pdf_array_get(ctx, inkList, strokeIndex);
        const int count = pdf_is_array(ctx, stroke) ? pdf_array_len(ctx, stroke) : 0;
        // Anything but an array with at least one coordinate pair is skipped; it must not start a
        // path or affect the bounds.
        if (count < 2)
            continue;
        // Stops at count - 1 so that an odd last number, which has no partner, is not read as a
        // point.
        for (int index = 0; index < count - 1; index += 2) {
            const fz_point at = point(realAt(ctx, stroke, index), realAt(ctx, stroke, index + 1));
            if (!found) {
                bounds = {at.x, at.y, at.x, at.y};
                found = true;
            }
            bounds = {std::fmin(bounds.left, at.x), std::fmin(bounds.bottom, at.y), std::fmax(bounds.right, at.x),
                      std::fmax(bounds.top, at.y)};
        }
        pointText(p_job, point(realAt(ctx, stroke, 0), realAt(ctx, stroke, 1)));
        text(p_job, " m ");
        // Starts again at the first point, which adds a line of no length. A stroke with a single
        // point thereby still has a segment, and the round caps chosen above make it a dot.
        for (int index = 0; index < count - 1; index += 2) {
            pointText(p_job, point(realAt(ctx, stroke, index), realAt(ctx, stroke, index + 1)));
            text(p_job, " l ");
        }
        text(p_job, "S\n");
    }
    if (found) {
        const float half = width / 2;
        // Half the width on each side makes room for the stroke: points from 10 10 to 50 30 with
        // width 4 give 8 8 52 32. It is stored before the writer runs, so BBox gets the same
        // values. Without a usable stroke Rect stays as it is.
        zo_annot_put_box(ctx, p_job.annot, "Rect",
                         {bounds.left - half, bounds.bottom - half, bounds.right + half, bounds.top + half});
    }
    return true;
}

bool highlight(Job &p_job)
{
    fz_context *ctx = p_job.ctx;
    selectGraphicsState(p_job);
    color(p_job, "C", false, Yellow);
    pdf_obj *quads = arrayValue(ctx, p_job.annot, "QuadPoints");
    const int count = pdf_array_len(ctx, quads) / 8;
    for (int quad = 0; quad < count; ++quad) {
        const int base = quad * 8;
        // Corners 3, 4, 2, 1: around the quadrilateral whatever its orientation.
        const int order[] = {2, 3, 1, 0};
        // Corners 0 100, 50 100, 0 90 and 50 90 are drawn as 0 90, 50 90, 50 100, 0 100. Taken as
        // stored they would cross in the middle and leave a bow tie.
        for (int corner = 0; corner < 4; ++corner) {
            const int at = base + 2 * order[corner];
            pointText(p_job, point(realAt(ctx, quads, at), realAt(ctx, quads, at + 1)));
            text(p_job, corner == 0 ? " m " : " l ");
        }
        text(p_job, "h f\n");
    }
    // Without a whole quadrilateral this still succeeds, and the stream holds no shape.
    return true;
}

enum MarkupLine
{
    Underline,
    StrikeOut,
    Squiggly
};

bool markupLine(Job &p_job, MarkupLine p_kind)
{
    fz_context *ctx = p_job.ctx;
    selectGraphicsState(p_job);
    color(p_job, "C", true, Black);
    pdf_obj *quads = arrayValue(ctx, p_job.annot, "QuadPoints");
    // A success all the same: the appearance is written with its state and colour but no marks.
    if (!quads)
        return true;
    text(p_job, "1 w ");
    const int count = pdf_array_len(ctx, quads) / 8;
    double squiggleBudget = MaxSquiggleStepsPerAnnotation;
    for (int quad = 0; quad < count; ++quad) {
        const int base = quad * 8;
        fz_point corners[4];
        for (int corner = 0; corner < 4; ++corner)
            corners[corner] = point(realAt(ctx, quads, base + 2 * corner), realAt(ctx, quads, base + 2 * corner + 1));
        // The bottom edge runs from corner 3 to corner 4; u points into the quadrilateral
        // for text running that way, so the marks follow rotated text.
        const fz_point edge = point(corners[3].x - corners[2].x, corners[3].y - corners[2].y);
        const fz_point e = unitOrSelf(edge);
        // The edge direction turned a quarter anticlockwise: for an edge running right, u points
        // up.
        const fz_point u = point(-e.y, e.x);
        if (p_kind == Underline) {
            // Half of the line width of 1, so that the line rests on the bottom edge and stays
            // inside the quadrilateral.
            pointText(p_job, moved(corners[2], u, 0.5f));
            text(p_job, " m ");
            pointText(p_job, moved(corners[3], u, 0.5f));
            text(p_job, " l S\n");
        } else if (p_kind == StrikeOut) {
            // Joins the middle of the side from corner 1 to 3 with the middle of that from 2 to 4.
            // Corners 0 100, 50 100, 0 90 and 50 90 give a line from 0 95 to 50 95.
            pointText(p_job, point((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2));
            text(p_job, " m ");
            pointText(p_job, point((corners[1].x + corners[3].x) / 2, (corners[1].y + corners[3].y) / 2));
            text(p_job, " l S\n");
        } else {
            // Squared in double, because large float coordinates could overflow to infinity.
            const double length = std::sqrt(static_cast<double>(edge.x) * edge.x + static_cast<double>(edge.y) * edge.y);
            double steps = std::trunc(length / 2);
            // Also catches a length that is not a number, which could not be converted to int
            // below.
            if (!(steps >= 0))
                steps = 0;
            // Takes the least of the edge, the limit per squiggle and what earlier quadrilaterals
            // left over. Once the budget is spent, later ones get no steps.
            steps = std::fmin(std::fmin(steps, MaxSquiggleSteps), squiggleBudget);
            squiggleBudget -= steps;
            fz_point at = moved(corners[2], u, 0.5f);
            pointText(p_job, at);
            text(p_job, " m ");
            const int stepCount = static_cast<int>(steps);
            for (int step = 0; step < stepCount; ++step) {
                // Every step goes 2 along the edge and alternately 2 up or down, so the heights
                // are 0.5, 2.5, 0.5 and so on. An edge of length 9 has 4 steps and its zigzag ends
                // at 8.
                at = moved(moved(at, e, 2), u, step % 2 == 0 ? 2.0f : -2.0f);
                pointText(p_job, at);
                text(p_job, " l ");
            }
            text(p_job, "S\n");
        }
    }
    return true;
}

bool underline(Job &p_job)
{
    return markupLine(p_job, Underline);
}

bool strikeOut(Job &p_job)
{
    return markupLine(p_job, StrikeOut);
}

bool squiggly(Job &p_job)
{
    return markupLine(p_job, Squiggly);
}

bool textNote(Job &p_job)
{
    fz_context *ctx = p_job.ctx;
    selectGraphicsState(p_job);
    // A note is always 20 by 20 at the lower-left corner of its rectangle as stored.
    const ZoAnnotBox stored = storedRect(p_job);
    // Stored now so that the writer derives BBox from the 20 by 20 square; the size of the old
    // rectangle is not kept.
    zo_annot_put_box(ctx, p_job.annot, "Rect", {stored.left, stored.bottom, stored.left + 20, stored.bottom + 20});

    // The fill operator gets a buffer of its own because it is needed twice: in the content here,
    // and as a string that the icon can select again.
    fz_buffer *fill = fz_new_buffer(ctx, 32);
    fz_try(ctx)
    {
        colorInto(ctx, fill, pdf_dict_get(ctx, p_job.annot, PDF_NAME(C)), false, Yellow);
        fz_append_buffer(ctx, p_job.content, fill);
        // The open q and the cm matrix move the origin to the note's corner, since icons are drawn
        // in a box at the origin. The Q written after the icon closes the pair.
        text(p_job, "0 0 0 RG\n1 w\nq 1 0 0 1 ");
        pointText(p_job, point(stored.left, stored.bottom));
        text(p_job, " cm ");
        pdf_obj *name = pdf_dict_get(ctx, p_job.annot, PDF_NAME(Name));
        // The string lives in the fill buffer, so that buffer may be dropped only after this call.
        zo_ap_note_icon(ctx, p_job.content, pdf_is_name(ctx, name) ? pdf_to_name(ctx, name) : "",
                        fz_string_from_buffer(ctx, fill));
        text(p_job, "Q");
    }
    fz_always(ctx)
    {
        fz_drop_buffer(ctx, fill);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
    return true;
}

bool line(Job &p_job)
{
    fz_context *ctx = p_job.ctx;
    pdf_obj *coordinates = arrayValue(ctx, p_job.annot, "L");
    if (pdf_array_len(ctx, coordinates) < 4)
        return false;
    const fz_point start = point(realAt(ctx, coordinates, 0), realAt(ctx, coordinates, 1));
    const fz_point end = point(realAt(ctx, coordinates, 2), realAt(ctx, coordinates, 3));
    // When both ends coincide, d and n are practically zero, and leader lines and directed endings
    // shrink onto the point.
    const fz_point d = unitOrSelf(point(end.x - start.x, end.y - start.y));
    // The direction turned a quarter clockwise: for a line running right, n points down. Positive
    // leader lengths go that way, negative ones the other.
    const fz_point n = point(d.y, -d.x);
    const char *startName = endingName(ctx, p_job.annot, 0);
    const char *endName = endingName(ctx, p_job.annot, 1);

    const float leaderLength = numberValue(ctx, p_job.annot, "LL");
    const float offset = numberValue(ctx, p_job.annot, "LLO");
    const float extension = numberValue(ctx, p_job.annot, "LLE");
    const float side = leaderLength >= 0 ? 1.0f : -1.0f;
    const float length = std::fabs(leaderLength);
    // The presence of LL or LLE counts, even with the value 0. LLO alone does not move the line.
    const bool leaders = pdf_dict_gets(ctx, p_job.annot, "LL") || pdf_dict_gets(ctx, p_job.annot, "LLE");
    // From 0 0 to 100 0 with LL 10, LLO 2 and LLE 3 the line is drawn at y = -12; with LL -10 it
    // is at y = 12.
    const float shift = leaders ? (length + offset) * side : 0.0f;
    const fz_point drawnStart = moved(start, n, shift);
    const fz_point drawnEnd = moved(end, n, shift);

    selectGraphicsState(p_job);
    color(p_job, "IC", false, nullptr);
    color(p_job, "C", true, Black);
    const float width = zo_appearance_border_width(ctx, p_job.annot);
    // The operators already written do no harm, as run discards the buffer when this returns
    // false.
    if (!(width > 0))
        return false;
    number(p_job, width);
    text(p_job, " w ");
    dashPattern(p_job);
    text(p_job, " 0 J 0 j ");
    if (leaders) {
        for (const fz_point &at : {start, end}) {
            // A leader line begins at the offset from the annotated point and runs past the drawn
            // line by the extension: in the example above from y = -2 to y = -15.
            const fz_point from = moved(at, n, offset * side);
            const fz_point to = moved(at, n, (offset + length + extension) * side);
            pointText(p_job, from);
            text(p_job, " m ");
            pointText(p_job, to);
            text(p_job, " l  S\n");
            addPoint(p_job, from);
            addPoint(p_job, to);
        }
    }
    pointText(p_job, drawnStart);
    text(p_job, " m ");
    pointText(p_job, drawnEnd);
    text(p_job, " l  S ");
    addPoint(p_job, drawnStart);
    addPoint(p_job, drawnEnd);
    if (startName[0] || endName[0]) {
        const bool fill = hasInteriorColor(p_job);
        // The outward direction is -d at the start and d at the end, so that arrows point away
        // from the line on both sides. The endings sit on the shifted line, not on the points in
        // L.
        ending(p_job, startName, drawnStart, point(-d.x, -d.y), point(-d.y, d.x), width, true, fill);
        ending(p_job, endName, drawnEnd, d, point(d.y, -d.x), width, true, fill);
    }
    return true;
}

bool poly(Job &p_job, bool p_closed)
{
    fz_context *ctx = p_job.ctx;
    pdf_obj *vertices = arrayValue(ctx, p_job.annot, "Vertices");
    const int numbers = pdf_array_len(ctx, vertices);
    // Two points are the least that can be drawn. An odd last number is dropped by the division
    // below.
    if (numbers < 4)
        return false;
    const int count = numbers / 2;
    auto vertex = [&](int p_index) { return point(realAt(ctx, vertices, 2 * p_index), realAt(ctx, vertices, 2 * p_index + 1)); };

    selectGraphicsState(p_job);
    color(p_job, "IC", false, nullptr);
    color(p_job, "C", true, Black);
    const float width = zo_appearance_border_width(ctx, p_job.annot);
    const bool stroke = width > 0;
    // An open path is never filled, so without a stroke it has nothing to show. A polygon can
    // still go on with its interior colour alone.
    if (!p_closed && !stroke)
        return false;
    if (stroke) {
        number(p_job, width);
        text(p_job, " w ");
        dashPattern(p_job);
    }
    const bool fill = hasInteriorColor(p_job);
    if (!stroke && !fill)
        return false;
    text(p_job, " 0 J 0 j ");
    for (int index = 0; index < count; ++index) {
        pointText(p_job, vertex(index));
        text(p_job, index == 0 ? " m " : " l ");
        addPoint(p_job, vertex(index));
    }
    // Returns before the endings, as a closed outline has no ends; the painting operator draws the
    // last side.
    if (p_closed) {
        text(p_job, paintOperator(stroke, fill));
        text(p_job, "\n");
        return true;
    }
    text(p_job, " S\n");
    const char *startName = endingName(ctx, p_job.annot, 0);
    const char *endName = endingName(ctx, p_job.annot, 1);
    if (startName[0]) {
        const fz_point first = vertex(0);
        const fz_point second = vertex(1);
        // Points from the second vertex to the first, which is away from the line. The other end
        // uses its own last segment, so each ending follows the bend next to it.
        const fz_point out = unitOrSelf(point(first.x - second.x, first.y - second.y));
        ending(p_job, startName, first, out, point(out.y, -out.x), width, true, fill);
    }
    if (endName[0]) {
        const fz_point last = vertex(count - 1);
        const fz_point before = vertex(count - 2);
        const fz_point out = unitOrSelf(point(last.x - before.x, last.y - before.y));
        ending(p_job, endName, last, out, point(out.y, -out.x), width, true, fill);
    }
    return true;
}

bool polygon(Job &p_job)
{
    return poly(p_job, true);
}

bool polyLine(Job &p_job)
{
    return poly(p_job, false);
}

bool popup(Job &p_job)
{
    fz_context *ctx = p_job.ctx;
    text(p_job, "/GS gs\n1 1 0 rg\n0 0 0 RG\n1 w\n");
    ZoAnnotBox box = zo_annot_normalized(storedRect(p_job));
    // Half of the border width of 1 on each side keeps the border inside Rect.
    box = {box.left + 0.5f, box.bottom + 0.5f, box.right - 0.5f, box.top - 0.5f};
    number(p_job, box.left);
    text(p_job, " ");
    number(p_job, box.bottom);
    text(p_job, " ");
    number(p_job, box.right - box.left);
    text(p_job, " ");
    number(p_job, box.top - box.bottom);
    text(p_job, " re b\n");

    pdf_obj *font = pdf_new_dict(ctx, p_job.doc, 4);
    fz_try(ctx)
    {
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), "Helvetica");
        pdf_dict_put(ctx, font, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
        // The new indirect reference goes into the job and not into a local, so that newResources
        // can list it and run can drop it even if a later step throws.
        p_job.font = pdf_add_object(ctx, p_job.doc, font);
    }
    fz_always(ctx)
    {
        pdf_drop_obj(ctx, font);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }

    // Collected separately because the call below tells only afterwards whether there is text;
    // without any, no BT and ET pair is written and the plain box remains.
    fz_buffer *lines = fz_new_buffer(ctx, 256);
    fz_try(ctx)
    {
        if (zo_ap_popup_text(ctx, lines, p_job.annot, zo_annot_normalized(storedRect(p_job)))) {
            // The text has a graphics state of its own, saved and restored as a pair.
            text(p_job, "q\nBT\n0 0 0 rg\n");
            fz_append_buffer(ctx, p_job.content, lines);
            text(p_job, "ET\nQ\n");
        }
    }
    fz_always(ctx)
    {
        fz_drop_buffer(ctx, lines);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
    return true;
}

// The generator and its stream kind for a subtype; null for subtypes without one.
Generator generatorFor(int p_subtype, bool *p_textMarkup, bool *p_multiply)
{
    *p_textMarkup = p_subtype >= FPDF_ANNOT_HIGHLIGHT && p_subtype <= FPDF_ANNOT_STRIKEOUT;
    *p_multiply = p_subtype == FPDF_ANNOT_HIGHLIGHT;
    // The markup flag was set by a range test, which relies on the four text markup constants
    // being consecutive. A new subtype needs a case here and, if it is drawn from QuadPoints, a
    // place in that test.
    switch (p_subtype) {
    case FPDF_ANNOT_TEXT:
        return textNote;
    case FPDF_ANNOT_LINE:
        return line;
    case FPDF_ANNOT_SQUARE:
        return square;
    case FPDF_ANNOT_CIRCLE:
        return circle;
    case FPDF_ANNOT_POLYGON:
        return polygon;
    case FPDF_ANNOT_POLYLINE:
        return polyLine;
    case FPDF_ANNOT_HIGHLIGHT:
        return highlight;
    case FPDF_ANNOT_UNDERLINE:
        return underline;
    case FPDF_ANNOT_SQUIGGLY:
        return squiggly;
    case FPDF_ANNOT_STRIKEOUT:
        return strikeOut;
    case FPDF_ANNOT_INK:
        return ink;
    case FPDF_ANNOT_POPUP:
        return popup;
    default:
        return nullptr;
    }
}

int run(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_annot, int p_subtype, int p_mode,
        ZoAppearancePoints *p_points)
{
    // The values follow the order of the fields in Job, so a field added in the middle shifts all
    // that come after it.
    Job job = {p_ctx, p_doc, p_annot, p_mode, p_points, nullptr, nullptr, nullptr, false, false};
    job.generator = generatorFor(p_subtype, &job.textMarkup, &job.multiply);
    if (!job.generator)
        return 0;
    pdf_obj *resources = nullptr;
    int written = 0;
    // The generator changes the job inside fz_try, and fz_always reads its font; fz_var keeps
    // those changes visible after an error.
    fz_var(job);
    fz_var(resources);
    fz_var(written);
    job.content = fz_new_buffer(p_ctx, 256);
    fz_try(p_ctx)
    {
        if (job.generator(job)) {
            resources = newResources(job, job.multiply);
            // A Rewrite can still give 0 here, when N is not a stream.
            written = job.mode == Rewrite ? rewriteStream(job, resources, job.textMarkup)
                                          : writeNewStream(job, resources, job.textMarkup);
        }
    }
    fz_always(p_ctx)
    {
        // Runs on success too. Resources and font are null when they were not reached, which the
        // drop functions accept.
        fz_drop_buffer(p_ctx, job.content);
        pdf_drop_obj(p_ctx, resources);
        pdf_drop_obj(p_ctx, job.font);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return written;
}

} // namespace

void zo_appearance_points_free(fz_context *p_ctx, ZoAppearancePoints *p_points)
{
    // Frees the array but not the struct, which is reset to empty so that it can be filled again
    // or freed twice.
    fz_free(p_ctx, p_points->items);
    *p_points = {nullptr, 0, 0};
}

int zo_generate_annot_ap(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_annot, int p_subtype)
{
    return run(p_ctx, p_doc, p_annot, p_subtype, NewStream, nullptr);
}

int zo_regenerate_annot_ap(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_annot, int p_subtype)
{
    // A pop-up is drawn once; its text is the parent's, shown by the program, not redrawn.
    if (p_subtype == FPDF_ANNOT_POPUP)
        return 0;
    return run(p_ctx, p_doc, p_annot, p_subtype, Rewrite, nullptr);
}

int zo_generate_annot_ap_with_path(fz_context *p_ctx, pdf_document *p_doc, pdf_obj *p_annot, int p_subtype,
                                   ZoAppearancePoints *p_points)
{
    // No other generator records all its points, so for other subtypes nothing is drawn or
    // appended.
    if (p_subtype != FPDF_ANNOT_LINE && p_subtype != FPDF_ANNOT_POLYGON && p_subtype != FPDF_ANNOT_POLYLINE)
        return 0;
    return run(p_ctx, p_doc, p_annot, p_subtype, NewStream, p_points);
}

float zo_appearance_border_width(fz_context *p_ctx, pdf_obj *p_annot)
{
    pdf_obj *style = pdf_dict_get(p_ctx, p_annot, PDF_NAME(BS));
    // A W that is present wins even when it is 0 or not a number, which reads as 0. A BS without W
    // leaves the choice to Border: 0 0 3 gives 3. The result may be negative, so callers test for
    // greater than 0.
    if (pdf_is_dict(p_ctx, style) && pdf_dict_get(p_ctx, style, PDF_NAME(W)))
        return pdf_to_real(p_ctx, pdf_dict_get(p_ctx, style, PDF_NAME(W)));
    pdf_obj *border = pdf_dict_get(p_ctx, p_annot, PDF_NAME(Border));
    if (pdf_is_array(p_ctx, border) && pdf_array_len(p_ctx, border) >= 3)
        return realAt(p_ctx, border, 2);
    return 1;
}

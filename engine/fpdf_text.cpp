// The text page: one array of characters per page, built from MuPDF's structured text of the
// page's content (annotations are not part of a page's text), which the text layer, the caret
// and search all index. The array follows these rules:
// - Order: MuPDF's blocks, lines and characters, in the order the content draws them, read on
//   the page as it is shown (its rotation applied).
// - Every character the content draws is type 0 with its Unicode value, whitespace read as a
//   space (32). A glyph without a Unicode mapping is U+FFFD of type 2. A character outside the
//   Basic Multilingual Plane takes two entries, its surrogates, with the same geometry.
//   Characters that share one glyph (a ligature, a glyph mapped to several code points) share
//   its advance evenly. Characters whose box lies entirely outside the visible box are left
//   out.
// - A generated space (32, type 1) stands between two characters of one line when neither is a
//   space and the gap between them along the line is at least 0.15 of the larger font size.
//   Runs on the same baseline that MuPDF keeps apart because of a wide gap form one line with a
//   generated space between them. Vertical lines get no generated spaces.
// - Generated CR and LF (13 and 10, both type 1) stand between two lines; none after the last.
// - A hyphen (U+002D, U+00AD, U+2010) that ends a line right after a letter or digit, with
//   another line after it, is type 3.
// - A generated space covers the gap it stands for; CR and LF sit at the end of the line they
//   end, zero wide. Generated characters take their line's angle.
// - A character's box runs along its line over the glyph's advance, and across it over the
//   font's ascent and descent; for a Type 3 glyph, whose font box is often a placeholder many
//   times its size, over what the glyph draws instead (one font size, from 0.2 below the
//   baseline, where it draws nothing or cannot be measured).
// - Positions are in user space (y up). A character's angle is that of its line's baseline,
//   measured clockwise in [0, 2π), exact at quarter turns: rotating a character's points by
//   its angle (the usual y-up rotation) lays its baseline along +x, which is how the page
//   text layer builds character and line boxes.
#include "engine/engine_geometry.h"
#include "engine/engine_internal.h"
#include "engine/engine_text.h"
#include "engine/type3_bounds.h"

#include <mupdf/ucdn.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// MuPDF's own threshold for a gap that reads as a word space, in units of the font size.
constexpr float SpaceGap = 0.15f;
// How far off the baseline a run may start and still continue the line (MuPDF's line rule).
constexpr float BaselineTolerance = 0.8f;
// Directions closer than this (cosine) are the same line direction (MuPDF's rule).
constexpr float SameDirection = 0.999f;
// Angles this close to a quarter turn are taken as the quarter turn.
constexpr double AngleSnap = 1e-4;

constexpr double Pi = 3.14159265358979323846;

// The band of a glyph whose drawing gives no bounds, in units of the font size: MuPDF's own
// ascent and descent for a font it knows nothing of.
constexpr float UnknownAscent = 0.8f;
constexpr float UnknownDescent = -0.2f;

// A Type 3 glyph the content drew: its font, the point where MuPDF's text device puts the
// character's origin, its glyph and the text space's unit upward in the shown page.
struct Type3Glyph
{
    fz_font *font;
    float x;
    float y;
    int gid;
    fz_point up;
};

// Passes the page's text on to MuPDF's text device and notes on the way which Type 3 glyph
// drew each character, which the text device does not keep.
struct GlyphRecorder
{
    fz_device super;
    fz_device *target;
    Type3Glyph *glyphs;
    int count;
    int capacity;
};

struct Builder
{
    ZoEngineTextPage *page;
    // The Type 3 glyphs drawn, in the order drawn until a character is not found where that
    // order expects it, sorted (lessGlyph) from then on; and where their bounds are kept.
    Type3Glyph *glyphs;
    int glyphCount;
    int nextGlyph;
    bool glyphsSorted;
    ZoEngineDocument *document;
    fz_matrix toUser;
    // The visible box in the shown page's space.
    fz_rect visible;
    // The line being built. Geometry is kept in the shown page's space until it is emitted.
    bool lineOpen;
    int lineFirst;
    int lineWmode;
    fz_point lineDir;
    float lineAngle;
    // The last character drawn on the open line.
    bool lineHasChar;
    int lastUnicode;
    float lastSize;
    fz_point lastEnd;
    fz_quad lastQuad;
};

fz_point add(fz_point p_a, fz_point p_b)
{
    return fz_make_point(p_a.x + p_b.x, p_a.y + p_b.y);
}

fz_point subtract(fz_point p_a, fz_point p_b)
{
    return fz_make_point(p_a.x - p_b.x, p_a.y - p_b.y);
}

fz_point scale(fz_point p_a, float p_factor)
{
    return fz_make_point(p_a.x * p_factor, p_a.y * p_factor);
}

float dot(fz_point p_a, fz_point p_b)
{
    return p_a.x * p_b.x + p_a.y * p_b.y;
}

float length(fz_point p_a)
{
    return std::sqrt(dot(p_a, p_a));
}

float userAngle(fz_point p_shownDirection, fz_matrix p_toUser)
{
    const fz_point direction = fz_transform_vector(p_shownDirection, p_toUser);
    double angle = std::atan2(-static_cast<double>(direction.y), static_cast<double>(direction.x));
    const double quarter = Pi / 2;
    const double quarters = std::round(angle / quarter);
    if (std::fabs(angle - quarters * quarter) < AngleSnap)
        angle = quarters * quarter;
    if (angle < 0)
        angle += 2 * Pi;
    // A tiny negative angle must not come out as a full turn once rounded to float.
    const float result = static_cast<float>(angle);
    return result >= static_cast<float>(2 * Pi) ? 0.0f : result;
}

void append(fz_context *p_ctx, ZoEngineTextPage *p_page, const ZoTextChar &p_char)
{
    if (p_page->count == p_page->capacity) {
        if (p_page->capacity > INT_MAX / 2)
            fz_throw(p_ctx, FZ_ERROR_GENERIC, "too many characters on one page");
        const int capacity = p_page->capacity ? p_page->capacity + p_page->capacity / 2 + 16 : 256;
        p_page->chars = fz_realloc_array(p_ctx, p_page->chars, capacity, ZoTextChar);
        p_page->capacity = capacity;
    }
    p_page->chars[p_page->count++] = p_char;
}

// MuPDF's fz_transform_point, the same sums in the same order, but inlined: five points per
// character went through a library call each.
fz_point transformed(fz_point p_point, const fz_matrix &p_matrix)
{
    return fz_make_point(p_point.x * p_matrix.a + p_point.y * p_matrix.c + p_matrix.e,
                         p_point.x * p_matrix.b + p_point.y * p_matrix.d + p_matrix.f);
}

// How far ahead of the expected glyph a character's glyph is looked for before the glyphs
// are sorted: MuPDF's text device passes a few over (overprinted copies of a character).
constexpr int GlyphLookAhead = 8;

bool lessGlyph(const Type3Glyph &p_a, const Type3Glyph &p_b)
{
    const auto a = reinterpret_cast<std::uintptr_t>(p_a.font);
    const auto b = reinterpret_cast<std::uintptr_t>(p_b.font);
    if (a != b)
        return a < b;
    if (p_a.x != p_b.x)
        return p_a.x < p_b.x;
    return p_a.y < p_b.y;
}

void recordType3Glyphs(fz_context *p_ctx, GlyphRecorder *p_recorder, const fz_text *p_text, fz_matrix p_ctm)
{
    for (const fz_text_span *span = p_text->head; span; span = span->next) {
        if (!span->font || !span->font->t3procs || span->wmode != 0)
            continue;
        fz_matrix tm = span->trm;
        for (int i = 0; i < span->len; ++i) {
            const fz_text_item &item = span->items[i];
            // A glyph without a character of its own (ucs -1) adds nothing to the text.
            if (item.gid < 0 || item.ucs == -1)
                continue;
            // The same sums as in MuPDF's text device, so that the origins compare equal.
            tm.e = item.x;
            tm.f = item.y;
            const fz_matrix trm = fz_concat(tm, p_ctm);
            if (!std::isfinite(trm.e) || !std::isfinite(trm.f))
                continue;
            if (p_recorder->count == p_recorder->capacity) {
                if (p_recorder->capacity > INT_MAX / 2)
                    fz_throw(p_ctx, FZ_ERROR_GENERIC, "too many glyphs on one page");
                const int capacity = p_recorder->capacity ? p_recorder->capacity * 2 : 256;
                p_recorder->glyphs = fz_realloc_array(p_ctx, p_recorder->glyphs, capacity, Type3Glyph);
                p_recorder->capacity = capacity;
            }
            p_recorder->glyphs[p_recorder->count++] = {span->font, trm.e, trm.f, item.gid,
                                                       fz_make_point(trm.c, trm.d)};
        }
    }
}

GlyphRecorder *recorderOf(fz_device *p_device)
{
    return reinterpret_cast<GlyphRecorder *>(p_device);
}

void recordFillText(fz_context *p_ctx, fz_device *p_device, const fz_text *p_text, fz_matrix p_ctm,
                    fz_colorspace *p_colorspace, const float *p_color, float p_alpha, fz_color_params p_params)
{
    recordType3Glyphs(p_ctx, recorderOf(p_device), p_text, p_ctm);
    fz_fill_text(p_ctx, recorderOf(p_device)->target, p_text, p_ctm, p_colorspace, p_color, p_alpha, p_params);
}

void recordStrokeText(fz_context *p_ctx, fz_device *p_device, const fz_text *p_text, const fz_stroke_state *p_stroke,
                      fz_matrix p_ctm, fz_colorspace *p_colorspace, const float *p_color, float p_alpha,
                      fz_color_params p_params)
{
    recordType3Glyphs(p_ctx, recorderOf(p_device), p_text, p_ctm);
    fz_stroke_text(p_ctx, recorderOf(p_device)->target, p_text, p_stroke, p_ctm, p_colorspace, p_color, p_alpha,
                   p_params);
}

void recordClipText(fz_context *p_ctx, fz_device *p_device, const fz_text *p_text, fz_matrix p_ctm, fz_rect p_scissor)
{
    recordType3Glyphs(p_ctx, recorderOf(p_device), p_text, p_ctm);
    fz_clip_text(p_ctx, recorderOf(p_device)->target, p_text, p_ctm, p_scissor);
}

void recordClipStrokeText(fz_context *p_ctx, fz_device *p_device, const fz_text *p_text,
                          const fz_stroke_state *p_stroke, fz_matrix p_ctm, fz_rect p_scissor)
{
    recordType3Glyphs(p_ctx, recorderOf(p_device), p_text, p_ctm);
    fz_clip_stroke_text(p_ctx, recorderOf(p_device)->target, p_text, p_stroke, p_ctm, p_scissor);
}

void recordIgnoreText(fz_context *p_ctx, fz_device *p_device, const fz_text *p_text, fz_matrix p_ctm)
{
    recordType3Glyphs(p_ctx, recorderOf(p_device), p_text, p_ctm);
    fz_ignore_text(p_ctx, recorderOf(p_device)->target, p_text, p_ctm);
}

void dropRecorder(fz_context *p_ctx, fz_device *p_device)
{
    fz_free(p_ctx, recorderOf(p_device)->glyphs);
}

// MuPDF's text device only listens to text (without images asked for), so the recorder
// forwards text alone. Throws.
GlyphRecorder *newRecorder(fz_context *p_ctx, fz_device *p_target)
{
    auto *recorder = recorderOf(fz_new_device_of_size(p_ctx, sizeof(GlyphRecorder)));
    recorder->super.drop_device = dropRecorder;
    recorder->super.fill_text = recordFillText;
    recorder->super.stroke_text = recordStrokeText;
    recorder->super.clip_text = recordClipText;
    recorder->super.clip_stroke_text = recordClipStrokeText;
    recorder->super.ignore_text = recordIgnoreText;
    recorder->target = p_target;
    return recorder;
}

bool sameGlyphPlace(const Type3Glyph &p_a, const Type3Glyph &p_b)
{
    return p_a.font == p_b.font && p_a.x == p_b.x && p_a.y == p_b.y;
}

// The glyphs that drew the character p_key stands for: [*p_first, *p_end), empty when none.
// The text device keeps the order of drawing, so the next glyph nearly always is the one.
void findGlyphs(Builder *p_builder, const Type3Glyph &p_key, Type3Glyph **p_first, Type3Glyph **p_end)
{
    Type3Glyph *const all = p_builder->glyphs;
    const int count = p_builder->glyphCount;
    *p_first = *p_end = all;
    if (!std::isfinite(p_key.x) || !std::isfinite(p_key.y))
        return;
    if (!p_builder->glyphsSorted) {
        const int until = std::min(count, p_builder->nextGlyph + GlyphLookAhead);
        for (int i = p_builder->nextGlyph; i < until; ++i) {
            if (!sameGlyphPlace(all[i], p_key))
                continue;
            int end = i + 1;
            while (end < count && sameGlyphPlace(all[end], p_key))
                ++end;
            p_builder->nextGlyph = end;
            *p_first = all + i;
            *p_end = all + end;
            return;
        }
        std::sort(all, all + count, lessGlyph);
        p_builder->glyphsSorted = true;
    }
    Type3Glyph *first = std::lower_bound(all, all + count, p_key, lessGlyph);
    Type3Glyph *end = first;
    while (end != all + count && sameGlyphPlace(*end, p_key))
        ++end;
    *p_first = first;
    *p_end = end;
}

// The box of a character drawn by a Type 3 glyph: along the line the glyph's advance, as for
// every font; across it what the glyph draws, or one font size where that is unknown. Out of
// line, so that its locals do not join the text page's fz_try frame (setjmp).
[[gnu::noinline]] fz_quad type3Quad(fz_context *p_ctx, Builder *p_builder, const fz_stext_char *p_char)
{
    const fz_point advance = subtract(p_char->quad.lr, p_char->quad.ll);
    float bottom = UnknownDescent;
    float top = UnknownAscent;
    fz_point up;
    const Type3Glyph key = {p_char->font, p_char->origin.x, p_char->origin.y, 0, {}};
    Type3Glyph *glyph = nullptr;
    Type3Glyph *end = nullptr;
    findGlyphs(p_builder, key, &glyph, &end);
    if (glyph != end) {
        up = glyph->up;
        // Glyphs drawn at one place by one font (overprinted) share the character's box.
        bool any = false;
        fz_rect drawn;
        for (; glyph != end; ++glyph) {
            fz_rect bounds;
            if (!zo_type3_glyph_bounds(p_ctx, p_builder->document, glyph->font, glyph->gid, &bounds))
                continue;
            drawn = any ? fz_union_rect(drawn, bounds) : bounds;
            any = true;
        }
        if (any) {
            bottom = drawn.y0;
            top = drawn.y1;
        }
    } else {
        // Not seen drawn (MuPDF's device placed it on its own): upward as MuPDF's box has it.
        const float ascent = fz_font_ascender(p_ctx, p_char->font);
        const float descent = fz_font_descender(p_ctx, p_char->font);
        const fz_point side = subtract(p_char->quad.ul, p_char->quad.ll);
        const float along = length(advance);
        if (std::fabs(ascent - descent) > 1e-6f && length(side) > 1e-6f)
            up = scale(side, 1.0f / (ascent - descent));
        else if (along > 1e-6f)
            up = scale(fz_make_point(advance.y, -advance.x), p_char->size / along);
        else
            up = fz_make_point(0, -p_char->size);
    }
    fz_quad quad;
    quad.ll = add(p_char->origin, scale(up, bottom));
    quad.ul = add(p_char->origin, scale(up, top));
    quad.lr = add(quad.ll, advance);
    quad.ur = add(quad.ul, advance);
    return quad;
}

void emit(fz_context *p_ctx, Builder *p_builder, unsigned short p_unicode, ZoTextCharType p_type,
          fz_point p_shownOrigin, const fz_quad &p_shownQuad)
{
    const fz_matrix &toUser = p_builder->toUser;
    ZoTextChar character;
    character.unicode = p_unicode;
    character.type = static_cast<unsigned char>(p_type);
    character.angle = p_builder->lineAngle;
    character.origin = transformed(p_shownOrigin, toUser);
    character.quad.ul = transformed(p_shownQuad.ul, toUser);
    character.quad.ur = transformed(p_shownQuad.ur, toUser);
    character.quad.ll = transformed(p_shownQuad.ll, toUser);
    character.quad.lr = transformed(p_shownQuad.lr, toUser);
    append(p_ctx, p_builder->page, character);
}

bool isLineEndHyphen(unsigned short p_unicode)
{
    return p_unicode == 0x2D || p_unicode == 0xAD || p_unicode == 0x2010;
}

// Ends the open line; p_more when another line follows.
void endLine(fz_context *p_ctx, Builder *p_builder, bool p_more)
{
    if (!p_builder->lineOpen)
        return;
    p_builder->lineOpen = false;
    if (!p_more || !p_builder->lineHasChar)
        return;
    ZoEngineTextPage *page = p_builder->page;
    const int last = page->count - 1;
    if (last - 1 >= p_builder->lineFirst) {
        ZoTextChar &hyphen = page->chars[last];
        const ZoTextChar &before = page->chars[last - 1];
        if (hyphen.type == ZoTextCharNormal && isLineEndHyphen(hyphen.unicode) && before.type == ZoTextCharNormal &&
            zo_text_is_word_char(before.unicode))
            hyphen.type = ZoTextCharHyphen;
    }
    fz_quad atEnd;
    atEnd.ll = atEnd.lr = p_builder->lastQuad.lr;
    atEnd.ul = atEnd.ur = p_builder->lastQuad.ur;
    emit(p_ctx, p_builder, 13, ZoTextCharGenerated, p_builder->lastEnd, atEnd);
    emit(p_ctx, p_builder, 10, ZoTextCharGenerated, p_builder->lastEnd, atEnd);
}

void openLine(Builder *p_builder, int p_wmode, fz_point p_direction)
{
    p_builder->lineOpen = true;
    p_builder->lineFirst = p_builder->page->count;
    p_builder->lineWmode = p_wmode;
    p_builder->lineDir = p_direction;
    p_builder->lineAngle = userAngle(p_direction, p_builder->toUser);
    p_builder->lineHasChar = false;
}

// One character the content drew, in the shown page's space.
void addDrawn(fz_context *p_ctx, Builder *p_builder, int p_unicode, float p_size, fz_point p_origin,
              const fz_quad &p_quad)
{
    const bool isSpace = p_unicode == ' ';
    if (p_builder->lineHasChar && p_builder->lineWmode == 0 && !isSpace && p_builder->lastUnicode != ' ') {
        const float gap = dot(subtract(p_origin, p_builder->lastEnd), p_builder->lineDir);
        if (gap >= SpaceGap * std::max(p_size, p_builder->lastSize)) {
            fz_quad between;
            between.ll = p_builder->lastQuad.lr;
            between.ul = p_builder->lastQuad.ur;
            between.lr = p_quad.ll;
            between.ur = p_quad.ul;
            emit(p_ctx, p_builder, ' ', ZoTextCharGenerated, p_builder->lastEnd, between);
        }
    }

    if (p_unicode > 0xFFFF && p_unicode <= 0x10FFFF) {
        const int offset = p_unicode - 0x10000;
        emit(p_ctx, p_builder, static_cast<unsigned short>(0xD800 + (offset >> 10)), ZoTextCharNormal, p_origin, p_quad);
        emit(p_ctx, p_builder, static_cast<unsigned short>(0xDC00 + (offset & 0x3FF)), ZoTextCharNormal, p_origin,
             p_quad);
    } else if (p_unicode <= 0 || p_unicode > 0xFFFF || p_unicode == FZ_REPLACEMENT_CHARACTER ||
               (p_unicode >= 0xD800 && p_unicode <= 0xDFFF)) {
        emit(p_ctx, p_builder, FZ_REPLACEMENT_CHARACTER, ZoTextCharNotUnicode, p_origin, p_quad);
    } else {
        emit(p_ctx, p_builder, static_cast<unsigned short>(p_unicode), ZoTextCharNormal, p_origin, p_quad);
    }

    p_builder->lineHasChar = true;
    p_builder->lastUnicode = p_unicode;
    p_builder->lastSize = p_size;
    p_builder->lastEnd = add(p_origin, subtract(p_quad.lr, p_quad.ll));
    p_builder->lastQuad = p_quad;
}

bool isVisible(const Builder *p_builder, const fz_quad &p_quad)
{
    const fz_rect &box = p_builder->visible;
    const float left = std::min(std::min(p_quad.ll.x, p_quad.lr.x), std::min(p_quad.ul.x, p_quad.ur.x));
    const float right = std::max(std::max(p_quad.ll.x, p_quad.lr.x), std::max(p_quad.ul.x, p_quad.ur.x));
    const float top = std::min(std::min(p_quad.ll.y, p_quad.lr.y), std::min(p_quad.ul.y, p_quad.ur.y));
    const float bottom = std::max(std::max(p_quad.ll.y, p_quad.lr.y), std::max(p_quad.ul.y, p_quad.ur.y));
    return right >= box.x0 && left <= box.x1 && bottom >= box.y0 && top <= box.y1;
}

fz_point along(fz_point p_from, fz_point p_to, float p_fraction)
{
    return add(p_from, scale(subtract(p_to, p_from), p_fraction));
}

// The part p_index of p_parts of a glyph's quad p_glyph and origin, cut along the text
// direction.
void slice(const fz_stext_char *p_char, const fz_quad &p_glyph, int p_index, int p_parts, fz_point *p_origin,
           fz_quad *p_quad)
{
    // Nearly every glyph is one character: it keeps its geometry as it is.
    if (p_parts == 1) {
        *p_origin = p_char->origin;
        *p_quad = p_glyph;
        return;
    }
    const fz_quad &quad = p_glyph;
    const float from = static_cast<float>(p_index) / p_parts;
    const float to = static_cast<float>(p_index + 1) / p_parts;
    const fz_point advance = subtract(quad.lr, quad.ll);
    *p_origin = add(p_char->origin, scale(advance, from));
    p_quad->ll = along(quad.ll, quad.lr, from);
    p_quad->lr = along(quad.ll, quad.lr, to);
    p_quad->ul = along(quad.ul, quad.ur, from);
    p_quad->ur = along(quad.ul, quad.ur, to);
}

bool isZeroWidth(const fz_stext_char *p_char)
{
    const fz_point advance = subtract(p_char->quad.lr, p_char->quad.ll);
    return dot(advance, advance) < 1e-8f;
}

// Continues the open line with MuPDF's line p_line, or ends it and opens one for p_line;
// p_first is p_line's first character that is kept.
void placeLine(fz_context *p_ctx, Builder *p_builder, const fz_stext_line *p_line, fz_point p_direction,
               const fz_stext_char *p_first)
{
    bool continues = false;
    if (p_builder->lineOpen && p_builder->lineHasChar && p_line->wmode == 0 && p_builder->lineWmode == 0 &&
        dot(p_direction, p_builder->lineDir) >= SameDirection) {
        const fz_point delta = subtract(p_first->origin, p_builder->lastEnd);
        const fz_point dir = p_builder->lineDir;
        const float forward = dot(delta, dir);
        const float offBaseline = -dir.y * delta.x + dir.x * delta.y;
        const float size = std::max(p_first->size, p_builder->lastSize);
        continues = forward >= 0 && std::fabs(offBaseline) < BaselineTolerance * size;
    }
    if (!continues) {
        endLine(p_ctx, p_builder, true);
        openLine(p_builder, p_line->wmode, p_direction);
    }
}

void addLine(fz_context *p_ctx, Builder *p_builder, const fz_stext_line *p_line)
{
    const fz_point direction = fz_normalize_vector(p_line->dir);
    bool placed = false;
    for (const fz_stext_char *character = p_line->first_char; character;) {
        // A glyph's advance is given to its first character; the characters after it that
        // MuPDF puts zero wide at its end belong to the same glyph.
        int parts = 1;
        const fz_stext_char *next = character->next;
        if (!isZeroWidth(character)) {
            const fz_point end = add(character->origin, subtract(character->quad.lr, character->quad.ll));
            const float near = 1e-3f + 0.01f * character->size;
            while (next && isZeroWidth(next) && length(subtract(next->origin, end)) < near) {
                ++parts;
                next = next->next;
            }
        }
        const fz_quad glyph = character->font && character->font->t3procs
                                  ? type3Quad(p_ctx, p_builder, character)
                                  : character->quad;
        if (isVisible(p_builder, glyph)) {
            if (!placed) {
                placeLine(p_ctx, p_builder, p_line, direction, character);
                placed = true;
            }
            const fz_stext_char *member = character;
            for (int part = 0; part < parts; ++part, member = member->next) {
                fz_point origin;
                fz_quad quad;
                slice(character, glyph, part, parts, &origin, &quad);
                addDrawn(p_ctx, p_builder, member->c, character->size, origin, quad);
            }
        }
        character = next;
    }
}

void buildChars(fz_context *p_ctx, const fz_stext_page *p_stext, fz_matrix p_toUser, fz_rect p_visible,
                GlyphRecorder *p_recorder, ZoEngineDocument *p_document, ZoEngineTextPage *p_page)
{
    // Sized for the usual page at once: one entry per MuPDF character and a line break per
    // line; surrogate pairs and generated spaces grow it. Growing by doubling from a small
    // array copied and touched about twice the memory the page ends up with.
    long expected = 16;
    for (const fz_stext_block *block = p_stext->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (const fz_stext_line *line = block->u.t.first_line; line; line = line->next) {
            expected += 2;
            for (const fz_stext_char *character = line->first_char; character; character = character->next)
                ++expected;
        }
    }
    if (expected > INT_MAX / 2)
        fz_throw(p_ctx, FZ_ERROR_GENERIC, "too many characters on one page");
    p_page->count = 0;
    if (!p_page->reuse || p_page->capacity < expected) {
        p_page->chars = fz_realloc_array(p_ctx, p_page->chars, expected, ZoTextChar);
        p_page->capacity = static_cast<int>(expected);
    }

    Builder builder = {};
    builder.page = p_page;
    builder.glyphs = p_recorder->glyphs;
    builder.glyphCount = p_recorder->count;
    builder.document = p_document;
    builder.toUser = p_toUser;
    builder.visible = p_visible;
    for (const fz_stext_block *block = p_stext->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (const fz_stext_line *line = block->u.t.first_line; line; line = line->next)
            addLine(p_ctx, &builder, line);
    }
    endLine(p_ctx, &builder, false);
    // Text pages live as long as their page: the room left unused (characters outside the
    // visible box, a last growth) goes back at once, unless the array is used again.
    if (p_page->reuse) {
        return;
    } else if (p_page->count == 0) {
        fz_free(p_ctx, p_page->chars);
        p_page->chars = nullptr;
        p_page->capacity = 0;
    } else if (p_page->count < p_page->capacity) {
        p_page->chars = fz_realloc_array(p_ctx, p_page->chars, p_page->count, ZoTextChar);
        p_page->capacity = p_page->count;
    }
}

// Fills p_textPage from the page's content as it is now. Throws.
void loadText(fz_context *p_ctx, FPDF_PAGE p_page, ZoEngineTextPage *p_textPage)
{
    pdf_page *page = zo_page_current(p_ctx, p_page);
    zo_text_page_fill(p_ctx, page, p_page->object, p_page->document, nullptr, p_textPage);
}

void freeTextPage(fz_context *p_ctx, ZoEngineTextPage *p_textPage)
{
    if (p_textPage->dropObjectMap)
        p_textPage->dropObjectMap(p_textPage->objectMap);
    fz_free(p_ctx, p_textPage->chars);
    fz_free(p_ctx, p_textPage);
}

} // namespace

bool zo_text_page_fill(fz_context *p_ctx, pdf_page *p_page, pdf_obj *p_pageObject, ZoEngineDocument *p_document,
                       fz_cookie *p_cookie, ZoEngineTextPage *p_textPage)
{
    pdf_page *page = p_page;
    ZoPageGeometry geometry;
    zo_page_geometry(p_ctx, p_pageObject, &geometry);
    const fz_matrix userToShown = zo_page_user_to_shown(&geometry);

    // MuPDF's page runner applies its own page transform first; undo it so that the content
    // lands on the page as this layer shows it.
    fz_rect mupdfBox;
    fz_matrix mupdfTransform;
    pdf_page_transform(p_ctx, page, &mupdfBox, &mupdfTransform);
    const fz_matrix run = fz_concat(fz_invert_matrix(mupdfTransform), userToShown);

    // MuPDF's own clip to the box measures every glyph's outline; the characters' boxes are
    // tested against it while they are collected instead.
    fz_stext_options options = {};
    options.flags = FZ_STEXT_INHIBIT_SPACES;
    const fz_rect visible = fz_make_rect(0, 0, static_cast<float>(geometry.width), static_cast<float>(geometry.height));
    fz_stext_page *stext = fz_new_stext_page(p_ctx, visible);
    fz_device *device = nullptr;
    GlyphRecorder *recorder = nullptr;
    bool stopped = false;
    fz_var(device);
    fz_var(recorder);
    fz_var(stopped);
    fz_try(p_ctx)
    {
        device = fz_new_stext_device(p_ctx, stext, &options);
        recorder = newRecorder(p_ctx, device);
        pdf_run_page_contents(p_ctx, page, &recorder->super, run, p_cookie);
        fz_close_device(p_ctx, &recorder->super);
        fz_close_device(p_ctx, device);
        // MuPDF stops running the content quietly when the cookie asks it to.
        stopped = p_cookie && p_cookie->abort;
        if (!stopped)
            buildChars(p_ctx, stext, fz_invert_matrix(userToShown), visible, recorder, p_document, p_textPage);
    }
    fz_always(p_ctx)
    {
        if (recorder)
            fz_drop_device(p_ctx, &recorder->super);
        fz_drop_device(p_ctx, device);
        fz_drop_stext_page(p_ctx, stext);
    }
    fz_catch(p_ctx)
    {
        fz_rethrow(p_ctx);
    }
    return !stopped;
}

const ZoTextChar *zo_text_char(FPDF_TEXTPAGE p_textPage, int p_index)
{
    if (!p_textPage || p_index < 0 || p_index >= p_textPage->count)
        return nullptr;
    return &p_textPage->chars[p_index];
}

bool zo_text_is_word_char(unsigned int p_unit)
{
    if (p_unit >= 0xD800 && p_unit <= 0xDFFF)
        return true;
    switch (ucdn_get_general_category(p_unit)) {
    case UCDN_GENERAL_CATEGORY_LL:
    case UCDN_GENERAL_CATEGORY_LM:
    case UCDN_GENERAL_CATEGORY_LO:
    case UCDN_GENERAL_CATEGORY_LT:
    case UCDN_GENERAL_CATEGORY_LU:
    case UCDN_GENERAL_CATEGORY_MC:
    case UCDN_GENERAL_CATEGORY_ME:
    case UCDN_GENERAL_CATEGORY_MN:
    case UCDN_GENERAL_CATEGORY_ND:
    case UCDN_GENERAL_CATEGORY_NL:
    case UCDN_GENERAL_CATEGORY_NO:
        return true;
    default:
        return false;
    }
}

extern "C" {

FPDF_TEXTPAGE FPDFText_LoadPage(FPDF_PAGE p_page)
{
    if (!p_page)
        return nullptr;
    return zo_engine_call<FPDF_TEXTPAGE>(nullptr, FPDF_ERR_PAGE, [&](fz_context *ctx) -> FPDF_TEXTPAGE {
        auto *textPage = static_cast<ZoEngineTextPage *>(fz_calloc(ctx, 1, sizeof(ZoEngineTextPage)));
        textPage->page = p_page;
        textPage->contentVersion = p_page->contentVersion;
        fz_try(ctx)
        {
            loadText(ctx, p_page, textPage);
        }
        fz_catch(ctx)
        {
            freeTextPage(ctx, textPage);
            fz_rethrow(ctx);
        }
        return textPage;
    });
}

void FPDFText_ClosePage(FPDF_TEXTPAGE p_textPage)
{
    if (!p_textPage)
        return;
    // Freeing cannot fail; the release context outlives a stopped library.
    freeTextPage(zo_engine_release_context(), p_textPage);
}

int FPDFText_CountChars(FPDF_TEXTPAGE p_textPage)
{
    if (!p_textPage)
        return -1;
    return zo_engine_call(-1, FPDF_ERR_UNKNOWN, [&](fz_context *) { return p_textPage->count; });
}

unsigned int FPDFText_GetUnicode(FPDF_TEXTPAGE p_textPage, int p_index)
{
    return zo_text_char_read(p_textPage, p_index, 0u,
                             [](const ZoTextChar &p_char) -> unsigned int { return p_char.unicode; });
}

float FPDFText_GetCharAngle(FPDF_TEXTPAGE p_textPage, int p_index)
{
    return zo_text_char_read(p_textPage, p_index, -1.0f, [](const ZoTextChar &p_char) { return p_char.angle; });
}

FPDF_BOOL FPDFText_GetCharOrigin(FPDF_TEXTPAGE p_textPage, int p_index, double *p_x, double *p_y)
{
    if (!p_x || !p_y)
        return 0;
    return zo_text_char_read<FPDF_BOOL>(p_textPage, p_index, 0, [&](const ZoTextChar &p_char) -> FPDF_BOOL {
        *p_x = p_char.origin.x;
        *p_y = p_char.origin.y;
        return 1;
    });
}

FPDF_BOOL FPDFText_GetLooseCharBox(FPDF_TEXTPAGE p_textPage, int p_index, FS_RECTF *p_rect)
{
    if (!p_rect)
        return 0;
    return zo_text_char_read<FPDF_BOOL>(p_textPage, p_index, 0, [&](const ZoTextChar &p_char) -> FPDF_BOOL {
        const fz_rect bounds = fz_rect_from_quad(p_char.quad);
        p_rect->left = bounds.x0;
        p_rect->right = bounds.x1;
        p_rect->bottom = bounds.y0;
        p_rect->top = bounds.y1;
        return 1;
    });
}

} // extern "C"

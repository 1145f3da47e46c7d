// The drawn bounds of Type 3 glyphs (type3_bounds.h): each glyph's recorded drawing is replayed
// once into a bounding-box device, as MuPDF does where it distrusts a glyph's declared box,
// and the result is kept with the document.
#include "engine/type3_bounds.h"

#include <cmath>
#include <cstdint>

namespace {

enum GlyphState : unsigned char
{
    NotMeasured = 0,
    Drawn = 1,
    NoBounds = 2,
};

} // namespace

// The measurements of one font. A Type 3 font has at most 256 glyphs, one per code.
struct ZoType3FontBounds
{
    // Kept while the record lives, so that its address names no other font meanwhile.
    fz_font *font;
    unsigned char state[256];
    fz_rect bounds[256];
};

// Every font met in a document, sorted by address.
struct ZoType3Bounds
{
    ZoType3FontBounds **fonts;
    int count;
    int capacity;
};

namespace {

bool isUsable(const fz_rect &p_rect)
{
    return !fz_is_empty_rect(p_rect) && !fz_is_infinite_rect(p_rect) && std::isfinite(p_rect.x0) &&
           std::isfinite(p_rect.y0) && std::isfinite(p_rect.x1) && std::isfinite(p_rect.y1);
}

// Replays the glyph's display list (MuPDF records one per glyph when it loads the font).
bool measure(fz_context *p_ctx, fz_font *p_font, int p_gid, fz_rect *p_bounds)
{
    fz_display_list *list = p_font->t3lists ? p_font->t3lists[p_gid] : nullptr;
    if (!list)
        return false;
    fz_rect bounds = fz_empty_rect;
    fz_device *device = nullptr;
    bool measured = false;
    fz_var(device);
    fz_var(measured);
    fz_try(p_ctx)
    {
        device = fz_new_bbox_device(p_ctx, &bounds);
        fz_run_display_list(p_ctx, list, device, p_font->t3matrix, fz_infinite_rect, nullptr);
        fz_close_device(p_ctx, device);
        measured = true;
    }
    fz_always(p_ctx)
    {
        fz_drop_device(p_ctx, device);
    }
    fz_catch(p_ctx)
    {
        // A drawing that cannot be replayed gives no bounds to go by; the text around it
        // still counts.
        if (fz_caught(p_ctx) == FZ_ERROR_MEMORY)
            fz_rethrow(p_ctx);
    }
    if (!measured || !isUsable(bounds))
        return false;
    *p_bounds = bounds;
    return true;
}

bool before(const fz_font *p_a, const fz_font *p_b)
{
    return reinterpret_cast<std::uintptr_t>(p_a) < reinterpret_cast<std::uintptr_t>(p_b);
}

// The font's record, made on first use. Throws.
ZoType3FontBounds *recordOf(fz_context *p_ctx, ZoEngineDocument *p_document, fz_font *p_font)
{
    if (!p_document->type3Bounds)
        p_document->type3Bounds = fz_malloc_struct(p_ctx, ZoType3Bounds);
    ZoType3Bounds *all = p_document->type3Bounds;
    int low = 0;
    int high = all->count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (before(all->fonts[middle]->font, p_font))
            low = middle + 1;
        else
            high = middle;
    }
    if (low < all->count && all->fonts[low]->font == p_font)
        return all->fonts[low];

    if (all->count == all->capacity) {
        const int capacity = all->capacity ? all->capacity * 2 : 8;
        all->fonts = fz_realloc_array(p_ctx, all->fonts, capacity, ZoType3FontBounds *);
        all->capacity = capacity;
    }
    auto *record = fz_malloc_struct(p_ctx, ZoType3FontBounds);
    record->font = fz_keep_font(p_ctx, p_font);
    for (int i = all->count; i > low; --i)
        all->fonts[i] = all->fonts[i - 1];
    all->fonts[low] = record;
    ++all->count;
    return record;
}

} // namespace

bool zo_type3_glyph_bounds(fz_context *p_ctx, ZoEngineDocument *p_document, fz_font *p_font, int p_gid,
                           fz_rect *p_bounds)
{
    if (!p_document || !p_font || !p_font->t3procs || p_gid < 0 || p_gid > 255)
        return false;
    ZoType3FontBounds *record = recordOf(p_ctx, p_document, p_font);
    if (record->state[p_gid] == NotMeasured) {
        fz_rect bounds;
        const bool drawn = measure(p_ctx, p_font, p_gid, &bounds);
        if (drawn)
            record->bounds[p_gid] = bounds;
        record->state[p_gid] = drawn ? Drawn : NoBounds;
    }
    if (record->state[p_gid] != Drawn)
        return false;
    *p_bounds = record->bounds[p_gid];
    return true;
}

void zo_type3_bounds_free(fz_context *p_ctx, ZoEngineDocument *p_document)
{
    ZoType3Bounds *all = p_document->type3Bounds;
    if (!all)
        return;
    for (int i = 0; i < all->count; ++i) {
        fz_drop_font(p_ctx, all->fonts[i]->font);
        fz_free(p_ctx, all->fonts[i]);
    }
    fz_free(p_ctx, all->fonts);
    fz_free(p_ctx, all);
    p_document->type3Bounds = nullptr;
}

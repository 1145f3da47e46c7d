// What the glyphs of Type 3 fonts draw, measured once per document, font and glyph. Text
// boxes follow it instead of the font's box, which many files fill with a placeholder many
// times a glyph's size.
#pragma once

#include "engine/engine_internal.h"

// The bounds of what glyph p_gid of the Type 3 font p_font draws, in the font's text space
// (its matrix applied, so that 1 is the font size, y up). False when the glyph draws nothing,
// has no procedure or cannot be measured. Throws only when memory runs out.
bool zo_type3_glyph_bounds(fz_context *p_ctx, ZoEngineDocument *p_document, fz_font *p_font, int p_gid,
                           fz_rect *p_bounds);

// Drops the measurements and the fonts they keep; for closing the document. Never throws.
void zo_type3_bounds_free(fz_context *p_ctx, ZoEngineDocument *p_document);

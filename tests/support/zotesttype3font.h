// A Type 3 bitmap font as TeX's drivers write them: every glyph an image mask of its own size,
// and a placeholder FontBBox ([0 0 1000 1000], 12 em at its FontMatrix) far taller than any
// glyph. For the tests of text boxes that must follow what the glyphs draw.
#pragma once

#include <QByteArray>

class ZoTestPdfBuilder;

namespace ZoTestType3Font {

// One glyph unit in em (the FontMatrix's scale): at 10 points a unit is 0.12 points.
constexpr double Unit = 0.012;

// What a code draws, in glyph units: its advance and the drawn band above the baseline
// (every glyph is drawn over its whole advance). Codes: 'a' 'b' 'p' draw x-height, ascender
// and descender glyphs; 'q' draws what 'p' does but declares a glyph box (d1) 1000 units
// tall; ' ' (a space) draws nothing.
struct Glyph
{
    int advance;
    int bottom;
    int top;
};
Glyph glyph(char p_code);

// Adds the font (and its glyph procedures) to p_builder; returns the font's object number.
int addFont(ZoTestPdfBuilder &p_builder);

} // namespace ZoTestType3Font

// The bitmap Type 3 font of the text-box tests (zotesttype3font.h).
#include "tests/support/zotesttype3font.h"

#include "tests/support/zotestpdfbuilder.h"

namespace ZoTestType3Font {

namespace {

// Builds a font whose glyph drawings and widths both derive from glyph(), so they agree with the
// metrics it reports. addFont goes through these codes, stores each glyph's procedure as a stream
// and adds the font object last, because that object refers to the streams by number. A new code
// needs an entry here and a case in glyph(), and must lie between addFont's first and last.
const char Codes[] = {' ', 'a', 'b', 'p', 'q'};

QByteArray glyphName(char p_code)
{
    return p_code == ' ' ? QByteArray("space") : QByteArray(1, p_code);
}

// The glyph's procedure: its metrics and, unless it draws nothing, an all-set 4 x 4 image
// mask stretched over its band.
QByteArray procedure(char p_code)
{
    const Glyph g = glyph(p_code);
    const QByteArray advance = QByteArray::number(g.advance);
    if (g.top <= g.bottom)
        return advance + " 0 d0";
    // Just the declared box grows for 'q'; the matrix below keeps the real band, so with bottom
    // -15 and top 40 both 'p' and 'q' draw 55 units high.
    const int declaredTop = p_code == 'q' ? 1000 : g.top;
    // In an image mask a 0 bit paints, and each 4-pixel row is padded to one byte, so four zero
    // bytes fill the band.
    return advance + " 0 0 " + QByteArray::number(g.bottom) + ' ' + advance + ' ' + QByteArray::number(declaredTop) +
           " d1\nq " + advance + " 0 0 " + QByteArray::number(g.top - g.bottom) + " 0 " +
           QByteArray::number(g.bottom) + " cm\nBI /IM true /W 4 /H 4 /BPC 1 ID " + QByteArray(4, '\0') + " EI\nQ";
}

} // namespace

Glyph glyph(char p_code)
{
    switch (p_code) {
    case 'a':
        return {50, 0, 40};
    case 'b':
        return {50, 0, 58};
    case 'p':
    case 'q':
        return {50, -15, 40};
    default:
        return {33, 0, 0};
    }
}

int addFont(ZoTestPdfBuilder &p_builder)
{
    QByteArray procedures;
    QByteArray differences;
    for (const char code : Codes) {
        const int stream = p_builder.addStream(QByteArray(), procedure(code));
        procedures += '/' + glyphName(code) + ' ' + ZoTestPdfBuilder::ref(stream) + ' ';
        differences += QByteArray::number(int(code)) + " /" + glyphName(code) + ' ';
    }
    const char first = ' ';
    const char last = 'q';
    QByteArray widths;
    // Widths needs one number for each code from first to last, 82 for 32 to 113; codes without a
    // glyph, such as 'c', get the default advance of 33.
    for (int code = first; code <= last; ++code)
        widths += QByteArray::number(glyph(static_cast<char>(code)).advance) + ' ';
    return p_builder.addObject("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [" +
                               QByteArray::number(Unit) + " 0 0 " + QByteArray::number(Unit) +
                               " 0 0] /CharProcs << " + procedures + ">> /Encoding << /Type /Encoding /Differences [" +
                               differences + "] >> /FirstChar " + QByteArray::number(int(first)) + " /LastChar " +
                               QByteArray::number(int(last)) + " /Widths [" + widths + "] /Resources << >> >>");
}

} // namespace ZoTestType3Font

// Heavy generated pages: a fixed pseudo-random walk of paths over the page.
#include "tests/support/zotestdrawings.h"

#include "tests/support/zotestpdfbuilder.h"

namespace {

// A small linear congruential generator: the same drawing on every machine and run.
class Walk
{
public:
    // Unsigned arithmetic wraps by definition, so large products need no care.
    explicit Walk(unsigned p_seed) : state(p_seed * 2654435761u + 1u) {}
    double next(double p_from, double p_to)
    {
        // The low 8 bits are dropped because they repeat with short periods in a generator of this
        // type. The next 16 bits are scaled by 65535, so both ends of the range can be reached.
        state = state * 1664525u + 1013904223u;
        return p_from + (p_to - p_from) * ((state >> 8) & 0xFFFF) / 65535.0;
    }

private:
    unsigned state;
};

// Fixed notation with two decimals, since PDF has no exponent form for numbers.
QByteArray number(double p_value)
{
    return QByteArray::number(p_value, 'f', 2);
}

} // namespace

namespace ZoTestDrawings {

// Paths are added whole, so the segment count is rounded up to a multiple of 40: asking for 100
// gives 3 paths with 120 segments. With 0 there are no paths and no text, just the background,
// shading, image and group. The resource names used here have to match those
// heavyDocumentWithField puts in the page dictionary.
QByteArray heavyContent(int p_page, int p_segments)
{
    Walk walk(static_cast<unsigned>(p_page) + 7u);
    QByteArray content;
    content.reserve(p_segments * 40);
    content += "q 0.9 0.95 1 rg 0 0 612 792 re f Q\n";
    // The clip set by W n lasts until Q, which keeps the shading within its band and leaves the
    // paths after it unclipped.
    content += "q 36 600 540 150 re W n /Sh1 sh Q\n";
    constexpr int SegmentsPerPath = 40;
    int drawn = 0;
    for (int path = 0; drawn < p_segments; ++path) {
        content += number(walk.next(0, 1)) + ' ' + number(walk.next(0, 1)) + ' ' + number(walk.next(0, 1)) + " rg ";
        content += number(walk.next(0, 1)) + ' ' + number(walk.next(0, 1)) + ' ' + number(walk.next(0, 1)) + " RG ";
        content += number(walk.next(0.1, 2.0)) + " w\n";
        // The graphics state has to change before the path begins, as PDF allows no such operator
        // between path construction and painting.
        const bool transparent = path % 9 == 0;
        if (transparent)
            content += "q /GS1 gs\n";
        double x = walk.next(0, 612);
        double y = walk.next(0, 792);
        content += number(x) + ' ' + number(y) + " m\n";
        for (int segment = 0; segment < SegmentsPerPath; ++segment, ++drawn) {
            // End points are clamped to the page, so the walk never drifts off it; control points
            // may still lie up to 6 units outside.
            const double nx = qBound(0.0, x + walk.next(-12, 12), 612.0);
            const double ny = qBound(0.0, y + walk.next(-12, 12), 792.0);
            // Segments 0, 3, ... 39 are curves, which makes 14 curves and 26 lines in each path.
            if (segment % 3 == 0) {
                content += number(x + walk.next(-6, 6)) + ' ' + number(y + walk.next(-6, 6)) + ' ' +
                           number(nx + walk.next(-6, 6)) + ' ' + number(ny + walk.next(-6, 6)) + ' ' + number(nx) +
                           ' ' + number(ny) + " c\n";
            } else {
                content += number(nx) + ' ' + number(ny) + " l\n";
            }
            x = nx;
            y = ny;
        }
        // Mostly lines, as in maps and diagrams; some fills.
        static const char *const painters[] = {"S\n", "S\n", "f\n", "S\n", "B\n", "S\n", "f*\n", "S\n"};
        content += painters[path % 8];
        if (transparent)
            content += "Q\n";
        // Path 0 gets text too, and as the Q above has already ended its transparency, the text is
        // painted opaque.
        if (path % 25 == 0) {
            content += "BT /F1 " + number(walk.next(6, 24)) + " Tf " + number(walk.next(0, 500)) + ' ' +
                       number(walk.next(0, 780)) + " Td (Page " + QByteArray::number(p_page + 1) +
                       ": the quick brown fox) Tj ET\n";
        }
    }
    // An image fills the unit square, so the matrix gives its size and place: 180 x 135 at (400,
    // 40), the same 4:3 ratio as its 64 x 48 pixels.
    content += "q 180 0 0 135 400 40 cm /Im1 Do Q\n";
    content += "q 1 0 0 1 50 50 cm /Fm1 Do Q\n";
    return content;
}

QByteArray heavyDocument(int p_pageCount, int p_segments)
{
    return heavyDocumentWithField(p_pageCount, p_segments, false);
}

// The font, image, shading, state and group are added once and every page refers to them, so only
// the content streams grow with the page count.
QByteArray heavyDocumentWithField(int p_pageCount, int p_segments, bool p_textField)
{
    ZoTestPdfBuilder builder;
    const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    QByteArray pixels;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The factors keep each channel within a byte: at most 63 * 4 = 252, 47 * 5 = 235 and
            // 63 * 4 = 252.
            pixels += char(x * 4);
            pixels += char(y * 5);
            pixels += char((x ^ y) * 4);
        }
    }
    const int image = builder.addStream(
        "/Type /XObject /Subtype /Image /Width 64 /Height 48 /ColorSpace /DeviceRGB /BitsPerComponent 8", pixels);
    // The axis runs from x = 36 to 576, the exact width of the band the content clips to.
    const int shading = builder.addObject("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [36 0 576 0] /Function "
                                          "<< /FunctionType 2 /Domain [0 1] /C0 [1 0.8 0.2] /C1 [0.2 0.4 1] /N 1 >> "
                                          "/Extend [true true] >>");
    const int state = builder.addObject("<< /Type /ExtGState /ca 0.5 /CA 0.6 /BM /Multiply >>");
    // A knockout group: where its shapes overlap, the later one replaces the earlier instead of
    // blending with it.
    const int group = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency "
                                        "/K true >> /Resources << /ExtGState << /GS1 " +
                                            ZoTestPdfBuilder::ref(state) + " >> >>",
                                        "/GS1 gs 1 0 0 rg 0 0 120 120 re f 0 0 1 rg 60 60 120 120 re f "
                                        "0 1 0 rg 30 90 m 170 20 l 190 180 l f");
    const QByteArray resources = "/Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) +
                                 " >> /XObject << /Im1 " + ZoTestPdfBuilder::ref(image) + " /Fm1 " +
                                 ZoTestPdfBuilder::ref(group) + " >> /Shading << /Sh1 " +
                                 ZoTestPdfBuilder::ref(shading) + " >> /ExtGState << /GS1 " +
                                 ZoTestPdfBuilder::ref(state) + " >> >>";
    QByteArray annots;
    if (p_textField) {
        // Field and widget are one dictionary, so it must be listed both in the form's Fields and
        // in the Annots of the page showing it.
        const int field = builder.addObject("<< /Type /Annot /Subtype /Widget /FT /Tx /T (typed) /F 4 /Rect [72 700 "
                                            "372 724] /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] /BC [0 0 0] >> >>");
        builder.setCatalogEntries("/AcroForm << /Fields [" + ZoTestPdfBuilder::ref(field) +
                                  "] /DA (/Helv 12 Tf 0 g) >>");
        annots = "/Annots [" + ZoTestPdfBuilder::ref(field) + "] ";
    }
    for (int page = 0; page < p_pageCount; ++page)
        builder.addPage("/MediaBox [0 0 612 792] " + QByteArray(page % 3 == 1 ? "/Rotate 90 /CropBox [20 30 590 770] " : "") +
                            (page == 0 ? annots : QByteArray()) + resources,
                        heavyContent(page, p_segments));
    return builder.build();
}

} // namespace ZoTestDrawings

// Comment appearances: the stream text each subtype is drawn with, setting and reading
// appearance streams as bytes, regeneration in place, foreign and hidden annotations left
// alone, and appearances drawn at page load that MuPDF and other readers show.
#include "engine/fpdf_save.h"
#include "engine/fpdf_view.h"
#include "engine/testing/engine_testing.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/fpdf_zoannotap.h"
#include "tests/engine/enginewriter.h"
#include "tests/engine_ext/annottesthelpers.h"
#include "tests/support/zotestimage.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ZoEngineTest;
using namespace ZoAnnotTest;

namespace {

// The handle type is an opaque pointer, so remove_pointer_t gives unique_ptr the pointed-to type
// and this deleter ends its life through the engine's own call instead of delete.
struct BitmapDestroyer
{
    void operator()(FPDF_BITMAP p_bitmap) const { FPDFBitmap_Destroy(p_bitmap); }
};
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<FPDF_BITMAP>, BitmapDestroyer>;

FPDF_ZOANNOTATION firstAnnot(const MemoryDocument &p_document)
{
    return FPDFZoAnnot_Get(p_document.get(), 0, 0);
}

// The entries are spliced into the annotation dictionary as they are, so a row must bring its own
// /Subtype, /Rect and whatever else it needs. A misspelt key simply becomes one more unknown
// entry.
MemoryDocument oneAnnotation(const QByteArray &p_entries)
{
    return pageWithAnnotations({"<< /Type /Annot " + p_entries + " >>"});
}

// The appearance of the mode as the bytes the stream holds.
QByteArray appearance(FPDF_ZOANNOTATION p_annot, int p_mode = FPDFZOANNOT_APPEARANCEMODE_NORMAL)
{
    // The first call asks for the size in bytes, including the two-byte terminator. An existing
    // mode without a stream therefore gives 2 and reads as empty text, while 0 means the call was
    // refused, which shows up here as "<failed>" in the comparison.
    const unsigned long needed = FPDFZoAnnot_GetAP(p_annot, p_mode, nullptr, 0);
    if (needed < 2)
        return QByteArray("<failed>");
    QByteArray buffer(static_cast<int>(needed), '\0');
    FPDFZoAnnot_GetAP(p_annot, p_mode, buffer.data(), needed);
    QByteArray bytes;
    // Each stream byte arrives as one little-endian UTF-16 unit, so the high byte must be 0 and
    // the low one is kept. The bound index + 3 stops before the terminator: "On" needs 6 bytes,
    // the loop takes index 0 and 2, and 4 + 3 is no longer below 6.
    for (int index = 0; index + 3 < buffer.size(); index += 2) {
        if (buffer.at(index + 1) != '\0')
            return QByteArray("<not one byte per unit>");
        bytes.append(buffer[index]);
    }
    return bytes;
}

// NUL-terminated UTF-16 of the text.
std::u16string wide(const QString &p_text)
{
    return p_text.toStdU16String();
}

// The pointer borrows the string's buffer. The std::u16string has to outlive the call it is passed
// to, which is why the tests keep their texts in named locals.
FPDF_WIDESTRING widePointer(const std::u16string &p_text)
{
    return reinterpret_cast<FPDF_WIDESTRING>(p_text.c_str());
}

// The path is followed from the annotation, as in "AP/N". Comparing the number before and after a
// change shows whether a stream was rewritten in place or replaced by another object.
int objectNumber(FPDF_ZOANNOTATION p_annot, const char *p_path)
{
    return ZoEngineTesting_ObjectNumber(const_cast<void *>(ZoEngineTesting_Value(p_annot, p_path)));
}

QImage render(FPDF_PAGE p_page, QSize p_size)
{
    // Format_RGB32 lies in little-endian memory as blue, green, red and an unused byte, which is
    // the BGRx layout named below, so the engine paints straight into the image's pixels. The
    // image has to outlive the bitmap wrapped around them; being declared first, it does.
    QImage image(p_size, QImage::Format_RGB32);
    image.fill(Qt::white);
    BitmapPtr bitmap(FPDFBitmap_CreateEx(image.width(), image.height(), FPDFBitmap_BGRx, image.bits(),
                                         image.bytesPerLine()));
    // Without FPDF_ANNOT the page would be painted without its annotations and the pixel tests
    // would find nothing. The page is stretched to the given size, so the callers pass the page's
    // size in points to get one pixel per point.
    FPDF_RenderPageBitmap(bitmap.get(), p_page, 0, 0, p_size.width(), p_size.height(), 0, FPDF_ANNOT);
    return image;
}

// The limits leave some room for colour rounding but reject white paper, black borders and pale
// edge pixels blended with either, so the bounds measured with this cover the solid fill.
bool isRed(QRgb p_pixel)
{
    return qRed(p_pixel) > 200 && qGreen(p_pixel) < 60 && qBlue(p_pixel) < 60;
}

// The Note icon at the origin, as the Text generator draws it.
const QByteArray NoteIcon = "1 J 1 j 4 M\n17.5 0.5 m 2.5 0.5 l 2.5 16 l 6 19.5 l 17.5 19.5 l h B\n"
                            "2.5 16 m 5.992 16.035 l 6 19.5 l S\n"
                            "5 13 m 15 13 l 5 10 m 15 10 l 5 7 m 15 7 l 5 4 m 15 4 l 9 16 m 15 16 l S\n";

// Builds the zigzag for a quadrilateral 50 wide: 25 steps of 2 units, odd ones up at 2.5 and even
// ones down at 0.5. It starts at 0 0.5, goes to 2 2.5 and 4 0.5, and ends at 50 2.5 because step
// 25 is odd.
QByteArray squiggle()
{
    QByteArray path = "0 0.5 m ";
    for (int step = 1; step <= 25; ++step)
        path += QByteArray::number(2 * step) + (step % 2 ? " 2.5 l " : " 0.5 l ");
    return path + "S\n";
}

// The corners come in the order upper left, upper right, lower left, lower right. Joining them as
// listed would cross the shape, so the highlight row expects them reordered around the edge: 0 0,
// 50 0, 50 10, 0 10.
const QByteArray OneQuad = "/QuadPoints [0 10 50 10 0 0 50 0] /Rect [0 0 50 10]";

} // namespace

// QtTest runs the private slots, and a slot with a partner ending in _data runs once for each row
// of it. The tests build their own documents in memory and share just the initialised library and
// the temporary folder, so they don't depend on each other's order.
class TstAnnotAppearance : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object is destroyed. The files saved here and the
    // picture made from them must be read before that.
    QTemporaryDir dir;

    // The document saved by the layer's writer into the temporary folder; empty on failure.
    QString save(FPDF_DOCUMENT p_document, const QString &p_name)
    {
        // The writer collects the saved bytes in memory, and they reach the disk in one go
        // afterwards. Both a failed save and a failed write end as an empty path, so the caller
        // has a single thing to check.
        MemoryWriter writer;
        if (!FPDF_SaveAsCopy(p_document, &writer, 0))
            return QString();
        const QString path = dir.filePath(p_name);
        return ZoTest::writeFile(path, writer.bytes) ? path : QString();
    }

private slots:
    // The library has to be initialised before appearance generation is installed into it. Both
    // happen once for the whole class, and the tests that load pages rely on it, since they expect
    // drawing without asking for it.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        FPDF_InitLibrary();
        FPDF_ZoInstallAppearanceGeneration();
    }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // The expected texts are compared byte for byte, doubled spaces and line ends included, so a
    // harmless change in the generator's spacing fails here too. Missing entries show the
    // defaults: a border 1 wide, black lines, and yellow for highlights and notes.
    void generatedStreamText_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QByteArray>("expected");

        // The border is stroked along its middle, so the path is moved in by half the width to
        // stay inside the rectangle: width 1 turns 100 by 50 into 99 by 49 starting at 0.5 0.5.
        QTest::newRow("square")
            << QByteArray("/Subtype /Square /Rect [0 0 100 50]")
            << QByteArray("/GS gs 0 0 0 RG\n1 w 0.5 0.5 99 49 re s\n");
        QTest::newRow("square with interior colour")
            << QByteArray("/Subtype /Square /Rect [0 0 100 50] /IC [1 0 0]")
            << QByteArray("/GS gs 1 0 0 rg\n0 0 0 RG\n1 w 0.5 0.5 99 49 re b\n");
        // A colour array with one number is grey and needs the operator G instead of RG. The width
        // of 2 moves the path in by 1 on each side, leaving 98 by 48.
        QTest::newRow("square, dashed grey border of 2")
            << QByteArray("/Subtype /Square /Rect [0 0 100 50] /C [0.5] /BS << /W 2 /S /D /D [3 1] >>")
            << QByteArray("/GS gs 0.5 G\n2 w [3 1 ] 0 d\n1 1 98 48 re s\n");
        // The arrow is a path of its own, stroked after the line. At width 1 its arms start 3 back
        // from the tip and 1.5 to either side: 97 1.5 and 97 -1.5 for a tip at 100 0.
        QTest::newRow("line with an open arrow")
            << QByteArray("/Subtype /Line /Rect [0 -20 100 20] /L [0 0 100 0] /BS << /W 1 >> /LE [/None /OpenArrow]")
            << QByteArray("/GS gs 0 0 0 RG\n1 w  0 J 0 j 0 0 m 100 0 l  S 97 1.5 m 100 0 l 97 -1.5 l  S\n");
        // A positive leader length moves the line to the right-hand side of its direction, here
        // down to y = -10. The leaders run there from the stored end points, and the arrow follows
        // the moved line, not the points in /L.
        QTest::newRow("line with an open arrow and leader lines of 10")
            << QByteArray("/Subtype /Line /Rect [0 -20 100 20] /L [0 0 100 0] /BS << /W 1 >> "
                          "/LE [/None /OpenArrow] /LL 10")
            << QByteArray("/GS gs 0 0 0 RG\n1 w  0 J 0 j 0 0 m 0 -10 l  S\n100 0 m 100 -10 l  S\n"
                          "0 -10 m 100 -10 l  S 97 -8.5 m 100 -10 l 97 -11.5 l  S\n");
        // A negative length puts the line on the other side, at y = 10. The extension lengthens
        // the leaders beyond the line in the same direction, to 10 + 2 = 12, and leaves the line
        // where it is.
        QTest::newRow("line with leader lines of -10 extended by 2")
            << QByteArray("/Subtype /Line /Rect [0 -20 100 20] /L [0 0 100 0] /BS << /W 1 >> /LL -10 /LLE 2")
            << QByteArray("/GS gs 0 0 0 RG\n1 w  0 J 0 j 0 0 m 0 12 l  S\n100 0 m 100 12 l  S\n0 10 m 100 10 l  S ");
        // With a border of 0 no width is written and the path ends in a plain f. A "0 w" followed
        // by a stroke would still show, because PDF takes width 0 as the thinnest line the device
        // can draw.
        QTest::newRow("polygon filled without border")
            << QByteArray("/Subtype /Polygon /Rect [0 0 10 10] /Vertices [0 0 10 0 10 10] /IC [0 0 1] "
                          "/BS << /W 0 >>")
            << QByteArray("/GS gs 0 0 1 rg\n0 0 0 RG\n 0 J 0 j 0 0 m 10 0 l 10 10 l f\n");
        // The circle has a radius of 3 at width 2. Its four curves use control points at 0.5523 of
        // the radius, the usual approximation of a quarter circle, hence 3 * 0.5523 = 1.6569.
        QTest::newRow("polyline with a circle at its start")
            << QByteArray("/Subtype /PolyLine /Rect [-5 -5 15 15] /Vertices [0 0 10 0 10 10] /BS << /W 2 >> "
                          "/LE [/Circle /None]")
            << QByteArray("/GS gs 0 0 0 RG\n2 w  0 J 0 j 0 0 m 10 0 l 10 10 l  S\n0 3 m\n1.6569 3 3 1.6569 3 0 c\n"
                          "3 -1.6569 1.6569 -3 0 -3 c\n-1.6569 -3 -3 -1.6569 -3 0 c\n-3 1.6569 -1.6569 3 0 3 c\ns\n");
        // The three rows below draw lines of width 1 on the same quadrilateral: the underline sits
        // half a width above the bottom at 0.5, the strike-out halfway up at 5. The highlight
        // itself is filled and has no stroke.
        QTest::newRow("highlight") << QByteArray("/Subtype /Highlight " + OneQuad)
                                   << QByteArray("/GS gs 1 1 0 rg\n0 0 m 50 0 l 50 10 l 0 10 l h f\n");
        QTest::newRow("underline") << QByteArray("/Subtype /Underline " + OneQuad)
                                   << QByteArray("/GS gs 0 0 0 RG\n1 w 0 0.5 m 50 0.5 l S\n");
        QTest::newRow("strike-out") << QByteArray("/Subtype /StrikeOut " + OneQuad)
                                    << QByteArray("/GS gs 0 0 0 RG\n1 w 0 5 m 50 5 l S\n");
        QTest::newRow("squiggly") << QByteArray("/Subtype /Squiggly " + OneQuad)
                                  << QByteArray("/GS gs 0 0 0 RG\n1 w " + squiggle());
        // The icon keeps its size of 20 by 20 whatever the rectangle measures. It is moved to the
        // lower left corner, 100 200, by the matrix and not stretched over the 200 by 200 area.
        QTest::newRow("text note")
            << QByteArray("/Subtype /Text /Rect [100 200 300 400]")
            << QByteArray("/GS gs 1 1 0 rg\n0 0 0 RG\n1 w\nq 1 0 0 1 100 200 cm " + NoteIcon + "Q");
        // An icon name that isn't known falls back to the Note drawing. The annotation's colour /C
        // goes to the fill here, while the outline stays black.
        QTest::newRow("text note with an unknown icon")
            << QByteArray("/Subtype /Text /Rect [100 200 300 400] /Name /Foo /C [0 1 0]")
            << QByteArray("/GS gs 0 1 0 rg\n0 0 0 RG\n1 w\nq 1 0 0 1 100 200 cm " + NoteIcon + "Q");
        // The first point is repeated as a line segment, so a stroke of one point becomes "5 5 m 5
        // 5 l". With the round caps set by "1 J" such a segment of length zero still paints a dot.
        QTest::newRow("ink")
            << QByteArray("/Subtype /Ink /Rect [0 0 1 1] /InkList [[10 10 20 30] [5 5]] /BS << /W 2 >>")
            << QByteArray("/GS gs 0 0 0 RG\n2 w 1 J 1 j 10 10 m 10 10 l 20 30 l S\n5 5 m 5 5 l S\n");
    }

    // The first appearance of a comment without one, drawn when it is asked for.
    void generatedStreamText()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QByteArray, expected);
        MemoryDocument document = oneAnnotation(entries);
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QVERIFY(annot);
        // Despite its name this call draws the missing appearance and stores it in the annotation.
        // It has to come before the stream and its dictionary are read, as neither exists until
        // then.
        QVERIFY(FPDFZoAnnot_HasGeneratedAP(document.get(), annot));
        QCOMPARE(appearance(annot), expected);
        // The key sits in the annotation's own dictionary, beside AP and not inside the stream.
        QCOMPARE(value(annot, ZOPDF_HAS_GENERATED_AP_KEY), QByteArray("true"));
        QCOMPARE(value(annot, "AP/N/Subtype"), QByteArray("/Form"));
        QCOMPARE(value(annot, "AP/N/Matrix"), QByteArray("[1 0 0 1 0 0]"));
        QCOMPARE(value(annot, "AP/N/FormType"), QByteArray("1"));
        QCOMPARE(value(annot, "AP/N/Resources/ExtGState/GS/AIS"), QByteArray("false"));
    }

    // The box column is what the stream gets as its BBox, the rect column what the annotation's
    // /Rect holds afterwards. The rows show that some subtypes rewrite /Rect while others leave it
    // as it was.
    void streamDictionary_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QByteArray>("rect");
        QTest::addColumn<QByteArray>("blend");
        QTest::addColumn<QByteArray>("opacity");

        // The corners are stored in reverse order here and are copied to the box without being
        // sorted. Real numbers below 1 are written without the leading zero, so an opacity of 0.5
        // is expected as ".5".
        QTest::newRow("square: the rectangle as stored")
            << QByteArray("/Subtype /Square /Rect [100 50 0 0] /CA 0.5") << QByteArray("[100 50 0 0]")
            << QByteArray("[100 50 0 0]") << QByteArray("/Normal") << QByteArray(".5");
        // The box is taken from the quadrilaterals and the larger /Rect stays untouched. Multiply
        // blending lets the page's text show through the colour, where normal blending would cover
        // it.
        QTest::newRow("highlight: the quadrilaterals' box, multiplied")
            << QByteArray("/Subtype /Highlight /Rect [-5 -5 60 20] /QuadPoints [0 10 50 10 0 0 50 0]")
            << QByteArray("[0 0 50 10]") << QByteArray("[-5 -5 60 20]") << QByteArray("/Multiply")
            << QByteArray("1");
        // Without quadrilaterals there is nothing to draw, yet an appearance with an empty box is
        // still made and reported as success. That differs from the rows of nothingDrawn, where no
        // stream is stored at all.
        QTest::newRow("underline without quadrilaterals")
            << QByteArray("/Subtype /Underline /Rect [0 0 50 10]") << QByteArray("[0 0 0 0]")
            << QByteArray("[0 0 50 10]") << QByteArray("/Normal") << QByteArray("1");
        // The rectangle itself is cut down to the icon's size, from 200 by 200 to 20 by 20,
        // keeping the lower left corner.
        QTest::newRow("text note: 20 by 20 at the lower left")
            << QByteArray("/Subtype /Text /Rect [100 200 300 400]") << QByteArray("[100 200 120 220]")
            << QByteArray("[100 200 120 220]") << QByteArray("/Normal") << QByteArray("1");
        // Half the width of 2 is added around the points: 10 - 1 = 9 at the lower left, 20 + 1 =
        // 21 and 30 + 1 = 31 at the upper right. The stored /Rect plays no part and is replaced.
        QTest::newRow("ink: the strokes' box widened by half the width")
            << QByteArray("/Subtype /Ink /Rect [0 0 1 1] /InkList [[10 10 20 30]] /BS << /W 2 >>")
            << QByteArray("[9 9 21 31]") << QByteArray("[9 9 21 31]") << QByteArray("/Normal")
            << QByteArray("1");
    }

    void streamDictionary()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QByteArray, box);
        QFETCH(QByteArray, rect);
        QFETCH(QByteArray, blend);
        QFETCH(QByteArray, opacity);
        MemoryDocument document = oneAnnotation(entries);
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QVERIFY(FPDFZoAnnot_HasGeneratedAP(document.get(), annot));
        QCOMPARE(value(annot, "AP/N/BBox"), box);
        QCOMPARE(value(annot, "Rect"), rect);
        QCOMPARE(value(annot, "AP/N/Resources/ExtGState/GS/BM"), blend);
        // CA is the opacity of strokes and ca that of fills. Both have to carry the annotation's
        // value, otherwise a shape with border and interior would be half transparent.
        QCOMPARE(value(annot, "AP/N/Resources/ExtGState/GS/CA"), opacity);
        QCOMPARE(value(annot, "AP/N/Resources/ExtGState/GS/ca"), opacity);
    }

    void nothingDrawn_data()
    {
        QTest::addColumn<QByteArray>("entries");

        // The value 2 in /F is the Hidden flag. Except for the stamp, the rows of this table fail
        // for what the entries say, not for their subtype.
        QTest::newRow("hidden square") << QByteArray("/Subtype /Square /Rect [0 0 10 10] /F 2");
        QTest::newRow("line of width 0") << QByteArray("/Subtype /Line /Rect [0 0 10 10] /L [0 0 10 0] /BS << /W 0 >>");
        QTest::newRow("line without L") << QByteArray("/Subtype /Line /Rect [0 0 10 10]");
        // The width comes from the third number of the older /Border array here, as there is no
        // /BS.
        QTest::newRow("polyline of width 0")
            << QByteArray("/Subtype /PolyLine /Rect [0 0 10 10] /Vertices [0 0 10 0] /Border [0 0 0]");
        // The polygon needs both a zero border and a missing /IC to be refused. With an interior
        // colour the same border gives a filled shape, as a row of generatedStreamText shows.
        QTest::newRow("polygon without border or fill")
            << QByteArray("/Subtype /Polygon /Rect [0 0 10 10] /Vertices [0 0 10 0 5 5] /BS << /W 0 >>");
        QTest::newRow("ink without strokes") << QByteArray("/Subtype /Ink /Rect [0 0 10 10] /InkList []");
        QTest::newRow("stamp: not a subtype drawn here") << QByteArray("/Subtype /Stamp /Rect [0 0 10 10]");
    }

    // No appearance, no key, no success; a page load writes nothing either.
    void nothingDrawn()
    {
        QFETCH(QByteArray, entries);
        MemoryDocument document = oneAnnotation(entries);
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // Both entry points have to refuse, and the checks after them make sure that the refusal
        // left neither an empty AP nor the key behind.
        QVERIFY(!FPDFZoAnnot_HasGeneratedAP(document.get(), annot));
        QVERIFY(!FPDFZoAnnot_RegenerateAP(document.get(), annot));
        QCOMPARE(value(annot, "AP"), QByteArray());
        QCOMPARE(value(annot, ZOPDF_HAS_GENERATED_AP_KEY), QByteArray());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        // Looked up afresh: MuPDF's own display-only appearance is not in the document.
        const void *stored = ZoEngineTesting_Lookup(document.get(), "Root/Pages/Kids/0/Annots/0");
        QVERIFY(stored);
        QCOMPARE(value(stored, "AP"), QByteArray());
        QCOMPARE(value(stored, ZOPDF_HAS_GENERATED_AP_KEY), QByteArray());
    }

    // The drawn column says whether an appearance is expected at all, not how it looks. Several
    // damaged values still count as drawn, because the usable part or an empty drawing is stored.
    void damagedEntries_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<bool>("drawn");

        QTest::newRow("names for the rectangle") << QByteArray("/Subtype /Square /Rect [/a /b /c /d]") << true;
        QTest::newRow("strokes that are no arrays")
            << QByteArray("/Subtype /Ink /Rect [0 0 1 1] /InkList [[1 2 3] 5 [/x /y] []]") << true;
        // Too few numbers for two end points, so nothing is stored. The odd vertices below are
        // refused as well: three numbers hold one whole point, and a path needs more.
        QTest::newRow("line of three numbers") << QByteArray("/Subtype /Line /Rect [0 0 1 1] /L [1 2 3]") << false;
        QTest::newRow("endings as a name")
            << QByteArray("/Subtype /Line /Rect [0 0 1 1] /L [1 2 3 4] /LE /OpenArrow") << true;
        QTest::newRow("odd vertices") << QByteArray("/Subtype /PolyLine /Rect [0 0 1 1] /Vertices [1 2 3]") << false;
        QTest::newRow("seven quadrilateral numbers")
            << QByteArray("/Subtype /Highlight /Rect [0 0 1 1] /QuadPoints [1 2 3 4 5 6 7]") << true;
        // The first quadrilateral is 1e30 wide. Steps of 2 units, as in squiggle(), would need
        // about 5e29 segments, so this row hangs or exhausts memory unless the generator limits
        // them; the size check in damagedEntries holds it to that.
        QTest::newRow("a squiggle across the universe")
            << QByteArray("/Subtype /Squiggly /Rect [0 0 1 1] /QuadPoints [0 1 1e30 1 0 0 1e30 0 0 1 1e30 1 0 0 1e30 0]")
            << true;
        // The values are close to the largest float, about 3.4e38, where adding the icon's 20
        // units no longer changes the number.
        QTest::newRow("huge note rectangle") << QByteArray("/Subtype /Text /Rect [3e38 3e38 3e38 3e38]") << true;
        QTest::newRow("pop-up with a number for its title")
            << QByteArray("/Subtype /Popup /Rect [0 0 -50 -50] /T 5 /Contents <feff00e9d83dde00>") << true;
        QTest::newRow("dash array of names")
            << QByteArray("/Subtype /Circle /Rect [0 0 10 10] /BS << /S /D /D [/a /b] /W 1e30 >>") << true;
    }

    // Damaged values draw something sensible or nothing, in bounded memory, and the page
    // still loads.
    void damagedEntries()
    {
        QFETCH(QByteArray, entries);
        QFETCH(bool, drawn);
        MemoryDocument document = oneAnnotation(entries);
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QCOMPARE(FPDFZoAnnot_HasGeneratedAP(document.get(), annot) != 0, drawn);
        if (drawn)
            QVERIFY(appearance(annot).size() < 8 * 1024 * 1024);
        // A pop-up is drawn once and never redrawn.
        QCOMPARE(FPDFZoAnnot_RegenerateAP(document.get(), annot) != 0, drawn && !entries.contains("/Popup"));
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
    }

    // The names go into /Name as they are. Note comes last and is also what a note without a name
    // gets, so the test treats it as the reference.
    void noteIcons_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char *name : {"Check", "Circle", "Cross", "CrossHairs", "Help", "Insert", "Key", "NewParagraph",
                                 "Paragraph", "RightArrow", "RightPointer", "Star", "UpArrow", "UpLeftArrow",
                                 "Comment", "Note"})
            QTest::newRow(name) << QByteArray(name);
    }

    // Every icon is its own drawing inside the 20 by 20 box, painted with fill and stroke,
    // and the whole content keeps its graphics states balanced.
    void noteIcons()
    {
        // The rectangle starts at the origin, so the matrix moves the icon by nothing and the
        // numbers in the stream can be held against the 20 by 20 box directly.
        QFETCH(QByteArray, name);
        MemoryDocument document = oneAnnotation("/Subtype /Text /Rect [0 0 20 20] /Name /" + name);
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QVERIFY(FPDFZoAnnot_HasGeneratedAP(document.get(), annot));
        const QByteArray content = appearance(annot);
        // simplified() turns line ends and runs of spaces into single spaces, so the split yields
        // operators and operands one by one with no empty tokens.
        const QList<QByteArray> tokens = content.simplified().split(' ');
        QCOMPARE(tokens.count("q"), tokens.count("Q"));
        QVERIFY(tokens.contains("B"));
        QVERIFY(tokens.contains("J") && tokens.contains("j") && tokens.contains("M"));
        // Looks at each m or l operator and the two operands before it. Control points of curves
        // aren't checked, so an icon with a bulging curve would pass.
        for (int index = 0; index + 2 < tokens.size(); ++index) {
            if (tokens[index + 2] == "m" || tokens[index + 2] == "l") {
                bool xOk = false;
                bool yOk = false;
                const double x = tokens[index].toDouble(&xOk);
                const double y = tokens[index + 1].toDouble(&yOk);
                QVERIFY2(xOk && yOk && x >= 0 && x <= 20 && y >= 0 && y <= 20, tokens[index] + " " + tokens[index + 1]);
            }
        }
        // A note without /Name draws the Note icon, so comparing Note with it would always fail.
        // The other icons are compared with Note alone, not with one another.
        if (name != "Note") {
            MemoryDocument note = oneAnnotation("/Subtype /Text /Rect [0 0 20 20]");
            QVERIFY(FPDFZoAnnot_HasGeneratedAP(note.get(), firstAnnot(note)));
            QVERIFY(appearance(firstAnnot(note)) != content);
        }
    }

    // The pop-up box with its author and text, in a Helvetica resource, q and Q in pairs.
    void popupAppearance()
    {
        MemoryDocument document = oneAnnotation("/Subtype /Popup /Rect [0 0 200 100] /T (Ann) "
                                                "/Contents (Two words \\(and more\\) that wrap in a narrow box)");
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QVERIFY(FPDFZoAnnot_HasGeneratedAP(document.get(), annot));
        const QByteArray content = appearance(annot);
        // The box is drawn like a square's: 200 by 100 moved in by half of the width of 1, which
        // leaves 199 by 99. Yellow is the fill when the pop-up has no colour.
        QVERIFY2(content.startsWith("/GS gs\n1 1 0 rg\n0 0 0 RG\n1 w\n0.5 0.5 199 99 re b\n"), content);
        QVERIFY2(content.contains("BT\n0 0 0 rg\n/FONT 12 Tf\n"), content);
        QVERIFY2(content.contains("(Ann) Tj"), content);
        // Parentheses delimit strings in a content stream, so those in the text must come out
        // escaped or they would be taken for part of the syntax. The words between them also have
        // to stay on one line for this check to hold.
        QVERIFY2(content.contains("\\(and more\\)"), content);
        QVERIFY2(content.endsWith("ET\nQ\n"), content);
        const QList<QByteArray> tokens = content.simplified().split(' ');
        QCOMPARE(tokens.count("q"), tokens.count("Q"));
        // The tokens are counted in the whole stream, text included. A lone q, Q or Tj among the
        // words of the contents would upset these counts, so keep them out of the sample text.
        QCOMPARE(tokens.count("q"), 1);
        // The author takes one Tj, so at least two more are needed for the text. That proves it
        // was wrapped in the 200 wide box.
        QVERIFY2(tokens.count("Tj") >= 3, content);
        QCOMPARE(value(annot, "AP/N/Resources/Font/FONT/BaseFont"), QByteArray("/Helvetica"));
        QCOMPARE(value(annot, "AP/N/Resources/Font/FONT/Encoding"), QByteArray("/WinAnsiEncoding"));
        // A pop-up is drawn once.
        QVERIFY(!FPDFZoAnnot_RegenerateAP(document.get(), annot));
    }

    // Regeneration redraws the same stream object from the annotation's current values.
    void rewriteKeepsObjectNumber()
    {
        MemoryDocument document = oneAnnotation("/Subtype /Square /Rect [0 0 100 50]");
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QVERIFY(FPDFZoAnnot_HasGeneratedAP(document.get(), annot));
        // A number above 0 means the stream is an object of its own, which the comparison below
        // needs in order to tell a rewrite from a replacement.
        const int number = objectNumber(annot, "AP/N");
        QVERIFY(number > 0);
        const int objects = ZoEngineTesting_CountObjects(document.get());

        QVERIFY(FPDFZoAnnot_SetColorIgnoringAP(annot, FPDFZOANNOT_COLORTYPE_COLOR, 255, 0, 0, 255));
        QVERIFY(FPDFZoAnnot_SetBorderWidth(annot, 4));
        QVERIFY(FPDFZoAnnot_RegenerateAP(document.get(), annot));
        // The same number together with the same count of objects shows that the old stream was
        // reused and no second one was added. The new width of 4 moves the path in by 2, which
        // gives 96 by 46.
        QCOMPARE(objectNumber(annot, "AP/N"), number);
        QCOMPARE(ZoEngineTesting_CountObjects(document.get()), objects);
        QCOMPARE(appearance(annot), QByteArray("/GS gs 1 0 0 RG\n4 w 2 2 96 46 re s\n"));
    }

    // A border set 0 wide is kept as 0 and drawn as no border at all, unlike a border without
    // a width, which is drawn 1 point wide.
    void zeroBorderWidthDrawsNoBorder()
    {
        MemoryDocument document = oneAnnotation("/Subtype /Square /Rect [0 0 100 50]");
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // There is no appearance yet, so this first call creates one. RegenerateAP needs no
        // earlier HasGeneratedAP.
        QVERIFY(FPDFZoAnnot_RegenerateAP(document.get(), annot));
        QCOMPARE(appearance(annot), QByteArray("/GS gs 0 0 0 RG\n1 w 0.5 0.5 99 49 re s\n"));

        QVERIFY(FPDFZoAnnot_SetBorderWidth(annot, 0));
        QCOMPARE(value(annot, "BS/W"), QByteArray("0"));
        QVERIFY(FPDFZoAnnot_RegenerateAP(document.get(), annot));
        // The rectangle isn't moved in, and the path ends in n, which paints nothing. The call
        // still succeeds and replaces the old stream, so the former border can't linger; a line of
        // width 0 is refused instead.
        QCOMPARE(appearance(annot), QByteArray("/GS gs 0 0 0 RG\n0 0 100 50 re n\n"));
    }

    // An appearance another program made is never touched, by regeneration or page loads,
    // until the caller removes it.
    void foreignAppearanceLeftAlone()
    {
        ZoTestPdfBuilder builder;
        const QByteArray foreign = "% made elsewhere\n0 0 1 rg 0 0 100 50 re f\n";
        const int stream = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 100 50]", foreign);
        // The annotation has an AP but lacks the key that generated appearances carry. The
        // stream's comment line makes its text differ from anything the generator writes, so an
        // overwrite would be noticed.
        const int annotNumber = builder.addObject("<< /Type /Annot /Subtype /Square /Rect [0 0 100 50] /AP << /N "
                                                  + ZoTestPdfBuilder::ref(stream) + " >> >>");
        builder.addPage("/MediaBox [0 0 200 200] /Annots [" + ZoTestPdfBuilder::ref(annotNumber) + "]");
        MemoryDocument document = loadMemory(builder.build());
        FPDF_ZOANNOTATION annot = firstAnnot(document);

        QVERIFY(!FPDFZoAnnot_RegenerateAP(document.get(), annot));
        QVERIFY(!FPDFZoAnnot_HasGeneratedAP(document.get(), annot));
        {
            // The page is loaded and rendered in a scope of its own, so it is closed again before
            // the annotation is examined. Load, render and close all have to leave the stream
            // alone.
            PagePtr page(FPDF_LoadPage(document.get(), 0));
            QVERIFY(page);
            render(page.get(), QSize(200, 200));
        }
        QCOMPARE(appearance(annot), foreign);
        QCOMPARE(objectNumber(annot, "AP/N"), stream);
        QCOMPARE(value(annot, ZOPDF_HAS_GENERATED_AP_KEY), QByteArray());

        // Removing the appearance first is what makes regeneration possible; the refusal above was
        // about the existing stream and not about the annotation.
        QVERIFY(FPDFZoAnnot_RemoveAP(annot));
        QVERIFY(FPDFZoAnnot_RegenerateAP(document.get(), annot));
        QCOMPARE(appearance(annot), QByteArray("/GS gs 0 0 0 RG\n1 w 0.5 0.5 99 49 re s\n"));
    }

    // The ink rectangle comes from the strokes every time instead of growing with each run.
    void inkRectangleStable()
    {
        MemoryDocument document =
            oneAnnotation("/Subtype /Ink /Rect [0 0 1 1] /InkList [[10 10 40 20 25 60]] /BS << /W 3 >>");
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // Fits the rectangle to the strokes before anything is drawn. The points span 10 to 40 and
        // 10 to 60, and half the width of 3 widens that by 1.5 to [8.5 8.5 41.5 61.5].
        QVERIFY(FPDFZoAnnot_UpdateInkRect(annot));
        const QByteArray fitted = value(annot, "Rect");
        QCOMPARE(fitted, QByteArray("[8.5 8.5 41.5 61.5]"));
        // If a run started from the stored rectangle, each would add another 1.5, and ten of them
        // would move the edges by 15.
        for (int run = 0; run < 10; ++run)
            QVERIFY(FPDFZoAnnot_RegenerateAP(document.get(), annot));
        QCOMPARE(value(annot, "Rect"), fitted);
        QCOMPARE(value(annot, "AP/N/BBox"), fitted);
    }

    void regenerateLineAP()
    {
        MemoryDocument document =
            oneAnnotation("/Subtype /Line /Rect [0 0 1 1] /L [100 100 200 100] /BS << /W 2 >>");
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QVERIFY(FPDFZoAnnot_RegenerateLineAP(document.get(), annot));
        FS_RECTF rect;
        QVERIFY(FPDFZoAnnot_GetRect(annot, &rect));
        // The margin around the end points is 1.5 * 2 / sqrt(2) = 2.12132 for the width of 2: 100
        // - 2.12132 = 97.87868 on the left and 200 + 2.12132 = 202.12132 on the right.
        QCOMPARE(rect.left, 97.87868f);
        QCOMPARE(rect.bottom, 97.87868f);
        QCOMPARE(rect.right, 202.12132f);
        QCOMPARE(rect.top, 102.12132f);
        QCOMPARE(value(annot, ZOPDF_HAS_GENERATED_AP_KEY), QByteArray("true"));
        // The new stream's box follows only after the in-place rewrite.
        QVERIFY(FPDFZoAnnot_RegenerateAP(document.get(), annot));
        QCOMPARE(value(annot, "AP/N/BBox"), value(annot, "Rect"));
    }

    // The first row adds up several parts. The leaders move the line to y = -10, the square ending
    // reaches 1.5 around its start and the margin g comes on top: -10 - 1.5 - 1.06066 = -12.56066
    // at the bottom. The top is the leaders' start at 0 plus g.
    void regeneratePathAP_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<bool>("line");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QList<float>>("rect"); // left, bottom, right, top

        // g = 1.0606601 for width 1, 2.1213202 for width 2.
        QTest::newRow("line with leader lines and a square ending")
            << QByteArray("/Subtype /Line /Rect [0 0 1 1] /L [0 0 100 0] /LL 10 /LE [/Square /None] /BS << /W 1 >>")
            << true << true << QList<float>{-2.5606601f, -12.5606601f, 101.0606601f, 1.0606601f};
        // A refused call must leave the rectangle as it was, so this row and the other refused
        // ones use 1 2 3 4, which no fitting would produce.
        QTest::newRow("line of width 0") << QByteArray("/Subtype /Line /Rect [1 2 3 4] /L [0 0 100 0] /BS << /W 0 >>")
                                         << true << false << QList<float>{1, 2, 3, 4};
        // The margin of 2.12132 for width 2 goes around the vertices' box: 10 becomes 7.87868, 50
        // becomes 52.12132 and 40 becomes 42.12132.
        QTest::newRow("polygon's vertices")
            << QByteArray("/Subtype /Polygon /Rect [0 0 1 1] /Vertices [10 10 50 10 30 40] /BS << /W 2 >>") << false
            << true << QList<float>{7.8786798f, 7.8786798f, 52.1213202f, 42.1213202f};
        // The two entry points check the subtype and don't stand in for each other, although the
        // vertices here would be enough to draw the polygon.
        QTest::newRow("polygon through the line entry point")
            << QByteArray("/Subtype /Polygon /Rect [1 2 3 4] /Vertices [10 10 50 10 30 40]") << true << false
            << QList<float>{1, 2, 3, 4};
        QTest::newRow("square through the polygon entry point")
            << QByteArray("/Subtype /Square /Rect [1 2 3 4]") << false << false << QList<float>{1, 2, 3, 4};
    }

    void regeneratePathAP()
    {
        QFETCH(QByteArray, entries);
        QFETCH(bool, line);
        QFETCH(bool, result);
        QFETCH(QList<float>, rect);
        MemoryDocument document = oneAnnotation(entries);
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        const FPDF_BOOL done = line ? FPDFZoAnnot_RegenerateLineAP(document.get(), annot)
                                    : FPDFZoAnnot_RegeneratePolyAP(document.get(), annot);
        QCOMPARE(done != 0, result);
        FS_RECTF stored;
        QVERIFY(FPDFZoAnnot_GetRect(annot, &stored));
        // FS_RECTF keeps its members in the order left, top, right, bottom. The list is built by
        // name in the order of the rows, so the two can be compared by index.
        const QList<float> actual{stored.left, stored.bottom, stored.right, stored.top};
        for (int index = 0; index < 4; ++index)
            QVERIFY2(qAbs(actual[index] - rect[index]) < 1e-4f, qPrintable(QString::number(actual[index])));
    }

    void setAP_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("nullContent");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QByteArray>("appearanceAfter"); // the keys of `AP`, "-" for none

        // The 4 has to be the number of the stream that setAP adds. It holds as long as the
        // annotation is reserved first and the stream added right after it; another object in
        // between would break these rows.
        const QByteArray both = "/Rect [0 0 10 10] /AP << /N 4 0 R /D 4 0 R >>";
        QTest::newRow("mode 3") << QByteArray("/Rect [0 0 10 10]") << 3 << false << false << QByteArray("-");
        // Null content means removal. Mode 0 takes the whole AP with it, the down appearance
        // included, while modes 1 and 2 remove just their own entry.
        QTest::newRow("remove with mode 0: all of AP") << both << 0 << true << true << QByteArray("-");
        QTest::newRow("remove with mode 2: only D") << both << 2 << true << true << QByteArray("N");
        // Removing what isn't there counts as success, so a caller needn't check first.
        QTest::newRow("remove without AP") << QByteArray("/Rect [0 0 10 10]") << 1 << true << true << QByteArray("-");
        QTest::newRow("zero width") << QByteArray("/Rect [10 10 10 50]") << 0 << false << false << QByteArray("-");
        // The right edge is left of the left one, and the rectangle is refused instead of being
        // sorted. Without a positive width and height there is no box to give the new stream.
        QTest::newRow("inverted") << QByteArray("/Rect [50 10 10 60]") << 0 << false << false << QByteArray("-");
        QTest::newRow("no Rect") << QByteArray() << 0 << false << false << QByteArray("-");
        QTest::newRow("rollover beside the normal one") << both << 1 << false << true << QByteArray("D N R");
    }

    void setAP()
    {
        QFETCH(QByteArray, entries);
        QFETCH(int, mode);
        QFETCH(bool, nullContent);
        QFETCH(bool, result);
        QFETCH(QByteArray, appearanceAfter);
        ZoTestPdfBuilder builder;
        const int annotNumber = builder.reserveObject();
        builder.addStream("/BBox [0 0 10 10]", "0 0 m");
        builder.setObject(annotNumber, "<< /Type /Annot /Subtype /Stamp " + entries + " >>");
        builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(annotNumber) + "]");
        MemoryDocument document = loadMemory(builder.build());
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        const std::u16string content = wide(QStringLiteral("0 0 1 rg 0 0 10 10 re f"));
        QCOMPARE(FPDFZoAnnot_SetAP(document.get(), annot, mode, nullContent ? nullptr : widePointer(content)) != 0,
                 result);
        QByteArray keys;
        // The keys are tried in alphabetical order and joined with spaces, so the rows must list
        // them in that order, as in "D N R".
        for (const char *key : {"D", "N", "R"}) {
            if (!value(annot, QByteArray("AP/") + key).isEmpty())
                keys += QByteArray(keys.isEmpty() ? "" : " ") + key;
        }
        QCOMPARE(keys.isEmpty() ? QByteArray("-") : keys, appearanceAfter);
    }

    // Operators go in as bytes, one per unit, and come back out the same; a character with
    // no byte is refused instead of turning the stream into UTF-16.
    void appearanceContentIsBytes()
    {
        MemoryDocument document = oneAnnotation("/Subtype /Stamp /Rect [0 0 100 50] /CA 0.5");
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // The last letter is U+00FF, the highest character that fits one byte, so the limit itself
        // is tested along with an ordinary accented letter.
        const QString operators = QStringLiteral("BT /F1 12 Tf (caf\u00e9 \u00ff) Tj ET");
        const std::u16string content = wide(operators);
        QVERIFY(FPDFZoAnnot_SetAP(document.get(), annot, FPDFZOANNOT_APPEARANCEMODE_NORMAL, widePointer(content)));
        QCOMPARE(appearance(annot), operators.toLatin1());
        // One byte per character gives a length equal to the number of characters. UTF-16 would
        // have made it at least twice that.
        QCOMPARE(value(annot, "AP/N/Length"), QByteArray::number(operators.size()));
        QCOMPARE(value(annot, "AP/N/BBox"), QByteArray("[0 0 100 50]"));
        QCOMPARE(value(annot, "AP/N/Resources/ExtGState/GS/CA"), QByteArray(".5"));
        QCOMPARE(value(annot, "AP/N/Resources/ExtGState/GS/BM"), QByteArray("/Normal"));
        // Content set by the caller gets no Matrix, unlike the streams the generator draws, which
        // carry the identity matrix.
        QCOMPARE(value(annot, "AP/N/Matrix"), QByteArray());

        const std::u16string replaced = wide(QStringLiteral("q 1 0 0 rg Q \u00e9"));
        QVERIFY(FPDFZoAnnot_SetAPContent(annot, FPDFZOANNOT_APPEARANCEMODE_NORMAL, widePointer(replaced)));
        QCOMPARE(appearance(annot), QByteArray("q 1 0 0 rg Q \xe9"));

        // The euro sign is U+20AC, above 0xFF, so it has no single byte. Both setters must refuse
        // before writing anything: the check after them expects the previous content whole.
        const std::u16string wider = wide(QStringLiteral("(\u20ac) Tj"));
        QVERIFY(!FPDFZoAnnot_SetAPContent(annot, FPDFZOANNOT_APPEARANCEMODE_NORMAL, widePointer(wider)));
        QVERIFY(!FPDFZoAnnot_SetAP(document.get(), annot, FPDFZOANNOT_APPEARANCEMODE_NORMAL, widePointer(wider)));
        QCOMPARE(appearance(annot), QByteArray("q 1 0 0 rg Q \xe9"));

        // No opacity below 1: no resources.
        MemoryDocument opaque = oneAnnotation("/Subtype /Stamp /Rect [0 0 100 50] /CA 1");
        QVERIFY(FPDFZoAnnot_SetAP(opaque.get(), firstAnnot(opaque), 0, widePointer(content)));
        QCOMPARE(value(firstAnnot(opaque), "AP/N/Resources"), QByteArray());
    }

    // Reading, boxes and content by mode: no fallback to N, states through AS.
    void modesAndStates()
    {
        ZoTestPdfBuilder builder;
        const int annotNumber = builder.reserveObject();
        // The data is stored as hexadecimal digits, so reading "On" back shows that the content is
        // returned decoded. It is also the state that /AS selects.
        const int on = builder.addStream("/BBox [0 0 10 10] /Filter /ASCIIHexDecode", "4f6e>");
        const int off = builder.addStream("/BBox [0 0 10 10]", "Off");
        builder.setObject(annotNumber, "<< /Type /Annot /Subtype /Stamp /Rect [0 0 10 10] /AS /On /AP << /N << /On "
                                           + ZoTestPdfBuilder::ref(on) + " /Off " + ZoTestPdfBuilder::ref(off)
                                           + " >> /D " + ZoTestPdfBuilder::ref(off) + " >> >>");
        builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(annotNumber) + "]");
        MemoryDocument document = loadMemory(builder.build());
        FPDF_ZOANNOTATION annot = firstAnnot(document);

        QCOMPARE(appearance(annot, FPDFZOANNOT_APPEARANCEMODE_NORMAL), QByteArray("On"));
        // A valid mode without an appearance gives 2, the bare terminator, and doesn't borrow the
        // normal one. The next line shows that a mode outside 0 to 2 gives 0 instead, so callers
        // can tell empty from refused.
        QCOMPARE(FPDFZoAnnot_GetAP(annot, FPDFZOANNOT_APPEARANCEMODE_ROLLOVER, nullptr, 0), 2ul);
        QCOMPARE(FPDFZoAnnot_GetAP(annot, 3, nullptr, 0), 0ul);

        // The members are left 1, top 9, right 8 and bottom 2, whereas a PDF box is written left,
        // bottom, right, top. That is why [1 2 8 9] is expected, and just in the state selected by
        // /AS.
        const FS_RECTF box = {1, 9, 8, 2};
        QVERIFY(FPDFZoAnnot_SetAPBBox(annot, FPDFZOANNOT_APPEARANCEMODE_NORMAL, &box));
        QCOMPARE(value(annot, "AP/N/On/BBox"), QByteArray("[1 2 8 9]"));
        QCOMPARE(value(annot, "AP/N/Off/BBox"), QByteArray("[0 0 10 10]"));
        QVERIFY(!FPDFZoAnnot_SetAPBBox(annot, FPDFZOANNOT_APPEARANCEMODE_ROLLOVER, &box));

        // Content goes only into a stream that is the mode's entry itself, unfiltered.
        const std::u16string content = wide(QStringLiteral("new"));
        QVERIFY(!FPDFZoAnnot_SetAPContent(annot, FPDFZOANNOT_APPEARANCEMODE_NORMAL, widePointer(content)));
        QVERIFY(FPDFZoAnnot_SetAPContent(annot, FPDFZOANNOT_APPEARANCEMODE_DOWN, widePointer(content)));
        QCOMPARE(appearance(annot, FPDFZOANNOT_APPEARANCEMODE_DOWN), QByteArray("new"));
        // The down appearance and the Off state of the normal one refer to the same object. Since
        // the stream is rewritten in place, the new content shows in both.
        QCOMPARE(objectNumber(annot, "AP/D"), off);
        // A second write has to work as well, so the first must leave the stream unfiltered and in
        // the same place.
        QVERIFY(FPDFZoAnnot_SetAPContent(annot, FPDFZOANNOT_APPEARANCEMODE_DOWN, widePointer(content)));

        // A dictionary of states counts as an appearance: nothing is drawn over it.
        QVERIFY(!FPDFZoAnnot_HasGeneratedAP(document.get(), annot));
        QCOMPARE(objectNumber(annot, "AP/N/On"), on);
    }

    // Handles from another document, null handles: refused.
    void refusedArguments()
    {
        MemoryDocument document = oneAnnotation("/Subtype /Square /Rect [0 0 10 10]");
        // The two documents are alike, so the annotation's object number would fit in either. The
        // refusal can come just from comparing the handle's owner with the document passed in.
        MemoryDocument other = oneAnnotation("/Subtype /Square /Rect [0 0 10 10]");
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QVERIFY(!FPDFZoAnnot_HasGeneratedAP(other.get(), annot));
        QVERIFY(!FPDFZoAnnot_RegenerateAP(other.get(), annot));
        QVERIFY(!FPDFZoAnnot_RegenerateAP(nullptr, annot));
        QCOMPARE(value(annot, "AP"), QByteArray());
        const std::u16string content = wide(QStringLiteral("0 0 m"));
        QVERIFY(!FPDFZoAnnot_SetAP(other.get(), annot, 0, widePointer(content)));
        QVERIFY(!FPDFZoAnnot_SetAP(document.get(), nullptr, 0, widePointer(content)));
        QCOMPARE(FPDFZoAnnot_GetAP(nullptr, 0, nullptr, 0), 0ul);
        QVERIFY(!FPDFZoAnnot_RemoveAP(nullptr));
        QVERIFY(!FPDFZoAnnot_HasGeneratedAP(document.get(), nullptr));
        QVERIFY(!FPDFZoAnnot_RegenerateLineAP(document.get(), nullptr));
    }

    // Drawn before the page loads: a square created on a loaded page shows in the next
    // render with the layer's appearance, and the saved file shows it to other readers.
    void squareOnLoadedPage()
    {
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 200 200]");
        MemoryDocument document = loadMemory(builder.build());
        // The page is loaded before the annotation exists. Whatever happens at page load has
        // therefore already run, and the later render has to pick up the square by itself.
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        QVERIFY(ZoTest::pixelBounds(render(page.get(), QSize(200, 200)), isRed).isEmpty());

        FPDF_ZOANNOTATION annot = FPDFZoAnnot_Create(document.get(), 0, FPDF_ANNOT_SQUARE);
        QVERIFY(annot);
        // In member order this is left 50, top 150, right 150, bottom 100. The page is 200 high
        // and image rows count from the top, so the square covers rows 50 to 100.
        const FS_RECTF rect = {50, 150, 150, 100};
        QVERIFY(FPDFZoAnnot_SetRect(annot, &rect));
        QVERIFY(FPDFZoAnnot_SetColor(annot, FPDFZOANNOT_COLORTYPE_INTERIOR, 255, 0, 0, 255));
        QVERIFY(FPDFZoAnnot_SetBorderWidth(annot, 4));

        const QImage image = render(page.get(), QSize(200, 200));
        const QRect red = ZoTest::pixelBounds(image, isRed);
        // The red has to cover the inside well within the border of 4 and may not pass the
        // square's edge by more than 2 pixels. The slack on both sides allows for different
        // rounding at the edges.
        QVERIFY2(red.contains(QRect(55, 55, 90, 40)) && QRect(48, 48, 104, 54).contains(red),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(red.x()).arg(red.y()).arg(red.width()).arg(red.height())));
        QCOMPARE(value(annot, ZOPDF_HAS_GENERATED_AP_KEY), QByteArray("true"));
        QCOMPARE(appearance(annot), QByteArray("/GS gs 1 0 0 rg\n0 0 0 RG\n4 w 52 102 96 46 re b\n"));

        // The handle still edits the document after the page loaded: MuPDF made no
        // appearance of its own behind it.
        const std::u16string text = u"kept";
        // The length is in bytes without a terminator: four characters of two bytes make 8.
        QVERIFY(FPDFZoAnnot_SetContents(annot, widePointer(text), 8));

        const QString path = save(document.get(), QStringLiteral("square.pdf"));
        QVERIFY(!path.isEmpty());
        // The external tools qpdf, pdftoppm and mutool have to be installed where the test runs;
        // without them it fails here or below.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
        const QString prefix = dir.filePath(QStringLiteral("square"));
        // At 72 dots per inch one point is one pixel, so the picture can be held against the same
        // two rectangles as the engine's own render. With -singlefile the output is named after
        // the prefix without a page number.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), path, prefix}),
                 0);
        const QImage other(prefix + QStringLiteral(".png"));
        QVERIFY(!other.isNull());
        const QRect otherRed = ZoTest::pixelBounds(other, isRed);
        QVERIFY2(otherRed.contains(QRect(55, 55, 90, 40)) && QRect(48, 48, 104, 54).contains(otherRed),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(otherRed.x())
                                .arg(otherRed.y())
                                .arg(otherRed.width())
                                .arg(otherRed.height())));
        // This path counts pages and annotations from 1, unlike the paths of the engine's test
        // functions, which start at 0.
        const QByteArray shown = mutoolShow(path, QStringLiteral("pages/1/Annots/1"));
        QVERIFY2(shown.contains("/ZOPDF_HasGeneratedAP true"), shown.constData());
        QVERIFY2(shown.contains("(kept)"), shown.constData());
    }

    // A note whose file has no appearance gets the layer's icon at page load, not MuPDF's.
    void noteDrawnAtPageLoad()
    {
        MemoryDocument document = oneAnnotation("/Subtype /Text /Rect [10 10 30 30] /C [1 0 0]");
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // Loading the page is the one step that can draw here, as nothing asks for the appearance
        // before the key is checked.
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        QCOMPARE(value(annot, ZOPDF_HAS_GENERATED_AP_KEY), QByteArray("true"));
        QVERIFY(appearance(annot).endsWith(NoteIcon + "Q"));
        // One pixel per point on a page of 612 by 792. The check below allows one pixel around the
        // 20 by 20 icon for smoothed edges.
        const QImage image = render(page.get(), QSize(612, 792));
        const QRect red = ZoTest::pixelBounds(image, isRed);
        // Page space y 10..30 is image rows 762..782.
        QVERIFY2(!red.isEmpty() && QRect(9, 761, 23, 23).contains(red),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(red.x()).arg(red.y()).arg(red.width()).arg(red.height())));
    }
};

// QImage works without a GUI application, so the test runs without a display. The moc file is
// included afterwards because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TstAnnotAppearance)
#include "tst_annotappearance.moc"

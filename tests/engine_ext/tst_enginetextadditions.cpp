// The text page's character array as its users see it through the additions: which
// characters are generated (spaces, line breaks), which are line-end hyphens or glyphs
// without Unicode, in which order they come, and each character's quad and advance, on
// upright and turned text and pages.
#include "engine/fpdf_text.h"
#include "engine_ext/fpdf_zotext.h"
#include "tests/engine/enginetexthelpers.h"
#include "tests/support/zotestsupport.h"
#include "tests/support/zotesttype3font.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace ZoEngineTest;

namespace {

// The angles in the tables are fractions of a turn in radians, counted clockwise: 3 * Pi / 2
// stands for text that runs straight up.
constexpr double Pi = 3.14159265358979323846;

// The two-line page of the character table: a kerning gap wide enough for a space, a drawn
// space, a hyphen ending the first line, and a gap made by moving the text position.
const QByteArray TwoLines = "BT /F1 12 Tf 72 720 Td [(One) -400 (two) ( hyph-)] TJ 0 -14 Td (ated) Tj 30 0 Td (end) Tj ET";

// Gives one digit per character, so position i in the string is character i. In the tables 0 is an
// ordinary character, 1 a generated one, 2 a glyph without Unicode and 3 a line-end hyphen.
QString types(FPDF_TEXTPAGE p_textPage)
{
    QString result;
    for (int i = 0; i < FPDFText_CountChars(p_textPage); ++i)
        result.append(QString::number(FPDFText_GetCharType(p_textPage, i)));
    return result;
}

QPointF toPoint(const FS_POINTF &p_point)
{
    return QPointF(p_point.x, p_point.y);
}

// The result is positive when p_b points to the left of p_a, with y going up: (1, 0) and (0, 1)
// give 1. If p_a has length one, it is how far p_b reaches to that side, which is how the tests
// below measure heights across a line.
double cross(const QPointF &p_a, const QPointF &p_b)
{
    return p_a.x() * p_b.y() - p_a.y() * p_b.x();
}

double distance(const QPointF &p_a, const QPointF &p_b)
{
    return std::hypot(p_a.x() - p_b.x(), p_a.y() - p_b.y());
}

// Corners in the order FPDFText_GetCharQuad fills them: p[0] to p[1] runs along the text on the
// descent side, p[2] lies across from p[1], and p[3] across from p[0].
struct Quad
{
    QPointF p[4];
};

Quad quadOf(FPDF_TEXTPAGE p_textPage, int p_index)
{
    FS_POINTF points[4] = {};
    Quad quad;
    // When the call is refused, the four corners stay at (0, 0).
    if (FPDFText_GetCharQuad(p_textPage, p_index, &points[0], &points[1], &points[2], &points[3])) {
        for (int i = 0; i < 4; ++i)
            quad.p[i] = toPoint(points[i]);
    }
    return quad;
}

// Returns -1 when the call fails, a value none of the expected advances has. A width of 0 remains
// a real answer, the one a line break gives.
double advanceOf(FPDF_TEXTPAGE p_textPage, int p_index)
{
    double advance = -1;
    return FPDFText_GetCharAdvance(p_textPage, p_index, &advance) ? advance : -1;
}

// Runs of blanks and line breaks count as one separator, and empty pieces at either end are
// dropped, so two texts can be compared whatever white space they use.
QStringList words(const QString &p_text)
{
    return p_text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

class TstEngineTextAdditions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void characters_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("pageEntries");
        QTest::addColumn<QByteArray>("toUnicode");
        // The text and the type string have the same length in each row, one digit for each UTF-16
        // unit, generated characters included.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("types");

        const QByteArray letter("/MediaBox [0 0 612 792]");
        // The map gives codes 41 and 42 of the Type 3 font their Unicode. Rows that show text in
        // /T3 put their own map in its place to get unusual characters.
        const QByteArray plainMap("<41> <0041>\n<42> <0042>");

        // Both kinds of space occur here. The one after "One" comes from the gap and has type 1;
        // the one before "hyph-" is drawn and has type 0. The hyphen has type 3, followed by the
        // two generated characters of the line break.
        QTest::newRow("two lines") << TwoLines << letter << plainMap << QStringLiteral("One two hyph-\r\nated end")
                                   << QStringLiteral("00010000000031100001000");
        // Numbers in a TJ array are thousandths of the font size, and negative ones move to the
        // right. At size 12, -100 opens a gap of 1.2, too little to become a space.
        QTest::newRow("kerning narrower than a space")
            << QByteArray("BT /F1 12 Tf 72 720 Td [(T) 80 (wo) -100 (!)] TJ ET") << letter << plainMap
            << QStringLiteral("Two!") << QStringLiteral("0000");
        // The -600 adds 7.2 after a space that is drawn already. The result is that one space with
        // type 0, not a second, generated one.
        QTest::newRow("a drawn space takes the gap")
            << QByteArray("BT /F1 12 Tf 72 720 Td [(a ) -600 (b)] TJ ET") << letter << plainMap << QStringLiteral("a b")
            << QStringLiteral("000");
        // The second run starts at 172 and the first ends near 92. A gap of about 80 still gives a
        // single generated space and no line break.
        QTest::newRow("runs far apart on one baseline are one line")
            << QByteArray("BT /F1 12 Tf 72 720 Td (end) Tj 100 0 Td (far) Tj ET") << letter << plainMap
            << QStringLiteral("end far") << QStringLiteral("0001000");
        // The second run starts at 200 - 150 = 50, left of where the first began. The baseline is
        // the same, yet a line break is generated.
        QTest::newRow("a run drawn back to the left starts a line")
            << QByteArray("BT /F1 12 Tf 200 720 Td (right) Tj -150 0 Td (left) Tj ET") << letter << plainMap
            << QStringLiteral("right\r\nleft") << QStringLiteral("00000110000");
        QTest::newRow("text objects on two lines")
            << QByteArray("BT /F1 12 Tf 72 720 Td (first) Tj ET BT /F1 12 Tf 72 700 Td (second) Tj ET") << letter
            << plainMap << QStringLiteral("first\r\nsecond") << QStringLiteral("0000011000000");
        // With no line after it, the hyphen keeps type 0. The type for line-end hyphens needs a
        // following line.
        QTest::newRow("a hyphen that ends the page's text")
            << QByteArray("BT /F1 12 Tf 72 720 Td (well-) Tj ET") << letter << plainMap << QStringLiteral("well-")
            << QStringLiteral("00000");
        // The dash is the last character of its line, but it follows a space instead of a word, so
        // it stays an ordinary character.
        QTest::newRow("a dash after a space at a line end")
            << QByteArray("BT /F1 12 Tf 72 720 Td (a -) Tj 0 -14 Td (b) Tj ET") << letter << plainMap
            << QStringLiteral("a -\r\nb") << QStringLiteral("000110");
        QTest::newRow("a hyphen inside a line") << QByteArray("BT /F1 12 Tf 72 720 Td (well-known) Tj ET") << letter
                                                << plainMap << QStringLiteral("well-known")
                                                << QStringLiteral("0000000000");
        // Code 41 of the Type 3 font is mapped to U+00AD here. The soft hyphen gets type 3 like a
        // plain one and stays in the text.
        QTest::newRow("a soft hyphen at a line end")
            << QByteArray("BT /F1 12 Tf 72 720 Td (co) Tj /T3 12 Tf (A) Tj /F1 12 Tf 0 -14 Td (op) Tj ET") << letter
            << QByteArray("<41> <00AD>\n<42> <0042>") << QStringLiteral("co\u00AD\r\nop") << QStringLiteral("0031100");
        // A mapping to 0000 counts as no Unicode: the character reads as U+FFFD and has type 2.
        QTest::newRow("a glyph without Unicode") << QByteArray("BT /T3 10 Tf 72 720 Td (AB) Tj ET") << letter
                                                 << QByteArray("<41> <0041>\n<42> <0000>")
                                                 << QStringLiteral("A\uFFFD") << QStringLiteral("02");
        QTest::newRow("a glyph of two characters") << QByteArray("BT /T3 10 Tf 72 720 Td (AB) Tj ET") << letter
                                                   << QByteArray("<41> <00660069>\n<42> <0042>")
                                                   << QStringLiteral("fiB") << QStringLiteral("000");
        // D83D DE00 is a surrogate pair, so the single glyph takes two places in the character
        // array, one for each UTF-16 unit.
        QTest::newRow("a character outside the basic plane")
            << QByteArray("BT /T3 10 Tf 72 720 Td (AB) Tj ET") << letter << QByteArray("<41> <D83DDE00>\n<42> <0042>")
            << QString::fromUtf8("😀B") << QStringLiteral("000");
        // The second run starts at 372 on a page 200 wide. It is left out, and no generated space
        // remains to show where it was.
        QTest::newRow("text outside the visible box")
            << QByteArray("BT /F1 12 Tf 72 100 Td (in) Tj 300 0 Td (out) Tj ET") << QByteArray("/MediaBox [0 0 200 200]")
            << plainMap << QStringLiteral("in") << QStringLiteral("00");
        QTest::newRow("a page without text") << QByteArray("0 0 100 100 re f") << letter << plainMap << QString()
                                             << QString();
    }

    void characters()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, pageEntries);
        QFETCH(QByteArray, toUnicode);
        QFETCH(QString, text);
        QFETCH(QString, types);

        LoadedText loaded = loadText(textDocument(content, pageEntries, toUnicode));
        QVERIFY(loaded.get());
        QCOMPARE(pageText(loaded.get()), text);
        // The leading :: is needed because the fetched column named types hides the function of
        // that name.
        QCOMPARE(::types(loaded.get()), types);
    }

    // pdftotext reads the two-line page as the same words in the same order: in content order
    // word for word, and, in its default mode, with the hyphenated word joined.
    void wordsAsPdftotextReadsThem_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("joinHyphenated");

        // With -raw the tool keeps the order of the content and leaves the hyphen in place. By
        // default it joins the two halves, so the test has to do the same to its own text.
        QTest::newRow("content order") << QStringList{QStringLiteral("-raw")} << false;
        QTest::newRow("reading order, hyphenation joined") << QStringList() << true;
    }

    void wordsAsPdftotextReadsThem()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, joinHyphenated);

        const QByteArray pdf = textDocument(TwoLines);
        const QString path = QDir::temp().filePath(QStringLiteral("two-lines.pdf"));
        QVERIFY(ZoTest::writeFile(path, pdf));
        QByteArray output;
        // The "-" in place of an output file sends the text to standard output, where it is
        // collected. An exit code other than 0 fails the row.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")},
                                    &output),
                 0);

        LoadedText loaded = loadText(pdf);
        QVERIFY(loaded.get());
        QString ours;
        for (int i = 0; i < FPDFText_CountChars(loaded.get()); ++i) {
            const int type = FPDFText_GetCharType(loaded.get(), i);
            if (joinHyphenated && type == FPDF_TEXTCHAR_HYPHEN) {
                // Skips the generated line break behind the hyphen. With the hyphen at 12, i moves
                // on to 14 and the outer loop continues at 15, so "hyph" is followed directly by
                // "ated".
                while (i + 1 < FPDFText_CountChars(loaded.get()) &&
                       FPDFText_GetCharType(loaded.get(), i + 1) == FPDF_TEXTCHAR_GENERATED)
                    ++i;
                continue;
            }
            ours.append(QChar(static_cast<ushort>(FPDFText_GetUnicode(loaded.get(), i))));
        }
        // The comparison is by words, because the tool's line ends and spacing need not match the
        // \r\n and spaces of the character array.
        QCOMPARE(words(ours), words(QString::fromUtf8(output)));
    }

    // Turned text and turned pages: angles clockwise in user space (the text layer turns a
    // character back upright by rotating it by its angle), quads in user space
    // running along the text from p0 to p1 with the ascent on their left.
    void turned_data()
    {
        QTest::addColumn<QByteArray>("pageEntries");
        QTest::addColumn<QByteArray>("textMatrix");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("origin");

        const double c30 = std::cos(Pi / 6);
        const double s30 = std::sin(Pi / 6);
        const QByteArray letter("/MediaBox [0 0 612 792]");
        QTest::newRow("upright") << letter << QByteArray("1 0 0 1 300 200") << 0.0 << QPointF(300, 200);
        // The first two numbers of a text matrix are the direction the text runs in: (0, 1) is
        // straight up. That is a quarter turn counterclockwise, hence three quarters clockwise.
        QTest::newRow("text turned a quarter") << letter << QByteArray("0 1 -1 0 300 200") << 3 * Pi / 2 << QPointF(300, 200);
        QTest::newRow("text turned half") << letter << QByteArray("-1 0 0 -1 300 200") << Pi << QPointF(300, 200);
        QTest::newRow("text turned three quarters")
            << letter << QByteArray("0 -1 1 0 300 200") << Pi / 2 << QPointF(300, 200);
        // Thirty degrees counterclockwise is 330 clockwise, or 11 * Pi / 6. The numbers are
        // written with six significant digits, 0.866025 and 0.5, which is close enough for the
        // tolerance of 1e-5 on the angle.
        QTest::newRow("text at 30 degrees") << letter
                                            << QByteArray::number(c30) + " " + QByteArray::number(s30) + " " +
                                                   QByteArray::number(-s30) + " " + QByteArray::number(c30) +
                                                   " 300 200"
                                            << 11 * Pi / 6 << QPointF(300, 200);
        // The page's rotation must not show in the results: angle and origin are the same as for
        // upright text on an unturned page.
        QTest::newRow("page turned a quarter")
            << QByteArray("/MediaBox [0 0 612 792] /Rotate 90") << QByteArray("1 0 0 1 300 200") << 0.0
            << QPointF(300, 200);
        QTest::newRow("page and text turned a quarter")
            << QByteArray("/MediaBox [0 0 612 792] /Rotate 90") << QByteArray("0 1 -1 0 300 200") << 3 * Pi / 2
            << QPointF(300, 200);
        QTest::newRow("text turned a quarter on a page turned half")
            << QByteArray("/MediaBox [0 0 612 792] /Rotate 180") << QByteArray("0 1 -1 0 300 200") << 3 * Pi / 2
            << QPointF(300, 200);
        // Neither the rotation nor the corner of the crop box at (100, 50) may shift the origin,
        // which stays at (300, 200) in user space.
        QTest::newRow("cropped page turned three quarters")
            << QByteArray("/MediaBox [0 0 612 792] /CropBox [100 50 500 700] /Rotate 270")
            << QByteArray("1 0 0 1 300 200") << 0.0 << QPointF(300, 200);
    }

    void turned()
    {
        QFETCH(QByteArray, pageEntries);
        QFETCH(QByteArray, textMatrix);
        QFETCH(double, angle);
        QFETCH(QPointF, origin);

        // U and H are 722 units wide: 7.22 at size 10.
        const double advance = 7.22;
        LoadedText loaded = loadText(textDocument("BT /F1 10 Tf " + textMatrix + " Tm (UH) Tj ET", pageEntries));
        QVERIFY(loaded.get());
        QCOMPARE(pageText(loaded.get()), QStringLiteral("UH"));
        // The sine is negated because the angle is clockwise while y goes up. For 3 * Pi / 2 this
        // gives (0, 1), text running upwards.
        const QPointF direction(std::cos(angle), -std::sin(angle));

        for (int i = 0; i < 2; ++i) {
            QVERIFY(std::fabs(FPDFText_GetCharAngle(loaded.get(), i) - angle) < 1e-5);
            double x = 0;
            double y = 0;
            QVERIFY(FPDFText_GetCharOrigin(loaded.get(), i, &x, &y));
            // The second character starts one advance further along the text. With the text turned
            // a quarter that is (300, 207.22).
            const QPointF expectedOrigin = origin + direction * (i * advance);
            QVERIFY2(distance(QPointF(x, y), expectedOrigin) < 0.01,
                     qPrintable(QStringLiteral("origin %1 %2").arg(x).arg(y)));
            QVERIFY(std::fabs(advanceOf(loaded.get(), i) - advance) < 0.01);

            const Quad quad = quadOf(loaded.get(), i);
            // p0 -> p1 is the advance along the text; p3 and p2 lie on the ascent side, at the
            // same height above p0 and p1, and the baseline runs between the two edges.
            QVERIFY(distance(quad.p[1] - quad.p[0], direction * advance) < 0.01);
            // Both side edges must be the same vector, which makes the quad a parallelogram. With
            // the check that p0 to p3 is at right angles to the text, it is a rectangle.
            QVERIFY(distance(quad.p[2] - quad.p[1], quad.p[3] - quad.p[0]) < 0.01);
            // A positive height also proves the side: the ascent lies to the left of the direction
            // of the text.
            const double height = cross(direction, quad.p[3] - quad.p[0]);
            // The range is wide because the exact height depends on the font's ascent and descent,
            // which this test does not pin down for size 10.
            QVERIFY2(height > 8 && height < 14, qPrintable(QString::number(height)));
            QVERIFY(std::fabs(QPointF::dotProduct(direction, quad.p[3] - quad.p[0])) < 0.01);
            // How far the origin lies above the lower edge. It must be inside the quad and in its
            // lower half, since a font reaches further above the baseline than below it.
            const double baseline = cross(direction, QPointF(x, y) - quad.p[0]);
            QVERIFY(baseline > 0 && baseline < height / 2);

            // The loose box is the quad's axis-aligned bounds.
            FS_RECTF box = {};
            QVERIFY(FPDFText_GetLooseCharBox(loaded.get(), i, &box));
            // Starts from one corner and widens over all four. Along the axes the box equals the
            // quad, but at 30 degrees it is larger, which a box built from two opposite corners
            // would miss.
            double left = quad.p[0].x();
            double right = left;
            double bottom = quad.p[0].y();
            double top = bottom;
            for (const QPointF &point : quad.p) {
                left = std::min(left, point.x());
                right = std::max(right, point.x());
                bottom = std::min(bottom, point.y());
                top = std::max(top, point.y());
            }
            QVERIFY(std::fabs(box.left - left) < 0.01 && std::fabs(box.right - right) < 0.01);
            QVERIFY(std::fabs(box.bottom - bottom) < 0.01 && std::fabs(box.top - top) < 0.01);
        }
    }

    // Characters that share a glyph share its advance; a generated space spans its gap; a
    // generated line break sits zero wide at the end of its line.
    void advances()
    {
        // Code 41 stands for both "f" and "i" here. Its glyph is 6 wide at size 10, so each of the
        // two characters gets 3.
        LoadedText ligature = loadText(textDocument("BT /T3 10 Tf 72 720 Td (AB) Tj ET", "/MediaBox [0 0 612 792]",
                                                    "<41> <00660069>\n<42> <0042>"));
        QVERIFY(ligature.get());
        QCOMPARE(pageText(ligature.get()), QStringLiteral("fiB"));
        QVERIFY(std::fabs(advanceOf(ligature.get(), 0) - 3.0) < 0.001);
        QVERIFY(std::fabs(advanceOf(ligature.get(), 1) - 3.0) < 0.001);
        QVERIFY(std::fabs(advanceOf(ligature.get(), 2) - 6.0) < 0.001);
        // The parts of the glyph must also lie side by side without a gap or an overlap: "f" ends
        // where "i" begins, and "i" ends where "B" begins.
        QVERIFY(distance(quadOf(ligature.get(), 0).p[1], quadOf(ligature.get(), 1).p[0]) < 0.001);
        QVERIFY(distance(quadOf(ligature.get(), 1).p[1], quadOf(ligature.get(), 2).p[0]) < 0.001);

        LoadedText lines = loadText(textDocument(TwoLines));
        QVERIFY(lines.get());
        // "One" ends at 72 + 0.778 * 12 + 0.556 * 24 = 94.68; -400 moves "two" 4.8 further.
        const int space = 3;
        QCOMPARE(FPDFText_GetCharType(lines.get(), space), FPDF_TEXTCHAR_GENERATED);
        QVERIFY(std::fabs(advanceOf(lines.get(), space) - 4.8) < 0.01);
        const Quad gap = quadOf(lines.get(), space);
        // The generated space has no glyph, so its quad is checked against its neighbours: it runs
        // from the end of "e" to the start of "t".
        QVERIFY(distance(gap.p[0], quadOf(lines.get(), space - 1).p[1]) < 0.01);
        QVERIFY(distance(gap.p[1], quadOf(lines.get(), space + 1).p[0]) < 0.01);

        // "One two hyph" fills positions 0 to 11, which puts the hyphen at 12 and the \r and \n of
        // the line break at 13 and 14.
        const int hyphen = 12;
        QCOMPARE(FPDFText_GetCharType(lines.get(), hyphen), FPDF_TEXTCHAR_HYPHEN);
        for (int lineBreak : {13, 14}) {
            QCOMPARE(advanceOf(lines.get(), lineBreak), 0.0);
            const Quad quad = quadOf(lines.get(), lineBreak);
            // Both characters of the break stand on the far edge of the hyphen, p[0] at its lower
            // end and p[3] at its upper one. They keep the height of the line though they have no
            // width.
            QVERIFY(distance(quad.p[0], quadOf(lines.get(), hyphen).p[1]) < 0.001);
            QVERIFY(distance(quad.p[3], quadOf(lines.get(), hyphen).p[2]) < 0.001);
            QCOMPARE(FPDFText_GetCharAngle(lines.get(), lineBreak), 0.0f);
        }
    }

    void type3Boxes_data()
    {
        // The code is both the character shown and the key to the glyph's measurements. The scale
        // repeats the enlargement in the text matrix, so that the expected sizes can be worked out
        // from it.
        QTest::addColumn<char>("code");
        QTest::addColumn<QByteArray>("textMatrix");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("angle");

        const QByteArray upright("1 0 0 1 300 200");
        QTest::newRow("x-height glyph") << 'a' << upright << 1.0 << 0.0;
        QTest::newRow("ascender") << 'b' << upright << 1.0 << 0.0;
        QTest::newRow("descender") << 'p' << upright << 1.0 << 0.0;
        QTest::newRow("glyph box declared far taller than the drawing") << 'q' << upright << 1.0 << 0.0;
        QTest::newRow("glyph that draws nothing") << ' ' << upright << 1.0 << 0.0;
        QTest::newRow("text turned a quarter") << 'p' << QByteArray("0 1 -1 0 300 200") << 1.0 << 3 * Pi / 2;
        QTest::newRow("text turned half") << 'b' << QByteArray("-1 0 0 -1 300 200") << 1.0 << Pi;
        // The font size stays 10 in the content and the matrix multiplies it by 2.5, so the boxes
        // must be those of size 25.
        QTest::newRow("text enlarged by its matrix") << 'p' << QByteArray("2.5 0 0 2.5 300 200") << 2.5 << 0.0;
    }

    // A Type 3 font whose FontBBox is a placeholder twelve times the font size: each
    // character's box runs over its glyph's advance and, across the line, over what the glyph
    // draws (a glyph that draws nothing gets one font size), not over the font's box.
    void type3Boxes()
    {
        QFETCH(char, code);
        QFETCH(QByteArray, textMatrix);
        QFETCH(double, scale);
        QFETCH(double, angle);

        ZoTestPdfBuilder builder;
        const int font = ZoTestType3Font::addFont(builder);
        builder.addPage("/MediaBox [0 0 612 792] /Resources << /Font << /T3 " + ZoTestPdfBuilder::ref(font) + " >> >>",
                        "BT /T3 10 Tf " + textMatrix + " Tm (" + QByteArray(1, code) + ") Tj ET");
        LoadedText loaded = loadText(builder.build());
        QVERIFY(loaded.get());
        QCOMPARE(pageText(loaded.get()), QString(QLatin1Char(code)));

        // The size the glyph has on the page, from the 10 given to Tf and the enlargement by the
        // matrix.
        const double size = 10 * scale;
        const ZoTestType3Font::Glyph glyph = ZoTestType3Font::glyph(code);
        // Unit brings the font's glyph measurements to a font size of one, and size then brings
        // them to the page. The band below is worked out in the same way.
        const double advance = glyph.advance * ZoTestType3Font::Unit * size;
        // Drawn glyphs span their band; one that draws nothing spans MuPDF's band for an
        // unknown font, 0.2 below the baseline to 0.8 above.
        const bool draws = glyph.top > glyph.bottom;
        // For the blank glyph at size 10 the band is from -2 to 8, which is 10 high and so one
        // font size.
        const double bottom = draws ? glyph.bottom * ZoTestType3Font::Unit * size : -0.2 * size;
        const double top = draws ? glyph.top * ZoTestType3Font::Unit * size : 0.8 * size;

        const QPointF direction(std::cos(angle), -std::sin(angle));
        const QPointF origin(300, 200);
        QVERIFY(std::fabs(FPDFText_GetCharAngle(loaded.get(), 0) - angle) < 1e-5);
        const Quad quad = quadOf(loaded.get(), 0);
        QVERIFY(distance(quad.p[1] - quad.p[0], direction * advance) < 0.01);
        QVERIFY(distance(quad.p[2] - quad.p[1], quad.p[3] - quad.p[0]) < 0.01);
        // Signed heights above the baseline, measured across the text so that they hold for turned
        // text too. The lower edge of a descender comes out negative.
        const double from = cross(direction, quad.p[0] - origin);
        const double to = cross(direction, quad.p[3] - origin);
        QVERIFY2(std::fabs(from - bottom) < 0.01 && std::fabs(to - top) < 0.01,
                 qPrintable(QStringLiteral("across the line %1 to %2, drawn %3 to %4")
                                .arg(from)
                                .arg(to)
                                .arg(bottom)
                                .arg(top)));
        // The corner p0 must lie straight across from the origin, so the box begins where the
        // advance begins and not at the left edge of the drawing.
        QVERIFY(std::fabs(QPointF::dotProduct(direction, quad.p[0] - origin)) < 0.01);
    }

    // Every character of longer runs finds its own glyph's band: text drawn twice (filled,
    // then added to the clip), then text drawn once, then the first text shown again.
    void type3BoxesAlongRuns()
    {
        ZoTestPdfBuilder builder;
        const int font = ZoTestType3Font::addFont(builder);
        // Text mode 4 fills the glyphs and adds them to the clip, and mode 0 goes back to filling
        // only. The letters come in another order on the second line, so a band taken from the
        // wrong position in a run would show.
        builder.addPage("/MediaBox [0 0 612 792] /Resources << /Font << /T3 " + ZoTestPdfBuilder::ref(font) + " >> >>",
                        "BT /T3 10 Tf 4 Tr 72 700 Td (abpqabpqab) Tj 0 Tr 0 -20 Td (pqbapqbapq) Tj "
                        "0 -20 Td (abpqabpqab) Tj ET");
        LoadedText loaded = loadText(builder.build());
        QVERIFY(loaded.get());
        const QString text = pageText(loaded.get());
        // The text that is both filled and clipped must appear once, in its place before the other
        // two lines.
        QCOMPARE(text, QStringLiteral("abpqabpqab\r\npqbapqbapq\r\nabpqabpqab"));
        for (int i = 0; i < text.size(); ++i) {
            // Line breaks have no glyph in the font to be compared with.
            if (FPDFText_GetCharType(loaded.get(), i) == FPDF_TEXTCHAR_GENERATED)
                continue;
            const ZoTestType3Font::Glyph glyph = ZoTestType3Font::glyph(text.at(i).toLatin1());
            double x = 0;
            double y = 0;
            QVERIFY(FPDFText_GetCharOrigin(loaded.get(), i, &x, &y));
            const Quad quad = quadOf(loaded.get(), i);
            // The text is upright, so the y distance from the origin is enough: p[0] gives the
            // bottom of the band and p[3] its top, at font size 10.
            QVERIFY2(std::fabs(quad.p[0].y() - y - glyph.bottom * ZoTestType3Font::Unit * 10) < 0.01 &&
                         std::fabs(quad.p[3].y() - y - glyph.top * ZoTestType3Font::Unit * 10) < 0.01,
                     qPrintable(QStringLiteral("character %1").arg(i)));
        }
    }

    void invalidArguments()
    {
        LoadedText loaded = loadText(textDocument("BT /F1 12 Tf 72 720 Td (ab) Tj ET"));
        QVERIFY(loaded.get());
        FS_POINTF point = {};
        double advance = 0;
        // The page holds two characters, so 2 is the first index past the end. The others are a
        // negative index and one far outside.
        for (int index : {-1, 2, 1000}) {
            QCOMPARE(FPDFText_GetCharType(loaded.get(), index), -1);
            // One variable serves for all four corners, as only the refusal matters here and the
            // points are not looked at.
            QCOMPARE(FPDFText_GetCharQuad(loaded.get(), index, &point, &point, &point, &point), 0);
            QCOMPARE(FPDFText_GetCharAdvance(loaded.get(), index, &advance), 0);
        }
        QCOMPARE(FPDFText_GetCharType(nullptr, 0), -1);
        QCOMPARE(FPDFText_GetCharQuad(nullptr, 0, &point, &point, &point, &point), 0);
        // The index is good and three of the corners have a place to go, but a single null output
        // is enough for the call to return 0.
        QCOMPARE(FPDFText_GetCharQuad(loaded.get(), 0, &point, &point, &point, nullptr), 0);
        QCOMPARE(FPDFText_GetCharAdvance(nullptr, 0, &advance), 0);
        QCOMPARE(FPDFText_GetCharAdvance(loaded.get(), 0, nullptr), 0);
    }
};

// The GUI-less main is enough because the tests open no windows. The moc output is included below
// it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstEngineTextAdditions)
#include "tst_enginetextadditions.moc"

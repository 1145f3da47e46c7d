// The page text layer: lines that follow straight, turned and rotated-page text, selection by
// rectangle with and without widening to text objects, the selected text, the search hit,
// and the caret moving by character, word and line.
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfpagetext.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// A one-page document drawing p_content with /F1, Helvetica.
QByteArray textPdf(const QByteArray &p_content, const QByteArray &p_pageEntries = "/MediaBox [0 0 612 792]")
{
    // The font is added before the page because the page's resources refer to it by object number.
    // Page entries passed in replace the default, so a caller that adds /Rotate has to repeat the
    // /MediaBox.
    ZoTestPdfBuilder builder;
    const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    builder.addPage(p_pageEntries + " /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> >>", p_content);
    return builder.build();
}

// Two lines drawn by two operators: "Hello world", generated CR LF, "second line".
const QByteArray TwoLines = "BT /F1 20 Tf 72 700 Td (Hello world) Tj 0 -30 Td (second line) Tj ET";

// Reads the bytes as UTF-16 units in the machine's byte order. The length is passed explicitly,
// two bytes to a unit, so no terminating zero is needed.
QString textOf(const QByteArray &p_utf16)
{
    return QString::fromUtf16(reinterpret_cast<const ushort *>(p_utf16.constData()), p_utf16.size() / 2);
}

// Both numbers are character indexes and the last one is included, so "6-10" stands for five
// characters.
QString rangesOf(const ZoPDFPageText &p_text)
{
    QStringList parts;
    for (const ZoPDFPageText::Range &range : p_text.selectionRanges())
        parts << QStringLiteral("%1-%2").arg(range.first).arg(range.second);
    return parts.join(QLatin1Char(' '));
}

// Prints first and last index of each line, both included. For TwoLines that is "0-11 13-23": the
// eleven letters take 0 to 10, CR at 11 counts to the first line, and LF at 12 belongs to no line.
QString linesOf(const ZoPDFPageText::Lines &p_lines)
{
    QStringList parts;
    for (const ZoPDFTextLine &line : p_lines)
        parts << QStringLiteral("%1-%2").arg(line.first).arg(line.last);
    return parts.join(QLatin1Char(' '));
}

// The direction of a quad's edge along the text, as a whole angle in degrees (y up).
int directionOf(const QPolygonF &p_quad)
{
    // Points 0 and 1 of a quad are the ends of the edge that runs along the text. Adding 360
    // before the remainder keeps the result from 0 to 359: an angle of -90 becomes 270, and 90
    // becomes 450 and then 90 again.
    const QPointF along = p_quad.at(1) - p_quad.at(0);
    return static_cast<int>(std::lround(std::atan2(along.y(), along.x()) * 180.0 / M_PI + 360.0)) % 360;
}

} // namespace

class TstZoPDFPageText : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the files written by all the tests stay readable until
    // the run is over.
    QTemporaryDir dir;
    std::unique_ptr<ZoPDFDocument> document;
    // The document hands out a reference that must be made strong first. Holding it here keeps the
    // page, and the text layer taken from it, alive while a test uses the plain pointer.
    QSharedPointer<ZoPDFPage> page;
    int fileNumber = 0;

    // Opens the document and returns its first page's text layer.
    ZoPDFPageText *open(const QByteArray &p_pdf)
    {
        // The old page is let go before the document it came from, and both before the next file
        // is opened. A text pointer from an earlier call must not be used after this.
        page.reset();
        document.reset();
        // Counting up gives each document a path of its own, starting with f1.pdf, so no file is
        // overwritten during the run.
        const QString path = dir.filePath(QStringLiteral("f%1.pdf").arg(++fileNumber));
        if (!ZoTest::writeFile(path, p_pdf))
            return nullptr;
        document.reset(new ZoPDFDocument(path, QString(), nullptr));
        page = document->getPage(0, true).toStrongRef();
        // A null result stands for a file that could not be written or a page that could not be
        // had. The tests check for it before they touch the layer.
        return page ? page->text() : nullptr;
    }

private slots:
    // Runs once before the tests. If either check fails, Qt Test does not run the test functions,
    // which all need the directory and the library.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(ZoPDFLibrary::instance()->initialize());
    }

    // Runs after each test function and each data row, so no page or document is left when
    // cleanupTestCase() shuts the library down.
    void cleanup()
    {
        page.reset();
        document.reset();
    }

    void cleanupTestCase() { ZoPDFLibrary::instance()->shutdown(); }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("tall");

        QTest::newRow("straight") << textPdf(TwoLines) << "0-11 13-23" << 0 << false;
        QTest::newRow("turned 90 degrees")
            << textPdf("BT /F1 20 Tf 0 1 -1 0 300 200 Tm (Hello world) Tj 0 -30 Td (second line) Tj ET")
            << "0-11 13-23" << 90 << true;
        // The page's rotation turns the view, not the text in page space.
        QTest::newRow("page rotated 90") << textPdf(TwoLines, "/MediaBox [0 0 612 792] /Rotate 90") << "0-11 13-23"
                                         << 0 << false;
    }

    void lines()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(QString, lines);
        QFETCH(int, direction);
        QFETCH(bool, tall);

        ZoPDFPageText *text = open(pdf);
        QVERIFY(text);
        QCOMPARE(text->status(), int(ZoPDFPageText::StatusLoaded));
        QCOMPARE(linesOf(text->lines()), lines);
        for (const ZoPDFTextLine &line : text->lines()) {
            QCOMPARE(line.lineQuad.size(), 4);
            QCOMPARE(directionOf(line.lineQuad), direction);
            // The quad follows the direction of the text, while the bounds are the upright box
            // around it. For turned text that box is higher than wide.
            QCOMPARE(line.bounds, line.lineQuad.boundingRect());
            // A line of eleven 20-point characters is far longer than it is high.
            QCOMPARE(line.bounds.height() > line.bounds.width(), tall);
            QVERIFY(line.bounds.width() > 0.0 && line.bounds.height() > 0.0);
            // The margins continue the line on either side, as high as the line.
            QCOMPARE(directionOf(line.leftMarginQuad), direction);
            // Points 1 and 2 of the left margin are its edge towards the line, and points 0 and 3
            // of the line are its starting edge. Equal lengths mean that the margin has the height
            // of the line.
            QVERIFY(qFuzzyCompare(QLineF(line.leftMarginQuad.at(1), line.leftMarginQuad.at(2)).length(),
                                  QLineF(line.lineQuad.at(0), line.lineQuad.at(3)).length()));
            // Each margin has to share a corner with the line, leaving no gap. The distance is
            // expected to be zero, where a relative comparison such as qFuzzyCompare is of no use,
            // hence the fixed tolerance.
            QVERIFY(QLineF(line.leftMarginQuad.at(1), line.lineQuad.at(0)).length() < 1e-6);
            QVERIFY(QLineF(line.rightMarginQuad.at(0), line.lineQuad.at(1)).length() < 1e-6);
            // No two points of a page lie further apart than its diagonal, so a margin of this
            // length reaches the page's edge whatever the direction of the text.
            QVERIFY(qFuzzyCompare(QLineF(line.rightMarginQuad.at(0), line.rightMarginQuad.at(1)).length(),
                                  page->diagonal()));
        }
        // The second line lies after the first in reading order: below it, or left of it when turned.
        const QRectF first = text->lines().at(0).bounds;
        const QRectF second = text->lines().at(1).bounds;
        if (tall)
            QVERIFY(second.center().x() > first.center().x() + 20.0);
        else
            QVERIFY(second.center().y() < first.center().y() - 20.0);
    }

    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("text");

        // In a TJ array -1000 moves the pen one em to the right, 20 units at this size. The layer
        // fills the gap with a space at index 2, so c and d become 3 and 4 and the line stays
        // whole.
        QTest::newRow("generated space inside a line")
            << QByteArray("BT /F1 20 Tf 72 700 Td [(ab) -1000 (cd)] TJ ET") << "0-4" << "ab cd";
        // "infor-" takes 0 to 5 and the next line starts at 8. The two characters between belong
        // to neither line, unlike the CR after "Hello world", which is counted to its line.
        QTest::newRow("hyphen ends its line")
            << QByteArray("BT /F1 20 Tf 72 700 Td (infor-) Tj 0 -30 Td (mation) Tj ET") << "0-5 8-13"
            << "infor-\nmation";
        // Three letters and CR make up 0 to 3, LF is 4, and the turned letters are 5 and 6. The
        // change of direction alone is enough to end the line.
        QTest::newRow("turned text is a line of its own")
            << QByteArray("BT /F1 20 Tf 72 700 Td (abc) Tj ET BT /F1 20 Tf 0 1 -1 0 200 700 Tm (de) Tj ET")
            << "0-3 5-6" << "abc\nde";
    }

    void lineEnds()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, lines);
        QFETCH(QString, text);

        ZoPDFPageText *layer = open(textPdf(content));
        QVERIFY(layer);
        QCOMPARE(linesOf(layer->lines()), lines);
        QByteArray out;
        // Lines are joined by a single line feed. The CR within a line's range does not show up in
        // the text, and nothing follows the last line.
        layer->linesText(layer->lines(), out);
        QCOMPARE(textOf(out), text);
    }

    void emptyAndMissing()
    {
        // A page with a drawing but no text loads normally and has 0 characters. A layer without a
        // page, further down, reports -1 instead.
        ZoPDFPageText *text = open(textPdf("0 0 1 rg 10 10 50 50 re f"));
        QVERIFY(text);
        QCOMPARE(text->status(), int(ZoPDFPageText::StatusLoaded));
        QCOMPARE(text->charCount(), 0);
        QVERIFY(text->lines().isEmpty());
        text->selectAll();
        // Selecting all runs from 0 to the count less one, which is -1 here. The range is still
        // listed, but it gives no lines and no text.
        QCOMPARE(rangesOf(*text), QStringLiteral("0--1"));
        QVERIFY(text->selectionLines().isEmpty());
        QByteArray out;
        text->selectedText(out);
        QVERIFY(out.isEmpty());

        // A layer made without a page must accept each of these calls, ignore the selections and
        // answer with -1 or false.
        ZoPDFPageText none(nullptr);
        QCOMPARE(none.status(), int(ZoPDFPageText::StatusNoPage));
        QCOMPARE(none.charCount(), -1);
        none.selectAll();
        none.setSelection(0, 3, true);
        none.selectInRect(QRectF(0, 0, 1000, 1000), true);
        QVERIFY(!none.hasSelection());
        QCOMPARE(none.selectionStart(), -1);
        QCOMPARE(none.selectionEnd(), -1);
        QVERIFY(!none.textContains(QPointF(100, 700)));
        QCOMPARE(none.charPositionAt(QPointF(100, 700), true, true), -1.0);
        // The flag starts as true to show that the call itself writes false: having no position to
        // start from is not the same as reaching the end of the text.
        bool end = true;
        QCOMPARE(none.nextCharPosition(0.0, &end), -1.0);
        QVERIFY(!end);
    }

    // A page loaded only to be drawn (a thumbnail, the first page at start) does not read its
    // text; the first question about the text does, and finds all of it.
    void textIsReadOnFirstUse()
    {
        // The document is opened by hand here, because open() asks the page for its text and would
        // cause the very reading this test watches for.
        const QString path = dir.filePath(QStringLiteral("unread.pdf"));
        QVERIFY(ZoTest::writeFile(path, textPdf(TwoLines)));
        document.reset(new ZoPDFDocument(path, QString(), nullptr));
        page = document->getPage(0, true).toStrongRef();
        QVERIFY(page);
        // heldText() reports the layer only if it already exists, so it can be asked without
        // changing what is tested.
        QVERIFY(!page->heldText());
        QVERIFY(!page->render(1.0, 0, nullptr, true, false, false, nullptr, false).isNull());
        QVERIFY(!page->heldText());

        // This is the first question about the text, and it makes the layer appear. The count is
        // 11 letters, CR, LF and 11 letters more.
        QCOMPARE(page->charCount(), 24);
        ZoPDFPageText *text = page->heldText();
        QVERIFY(text);
        // Both calls must give the same object, or a selection made through one would be unknown
        // to the other.
        QCOMPARE(page->text(), text);
        text->selectAll();
        QByteArray out;
        text->selectedText(out);
        QCOMPARE(textOf(out), QStringLiteral("Hello world\nsecond line"));
    }

    void selectInRect_data()
    {
        QTest::addColumn<bool>("extend");
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<QString>("text");

        // Index 6 is the w of "world" and 18 the d of "second". Widening gives 0-10, not 0-11,
        // since the generated CR is not part of the drawn object.
        QTest::newRow("characters under the rectangle") << false << "6-10 18-23" << "world\nd line";
        QTest::newRow("widened to whole text objects") << true << "0-10 13-23" << "Hello world\nsecond line";
    }

    void selectInRect()
    {
        QFETCH(bool, extend);
        QFETCH(QString, ranges);
        QFETCH(QString, text);

        ZoPDFPageText *layer = open(textPdf(TwoLines));
        QVERIFY(layer);
        // From the middle of "w" in the first line down past the end of the second: the
        // rectangle takes the right part of both lines.
        QRectF wBounds;
        QRectF dBounds;
        QRectF eBounds;
        QVERIFY(layer->charQuad(6, nullptr, &wBounds));
        QVERIFY(layer->charQuad(18, nullptr, &dBounds));
        QVERIFY(layer->charQuad(23, nullptr, &eBounds));
        // In page space y grows upwards, so the second corner is lower and the height comes out
        // negative. normalized() swaps the edges to make it a proper rectangle.
        layer->selectInRect(QRectF(wBounds.center(), QPointF(eBounds.right() + 10.0, eBounds.center().y())).normalized(),
                            extend);
        QCOMPARE(rangesOf(*layer), ranges);
        QCOMPARE(layer->selectionLines().size(), 2);
        QByteArray out;
        layer->selectedText(out);
        QCOMPARE(textOf(out), text);
        QVERIFY(layer->selectionContains(dBounds.center()));
        // The point lies inside "Hello", left of the rectangle, so it is selected when the range
        // was widened and not otherwise.
        QCOMPARE(layer->selectionContains(QPointF(wBounds.left() - 30.0, wBounds.center().y())), extend);
    }

    void widenedRangesMerge()
    {
        // The pen steps back inside one operator, so "d" is drawn over "b": a rectangle where
        // only the two overlap hits two runs of one line, which widen to the same object and merge.
        ZoPDFPageText *layer = open(textPdf("BT /F1 20 Tf 72 700 Td [(abc) 700 (def)] TJ ET"));
        // At size 20 the 700 in the array takes the pen back 14 units, more than the width of c,
        // so d starts while b has not yet ended.
        QVERIFY(layer);
        QCOMPARE(linesOf(layer->lines()), QStringLiteral("0-5"));
        QRectF b;
        QRectF c;
        QRectF d;
        QVERIFY(layer->charQuad(1, nullptr, &b));
        QVERIFY(layer->charQuad(2, nullptr, &c));
        QVERIFY(layer->charQuad(3, nullptr, &d));
        // Makes sure that the overlap exists. The rectangle below spans 0.5 to 1.5 units from the
        // left edge of d, so it needs b to reach past 2 units and c to start after them.
        QVERIFY(d.left() + 2.0 < b.right() && d.left() + 2.0 < c.left());
        const QRectF area(d.left() + 0.5, b.top() + 2.0, 1.0, 4.0);
        layer->selectInRect(area, false);
        // The c at index 2 is not touched, so the hits form two ranges although they are on one
        // line.
        QCOMPARE(rangesOf(*layer), QStringLiteral("1-1 3-3"));
        layer->selectInRect(area, true);
        QCOMPARE(rangesOf(*layer), QStringLiteral("0-5"));
    }

    void setSelectionAndSearchHit()
    {
        ZoPDFPageText *layer = open(textPdf(TwoLines));
        QVERIFY(layer);
        // An end before the start leaves nothing selected; the two are not swapped.
        layer->setSelection(5, 4, false);
        QVERIFY(!layer->hasSelection());
        QVERIFY(layer->selectionLines().isEmpty());

        layer->setSelection(8, 15, false);
        QCOMPARE(layer->selectionStart(), 8);
        QCOMPARE(layer->selectionEnd(), 15);
        // A selection across the line break is cut into lines: the first part keeps CR at 11, and
        // LF at 12 is left out.
        QCOMPARE(linesOf(layer->selectionLines()), QStringLiteral("8-11 13-15"));
        layer->setSelection(8, 15, true);
        // Widening moves both ends out to whole text objects but keeps a single range, break
        // included. A rectangle over the same lines gave two, 0-10 and 13-23.
        QCOMPARE(rangesOf(*layer), QStringLiteral("0-23"));
        layer->clearSelection();
        QVERIFY(layer->selectionLines().isEmpty());

        QVERIFY(!layer->hasSearchHit());
        QVERIFY(layer->searchHitBounds().isNull());
        layer->setSearchHit(13, 18);
        QVERIFY(layer->hasSearchHit());
        QRectF s;
        QRectF d;
        QVERIFY(layer->charQuad(13, nullptr, &s));
        QVERIFY(layer->charQuad(18, nullptr, &d));
        // Characters 13 to 18 spell "second". The box must run to the right edge of d, so the last
        // index is included in the hit.
        QCOMPARE(layer->searchHitBounds(), s.united(d));
        layer->clearSearchHit();
        QVERIFY(!layer->hasSearchHit());
    }

    // a b (generated space) c d (generated CR LF) e f
    void caretMoves_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("end");

        // A position is a character index plus a fraction across that character. In the left half
        // the caret counts as standing at the left edge, so a step right goes to the right edge of
        // the same character, written as 0.99999.
        QTest::newRow("right from a left half") << "next" << 0.2 << 0.99999 << false;
        // The right edge of a and the left edge of b are the same place. The step therefore passes
        // over b to 1.99999, as stopping at 1.0 would not move the caret visibly.
        QTest::newRow("right from a right edge") << "next" << 0.99999 << 1.99999 << false;
        QTest::newRow("right over a generated space") << "next" << 1.99999 << 3.0 << false;
        QTest::newRow("right over CR LF") << "next" << 4.99999 << 7.0 << false;
        // Running off the text gives -1 and sets the flag, which tells it apart from the next two
        // rows: those start from no valid position and give -1 with the flag false.
        QTest::newRow("right off the end") << "next" << 8.99999 << -1.0 << true;
        QTest::newRow("right from nowhere") << "next" << -1.0 << -1.0 << false;
        QTest::newRow("right from the count") << "next" << 9.0 << -1.0 << false;
        QTest::newRow("left from a right half") << "previous" << 0.7 << 0.0 << false;
        QTest::newRow("left over a generated space") << "previous" << 3.0 << 1.99999 << false;
        QTest::newRow("left over CR LF") << "previous" << 7.0 << 4.99999 << false;
        QTest::newRow("left off the start") << "previous" << 0.0 << -1.0 << true;
        QTest::newRow("next word") << "nextWord" << 0.0 << 3.0 << false;
        QTest::newRow("next word over CR LF") << "nextWord" << 3.2 << 7.0 << false;
        // With no further word to go to, the caret stops at the end of the last one. From there,
        // or from the right half of its last letter as in the next row, the move ends the text.
        QTest::newRow("next word in the last word") << "nextWord" << 7.0 << 8.99999 << false;
        QTest::newRow("next word at the end") << "nextWord" << 8.7 << -1.0 << true;
        QTest::newRow("previous word over CR LF") << "previousWord" << 7.0 << 3.0 << false;
        QTest::newRow("previous word in the first word") << "previousWord" << 1.4 << 0.0 << false;
        QTest::newRow("previous word at the start") << "previousWord" << 0.0 << -1.0 << true;
        QTest::newRow("down") << "below" << 0.2 << 7.0 << false;
        QTest::newRow("down on the last line") << "below" << 7.2 << -1.0 << true;
        // The right edge of f lies over the middle of b.
        QTest::newRow("up") << "above" << 8.99999 << 1.5 << false;
        QTest::newRow("up on the first line") << "above" << 3.0 << -1.0 << true;
    }

    void caretMoves()
    {
        QFETCH(QString, move);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, end);

        ZoPDFPageText *layer =
            open(textPdf("BT /F1 20 Tf 72 700 Td [(ab) -1000 (cd)] TJ 0 -30 Td (ef) Tj ET"));
        QVERIFY(layer);
        QCOMPARE(layer->charCount(), 9);
        // Starts as the opposite of the expected value, so a move that forgets to write the flag
        // fails in either case.
        bool ended = !end;
        // No row expects -2, so a move name that matches none of the branches fails the
        // comparison.
        double result = -2.0;
        if (move == QLatin1String("next"))
            result = layer->nextCharPosition(from, &ended);
        else if (move == QLatin1String("previous"))
            result = layer->previousCharPosition(from, &ended);
        else if (move == QLatin1String("nextWord"))
            result = layer->nextWordPosition(from, &ended);
        else if (move == QLatin1String("previousWord"))
            result = layer->previousWordPosition(from, &ended);
        else if (move == QLatin1String("below"))
            result = layer->positionBelow(from, &ended);
        else if (move == QLatin1String("above"))
            result = layer->positionAbove(from, &ended);
        // Line moves land under the caret, where the fonts' widths put it.
        if (move == QLatin1String("below") || move == QLatin1String("above"))
            QVERIFY2(std::fabs(result - to) < 0.05, qPrintable(QString::number(result)));
        else
            QCOMPARE(result, to);
        QCOMPARE(ended, end);
    }

    void positionsUnderPoints()
    {
        ZoPDFPageText *layer =
            open(textPdf("BT /F1 20 Tf 72 700 Td [(ab) -1000 (cd)] TJ 0 -30 Td (ef) Tj ET"));
        QVERIFY(layer);
        QRectF c;
        QRectF b;
        QVERIFY(layer->charQuad(3, nullptr, &c));
        QVERIFY(layer->charQuad(1, nullptr, &b));
        // The middle of character 3 gives about 3.5. The fraction is measured across the
        // character's width.
        const double inC = layer->charPositionAt(c.center(), false, false);
        QVERIFY(inC > 3.4 && inC < 3.6);

        // The generated space has no place of its own: the gap between b and c.
        const QPointF gap((b.right() + c.left()) / 2.0 + 3.0, c.center().y());
        // The strict lookup finds nothing between the words. With the first flag set the nearest
        // character is taken, and as the point lies 3 units right of the gap's middle, that is c
        // and not the space at index 2.
        QCOMPARE(layer->charPositionAt(gap, false, false), -1.0);
        QCOMPARE(std::floor(layer->charPositionAt(gap, true, false)), 3.0);

        // This far from the text the first flag alone no longer helps. The second one admits the
        // margins, where a point left of the line maps to its start, 0.0, and one on the right to
        // its end, 4.99999.
        const QPointF left(b.left() - 100.0, c.center().y());
        QCOMPARE(layer->charPositionAt(left, true, false), -1.0);
        QCOMPARE(layer->charPositionAt(left, true, true), 0.0);
        const QPointF right(c.right() + 200.0, c.center().y());
        QCOMPARE(layer->charPositionAt(right, true, true), 4.99999);

        QLineF caret;
        // The caret is drawn at an edge, not at the fraction: 3.2 snaps to the left edge of c and
        // 3.7 to the right one. Equal x values at both ends make it upright.
        QVERIFY(layer->caretLine(3.2, &caret));
        QVERIFY(std::fabs(caret.x1() - c.left()) < 1e-6 && std::fabs(caret.x2() - c.left()) < 1e-6);
        QVERIFY(layer->caretLine(3.7, &caret));
        QVERIFY(std::fabs(caret.x1() - c.right()) < 1e-6);
        // The text has 9 characters, so positions end below 9.0 and the count itself has no caret.
        QVERIFY(!layer->caretLine(9.0, &caret));
    }

    void downOntoTurnedLine()
    {
        ZoPDFPageText *layer =
            open(textPdf("BT /F1 20 Tf 72 700 Td (abc) Tj ET BT /F1 20 Tf 0 1 -1 0 300 400 Tm (de) Tj ET"));
        QVERIFY(layer);
        QCOMPARE(layer->lines().size(), 2);
        // The index is read from the layer, so the test does not depend on how many characters are
        // generated between the two lines.
        const int turned = layer->lines().at(1).first;
        bool end = true;
        // Between lines of different direction the caret's x is not carried over: the move lands
        // on the start of the turned line, with no fraction.
        QCOMPARE(layer->positionBelow(1.2, &end), double(turned));
        QVERIFY(!end);
    }

    void wordRange()
    {
        ZoPDFPageText *layer = open(textPdf("BT /F1 20 Tf 72 700 Td (a word. b) Tj ET"));
        QVERIFY(layer);
        double first = -1.0;
        double last = -1.0;
        QVERIFY(layer->wordRangeAt(3.4, &first, &last));
        // The w has index 2 and the full stop index 6. The range runs from the left edge of one to
        // the right edge of the other, so punctuation attached to a word belongs to it.
        QCOMPARE(first, 2.0);
        QCOMPARE(last, 6.99999);
        // Index 1 is a drawn space and part of no word, so the lookup fails instead of choosing a
        // neighbour.
        QVERIFY(!layer->wordRangeAt(1.0, &first, &last));
        // A word of one letter at the end of the text needs no space after it: its range spans
        // both edges of character 8.
        QVERIFY(layer->wordRangeAt(8.0, &first, &last));
        QCOMPARE(first, 8.0);
        QCOMPARE(last, 8.99999);
    }
};

QTEST_MAIN(TstZoPDFPageText)
#include "tst_zopdfpagetext.moc"

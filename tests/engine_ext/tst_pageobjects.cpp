// Page objects behind the text page: cutting characters out of text objects the way text
// blackening does (the glyphs around the cut stay where they were drawn, marked text is left
// alone, a form XObject shared with another page is not changed there), the item functions'
// edge cases, appended paths, and what an independent reader finds in the saved file.
#include "engine/fpdf_save.h"
#include "engine/fpdf_text.h"
#include "engine/testing/outline_testing.h"
#include "engine_ext/fpdf_zopageobj.h"
#include "engine_ext/fpdf_zotext.h"
#include "tests/engine/enginetexthelpers.h"
#include "tests/engine/enginewriter.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>

using namespace ZoEngineTest;

namespace {

// Lets a unique_ptr release the bitmap handle. The pixels are not part of it when the bitmap was
// created over a foreign buffer, as render does.
struct BitmapCloser
{
    void operator()(FPDF_BITMAP p_bitmap) const { FPDFBitmap_Destroy(p_bitmap); }
};
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<FPDF_BITMAP>, BitmapCloser>;

// The page at 2 pixels per point on white.
QImage render(FPDF_PAGE p_page)
{
    const QSize size(qRound(FPDF_GetPageWidth(p_page) * 2), qRound(FPDF_GetPageHeight(p_page) * 2));
    // On a little-endian machine this format lies in memory as blue, green, red, alpha, the byte
    // order asked for with FPDFBitmap_BGRA, so no conversion is needed.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The bitmap draws straight into the image's memory. The image must therefore outlive it and
    // must not be copied and detached before the drawing is done.
    BitmapPtr bitmap(
        FPDFBitmap_CreateEx(image.width(), image.height(), FPDFBitmap_BGRA, image.bits(), image.bytesPerLine()));
    FPDF_RenderPageBitmap(bitmap.get(), p_page, 0, 0, size.width(), size.height(), 0, 0);
    return image;
}

// A glyph's character, where it starts and its index in the text page, for the characters
// the content drew.
struct DrawnChar
{
    QChar character;
    QPointF origin;
    // Counts generated characters too, so it can be larger than the entry's position in the list
    // drawnChars returns.
    int index;
};

QVector<DrawnChar> drawnChars(FPDF_TEXTPAGE p_textPage)
{
    QVector<DrawnChar> chars;
    for (int i = 0; i < FPDFText_CountChars(p_textPage); ++i) {
        // Spaces and line breaks the text page adds itself have no glyph, and a cut can make new
        // ones appear in the gap it leaves. Leaving them out makes the lists before and after a
        // cut comparable.
        if (FPDFText_GetCharType(p_textPage, i) == FPDF_TEXTCHAR_GENERATED)
            continue;
        double x = 0;
        double y = 0;
        FPDFText_GetCharOrigin(p_textPage, i, &x, &y);
        // One UTF-16 unit per entry, so a character outside the basic plane does not fit into a
        // single one.
        chars.append(DrawnChar{QChar(static_cast<ushort>(FPDFText_GetUnicode(p_textPage, i))), QPointF(x, y), i});
    }
    return chars;
}

// The page's drawn characters in text-page order, as one string.
QString drawnText(FPDF_TEXTPAGE p_textPage)
{
    // Unlike pageText, this leaves out generated characters: cutting the middle of "Hello World"
    // gives "Helrld" whether or not the text page puts a space into the gap.
    QString text;
    for (const DrawnChar &drawn : drawnChars(p_textPage))
        text.append(drawn.character);
    return text;
}

// The bounding rectangle in image pixels (2 per point, y down) of the characters first..last.
QRect pixelArea(FPDF_TEXTPAGE p_textPage, FPDF_PAGE p_page, int p_first, int p_last)
{
    QRectF area;
    for (int i = p_first; i <= p_last; ++i) {
        FS_RECTF box;
        if (!FPDFText_GetLooseCharBox(p_textPage, i, &box))
            continue;
        // A PDF box has its top above its bottom, a QRectF the other way round. After normalising,
        // top() holds the lower PDF edge and bottom() the upper one.
        area |= QRectF(QPointF(box.left, box.bottom), QPointF(box.right, box.top)).normalized();
    }
    const double height = FPDF_GetPageHeight(p_page);
    // Flips the y axis. On a page 300 points high, a box from y 200 to 220 starts at (300 - 220) *
    // 2 = 160 and is 40 pixels high. The result is widened outwards to whole pixels.
    return QRectF(area.left() * 2, (height - area.bottom()) * 2, area.width() * 2, area.height() * 2)
        .toAlignedRect();
}

// Cuts the characters first..last out of the page's text objects as text blackening does: one
// range of items per text object, the object removed when the range covers it, shifted and
// trimmed at its start, trimmed at its end, or split in two around a range in its middle.
// With p_skipMarked, objects marked as left alone keep their text. Optionally a black box per
// character is appended. Then the content is written.
void cutText(FPDF_PAGE p_page, FPDF_TEXTPAGE p_textPage, int p_first, int p_last, bool p_skipMarked,
             bool p_boxes = false)
{
    // The items of one text object that the cut touches, both ends included, with the holder the
    // object sits in: the page itself or a form XObject.
    struct Range
    {
        FPDF_PAGEOBJECTHOLDER holder;
        int first;
        int last;
    };
    // All ranges are collected before anything is changed. Removing items renumbers those behind
    // them, so item indexes asked for between two removals would no longer belong together.
    std::map<FPDF_PAGEOBJECT, Range> ranges;
    for (int i = p_first; i <= p_last; ++i) {
        // Generated characters have no text object and are passed over; the drawn characters
        // around them still define the range.
        FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(p_textPage, i);
        if (!object)
            continue;
        if (p_skipMarked && (FPDFPageObj_GetMarkByName(object, "XXZOPDF_TextFrag") ||
                             FPDFPageObj_GetMarkByName(object, "XXZOPDF_Sign")))
            continue;
        FPDF_PAGEOBJECTHOLDER holder = FPDFText_GetCharObjectHolder(p_textPage, i);
        const int item = FPDFText_GetCharItemIndex(p_textPage, i);
        if (!holder || item < 0)
            continue;
        auto found = ranges.find(object);
        if (found == ranges.end()) {
            ranges[object] = Range{holder, item, item};
        } else {
            // The range runs from the smallest to the largest item seen, so kerning adjustments
            // between two cut glyphs, which no character points to, are cut with them.
            found->second.first = std::min(found->second.first, item);
            found->second.last = std::max(found->second.last, item);
        }
    }
    for (auto &[object, range] : ranges) {
        int first = range.first;
        int last = range.last;
        // A trial run: the last argument 1 only counts, and the two before it widen the range over
        // an adjustment next to it. The function writes the resulting range back into first and
        // last, and the branches below rely on those values.
        const int count = FPDFTextObj_RemoveItems(object, &first, &last, 1, 1, 1);
        const int items = FPDFTextObj_CountItems(object);
        if (count == 0)
            continue;
        if (count >= items) {
            // Taking the object out of its holder hands it to the caller, who then has to destroy
            // it. If the removal fails it must not be destroyed here.
            if (FPDFPage_RemoveObjectFromHolder(p_page, range.holder, object))
                FPDFPageObj_Destroy(object);
        } else if (first == 0) {
            // The shift has to come before the removal, since last + 1 is an index into the
            // complete list. For "Hello " cut from "Hello World", items 0 to 5 go: the object is
            // first moved to where item 6, the W, is drawn, and then loses the items in front of
            // it.
            FPDFTextObj_ShiftToItem(object, last + 1);
            FPDFTextObj_RemoveItems(object, &first, &last, 0, 0, 0);
        } else if (last == items - 1) {
            // Nothing needs to move here, because the items that stay lie before the cut and the
            // object's start is unchanged.
            FPDFTextObj_RemoveItems(object, &first, &last, 0, 0, 0);
        } else {
            // A cut in the middle needs two objects. For "lo Wo" in "Hello World", items 3 to 7 of
            // 11: the original loses 3 to 10 and keeps "Hel", the clone is moved to item 8 and
            // loses 0 to 7, keeping "rld".
            FPDF_PAGEOBJECT clone = FPDFTextObj_Clone(object);
            // The clone goes directly behind the original in the same holder, which keeps the
            // drawing and reading order. If it cannot be placed it has already been destroyed by
            // the call, so there is nothing to release here.
            if (clone && FPDFPage_InsertObjectAfter(p_page, range.holder, clone, object, 0)) {
                // Separate variables for the outer ends, because the function writes its range
                // back: last has to keep its value for the clone's shift and removal that follow.
                int end = items - 1;
                FPDFTextObj_RemoveItems(object, &first, &end, 0, 0, 0);
                FPDFTextObj_ShiftToItem(clone, last + 1);
                int start = 0;
                FPDFTextObj_RemoveItems(clone, &start, &last, 0, 0, 0);
            }
        }
    }
    if (p_boxes) {
        // The quads come from the text page read before the cut, which still knows where the
        // characters were. This loop does not look at p_skipMarked, so marked text gets boxes too.
        for (int i = p_first; i <= p_last; ++i) {
            FS_POINTF p[4];
            if (!FPDFText_GetCharQuad(p_textPage, i, &p[0], &p[1], &p[2], &p[3]))
                continue;
            FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewPath(p[0].x, p[0].y);
            for (int k = 1; k < 4; ++k)
                FPDFPath_LineTo(path, p[k].x, p[k].y);
            FPDFPath_Close(path);
            FPDFPageObj_SetFillColor(path, 0, 0, 0, 255);
            FPDFPath_SetDrawMode(path, FPDF_FILLMODE_WINDING, 0);
            // The page takes over the path. The 0 appends it to the last content stream instead of
            // starting a new one.
            FPDFPage_InsertObject(p_page, path, 0);
        }
    }
    // The 1 includes forms, without which cuts inside a form XObject would not be written. A
    // failing QVERIFY leaves only this helper: the failure is recorded, but the calling test
    // carries on.
    QVERIFY(FPDFPage_GenerateContent(p_page, 1));
}

// The index of the first character of p_needle in the text page's characters.
int indexOf(FPDF_TEXTPAGE p_textPage, const QString &p_needle)
{
    // Callers use the result as a text-page index, so pageText has to give exactly one UTF-16 unit
    // per character of the text page. A needle that is not there gives -1.
    return pageText(p_textPage).indexOf(p_needle);
}

// Every stream of the saved file inflated, as qpdf writes it for reading.
QByteArray inflated(const QString &p_path, const QString &p_folder)
{
    const QString out = p_folder + QStringLiteral("/qdf.pdf");
    // Anything but exit code 0 gives an empty result. A search for text that should be gone would
    // succeed on that too, so it needs a second check that proves there was something to search.
    if (ZoTest::runProgram(QStringLiteral("qpdf"),
                           {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), p_path, out}) != 0)
        return QByteArray();
    return ZoTest::readFile(out);
}

QString pdftotext(const QString &p_path, int p_page)
{
    QByteArray output;
    // Pages count from 1 here, while FPDF_LoadPage counts from 0. The exit code is not looked at,
    // so a failed run shows only as missing text.
    ZoTest::runProgram(QStringLiteral("pdftotext"),
                       {QStringLiteral("-f"), QString::number(p_page), QStringLiteral("-l"), QString::number(p_page),
                        p_path, QStringLiteral("-")},
                       &output);
    return QString::fromUtf8(output);
}

// A document whose pages draw, through the shared form XObject /Fm1, the text "Shared text".
QByteArray sharedFormDocument()
{
    ZoTestPdfBuilder builder;
    const int helvetica = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const QByteArray fonts = "/Font << /F1 " + ZoTestPdfBuilder::ref(helvetica) + " >>";
    // One form object that both pages refer to. Changing its stream in place would change both
    // pages, so a cut has to give the edited page a form of its own.
    const int form = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 400 100] /Resources << " + fonts + " >>",
                                       "BT /F1 14 Tf 10 40 Td (Shared text) Tj ET");
    const QByteArray resources = "/Resources << /XObject << /Fm1 " + ZoTestPdfBuilder::ref(form) + " >> >>";
    builder.addPage("/MediaBox [0 0 400 300] " + resources, "q 1 0 0 1 50 150 cm /Fm1 Do Q");
    builder.addPage("/MediaBox [0 0 400 300] " + resources, "q 1 0 0 1 50 150 cm /Fm1 Do Q");
    return builder.build();
}

} // namespace

// Most tests follow one pattern: load a page and its text page, change text objects, write the
// content, then read the text page anew. The last step is required, because a text page read
// before the write no longer gives access to objects. Checks on the saved file use qpdf and
// pdftotext, so the engine does not confirm its own output.
class TstPageObjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // The characters that stay keep their origins and their pixels; the cut ones are gone.
    void cutKeepsTheRest_data()
    {
        // The cut column is looked up in the text as the text page reads it, generated spaces
        // included, and the first match is taken. The remaining column lists drawn characters
        // only.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("remaining");

        QTest::newRow("middle of a Tj") << QByteArray("BT /F1 20 Tf 40 200 Td (Hello World) Tj ET")
                                        << QStringLiteral("lo Wo") << QStringLiteral("Helrld");
        QTest::newRow("start of a Tj") << QByteArray("BT /F1 20 Tf 40 200 Td (Hello World) Tj ET")
                                       << QStringLiteral("Hello ") << QStringLiteral("World");
        QTest::newRow("end of a Tj") << QByteArray("BT /F1 20 Tf 40 200 Td (Hello World) Tj ET")
                                     << QStringLiteral(" World") << QStringLiteral("Hello");
        QTest::newRow("a whole Tj, the next one on the line stays")
            << QByteArray("BT /F1 20 Tf 40 200 Td (Hello) Tj ( World) Tj ET") << QStringLiteral("Hello")
            << QStringLiteral(" World");
        // The second Tj has no position of its own and starts where the first one ends. Shortening
        // the first must not pull " World" to the left.
        QTest::newRow("end of a Tj, the next one on the line stays")
            << QByteArray("BT /F1 20 Tf 40 200 Td (Hello) Tj ( World) Tj ET") << QStringLiteral("llo")
            << QStringLiteral("He World");
        // The items are W a [80] t e r [-250] f a l l [120] s, numbered 0 to 12. The cut covers 3
        // to 8 and is widened to 2 by the adjustment in front. The space in "ter fa" is generated
        // from the -250 gap and has no item.
        QTest::newRow("TJ with kerning around the cut")
            << QByteArray("BT /F1 20 Tf 40 200 Td [(Wa) 80 (ter) -250 (fall) 120 (s)] TJ ET") << QStringLiteral("ter fa")
            << QStringLiteral("Walls");
        // How far a glyph advances depends on character spacing, word spacing and horizontal
        // scaling together, so the position of " three" is right only if the shift takes all of
        // them into account.
        QTest::newRow("spacing, scaling and rise")
            << QByteArray("BT /F1 16 Tf 1.5 Tc 4 Tw 130 Tz 3 Ts 30 200 Td (one two three) Tj ET")
            << QStringLiteral("two") << QStringLiteral("one  three");
        // Both operators move to the next line before they show text, and the double quote also
        // sets word and character spacing. The lines lie at 220, 202 and 184, and the third must
        // stay there although the second was shortened. Line breaks are generated, so the expected
        // text runs together.
        QTest::newRow("the quote operators")
            << QByteArray("BT /F1 16 Tf 18 TL 40 220 Td (first line) Tj (second line) ' 2 1 (third line) \" ET")
            << QStringLiteral("ond line") << QStringLiteral("first linesecthird line");
        // The object's holder is the form, and its place on the page results from the form's
        // matrix and the page's cm together: 10 + 30 = 40 across and 30 + 20 + 100 = 150 up.
        QTest::newRow("text in a form XObject")
            << QByteArray("q 1 0 0 1 30 100 cm /Fm1 Do Q") << QStringLiteral("ide a f")
            << QStringLiteral("Insorm");
        // The baseline is slanted, so moving "rds" to its old place needs a shift in both x and y.
        QTest::newRow("a turned and scaled CTM")
            << QByteArray("q 0.8 0.3 -0.3 0.8 60 60 cm BT /F1 18 Tf 0 0 Td (Rotated words) Tj ET Q")
            << QStringLiteral("ted wo") << QStringLiteral("Rotards");
    }

    void cutKeepsTheRest()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, cut);
        QFETCH(QString, remaining);

        ZoTestPdfBuilder builder;
        const int helvetica = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const QByteArray fonts = "/Font << /F1 " + ZoTestPdfBuilder::ref(helvetica) + " >>";
        // Built for all rows, though only the form row draws it. It has its own font resources and
        // a matrix that is not the identity.
        const int form = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 300 100] /Matrix [1 0 0 1 10 20] "
                                           "/Resources << " + fonts + " >>",
                                           "BT /F1 18 Tf 0 30 Td (Inside a form) Tj ET");
        builder.addPage("/MediaBox [0 0 300 300] /Resources << " + fonts + " /XObject << /Fm1 " +
                            ZoTestPdfBuilder::ref(form) + " >> >>",
                        content);
        LoadedText loaded = loadText(builder.build());
        QVERIFY(loaded.text);
        const QVector<DrawnChar> charsBefore = drawnChars(loaded.get());
        const int first = indexOf(loaded.get(), cut);
        QVERIFY2(first >= 0, qPrintable(pageText(loaded.get())));
        const int last = first + cut.size() - 1;
        const QImage imageBefore = render(loaded.page.get());
        // Taken before the cut, while the text page still describes the characters that are about
        // to go.
        const QRect cutArea = pixelArea(loaded.get(), loaded.page.get(), first, last);

        cutText(loaded.page.get(), loaded.get(), first, last, false);
        loaded.text.reset(FPDFText_LoadPage(loaded.page.get()));
        QVERIFY(loaded.text);
        QCOMPARE(drawnText(loaded.get()), remaining);

        // Every remaining character starts where the same character started before.
        QVector<DrawnChar> expected;
        // Built from the positions read before the cut, leaving out by text-page index what was
        // cut; the list position would be wrong where generated characters lie in between.
        for (const DrawnChar &drawn : charsBefore) {
            if (drawn.index < first || drawn.index > last)
                expected.append(drawn);
        }
        const QVector<DrawnChar> after = drawnChars(loaded.get());
        QCOMPARE(after.size(), expected.size());
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].character, expected[i].character);
            // A hundredth of a point allows for rounding in the written numbers but not for a
            // visible move.
            QVERIFY2(std::hypot(after[i].origin.x() - expected[i].origin.x(),
                                after[i].origin.y() - expected[i].origin.y()) < 0.01,
                     qPrintable(QStringLiteral("character %1 moved").arg(i)));
        }

        // The pixels outside the cut are the same; inside it nothing is drawn any more.
        const QImage imageAfter = render(loaded.page.get());
        QImage outside = imageAfter;
        QImage outsideBefore = imageBefore;
        // One pixel more on each side takes in the smoothed edges of the cut glyphs. The area is
        // painted white in both pictures, so that only differences elsewhere are counted.
        const QRect wider = cutArea.adjusted(-1, -1, 1, 1);
        for (QImage *image : {&outside, &outsideBefore}) {
            for (int y = wider.top(); y <= wider.bottom(); ++y)
                for (int x = wider.left(); x <= wider.right(); ++x)
                    if (image->rect().contains(x, y))
                        image->setPixel(x, y, qRgb(255, 255, 255));
        }
        int differing = 0;
        for (int y = 0; y < outside.height(); ++y)
            for (int x = 0; x < outside.width(); ++x)
                if (qAbs(qGray(outside.pixel(x, y)) - qGray(outsideBefore.pixel(x, y))) > 60)
                    ++differing;
        QVERIFY2(differing < 4, qPrintable(QStringLiteral("%1 pixels differ outside the cut").arg(differing)));
        // Shrunk by 3 pixels on each side, so that neighbouring glyphs reaching a little into the
        // cut do not count as leftover ink.
        const QRect inner = cutArea.adjusted(3, 3, -3, -3);
        // Turned text has no box of its own to look into.
        if (!inner.isEmpty() && !cut.trimmed().isEmpty() && FPDFText_GetCharAngle(loaded.get(), 0) == 0) {
            const QRect ink =
                ZoTest::pixelBounds(imageAfter, [](QRgb p_pixel) { return qGray(p_pixel) < 128; }, inner);
            // Up to a twentieth of the area may still hold dark pixels: in an inner area of 100 x
            // 20 pixels, their bounding rectangle has to stay below 100 square pixels.
            QVERIFY2(ink.isEmpty() || ink.width() * ink.height() < inner.width() * inner.height() / 20,
                     "the cut characters are still drawn");
        }
    }

    // A real document (embedded fonts, ligatures, many text objects per line): every drawn
    // character has a text object, and cutting a stretch out of the middle of a page leaves
    // every other glyph where it was. A glyph that stands for several characters (a ligature
    // split by the cut) goes as a whole.
    void realDocument()
    {
        // The manual that the shared-mime-info package ships as PDF.
        const QDir folder(QStringLiteral("/usr/share/doc/shared-mime-info"));
        // Sorted by name so that the same manual is picked on each run, if the package should ship
        // more than one.
        const QStringList manuals = folder.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        QVERIFY2(!manuals.isEmpty(), "scripts/setup.sh installs shared-mime-info");
        const QString file = folder.filePath(manuals.first());
        MemoryDocument document = loadMemory(ZoTest::readFile(file));
        QVERIFY(document.get());
        for (int index = 0; index < std::min(3, FPDF_GetPageCount(document.get())); ++index) {
            PagePtr page(FPDF_LoadPage(document.get(), index));
            TextPagePtr text(FPDFText_LoadPage(page.get()));
            const QVector<DrawnChar> before = drawnChars(text.get());
            QVERIFY(before.size() > 500);
            // The pair of text object and item index identifies a glyph. Characters of one
            // ligature share the same pair. The pointers are only compared, and only before the
            // cut, which may destroy the objects.
            QVector<QPair<FPDF_PAGEOBJECT, int>> glyphs;
            for (const DrawnChar &drawn : before) {
                FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(text.get(), drawn.index);
                QVERIFY2(object, qPrintable(QStringLiteral("page %1, character %2").arg(index).arg(drawn.index)));
                glyphs.append(qMakePair(object, FPDFText_GetCharItemIndex(text.get(), drawn.index)));
            }
            const int count = FPDFText_CountChars(text.get());
            // The cut starts a third of the way in and spans about a tenth: with 3000 characters
            // it covers 1000 to 1300. The ends fall wherever they fall, possibly inside a
            // ligature.
            const int first = count / 3;
            const int last = first + count / 10;
            QVector<QPair<FPDF_PAGEOBJECT, int>> cutGlyphs;
            for (int i = 0; i < before.size(); ++i) {
                if (before[i].index >= first && before[i].index <= last)
                    cutGlyphs.append(glyphs[i]);
            }
            QVector<DrawnChar> expected;
            for (int i = 0; i < before.size(); ++i) {
                // Compares by glyph, not by character index, so a character just outside the cut
                // is expected to go too when it shares its glyph with one inside.
                if (!cutGlyphs.contains(glyphs[i]))
                    expected.append(before[i]);
            }

            cutText(page.get(), text.get(), first, last, false);
            text.reset(FPDFText_LoadPage(page.get()));
            const QVector<DrawnChar> after = drawnChars(text.get());
            QCOMPARE(after.size(), expected.size());
            for (int i = 0; i < after.size(); ++i) {
                QCOMPARE(after[i].character, expected[i].character);
                QVERIFY2(std::hypot(after[i].origin.x() - expected[i].origin.x(),
                                    after[i].origin.y() - expected[i].origin.y()) < 0.01,
                         qPrintable(QStringLiteral("page %1, character %2 moved").arg(index).arg(i)));
            }
        }
    }

    // Marked text is found by its mark and left alone; the boxes are drawn all the same.
    void markedTextStays()
    {
        // The first line carries one of the two marks cutText leaves alone, the second an ordinary
        // Span, which must not protect its text.
        const QByteArray content = "/XXZOPDF_TextFrag BMC BT /F1 20 Tf 40 200 Td (Keep this) Tj ET EMC\n"
                                   "/Span << /MCID 0 >> BDC BT /F1 20 Tf 40 150 Td (Drop this) Tj ET EMC";
        LoadedText loaded = loadText(textDocument(content));
        QVERIFY(loaded.text);
        const int keep = indexOf(loaded.get(), QStringLiteral("Keep"));
        const int drop = indexOf(loaded.get(), QStringLiteral("Drop"));
        FPDF_PAGEOBJECT marked = FPDFText_GetCharTextObject(loaded.get(), keep);
        FPDF_PAGEOBJECT plain = FPDFText_GetCharTextObject(loaded.get(), drop);
        QVERIFY(marked && plain && marked != plain);
        QVERIFY(FPDFPageObj_GetMarkByName(marked, "XXZOPDF_TextFrag"));
        QVERIFY(!FPDFPageObj_GetMarkByName(marked, "XXZOPDF_Sign"));
        QVERIFY(!FPDFPageObj_GetMarkByName(plain, "XXZOPDF_TextFrag"));
        QVERIFY(FPDFPageObj_GetMarkByName(plain, "Span"));
        // A null name matches no mark, not even on an object that has one.
        QVERIFY(!FPDFPageObj_GetMarkByName(plain, nullptr));

        // The range is the whole page, so the marked line survives only because of its mark, and
        // boxes are asked for on both lines.
        cutText(loaded.page.get(), loaded.get(), 0, FPDFText_CountChars(loaded.get()) - 1, true, true);
        loaded.text.reset(FPDFText_LoadPage(loaded.page.get()));
        QCOMPARE(drawnText(loaded.get()), QStringLiteral("Keep this"));
        // Black boxes cover both lines.
        const QImage image = render(loaded.page.get());
        const QRect black = ZoTest::pixelBounds(image, [](QRgb p_pixel) { return qGray(p_pixel) < 30; });
        // The page is 792 points high and the picture has 2 pixels per point. The black has to
        // begin above y 210, which is over the first baseline at 200, and to end below the second
        // baseline at 150.
        QVERIFY(black.top() < (792 - 210) * 2 && black.bottom() > (792 - 150) * 2);
    }

    // Cutting text out of a form XObject that two pages share changes only the page cut.
    void sharedFormStaysOnOtherPages()
    {
        MemoryDocument document = loadMemory(sharedFormDocument());
        QVERIFY(document.get());
        {
            // The block closes the page and its text page before the other page is opened and the
            // document saved; the written change stays in the document.
            PagePtr page(FPDF_LoadPage(document.get(), 0));
            TextPagePtr text(FPDFText_LoadPage(page.get()));
            QCOMPARE(pageText(text.get()), QStringLiteral("Shared text"));
            // Characters 0 to 5 are "Shared". The space behind it is drawn by the content and
            // stays, hence the leading space in the expected text.
            cutText(page.get(), text.get(), 0, 5, true);
            text.reset(FPDFText_LoadPage(page.get()));
            QCOMPARE(pageText(text.get()), QStringLiteral(" text"));
        }
        {
            PagePtr page(FPDF_LoadPage(document.get(), 1));
            TextPagePtr text(FPDFText_LoadPage(page.get()));
            // Checked in the open document as well as in the saved file below, since the two pages
            // could be mixed up in either.
            QCOMPARE(pageText(text.get()), QStringLiteral("Shared text"));
        }
        const QByteArray saved = saveToBytes(document.get());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("shared.pdf"));
        QVERIFY(ZoTest::writeFile(path, saved));
        // Exit code 0 means that qpdf found neither errors nor anything to warn about.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
        QVERIFY(!pdftotext(path, 1).contains(QStringLiteral("Shared")));
        QVERIFY(pdftotext(path, 2).contains(QStringLiteral("Shared text")));
    }

    // The saved file holds the cut text nowhere, not even in an unused stream.
    void savedFileLosesTheText()
    {
        const QByteArray content = "BT /F1 20 Tf 40 200 Td (Public Confidential Public) Tj ET";
        ZoTestPdfBuilder builder;
        const int helvetica = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        // The same stream drawn by a second page is not cut there.
        const int stream = builder.addStream(QByteArray(), content);
        // Both pages name the same stream object as their content, so the cut page needs a new
        // stream while the other one keeps the old.
        const QByteArray entries = "/MediaBox [0 0 400 300] /Resources << /Font << /F1 " +
                                   ZoTestPdfBuilder::ref(helvetica) + " >> >> /Contents " + ZoTestPdfBuilder::ref(stream);
        builder.addPage(entries);
        builder.addPage(entries);
        MemoryDocument document = loadMemory(builder.build());
        {
            PagePtr page(FPDF_LoadPage(document.get(), 0));
            TextPagePtr text(FPDFText_LoadPage(page.get()));
            const int first = indexOf(text.get(), QStringLiteral("Confidential"));
            // "Confidential" has 12 characters, so the inclusive end is first + 11.
            cutText(page.get(), text.get(), first, first + 11, true, true);
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cut.pdf"));
        QVERIFY(ZoTest::writeFile(path, saveToBytes(document.get())));
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
        const QString first = pdftotext(path, 1);
        QVERIFY2(first.contains(QStringLiteral("Public")) && !first.contains(QStringLiteral("Confidential")),
                 qPrintable(first));
        QVERIFY(pdftotext(path, 2).contains(QStringLiteral("Public Confidential Public")));
        const QByteArray streams = inflated(path, folder.path());
        // Without this check a failed qpdf run would let the search for the hex form below succeed
        // on an empty result.
        QVERIFY(!streams.isEmpty());
        // Once, on the second page's stream.
        QCOMPARE(streams.count("Confidential"), 1);
        // PDF strings may also be written as hex digits, so the word's bytes are looked for in
        // that form too.
        QVERIFY(!streams.contains(QByteArray("Confidential").toHex()));
    }

    // A replacement text around cut glyphs goes with them; the rest of the property list stays.
    void replacementTextGoes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("properties");

        // The replacement text is written directly in the content stream, in the property list of
        // the marked-content operator.
        QTest::newRow("inline") << QByteArray("/Span << /ActualText (Secret word) /MCID 3 >> BDC BT /F1 20 Tf 40 200 Td "
                                              "(Secret word) Tj ET EMC")
                                << QByteArray();
        // Here the property list lies in the page's resources under the name P0, and the mark is
        // around the form on the page, while the cut text is inside the form. The cut has to reach
        // outwards from the form to find it.
        QTest::newRow("named, around a form")
            << QByteArray("/Span /P0 BDC q 1 0 0 1 0 0 cm /Fm1 Do Q EMC")
            << QByteArray("/Properties << /P0 << /Alt (Secret word) /E (Secret word) /MCID 3 >> >>");
    }

    void replacementTextGoes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, properties);

        ZoTestPdfBuilder builder;
        const int helvetica = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const QByteArray fonts = "/Font << /F1 " + ZoTestPdfBuilder::ref(helvetica) + " >>";
        const int form = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 400 300] /Resources << " + fonts +
                                               " >>",
                                           "BT /F1 20 Tf 40 200 Td (Secret word) Tj ET");
        // The form's stream holds the secret too. In the inline row it is not listed in the
        // resources, since a reference from the page could keep it in the saved file and spoil the
        // search there.
        const QByteArray forms = content.contains("Do") ? "/XObject << /Fm1 " + ZoTestPdfBuilder::ref(form) + " >>"
                                                         : QByteArray();
        builder.addPage("/MediaBox [0 0 400 300] /Resources << " + fonts + " " + forms + " " + properties + " >>",
                        content);
        MemoryDocument document = loadMemory(builder.build());
        {
            PagePtr page(FPDF_LoadPage(document.get(), 0));
            TextPagePtr text(FPDFText_LoadPage(page.get()));
            QCOMPARE(pageText(text.get()), QStringLiteral("Secret word"));
            cutText(page.get(), text.get(), 0, 5, true);
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("marked.pdf"));
        QVERIFY(ZoTest::writeFile(path, saveToBytes(document.get())));
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
        const QString extracted = pdftotext(path, 1);
        // The rest of the text must still be found, which also shows that pdftotext delivered
        // something.
        QVERIFY2(!extracted.contains(QStringLiteral("Secret")) && extracted.contains(QStringLiteral("word")),
                 qPrintable(extracted));
        const QByteArray streams = inflated(path, folder.path());
        QVERIFY(!streams.contains("Secret"));
        // The MCID ties the content to the structure tree, so it has to survive when the entries
        // with the text are taken out of the same list.
        QVERIFY(streams.contains("/MCID 3"));
    }

    // Resources inherited from the page tree: a form the page no longer draws leaves the file
    // when no other page takes those resources, and stays for a page that still draws it.
    void inheritedResources_data()
    {
        QTest::addColumn<int>("pages");
        QTest::newRow("one page") << 1;
        QTest::newRow("two pages") << 2;
    }

    void inheritedResources()
    {
        QFETCH(int, pages);

        ZoTestPdfBuilder builder;
        const int helvetica = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const int form = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 400 300] /Resources << /Font << /F1 " +
                                               ZoTestPdfBuilder::ref(helvetica) + " >> >>",
                                           "BT /F1 20 Tf 40 200 Td (Secret word) Tj ET");
        // The resources stand on the page tree root only; the pages below have none of their own.
        // A changed form cannot simply replace the entry here when another page relies on it.
        builder.setPageTreeRootEntries("/Resources << /XObject << /Fm1 " + ZoTestPdfBuilder::ref(form) + " >> >>");
        for (int i = 0; i < pages; ++i)
            builder.addPage("/MediaBox [0 0 400 300]", "/Fm1 Do");
        MemoryDocument document = loadMemory(builder.build());
        {
            PagePtr page(FPDF_LoadPage(document.get(), 0));
            TextPagePtr text(FPDFText_LoadPage(page.get()));
            cutText(page.get(), text.get(), 0, 5, true);
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("inherited.pdf"));
        QVERIFY(ZoTest::writeFile(path, saveToBytes(document.get())));
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
        QVERIFY(!pdftotext(path, 1).contains(QStringLiteral("Secret")));
        QVERIFY(pdftotext(path, 1).contains(QStringLiteral("word")));
        // With a second page the original form has to stay and be drawn there. With one page
        // nothing draws it any more, so its text must be gone from the inflated file as well.
        if (pages == 2)
            QVERIFY(pdftotext(path, 2).contains(QStringLiteral("Secret word")));
        else
            QVERIFY(!inflated(path, folder.path()).contains("Secret"));
    }

    void removeItems_data()
    {
        // The expected count includes adjustments that lie inside the range or are taken in by
        // widening. firstAfter and lastAfter are the values the function writes back.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("extendFirst");
        QTest::addColumn<bool>("extendLast");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstAfter");
        QTest::addColumn<int>("lastAfter");

        // Items: A B -200 C D -300 E F G H: ten, two of them adjustments.
        QTest::newRow("out of range on both ends") << -5 << 1000 << false << false << 10 << 0 << 9;
        // Items 3 and 4 are C and D, with adjustments at 2 and 5 on either side. The next two rows
        // widen over one side each, which raises the count from 2 to 3.
        QTest::newRow("after an adjustment, not widened") << 3 << 4 << false << false << 2 << 3 << 4;
        QTest::newRow("after an adjustment, widened") << 3 << 4 << true << false << 3 << 2 << 4;
        QTest::newRow("before an adjustment, widened") << 3 << 4 << false << true << 3 << 3 << 5;
        // A range without any glyph counts as nothing to remove and leaves the indexes as they
        // were, like the reversed one below.
        QTest::newRow("a single adjustment") << 2 << 2 << false << false << 0 << 2 << 2;
        QTest::newRow("reversed") << 6 << 4 << false << false << 0 << 6 << 4;
    }

    void removeItems()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, extendFirst);
        QFETCH(bool, extendLast);
        QFETCH(int, count);
        QFETCH(int, firstAfter);
        QFETCH(int, lastAfter);

        LoadedText loaded = loadText(textDocument("BT /F1 20 Tf 40 200 Td [(AB) -200 (CD) -300 (EFGH)] TJ ET"));
        FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(loaded.get(), 0);
        QVERIFY(object);
        QCOMPARE(FPDFTextObj_CountItems(object), 10);
        // The trial run with the last argument 1 adjusts first and last but takes nothing out,
        // which the count of 10 below confirms.
        QCOMPARE(FPDFTextObj_RemoveItems(object, &first, &last, extendFirst, extendLast, 1), count);
        QCOMPARE(first, firstAfter);
        QCOMPARE(last, lastAfter);
        QCOMPARE(FPDFTextObj_CountItems(object), 10);
        if (count > 0) {
            // Uses the range as already adjusted and therefore asks for no widening. This is the
            // pair of calls cutText relies on: both have to agree on the number, so a widened 2 to
            // 4 leaves 7 items.
            QCOMPARE(FPDFTextObj_RemoveItems(object, &first, &last, 0, 0, 0), count);
            QCOMPARE(FPDFTextObj_CountItems(object), 10 - count);
        }
    }

    void itemIndexes()
    {
        LoadedText loaded = loadText(textDocument("BT /F1 20 Tf 40 200 Td [(AB) -900 (CD)] TJ ET"));
        // A B <generated space> C D
        QCOMPARE(pageText(loaded.get()), QStringLiteral("AB CD"));
        // The items are A, B, the adjustment -900, C and D. The generated space stands where the
        // adjustment is but does not refer to it, so it gets -1 and C goes on with 3.
        const int expected[] = {0, 1, -1, 3, 4};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(FPDFText_GetCharItemIndex(loaded.get(), i), expected[i]);
        QCOMPARE(FPDFText_GetCharType(loaded.get(), 2), FPDF_TEXTCHAR_GENERATED);
        QVERIFY(!FPDFText_GetCharTextObject(loaded.get(), 2));
        QVERIFY(!FPDFText_GetCharObjectHolder(loaded.get(), 2));
        QVERIFY(!FPDFText_GetCharTextObject(loaded.get(), 99));
        QCOMPARE(FPDFText_GetCharItemIndex(loaded.get(), -1), -1);
        // The holder of text drawn directly on the page is the page itself. The two handle types
        // differ, so they are compared as plain pointers.
        QCOMPARE(reinterpret_cast<void *>(FPDFText_GetCharObjectHolder(loaded.get(), 0)),
                 reinterpret_cast<void *>(loaded.page.get()));
        FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(loaded.get(), 4);
        QCOMPARE(FPDFText_GetCharTextObject(loaded.get(), 0), object);
        QCOMPARE(FPDFPageObj_GetType(object), FPDF_PAGEOBJ_TEXT);
        QVERIFY(FPDFTextObj_ShiftToItem(object, 0));
        QVERIFY(!FPDFTextObj_ShiftToItem(nullptr, 1));
        QCOMPARE(FPDFTextObj_CountItems(nullptr), 0);

        // A text page read before the content was written again finds no objects.
        int first = 0;
        int last = 0;
        FPDFTextObj_RemoveItems(object, &first, &last, 0, 0, 0);
        QVERIFY(FPDFPage_GenerateContent(loaded.page.get(), 1));
        // The answer is null rather than a pointer to an object from before the write, so callers
        // have to load the text page again first.
        QVERIFY(!FPDFText_GetCharTextObject(loaded.get(), 0));
        QCOMPARE(FPDFText_GetCharItemIndex(loaded.get(), 0), -1);
    }

    // A glyph read as several characters gives each of them the glyph's item.
    void glyphsOfSeveralCharacters_data()
    {
        QTest::addColumn<QByteArray>("toUnicode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("items");

        // Code 41 stands for "f" and "i" in the mapping, so one glyph gives two characters: both
        // refer to item 0, and B is item 1 although its text index is 2.
        QTest::newRow("a ligature") << QByteArray("<41> <00660069>\n<42> <0042>") << QStringLiteral("fiB")
                                    << QList<int>{0, 0, 1};
        // The mapped value is a surrogate pair, which the text page counts as two characters, so
        // the indexes come out as with the ligature.
        QTest::newRow("outside the basic plane")
            << QByteArray("<41> <D83DDE00>\n<42> <0042>") << QString::fromUtf8("😀B") << QList<int>{0, 0, 1};
    }

    void glyphsOfSeveralCharacters()
    {
        QFETCH(QByteArray, toUnicode);
        QFETCH(QString, text);
        QFETCH(QList<int>, items);

        LoadedText loaded =
            loadText(textDocument("BT /T3 20 Tf 72 720 Td (AB) Tj ET", QByteArray("/MediaBox [0 0 612 792]"), toUnicode));
        QCOMPARE(pageText(loaded.get()), text);
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(FPDFText_GetCharItemIndex(loaded.get(), i), items[i]);
        QCOMPARE(FPDFText_GetCharTextObject(loaded.get(), 0), FPDFText_GetCharTextObject(loaded.get(), 2));
    }

    // Streams without a change stay the very objects they were; a path appended with
    // new_stream 0 joins the last stream, with 1 it gets a stream of its own.
    void onlyChangedStreamsAreRewritten_data()
    {
        QTest::addColumn<int>("newStream");
        QTest::addColumn<QString>("expected");

        // The expected kinds follow the Contents array: the first stream loses text, the second is
        // untouched, and the third gets the path appended.
        QTest::newRow("path in the last stream") << 0 << QStringLiteral("new same new");
        // The third stream now stays as it was, and the path becomes a fourth entry.
        QTest::newRow("path in a stream of its own") << 1 << QStringLiteral("new same same new");
    }

    void onlyChangedStreamsAreRewritten()
    {
        QFETCH(int, newStream);
        QFETCH(QString, expected);

        ZoTestPdfBuilder builder;
        const int helvetica = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const int first = builder.addStream(QByteArray(), "BT /F1 20 Tf 40 200 Td (Cut this) Tj ET");
        const int second = builder.addStream(QByteArray(), "BT /F1 20 Tf 40 150 Td (Untouched) Tj ET");
        const int third = builder.addStream(QByteArray(), "0 0 1 rg 10 10 20 20 re f");
        builder.addPage("/MediaBox [0 0 300 300] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(helvetica) +
                        " >> >> /Contents [" + ZoTestPdfBuilder::ref(first) + " " + ZoTestPdfBuilder::ref(second) + " " +
                        ZoTestPdfBuilder::ref(third) + "]");
        MemoryDocument document = loadMemory(builder.build());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        TextPagePtr text(FPDFText_LoadPage(page.get()));
        FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(text.get(), 0);
        int from = 0;
        int to = 3;
        // Takes out "Cut " with its space, items 0 to 3. The object is not shifted, as only the
        // text and the streams matter here.
        QCOMPARE(FPDFTextObj_RemoveItems(object, &from, &to, 0, 0, 0), 4);
        FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewPath(100, 100);
        FPDFPath_LineTo(path, 120, 100);
        FPDFPath_LineTo(path, 120, 120);
        FPDFPath_Close(path);
        FPDFPath_SetDrawMode(path, FPDF_FILLMODE_WINDING, 0);
        FPDFPage_InsertObject(page.get(), path, newStream);
        QVERIFY(FPDFPage_GenerateContent(page.get(), 1));

        char buffer[256] = {};
        // Reads the Contents entry of the first page as text, a list of references such as [5 0 R
        // 6 0 R 7 0 R].
        QVERIFY(ZoEngineTesting_ObjectText(ZoEngineTesting_Lookup(document.get(), "Root/Pages/Kids/0"), "Contents",
                                           buffer, sizeof buffer) > 0);
        // With the brackets gone, splitting at " R" leaves object and generation number, such as
        // "5 0", which is the form the originals are written in below.
        const QStringList entries = QString::fromLatin1(buffer).remove(QLatin1Char('[')).remove(QLatin1Char(']'))
                                        .split(QStringLiteral(" R"), Qt::SkipEmptyParts);
        const QStringList originals = {QString::number(first) + QStringLiteral(" 0"),
                                       QString::number(second) + QStringLiteral(" 0"),
                                       QString::number(third) + QStringLiteral(" 0")};
        QStringList kinds;
        // Compared by position: an entry is the same only if the original object still stands in
        // its old place. Entries beyond the three originals are new.
        for (int i = 0; i < entries.size(); ++i)
            kinds.append(i < originals.size() && entries[i].trimmed() == originals[i] ? QStringLiteral("same")
                                                                                      : QStringLiteral("new"));
        QCOMPARE(kinds.join(QLatin1Char(' ')), expected);
        text.reset(FPDFText_LoadPage(page.get()));
        QCOMPARE(drawnText(text.get()), QStringLiteral("thisUntouched"));
    }

    // Objects placed where they cannot go are destroyed and the page keeps its content; with
    // include_forms 0 a cut inside a form is not written.
    void misplacedChangesLeaveTheContent()
    {
        MemoryDocument document = loadMemory(sharedFormDocument());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        TextPagePtr text(FPDFText_LoadPage(page.get()));
        FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(text.get(), 0);
        FPDF_PAGEOBJECTHOLDER form = FPDFText_GetCharObjectHolder(text.get(), 0);
        QVERIFY(object && form);
        QVERIFY(reinterpret_cast<void *>(form) != reinterpret_cast<void *>(page.get()));
        // Behind an object of another holder, and appended as a text of its own.
        QVERIFY(!FPDFPage_InsertObjectAfter(page.get(), nullptr, FPDFTextObj_Clone(object), object, 0));
        FPDFPage_InsertObject(page.get(), FPDFTextObj_Clone(object), 0);
        // Taken out of a holder it is not in.
        QVERIFY(!FPDFPage_RemoveObjectFromHolder(page.get(), nullptr, object));
        QVERIFY(FPDFPage_GenerateContent(page.get(), 1));
        text.reset(FPDFText_LoadPage(page.get()));
        QCOMPARE(pageText(text.get()), QStringLiteral("Shared text"));

        // Fetched again, because the handle from before the write must not be used any more.
        object = FPDFText_GetCharTextObject(text.get(), 0);
        int first = 0;
        int last = 5;
        QCOMPARE(FPDFTextObj_RemoveItems(object, &first, &last, 0, 0, 0), 6);
        // The write itself succeeds, but with forms left out the cut stays unwritten, and the text
        // page read next shows the form's old text.
        QVERIFY(FPDFPage_GenerateContent(page.get(), 0));
        text.reset(FPDFText_LoadPage(page.get()));
        QCOMPARE(pageText(text.get()), QStringLiteral("Shared text"));
    }

    // A page whose dictionary does not say it is a page (MuPDF shows it all the same): its
    // content cannot be written and a clone cannot be placed on it, which the answer tells,
    // since the clone is gone. The changes made are dropped with the failed write, so that a
    // text page read afterwards meets objects that describe the content as it stands.
    void failedWriteDropsTheChanges()
    {
        ZoTestPdfBuilder builder;
        const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        // In a PDF name #FF stands for the byte 0xFF, so this type is not the name Page.
        builder.addPage("/MediaBox [0 0 300 200] /Type /Page#FF /Resources << /Font << /F1 " +
                            ZoTestPdfBuilder::ref(font) + " >> >>",
                        "BT /F1 12 Tf 10 100 Td (Kept whole) Tj ET");
        MemoryDocument document = loadMemory(builder.build());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        TextPagePtr text(FPDFText_LoadPage(page.get()));
        FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(text.get(), 2);
        QVERIFY(object);
        const int items = FPDFTextObj_CountItems(object);
        // The object is on this page, so it is the page's type that makes the placing fail, unlike
        // a wrong holder.
        QVERIFY(!FPDFPage_InsertObjectAfter(page.get(), nullptr, FPDFTextObj_Clone(object), object, 0));
        int first = 0;
        int last = 3;
        QCOMPARE(FPDFTextObj_RemoveItems(object, &first, &last, 0, 0, 0), 4);
        // The four items are already gone from the object in memory when the write fails. The
        // checks below show that they are back: the same text, the same number of items, and
        // character 2 at item 2 again.
        QVERIFY(!FPDFPage_GenerateContent(page.get(), 1));

        text.reset(FPDFText_LoadPage(page.get()));
        QCOMPARE(pageText(text.get()), QStringLiteral("Kept whole"));
        object = FPDFText_GetCharTextObject(text.get(), 2);
        QCOMPARE(FPDFTextObj_CountItems(object), items);
        QCOMPARE(FPDFText_GetCharItemIndex(text.get(), 2), 2);
    }

    // Appended paths land where the page's user space puts them, whatever the content left
    // behind; new_stream 1 gives them a stream of their own.
    void appendedPaths_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("newStream");

        QTest::newRow("balanced content") << QByteArray("q 0 0 1 rg 10 10 50 50 re f Q") << 0;
        // A scaling outside q and Q still applies at the end of the content. Unless it is undone,
        // the path would be drawn at 240 to 360, outside the 200 point page.
        QTest::newRow("a scaling left behind") << QByteArray("2 0 0 2 0 0 cm 0 0 1 rg 10 10 50 50 re f") << 0;
        // The clip reaches only to 20, so a path at 120 would vanish completely if the open q were
        // not closed first.
        QTest::newRow("a clip and q left open")
            << QByteArray("q 0 0 20 20 re W n 3 0 0 3 0 0 cm 0 0 1 rg 0 0 10 10 re f") << 0;
        // The clip is set without any q, so no Q in the content could lift it, and a stream of its
        // own alone does not help, since a page's streams are read as one content.
        QTest::newRow("a base clip, in a new stream") << QByteArray("0 0 20 20 re W n 0 0 1 rg 0 0 10 10 re f") << 1;
        // The first Q has nothing to restore. Whatever is put around the content must stay
        // balanced in spite of it, or the scaling would reach the path.
        QTest::newRow("a Q too many") << QByteArray("Q 2 0 0 2 0 0 cm 0 0 1 rg 10 10 20 20 re f") << 0;
    }

    void appendedPaths()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, newStream);

        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 200 200]", content);
        MemoryDocument document = loadMemory(builder.build());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        const QImage before = render(page.get());
        // A square from 120 to 180 in both directions, clear of the blue areas the rows draw.
        FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewPath(120, 120);
        FPDFPath_LineTo(path, 180, 120);
        FPDFPath_LineTo(path, 180, 180);
        FPDFPath_LineTo(path, 120, 180);
        FPDFPath_Close(path);
        QVERIFY(FPDFPageObj_SetFillColor(path, 255, 0, 0, 255));
        QVERIFY(FPDFPath_SetDrawMode(path, FPDF_FILLMODE_WINDING, 0));
        FPDFPage_InsertObject(page.get(), path, newStream);
        QVERIFY(FPDFPage_GenerateContent(page.get(), 1));

        const QImage after = render(page.get());
        const QRect red = ZoTest::pixelBounds(after, [](QRgb p_pixel) {
            return qRed(p_pixel) > 200 && qGreen(p_pixel) < 60 && qBlue(p_pixel) < 60;
        });
        // At 2 pixels per point the square spans x from 120 * 2 = 240 to 180 * 2 - 1 = 359 and,
        // counted from the top of the 200 point page, y from (200 - 180) * 2 = 40 to (200 - 120) *
        // 2 - 1 = 159. One pixel either way is allowed.
        QVERIFY2(qAbs(red.left() - 240) <= 1 && qAbs(red.right() - 359) <= 1 && qAbs(red.top() - 40) <= 1 &&
                     qAbs(red.bottom() - 159) <= 1,
                 qPrintable(QStringLiteral("red at %1,%2 %3x%4").arg(red.x()).arg(red.y()).arg(red.width()).arg(red.height())));
        // What the content drew before is unchanged.
        const QRect blueBefore = ZoTest::pixelBounds(before, [](QRgb p_pixel) { return qBlue(p_pixel) > 200 && qRed(p_pixel) < 60; });
        // White is high in blue as well, so the test for low red is what separates the drawn area
        // from the background.
        const QRect blueAfter = ZoTest::pixelBounds(after, [](QRgb p_pixel) { return qBlue(p_pixel) > 200 && qRed(p_pixel) < 60; });
        QCOMPARE(blueAfter, blueBefore);

        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("paths.pdf"));
        QVERIFY(ZoTest::writeFile(file, saveToBytes(document.get())));
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}), 0);
    }

    // Damaged content neither crashes nor hangs the reading of objects.
    void damagedContent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("unbalanced brackets") << QByteArray("BT /F1 12 Tf 10 10 Td [(AB) ] ] TJ ( ET");
        QTest::newRow("operands missing") << QByteArray("BT Tf Td TJ Tj ' \" Do cm ET Q Q Q");
        // The image announces 10 x 10 samples, but the content ends after two bytes and has no EI.
        QTest::newRow("inline image without end") << QByteArray("BT /F1 12 Tf 10 10 Td (AB) Tj ET BI /W 10 /H 10 ID xx");
        // The number is beyond the largest single precision value, about 3.4e38.
        QTest::newRow("a huge number") << QByteArray("BT /F1 1e39 Tf 10 10 Td (AB) Tj ET");
    }

    void damagedContent()
    {
        QFETCH(QByteArray, content);
        LoadedText loaded = loadText(textDocument(content));
        QVERIFY(loaded.page);
        // The page itself has to load, but a missing text page is accepted as an answer to damaged
        // content.
        if (!loaded.text)
            return;
        for (int i = 0; i < FPDFText_CountChars(loaded.get()); ++i) {
            FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(loaded.get(), i);
            if (!object)
                continue;
            int first = 0;
            int last = 0;
            // The range is item 0 in each round, as the items move up: "AB" loses A first and then
            // B. The object can end up empty, and the content must still be written afterwards.
            FPDFTextObj_RemoveItems(object, &first, &last, 1, 1, 0);
        }
        QVERIFY(FPDFPage_GenerateContent(loaded.page.get(), 1));
    }
};

// Works without a GUI application, because the pictures are QImage objects, which need none.
QTEST_GUILESS_MAIN(TstPageObjects)
#include "tst_pageobjects.moc"

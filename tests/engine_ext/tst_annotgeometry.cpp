// Annotation geometry: the rectangle and the appearance box that follows it, ink strokes and
// the ink rectangle, lines and line endings, vertices, quadrilaterals.
#include "engine/fpdf_view.h"
#include "engine/testing/engine_testing.h"
#include "engine_ext/fpdf_zoannot.h"
#include "tests/engine_ext/annottesthelpers.h"

#include <QtTest>

#include <vector>

using namespace ZoEngineTest;
using namespace ZoAnnotTest;

// Tests the annotation geometry calls of the engine against small PDF documents built in memory. A
// test loads a page whose annotation dictionaries are written out as text, calls an `FPDFZoAnnot_`
// function, then checks the return value, the values read back and often the serialized dictionary
// entry. Where it matters whether an array was edited in place or replaced, the address of the
// entry is compared before and after. The data functions supply the rows which the test of the
// same name fetches by column name. The two engine structs are declared as metatypes because such
// rows carry them in a `QVariant`.
Q_DECLARE_METATYPE(FS_RECTF)
Q_DECLARE_METATYPE(FS_QUADPOINTSF)

namespace {

// Fetches annotation 0 of page 0. Tests call it again after an edit and still see the change, as
// `clearRect` does when it reads `Rect` back.
FPDF_ZOANNOTATION firstAnnot(const MemoryDocument &p_document)
{
    return FPDFZoAnnot_Get(p_document.get(), 0, 0);
}

// An annotation with the entries and, when p_appearance is not empty, an `AP` whose `N` is
// p_appearance with "S" replaced by a stream reference (object 4, `BBox` [10 10 50 50]).
MemoryDocument withAppearance(const QByteArray &p_entries, const QByteArray &p_appearance)
{
    // The annotation number is reserved before the stream is added, so the dictionary can be
    // written last, once the reference to the stream is known.
    ZoTestPdfBuilder builder;
    const int annot = builder.reserveObject();
    const int stream = builder.addStream("/BBox [10 10 50 50]", "0 0 m");
    QByteArray appearance = p_appearance;
    // Every capital S in the text is replaced, not just a lone one, so a state name in
    // p_appearance must not contain that letter. `<< /On S >>` works because `On` has none. The
    // entries are not touched, so `/Subtype /Square` is fine there.
    appearance.replace("S", ZoTestPdfBuilder::ref(stream));
    // An empty p_appearance leaves out `AP` altogether instead of writing one with an empty `N`.
    // The stream object is still in the file then, just not referenced by the annotation.
    builder.setObject(annot, "<< /Type /Annot " + p_entries
                                 + (p_appearance.isEmpty() ? QByteArray() : " /AP << /N " + appearance + " >>") + " >>");
    builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(annot) + "]");
    return loadMemory(builder.build());
}

// The default path fits an `N` that is the stream itself. When `N` is a dictionary of states the
// caller has to name the state, as in `AP/N/On/BBox`.
QByteArray appearanceBox(FPDF_ZOANNOTATION p_annot, const char *p_path = "AP/N/BBox")
{
    return value(p_annot, p_path);
}

// Turns points into text such as "5,6 1,2 3,4", so one string comparison covers the count, the
// order and both coordinates, and a failure prints readably. The blank after the last point is
// trimmed off.
QByteArray points(const std::vector<FS_POINTF> &p_points)
{
    QByteArray text;
    for (const FS_POINTF &point : p_points)
        text += QByteArray::number(point.x) + "," + QByteArray::number(point.y) + " ";
    return text.trimmed();
}

} // namespace

// Qt Test runs the private slots in order of declaration, once per row where a data function
// exists. The library is set up before the first and torn down after the last. Every document is a
// local of its test, so none lives on into `cleanupTestCase`.
class TstAnnotGeometry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void getRect_data()
    {
        // The expected values follow the order of the numbers in a PDF `Rect`, which differs from
        // the left, top, right, bottom order of the `FS_RECTF` members.
        QTest::addColumn<QByteArray>("rect");
        QTest::addColumn<QList<float>>("expected"); // left, bottom, right, top

        QTest::newRow("as stored") << QByteArray("/Rect [1 2 3.5 4]") << QList<float>{1, 2, 3.5f, 4};
        // Reading does not normalize: a left edge of 30 and a right edge of 10 come back just so.
        QTest::newRow("inverted stays inverted") << QByteArray("/Rect [30 40 10 20]") << QList<float>{30, 40, 10, 20};
        QTest::newRow("missing") << QByteArray() << QList<float>{0, 0, 0, 0};
        // Only an array of exactly four numbers counts as a rectangle. Anything else reads as all
        // zeros, and the call still succeeds.
        QTest::newRow("three numbers") << QByteArray("/Rect [1 2 3]") << QList<float>{0, 0, 0, 0};
        QTest::newRow("five numbers") << QByteArray("/Rect [1 2 3 4 5]") << QList<float>{0, 0, 0, 0};
        QTest::newRow("a name among them") << QByteArray("/Rect [1 2 /A 4]") << QList<float>{0, 0, 0, 0};
    }

    void getRect()
    {
        QFETCH(QByteArray, rect);
        QFETCH(QList<float>, expected);
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square " + rect + " >>"});
        // Starts at -1 so that the rows expecting zeros prove that the call wrote them, rather
        // than finding them there already.
        FS_RECTF result = {-1, -1, -1, -1};
        QVERIFY(FPDFZoAnnot_GetRect(firstAnnot(document), &result));
        // The extra parentheses keep the commas inside the braces from splitting the macro
        // arguments. The same is done wherever a list is compared here.
        QCOMPARE((QList<float>{result.left, result.bottom, result.right, result.top}), expected);
        QVERIFY(!FPDFZoAnnot_GetRect(firstAnnot(document), nullptr));
        QVERIFY(!FPDFZoAnnot_GetRect(nullptr, &result));
    }

    void setRectAppearanceBox_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QByteArray>("appearance");
        QTest::addColumn<FS_RECTF>("rect");
        QTest::addColumn<QByteArray>("boxPath");
        QTest::addColumn<QByteArray>("box");

        // The box that `withAppearance` gives the stream, so a row expecting it says that
        // `SetRect` left the box alone.
        const QByteArray old("[10 10 50 50]");
        // The rectangle spans 0 to 60 both ways and so holds the old box of 10 to 50. `FS_RECTF`
        // is left, top, right, bottom, hence {0, 60, 60, 0} becomes [0 0 60 60] in the file.
        QTest::newRow("larger takes the box along")
            << QByteArray("/Subtype /Square") << QByteArray("S") << FS_RECTF{0, 60, 60, 0} << QByteArray("AP/N/BBox")
            << QByteArray("[0 0 60 60]");
        QTest::newRow("equal edges touch") << QByteArray("/Subtype /Square") << QByteArray("S")
                                           << FS_RECTF{10, 50, 50, 10} << QByteArray("AP/N/BBox")
                                           << QByteArray("[10 10 50 50]");
        // Left 60, top 0, right 0, bottom 60 covers the same area as the first row. The test for
        // containing the old box must therefore look at the sorted edges, while the box is written
        // with the unsorted ones.
        QTest::newRow("inverted but larger, written as given")
            << QByteArray("/Subtype /Square") << QByteArray("S") << FS_RECTF{60, 0, 0, 60} << QByteArray("AP/N/BBox")
            << QByteArray("[60 60 0 0]");
        // From 20 to 40 lies inside 10 to 50. The box only follows a rectangle that holds it, so
        // it is never shrunk by this call.
        QTest::newRow("smaller leaves the box") << QByteArray("/Subtype /Square") << QByteArray("S")
                                                << FS_RECTF{20, 40, 40, 20} << QByteArray("AP/N/BBox") << old;
        QTest::newRow("moved away leaves the box") << QByteArray("/Subtype /Square") << QByteArray("S")
                                                   << FS_RECTF{100, 200, 200, 100} << QByteArray("AP/N/BBox") << old;
        // Link and Highlight get the very rectangle that enlarged the box of the Square, so the
        // subtype alone makes the difference.
        QTest::newRow("Link keeps its box") << QByteArray("/Subtype /Link") << QByteArray("S")
                                            << FS_RECTF{0, 60, 60, 0} << QByteArray("AP/N/BBox") << old;
        QTest::newRow("Highlight keeps its box") << QByteArray("/Subtype /Highlight") << QByteArray("S")
                                                 << FS_RECTF{0, 60, 60, 0} << QByteArray("AP/N/BBox") << old;
        // With `AS` naming `On`, the stream of that state is the current appearance and its box
        // follows. The two rows after this one show that without a matching `AS` no state is
        // picked, even when there is just one.
        QTest::newRow("state stream named by AS") << QByteArray("/Subtype /Text /AS /On") << QByteArray("<< /On S >>")
                                                  << FS_RECTF{0, 60, 60, 0} << QByteArray("AP/N/On/BBox")
                                                  << QByteArray("[0 0 60 60]");
        QTest::newRow("states without AS") << QByteArray("/Subtype /Text") << QByteArray("<< /On S >>")
                                           << FS_RECTF{0, 60, 60, 0} << QByteArray("AP/N/On/BBox") << old;
        QTest::newRow("AS naming no state") << QByteArray("/Subtype /Text /AS /Off") << QByteArray("<< /On S >>")
                                            << FS_RECTF{0, 60, 60, 0} << QByteArray("AP/N/On/BBox") << old;
    }

    void setRectAppearanceBox()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QByteArray, appearance);
        QFETCH(FS_RECTF, rect);
        QFETCH(QByteArray, boxPath);
        QFETCH(QByteArray, box);

        MemoryDocument document = withAppearance(entries, appearance);
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // The call succeeds and the rectangle is stored in every row, also where the box is
        // expected to stay. A box left alone is not a failure.
        QVERIFY(FPDFZoAnnot_SetRect(annot, &rect));
        FS_RECTF stored;
        QVERIFY(FPDFZoAnnot_GetRect(annot, &stored));
        QCOMPARE((QList<float>{stored.left, stored.top, stored.right, stored.bottom}),
                 (QList<float>{rect.left, rect.top, rect.right, rect.bottom}));
        QCOMPARE(appearanceBox(annot, boxPath.constData()), box);
    }

    void clearRect()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square /Rect [1 2 3 4] >>"});
        QVERIFY(FPDFZoAnnot_ClearRect(firstAnnot(document)));
        // Clearing keeps the `Rect` key and writes four zeros instead of removing the entry.
        QCOMPARE(value(firstAnnot(document), "Rect"), QByteArray("[0 0 0 0]"));
        QVERIFY(!FPDFZoAnnot_ClearRect(nullptr));
    }

    void inkStrokes()
    {
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Ink >>", "<< /Type /Annot /Subtype /Square >>"});
        FPDF_ZOANNOTATION ink = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION square = FPDFZoAnnot_Get(document.get(), 0, 1);
        const FS_POINTF stroke[] = {{1, 2}, {3, 4}};
        const FS_POINTF more[] = {{5, 6}};

        // Only an Ink annotation takes strokes. The refusal must also leave no `InkList` behind on
        // the Square, which the next check covers.
        QCOMPARE(FPDFZoAnnot_AddInkStroke(square, stroke, 2), -1);
        QVERIFY(!FPDFZoAnnot_HasKey(square, "InkList"));
        QCOMPARE(FPDFZoAnnot_CountInkStrokes(ink), 0);
        // There is no list yet, so clearing reports failure. Further down the same call succeeds
        // on a list that exists.
        QVERIFY(!FPDFZoAnnot_ClearInkList(ink));
        QCOMPARE(FPDFZoAnnot_AddInkStroke(ink, stroke, 0), -1);
        QCOMPARE(FPDFZoAnnot_AddInkStroke(ink, nullptr, 2), -1);
        // This count is 2 to the power of 31, one more than a 32-bit signed int holds. The array
        // has just two points, so the call has to refuse the count before it reads any of them.
        QCOMPARE(FPDFZoAnnot_AddInkStroke(ink, stroke, size_t(2147483648u)), -1);
        // The three refused calls must not have created an empty list on the way.
        QVERIFY(!FPDFZoAnnot_HasKey(ink, "InkList"));

        // The return value is the index of the new stroke: 0 for the first, which also creates the
        // list, then 1 for the second.
        QCOMPARE(FPDFZoAnnot_AddInkStroke(ink, stroke, 2), 0);
        QCOMPARE(value(ink, "InkList"), QByteArray("[[1 2 3 4]]"));
        QCOMPARE(FPDFZoAnnot_AddInkStroke(ink, more, 1), 1);
        QCOMPARE(FPDFZoAnnot_CountInkStrokes(ink), 2);
        QCOMPARE(FPDFZoAnnot_CountInkStrokePoints(ink, 0), 2);
        QCOMPARE(FPDFZoAnnot_CountInkStrokePoints(ink, 1), 1);
        // An index outside the list counts as a stroke without points, not as an error value.
        QCOMPARE(FPDFZoAnnot_CountInkStrokePoints(ink, 2), 0);
        QCOMPARE(FPDFZoAnnot_CountInkStrokePoints(ink, -1), 0);

        // Appending extends the stroke at the index: [5 6] becomes [5 6 1 2 3 4]. Index 2 would be
        // the next free one, but the call is refused rather than starting a new stroke.
        QVERIFY(FPDFZoAnnot_AppendInkStrokePoints(ink, 1, stroke, 2));
        QVERIFY(!FPDFZoAnnot_AppendInkStrokePoints(ink, 2, stroke, 2));
        QVERIFY(!FPDFZoAnnot_AppendInkStrokePoints(ink, -1, stroke, 2));
        QVERIFY(!FPDFZoAnnot_AppendInkStrokePoints(ink, 0, stroke, 0));
        QCOMPARE(value(ink, "InkList"), QByteArray("[[1 2 3 4][5 6 1 2 3 4]]"));

        // The getter takes no buffer size, so the caller must size the buffer from the count
        // beforehand; here that is three points.
        std::vector<FS_POINTF> read(FPDFZoAnnot_CountInkStrokePoints(ink, 1));
        QVERIFY(FPDFZoAnnot_GetInkStrokePoints(ink, 1, read.data()));
        QCOMPARE(points(read), QByteArray("5,6 1,2 3,4"));
        QVERIFY(!FPDFZoAnnot_GetInkStrokePoints(ink, 2, read.data()));

        // In place, as many points as the stroke has.
        const FS_POINTF replacement[] = {{7, 8}, {9, 10}, {11, 12}};
        // The setter takes no count either. Stroke 0 has two points, so 7,8 and 9,10 are written
        // and the third point of the replacement is ignored.
        QVERIFY(FPDFZoAnnot_SetInkStrokePoints(ink, 0, replacement));
        QCOMPARE(value(ink, "InkList"), QByteArray("[[7 8 9 10][5 6 1 2 3 4]]"));
        QVERIFY(!FPDFZoAnnot_SetInkStrokePoints(ink, 5, replacement));

        // The address is taken before clearing to show that the array is emptied in place and
        // stays the same object.
        const void *inkList = ZoEngineTesting_Value(ink, "InkList");
        QVERIFY(FPDFZoAnnot_ClearInkList(ink));
        QCOMPARE(value(ink, "InkList"), QByteArray("[]"));
        QCOMPARE(ZoEngineTesting_Value(ink, "InkList"), inkList);
        QCOMPARE(FPDFZoAnnot_CountInkStrokes(square), 0);
    }

    // Strokes as a file may hold them: odd numbers, strokes that are no arrays.
    void damagedStrokes()
    {
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Ink /InkList [[1 2 3] 5 [4] [] [6 7]] >>"});
        FPDF_ZOANNOTATION ink = firstAnnot(document);
        // All five entries count as strokes, the bare number 5 included, so that an index always
        // means the position in the array.
        QCOMPARE(FPDFZoAnnot_CountInkStrokes(ink), 5);
        // Three numbers make one whole point; the 3 left over has no partner and is dropped.
        QCOMPARE(FPDFZoAnnot_CountInkStrokePoints(ink, 0), 1);
        QCOMPARE(FPDFZoAnnot_CountInkStrokePoints(ink, 1), 0);
        FS_POINTF point = {-1, -1};
        // Entry 1 is a number. Its index is valid, yet reading and appending are both refused
        // since there is no array to work on.
        QVERIFY(!FPDFZoAnnot_GetInkStrokePoints(ink, 1, &point));
        QVERIFY(!FPDFZoAnnot_AppendInkStrokePoints(ink, 1, &point, 1));
        // Fewer than two numbers: nothing to write, and that is fine.
        QVERIFY(FPDFZoAnnot_GetInkStrokePoints(ink, 2, &point));
        QVERIFY(FPDFZoAnnot_GetInkStrokePoints(ink, 3, &point));
        // The marker value is still there, so the two strokes without a whole point wrote nothing.
        // This has to be checked before stroke 0 is read into the same variable.
        QCOMPARE(point.x, -1.0f);
        QVERIFY(FPDFZoAnnot_GetInkStrokePoints(ink, 0, &point));
        QCOMPARE(point.x, 1.0f);
        QCOMPARE(point.y, 2.0f);
    }

    void updateInkRect_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QByteArray>("rect");

        // The bounds of the points grow by half the line width on each side. For 10 10 30 40 and
        // width 4 that is 2, giving 8 8 32 42.
        QTest::newRow("one stroke, BS width 4") << QByteArray("/InkList [[10 10 30 40]] /BS << /W 4 >>")
                                                << QByteArray("[8 8 32 42]");
        // The bounds span all strokes: x runs from -5 to 30 and y from 5 to 20. Width 2 adds 1 on
        // each side, giving -6 4 31 21.
        QTest::newRow("several strokes") << QByteArray("/InkList [[10 10] [-5 20 30 5]] /BS << /W 2 >>")
                                         << QByteArray("[-6 4 31 21]");
        // The third number of `Border` serves as the width when there is no `BS`: 2 adds 1 on each
        // side.
        QTest::newRow("Border width without BS") << QByteArray("/InkList [[10 10 30 40]] /Border [0 0 2]")
                                                 << QByteArray("[9 9 31 41]");
        // The mere presence of `BS` shuts out `Border`. Without `W` the width is 0, so the bounds
        // stay as they are and the 3 has no effect.
        QTest::newRow("BS without W overrides Border") << QByteArray("/InkList [[10 10 30 40]] /BS << >> /Border [0 0 3]")
                                                       << QByteArray("[10 10 30 40]");
        // A negative width gives the zero rectangle, the same result as having no points, and
        // replaces the old `Rect`.
        QTest::newRow("negative width") << QByteArray("/InkList [[10 10 30 40]] /BS << /W -1 >> /Rect [1 1 2 2]")
                                        << QByteArray("[0 0 0 0]");
        QTest::newRow("no strokes") << QByteArray("/InkList [] /Rect [1 1 2 2]") << QByteArray("[0 0 0 0]");
        QTest::newRow("no InkList") << QByteArray("/Rect [1 1 2 2]") << QByteArray("[0 0 0 0]");
        // The 5 is skipped and so is the unpaired 99, which would otherwise have stretched the
        // rectangle.
        QTest::newRow("strokes that are no arrays skipped")
            << QByteArray("/InkList [5 [10 10 30 40 99]] /BS << /W 0 >>") << QByteArray("[10 10 30 40]");
    }

    void updateInkRect()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QByteArray, rect);
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Ink " + entries + " >>"});
        // The call reports success in every row, also where the result is the zero rectangle.
        QVERIFY(FPDFZoAnnot_UpdateInkRect(firstAnnot(document)));
        QCOMPARE(value(firstAnnot(document), "Rect"), rect);
    }

    void updateInkRectOtherSubtype()
    {
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Square /InkList [[10 10 30 40]] /Rect [1 1 2 2] >>"});
        // The Square has an `InkList` that would give a rectangle, but the subtype decides: the
        // call fails and the old `Rect` stays.
        QVERIFY(!FPDFZoAnnot_UpdateInkRect(firstAnnot(document)));
        QCOMPARE(value(firstAnnot(document), "Rect"), QByteArray("[1 1 2 2]"));
    }

    void setLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        // Tells whether the `L` array is edited in place. Arrays of up to four numbers are kept
        // and overwritten or filled up; a longer one or a value of another type gives way to a new
        // array.
        QTest::addColumn<bool>("sameArray");

        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("two numbers: kept and filled up") << QByteArray("/L [9 9]") << true;
        QTest::newRow("four numbers: kept") << QByteArray("/L [9 9 9 9]") << true;
        QTest::newRow("empty: kept") << QByteArray("/L []") << true;
        QTest::newRow("six numbers: replaced") << QByteArray("/L [9 9 9 9 9 9]") << false;
        QTest::newRow("not an array") << QByteArray("/L 5") << false;
    }

    void setLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, sameArray);
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Line " + line + " >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        const void *before = ZoEngineTesting_Value(annot, "L");
        QVERIFY(FPDFZoAnnot_SetLine(annot, FS_POINTF{1, 2}, FS_POINTF{3, 4.5f}));
        QCOMPARE(value(annot, "L"), QByteArray("[1 2 3 4.5]"));
        // The written text is the same in all rows, so only the address can tell an edited array
        // from a new one.
        QCOMPARE(ZoEngineTesting_Value(annot, "L") == before, sameArray);
        FS_POINTF start;
        FS_POINTF end;
        QVERIFY(FPDFZoAnnot_GetLine(annot, &start, &end));
        QCOMPARE((QList<float>{start.x, start.y, end.x, end.y}), (QList<float>{1, 2, 3, 4.5f}));
    }

    void getLine_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<bool>("read");

        QTest::newRow("four numbers") << QByteArray("/Subtype /Line /L [1 2 3 4]") << true;
        // Reading is more lenient than for `Rect`: the first four entries must be numbers, and
        // what follows them is ignored.
        QTest::newRow("more numbers") << QByteArray("/Subtype /Line /L [1 2 3 4 5]") << true;
        QTest::newRow("three numbers") << QByteArray("/Subtype /Line /L [1 2 3]") << false;
        QTest::newRow("a name among the first four") << QByteArray("/Subtype /Line /L [1 /A 3 4]") << false;
        QTest::newRow("missing") << QByteArray("/Subtype /Line") << false;
        QTest::newRow("not a Line") << QByteArray("/Subtype /Square /L [1 2 3 4]") << false;
    }

    void getLine()
    {
        QFETCH(QByteArray, entries);
        QFETCH(bool, read);
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot " + entries + " >>"});
        FS_POINTF start = {0, 0};
        FS_POINTF end = {0, 0};
        // The cast is needed because `QCOMPARE` wants the same type on both sides, and the engine
        // returns its own integer type for truth values.
        QCOMPARE(bool(FPDFZoAnnot_GetLine(firstAnnot(document), &start, &end)), read);
        if (read)
            QCOMPARE((QList<float>{start.x, start.y, end.x, end.y}), (QList<float>{1, 2, 3, 4}));
    }

    void readLineEndings_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");

        // A missing end reads as 0, the value that also stands for an unknown name.
        QTest::newRow("start only") << QByteArray("/Subtype /Line /LE [/Square]") << true << 1 << 0;
        QTest::newRow("unknown start") << QByteArray("/Subtype /Line /LE [/Foo /Circle]") << true << 0 << 2;
        QTest::newRow("last two") << QByteArray("/Subtype /Line /LE [/Slash /Butt]") << true << 9 << 8;
        // An array longer than two is still read: the first two entries give 7 and 6, and
        // `/Diamond` in third place is ignored.
        QTest::newRow("all names of the table")
            << QByteArray("/Subtype /Line /LE [/RClosedArrow /ROpenArrow /Diamond]") << true << 7 << 6;
        // The text of the string would match a known name, but only name objects count, so the
        // start is 0 while the end is still read as 5.
        QTest::newRow("strings are no names") << QByteArray("/Subtype /Line /LE [(Square) /ClosedArrow]") << true << 0
                                              << 5;
        QTest::newRow("case differs") << QByteArray("/Subtype /Line /LE [/openarrow /OpenArrow]") << true << 0 << 4;
        QTest::newRow("empty") << QByteArray("/Subtype /Line /LE []") << true << 0 << 0;
        QTest::newRow("missing") << QByteArray("/Subtype /Line") << true << 0 << 0;
        // Lines have their own getter. It refuses a Polygon and leaves both output variables at
        // their initial -1.
        QTest::newRow("Polygon through the line function") << QByteArray("/Subtype /Polygon /LE [/Square]") << false
                                                           << -1 << -1;
    }

    void readLineEndings()
    {
        QFETCH(QByteArray, entries);
        QFETCH(bool, read);
        QFETCH(int, start);
        QFETCH(int, end);
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot " + entries + " >>"});
        int readStart = -1;
        int readEnd = -1;
        QCOMPARE(bool(FPDFZoAnnot_GetLineEndings(firstAnnot(document), &readStart, &readEnd)), read);
        QCOMPARE(readStart, start);
        QCOMPARE(readEnd, end);
    }

    void writeLineEndings_data()
    {
        QTest::addColumn<QByteArray>("subtype");
        QTest::addColumn<QByteArray>("endings");
        // Arrays with up to two entries are reused, whatever they hold; three entries or a value
        // that is no array lead to a new one.
        QTest::addColumn<bool>("sameArray");

        QTest::newRow("missing") << QByteArray("Line") << QByteArray() << false;
        QTest::newRow("empty: kept") << QByteArray("Line") << QByteArray("/LE []") << true;
        QTest::newRow("one entry: kept") << QByteArray("Line") << QByteArray("/LE [/Butt]") << true;
        QTest::newRow("two entries: kept") << QByteArray("Line") << QByteArray("/LE [/Butt /Butt]") << true;
        QTest::newRow("three entries: replaced") << QByteArray("Line") << QByteArray("/LE [/Butt /Butt /Butt]")
                                                 << false;
        QTest::newRow("not an array") << QByteArray("Line") << QByteArray("/LE /Butt") << false;
        QTest::newRow("Polygon") << QByteArray("Polygon") << QByteArray("/LE [/Butt]") << true;
        QTest::newRow("PolyLine") << QByteArray("PolyLine") << QByteArray() << false;
    }

    void writeLineEndings()
    {
        QFETCH(QByteArray, subtype);
        QFETCH(QByteArray, endings);
        QFETCH(bool, sameArray);
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /" + subtype + " " + endings + " >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // Picks the pair of functions that fits the subtype: one for Line, the other shared by
        // Polygon and PolyLine.
        const bool line = subtype == "Line";
        const void *before = ZoEngineTesting_Value(annot, "LE");

        // The other family's setter and getter refuse.
        int start = 0;
        int end = 0;
        QVERIFY(!(line ? FPDFZoAnnot_SetPolyLineEndings : FPDFZoAnnot_SetLineEndings)(annot, 1, 2));
        QVERIFY(!(line ? FPDFZoAnnot_GetPolyLineEndings : FPDFZoAnnot_GetLineEndings)(annot, &start, &end));
        // Checked ahead of the first successful write, so it shows that the refused setter did not
        // mark the document as changed.
        QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 0);

        auto set = line ? FPDFZoAnnot_SetLineEndings : FPDFZoAnnot_SetPolyLineEndings;
        auto get = line ? FPDFZoAnnot_GetLineEndings : FPDFZoAnnot_GetPolyLineEndings;
        // The valid values are 0 to 9, so 10 and -1 lie just outside. Either argument alone is
        // enough to refuse the call.
        QVERIFY(!set(annot, 10, 0));
        QVERIFY(!set(annot, 0, -1));
        QVERIFY(set(annot, FPDFZOANNOT_LE_CLOSEDARROW, FPDFZOANNOT_LE_NONE));
        // Both names are written even when one of them is None, so the array ends up with two
        // entries.
        QCOMPARE(value(annot, "LE"), QByteArray("[/ClosedArrow/None]"));
        QCOMPARE(ZoEngineTesting_Value(annot, "LE") == before, sameArray);
        QVERIFY(get(annot, &start, &end));
        QCOMPARE(start, int(FPDFZOANNOT_LE_CLOSEDARROW));
        QCOMPARE(end, int(FPDFZOANNOT_LE_NONE));
    }

    void vertices()
    {
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /PolyLine >>", "<< /Type /Annot /Subtype /Polygon /Vertices [1 2 3 4 5] >>",
             "<< /Type /Annot /Subtype /Line /Vertices [1 2] >>"});
        FPDF_ZOANNOTATION polyLine = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION polygon = FPDFZoAnnot_Get(document.get(), 0, 1);
        FPDF_ZOANNOTATION line = FPDFZoAnnot_Get(document.get(), 0, 2);
        FS_POINTF out[3] = {};

        QCOMPARE(FPDFZoAnnot_CountVertices(polyLine), 0);
        // Without `Vertices` there is nothing to read or overwrite, so both calls fail. Only
        // appending creates the array.
        QVERIFY(!FPDFZoAnnot_GetVertices(polyLine, out));
        QVERIFY(!FPDFZoAnnot_SetVertex(polyLine, 0, FS_POINTF{1, 1}));
        QVERIFY(FPDFZoAnnot_AppendVertex(polyLine, FS_POINTF{1, 2}));
        QVERIFY(FPDFZoAnnot_AppendVertex(polyLine, FS_POINTF{3, 4}));
        QCOMPARE(value(polyLine, "Vertices"), QByteArray("[1 2 3 4]"));
        QCOMPARE(FPDFZoAnnot_CountVertices(polyLine), 2);

        // An odd last number is no vertex.
        QCOMPARE(FPDFZoAnnot_CountVertices(polygon), 2);
        // Vertex 1 sits at numbers 2 and 3 of the array, so [1 2 3 4 5] becomes [1 2 7 8 5] and
        // the unpaired 5 stays in place.
        QVERIFY(FPDFZoAnnot_SetVertex(polygon, 1, FS_POINTF{7, 8}));
        QVERIFY(!FPDFZoAnnot_SetVertex(polygon, 2, FS_POINTF{9, 9}));
        QVERIFY(!FPDFZoAnnot_SetVertex(polygon, -1, FS_POINTF{9, 9}));
        QCOMPARE(value(polygon, "Vertices"), QByteArray("[1 2 7 8 5]"));
        QVERIFY(FPDFZoAnnot_GetVertices(polygon, out));
        QCOMPARE(points({out[0], out[1]}), QByteArray("1,2 7,8"));

        const FS_POINTF replacement[] = {{10, 20}, {30, 40}, {50, 60}};
        // As with ink strokes, the number of points comes from the annotation, not the caller. Two
        // vertices are overwritten, 50,60 is not used and the array does not grow.
        QVERIFY(FPDFZoAnnot_SetVertices(polygon, replacement));
        QCOMPARE(value(polygon, "Vertices"), QByteArray("[10 20 30 40 5]"));

        QVERIFY(!FPDFZoAnnot_AppendVertex(line, FS_POINTF{1, 1}));
        // The Line does hold a `Vertices` array with one pair, but the count is 0 because of the
        // subtype. The failed calls leave the array as it was.
        QCOMPARE(FPDFZoAnnot_CountVertices(line), 0);
        QVERIFY(!FPDFZoAnnot_GetVertices(line, out));
        QVERIFY(!FPDFZoAnnot_SetVertices(line, replacement));
        QCOMPARE(value(line, "Vertices"), QByteArray("[1 2]"));
    }

    void quadPoints()
    {
        MemoryDocument document = pageWithAnnotations(
            {"<< /Type /Annot /Subtype /Highlight /QuadPoints [1 2 3 4 5 6 7 8 9] >>",
             "<< /Type /Annot /Subtype /Square >>", "<< /Type /Annot /Subtype /Link >>"});
        FPDF_ZOANNOTATION highlight = FPDFZoAnnot_Get(document.get(), 0, 0);
        FPDF_ZOANNOTATION square = FPDFZoAnnot_Get(document.get(), 0, 1);
        FPDF_ZOANNOTATION link = FPDFZoAnnot_Get(document.get(), 0, 2);
        const FS_QUADPOINTSF quads[] = {{0, 10, 10, 10, 0, 0, 10, 0}, {20, 30, 40, 30, 20, 20, 40, 20}};

        // Eight numbers make a quadrilateral, so the nine here hold one and the last number is
        // left over.
        QCOMPARE(FPDFZoAnnot_CountQuadPoints(highlight), 1);
        const void *before = ZoEngineTesting_Value(highlight, "QuadPoints");
        QVERIFY(!FPDFZoAnnot_SetQuadPoints(highlight, 0, quads));
        QVERIFY(!FPDFZoAnnot_SetQuadPoints(highlight, 2, nullptr));
        // Unlike `SetVertices`, this takes a count and replaces the whole content: nine numbers
        // become sixteen and the stray 9 is gone. The array object itself is kept.
        QVERIFY(FPDFZoAnnot_SetQuadPoints(highlight, 2, quads));
        QCOMPARE(value(highlight, "QuadPoints"), QByteArray("[0 10 10 10 0 0 10 0 20 30 40 30 20 20 40 20]"));
        QCOMPARE(ZoEngineTesting_Value(highlight, "QuadPoints"), before);
        QCOMPARE(FPDFZoAnnot_CountQuadPoints(highlight), 2);
        FS_QUADPOINTSF quad = {};
        QVERIFY(FPDFZoAnnot_GetQuadPoints(highlight, 1, &quad));
        QCOMPARE((QList<float>{quad.x1, quad.y1, quad.x2, quad.y2, quad.x3, quad.y3, quad.x4, quad.y4}),
                 (QList<float>{20, 30, 40, 30, 20, 20, 40, 20}));
        // Index 2 is one past the end, since the annotation now holds quadrilaterals 0 and 1.
        QVERIFY(!FPDFZoAnnot_GetQuadPoints(highlight, 2, &quad));
        QVERIFY(!FPDFZoAnnot_GetQuadPoints(highlight, -1, &quad));

        // The Link had no `QuadPoints`, so the setter creates the array. The Square is refused
        // because its subtype takes none.
        QVERIFY(FPDFZoAnnot_SetQuadPoints(link, 1, quads));
        QCOMPARE(FPDFZoAnnot_CountQuadPoints(link), 1);
        QVERIFY(!FPDFZoAnnot_SetQuadPoints(square, 1, quads));
        QCOMPARE(FPDFZoAnnot_CountQuadPoints(square), 0);
    }

    void quadPointsAppearanceBox_data()
    {
        QTest::addColumn<FS_QUADPOINTSF>("quad");
        QTest::addColumn<QByteArray>("box");

        // The corners run from 0 to 70 in x and from 5 to 60 in y. These bounds hold the old box
        // of 10 to 50, so it becomes [0 5 70 60]. In the next row they lie inside it and the box
        // stays.
        QTest::newRow("bounds hold the box") << FS_QUADPOINTSF{0, 60, 70, 60, 0, 5, 70, 5} << QByteArray("[0 5 70 60]");
        QTest::newRow("bounds inside the box") << FS_QUADPOINTSF{20, 30, 30, 30, 20, 20, 30, 20}
                                               << QByteArray("[10 10 50 50]");
    }

    void quadPointsAppearanceBox()
    {
        QFETCH(FS_QUADPOINTSF, quad);
        QFETCH(QByteArray, box);
        // The appearance is the stream itself, so the default path of `appearanceBox` applies. No
        // `Rect` is given, so the new box can only come from the quadrilateral.
        MemoryDocument document = withAppearance("/Subtype /Underline", "S");
        QVERIFY(FPDFZoAnnot_SetQuadPoints(firstAnnot(document), 1, &quad));
        QCOMPARE(appearanceBox(firstAnnot(document)), box);
    }
};

// Supplies a `main` without a GUI application, as nothing here needs a display. The moc output is
// included after it because the class with `Q_OBJECT` is defined in a source file, not in a
// header.
QTEST_GUILESS_MAIN(TstAnnotGeometry)
#include "tst_annotgeometry.moc"

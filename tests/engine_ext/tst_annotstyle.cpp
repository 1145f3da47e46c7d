// Annotation colours and opacity (writing, the appearance-stream refusal, reading gray, RGB
// and CMYK) and borders (width, style and dashes from `BS` or `Border`).
#include "engine/fpdf_view.h"
#include "engine/testing/engine_testing.h"
#include "engine_ext/fpdf_zoannot.h"
#include "tests/engine_ext/annottesthelpers.h"

#include <QtTest>

#include <vector>

using namespace ZoEngineTest;
using namespace ZoAnnotTest;

namespace {

// Checks how annotation colours, opacity and borders are stored in and read from the dictionary,
// using one-page PDFs built in memory. Tests fetch the first annotation of the first page, call a
// setter or getter, and compare both the returned values and the stored entries. Colour fractions
// go through `numbers` and `near`, so their printed precision does not matter, while border
// entries are compared as exact text. The write tests also check that refused arguments leave the
// dictionary unchanged and that existing arrays are reused.
FPDF_ZOANNOTATION firstAnnot(const MemoryDocument &p_document)
{
    return FPDFZoAnnot_Get(p_document.get(), 0, 0);
}

// The numbers of an array value, to compare stored fractions without their printed form.
QList<double> numbers(FPDF_ZOANNOTATION p_annot, const char *p_key)
{
    // Brackets become spaces, so an array such as `C` and a single number such as `CA` are parsed
    // the same way. Empty text gives an empty list, and a part that is no number becomes 0.
    QList<double> result;
    QByteArray text = value(p_annot, p_key);
    text.replace('[', ' ').replace(']', ' ');
    for (const QByteArray &part : text.simplified().split(' ')) {
        if (!part.isEmpty())
            result.append(part.toDouble());
    }
    return result;
}

bool near(const QList<double> &p_actual, const QList<double> &p_expected)
{
    // The sizes must agree before the loop, which indexes both lists by the length of the first.
    if (p_actual.size() != p_expected.size())
        return false;
    for (int index = 0; index < p_actual.size(); ++index) {
        // One colour step is 1/255, about 0.0039, so this tolerance absorbs rounding in the
        // printed number without confusing neighbouring values.
        if (qAbs(p_actual[index] - p_expected[index]) > 1e-6)
            return false;
    }
    return true;
}

} // namespace

class TstAnnotStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // Type 1 selects `IC`; type 0 and the unknown type 5 select `C`. The limit of 255 is tried on
    // red, blue and alpha.
    void setColor_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<uint>>("rgba");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("key");

        QTest::newRow("stroke colour") << 0 << QList<uint>{255, 0, 0, 128} << true << QByteArray("C");
        QTest::newRow("interior colour") << 1 << QList<uint>{0, 51, 255, 255} << true << QByteArray("IC");
        QTest::newRow("unknown type writes C") << 5 << QList<uint>{10, 20, 30, 0} << true << QByteArray("C");
        QTest::newRow("red 256") << 0 << QList<uint>{256, 0, 0, 255} << false << QByteArray("C");
        QTest::newRow("blue 1000") << 1 << QList<uint>{0, 0, 1000, 255} << false << QByteArray("IC");
        QTest::newRow("alpha 256") << 0 << QList<uint>{0, 0, 0, 256} << false << QByteArray("C");
    }

    // Components become fractions of 255 and read back unchanged; values above 255 change
    // nothing.
    void setColor()
    {
        QFETCH(int, type);
        QFETCH(QList<uint>, rgba);
        QFETCH(bool, written);
        QFETCH(QByteArray, key);

        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QCOMPARE(bool(FPDFZoAnnot_SetColor(annot, type, rgba[0], rgba[1], rgba[2], rgba[3])), written);
        if (!written) {
            QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 0);
            return;
        }
        // The other colour key must stay absent, so writing the interior colour does not touch the
        // stroke colour, or the reverse.
        QVERIFY(!FPDFZoAnnot_HasKey(annot, key == "C" ? "IC" : "C"));
        QVERIFY2(near(numbers(annot, key.constData()), {rgba[0] / 255.0, rgba[1] / 255.0, rgba[2] / 255.0}),
                 value(annot, key.constData()).constData());
        // Alpha goes into `CA`, which belongs to the whole annotation. Setting either colour
        // therefore also changes the opacity of the other: 128 is stored as about 0.502.
        QVERIFY(near(numbers(annot, "CA"), {rgba[3] / 255.0}));
        unsigned int r = 0;
        unsigned int g = 0;
        unsigned int b = 0;
        int a = 0;
        QVERIFY(FPDFZoAnnot_GetColor(annot, type, &r, &g, &b, &a));
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments. Alpha is converted because the getter returns it as an int.
        QCOMPARE((QList<uint>{r, g, b, uint(a)}), rgba);
    }

    // Every component value survives the trip through the stored fraction.
    void everyComponentReadsBack()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        // The getter cuts fractions off (0.5 reads as 127 in getColor), so a stored value that
        // came out slightly too small would read back one lower. That could affect single values
        // only, hence the run over all 256.
        for (unsigned int component = 0; component <= 255; ++component) {
            // Green runs against the other components, so a mix-up between it and a neighbour
            // shows at each step.
            QVERIFY(FPDFZoAnnot_SetColor(annot, 0, component, 255 - component, component, component));
            unsigned int r = 0;
            unsigned int g = 0;
            unsigned int b = 0;
            int a = 0;
            QVERIFY(FPDFZoAnnot_GetColor(annot, 0, &r, &g, &b, &a));
            QCOMPARE((QList<uint>{r, g, b, uint(a)}), (QList<uint>{component, 255 - component, component, component}));
            unsigned int alpha = 0;
            QVERIFY(FPDFZoAnnot_SetOpacity(annot, component));
            QVERIFY(FPDFZoAnnot_GetOpacity(annot, &alpha));
            QCOMPARE(alpha, component);
        }
    }

    // A colour change would leave the appearance showing the old colour, so it is refused
    // while there is one; the variant for callers that regenerate writes anyway.
    void appearanceStreamBlocksSetColor()
    {
        ZoTestPdfBuilder builder;
        const int stream = builder.addStream("/BBox [0 0 10 10]", "0 0 m");
        // `C` starts as a CMYK array with four numbers, so the later RGB write also has to shorten
        // it.
        const int annot = builder.addObject("<< /Type /Annot /Subtype /Square /C [0 0 0 1] /AP << /N "
                                            + ZoTestPdfBuilder::ref(stream) + " >> >>");
        builder.addPage("/Annots [" + ZoTestPdfBuilder::ref(annot) + "]");
        MemoryDocument document = loadMemory(builder.build());
        FPDF_ZOANNOTATION handle = firstAnnot(document);

        // The address is kept to show below that the array is refilled in place and not replaced
        // by a new one.
        const void *array = ZoEngineTesting_Value(handle, "C");
        QVERIFY(!FPDFZoAnnot_SetColor(handle, 0, 255, 255, 255, 255));
        QCOMPARE(value(handle, "C"), QByteArray("[0 0 0 1]"));
        QVERIFY(FPDFZoAnnot_SetColorIgnoringAP(handle, 0, 255, 255, 255, 255));
        QCOMPARE(value(handle, "C"), QByteArray("[1 1 1]"));
        QCOMPARE(ZoEngineTesting_Value(handle, "C"), array);
        // Only the appearance check is skipped by this variant; the limit of 255 still applies.
        QVERIFY(!FPDFZoAnnot_SetColorIgnoringAP(handle, 0, 255, 255, 300, 255));
    }

    void getColor_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QList<uint>>("rgb");
        QTest::addColumn<int>("alpha");

        // The number of entries in the array selects the colour space: one is gray, three RGB,
        // four CMYK.
        QTest::newRow("CMYK black") << QByteArray("/C [0 0 0 1]") << 0 << true << QList<uint>{0, 0, 0} << 255;
        QTest::newRow("CMYK magenta") << QByteArray("/C [0 1 0 0]") << 0 << true << QList<uint>{255, 0, 255} << 255;
        // Half black without cyan or magenta leaves 0.5 of red and green, and 127.5 is cut to 127.
        // Full yellow brings blue to 0.
        QTest::newRow("CMYK half black") << QByteArray("/C [0 0 1 0.5]") << 0 << true << QList<uint>{127, 127, 0}
                                         << 255;
        QTest::newRow("gray") << QByteArray("/C [0.5]") << 0 << true << QList<uint>{127, 127, 127} << 255;
        QTest::newRow("RGB") << QByteArray("/C [1 0 0.2]") << 0 << true << QList<uint>{255, 0, 51} << 255;
        QTest::newRow("empty array is transparent") << QByteArray("/C []") << 0 << true << QList<uint>{0, 0, 0} << 255;
        // A count that fits no colour space still succeeds and gives black, so a result of true
        // does not prove that the array held a usable colour.
        QTest::newRow("two numbers") << QByteArray("/C [1 1]") << 0 << true << QList<uint>{0, 0, 0} << 255;
        QTest::newRow("interior") << QByteArray("/C [1 0 0] /IC [0 1 0]") << 1 << true << QList<uint>{0, 255, 0} << 255;
        QTest::newRow("opacity") << QByteArray("/C [1 1 1] /CA 0.5") << 0 << true << QList<uint>{255, 255, 255} << 127;
        // Alpha is filled in even when the call returns false: 0.25 × 255 = 63.75 is cut to 63.
        // The colour outputs keep what the caller had put there.
        QTest::newRow("missing colour still gives alpha") << QByteArray("/CA 0.25") << 0 << false
                                                          << QList<uint>{7, 7, 7} << 63;
        QTest::newRow("missing interior") << QByteArray("/C [1 0 0]") << 1 << false << QList<uint>{7, 7, 7} << 255;
        QTest::newRow("out-of-range numbers stay in 0..255") << QByteArray("/C [2 -1 0] /CA 3") << 0 << true
                                                             << QList<uint>{255, 0, 0} << 255;
    }

    void getColor()
    {
        QFETCH(QByteArray, entries);
        QFETCH(int, type);
        QFETCH(bool, read);
        QFETCH(QList<uint>, rgb);
        QFETCH(int, alpha);

        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square " + entries + " >>"});
        // No row expects 7 as a value read from the file, so a 7 left in an output shows that the
        // getter did not write it.
        unsigned int r = 7;
        unsigned int g = 7;
        unsigned int b = 7;
        int a = 7;
        QCOMPARE(bool(FPDFZoAnnot_GetColor(firstAnnot(document), type, &r, &g, &b, &a)), read);
        QCOMPARE((QList<uint>{r, g, b}), rgb);
        QCOMPARE(a, alpha);
        // All outputs are required; one null pointer makes the call fail even where the colour
        // exists.
        QVERIFY(!FPDFZoAnnot_GetColor(firstAnnot(document), type, &r, &g, nullptr, &a));
    }

    void opacity()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square /IC [1 1 1] >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        unsigned int alpha = 0;
        // Without `CA` the annotation is opaque, so the call succeeds with 255 and does not report
        // a missing value.
        QVERIFY(FPDFZoAnnot_GetOpacity(annot, &alpha));
        QCOMPARE(alpha, 255u);
        QVERIFY(!FPDFZoAnnot_SetOpacity(annot, 256));
        QVERIFY(!FPDFZoAnnot_HasKey(annot, "CA"));
        QVERIFY(FPDFZoAnnot_SetOpacity(annot, 64));
        QVERIFY(near(numbers(annot, "CA"), {64 / 255.0}));
        QVERIFY(!FPDFZoAnnot_GetOpacity(annot, nullptr));

        QVERIFY(FPDFZoAnnot_RemoveInteriorColor(annot));
        QVERIFY(!FPDFZoAnnot_HasKey(annot, "IC"));
        QVERIFY(!FPDFZoAnnot_RemoveInteriorColor(nullptr));
    }

    // Style 1 means dashed and 0 covers everything else, beveled included. The presence of `BS`
    // decides the source: if it exists, `Border` is not consulted, not even for values that `BS`
    // lacks.
    void readBorder_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<float>("width");
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<float>>("dashes");
        QTest::addColumn<bool>("hasDashArray");

        QTest::newRow("Border with dashes") << QByteArray("/Border [0 0 1 [3 2]]") << 1.0f << 1 << QList<float>{3, 2}
                                            << true;
        QTest::newRow("Border without dashes") << QByteArray("/Border [0 0 1]") << 1.0f << 0 << QList<float>{}
                                               << false;
        // The fourth entry counts only as an array; a bare number there makes the border neither
        // dashed nor invalid.
        QTest::newRow("Border with a number for dashes") << QByteArray("/Border [0 0 1 3]") << 1.0f << 0
                                                         << QList<float>{} << false;
        QTest::newRow("short Border") << QByteArray("/Border [0 0]") << 0.0f << 0 << QList<float>{} << false;
        // A dashed style does not guarantee a dash array: the style is 1, yet the count is 0 and
        // FPDFZoAnnot_GetDashes returns false.
        QTest::newRow("BS dashed without D") << QByteArray("/BS << /S /D >>") << 0.0f << 1 << QList<float>{} << false;
        QTest::newRow("BS dashed") << QByteArray("/BS << /W 2 /S /D /D [4] >>") << 2.0f << 1 << QList<float>{4}
                                   << true;
        // `D` is hidden while the style is solid, which is what allows writeBorder to keep the
        // dashes in the file.
        QTest::newRow("BS solid with D") << QByteArray("/BS << /W 2 /S /S /D [4] >>") << 2.0f << 0 << QList<float>{}
                                         << false;
        QTest::newRow("BS without W wins over Border") << QByteArray("/BS << >> /Border [0 0 3 [1]]") << 0.0f << 0
                                                       << QList<float>{} << false;
        QTest::newRow("BS beveled") << QByteArray("/BS << /W 1.5 /S /B >>") << 1.5f << 0 << QList<float>{} << false;
        QTest::newRow("nothing") << QByteArray() << 0.0f << 0 << QList<float>{} << false;
    }

    void readBorder()
    {
        QFETCH(QByteArray, entries);
        QFETCH(float, width);
        QFETCH(int, style);
        QFETCH(QList<float>, dashes);
        QFETCH(bool, hasDashArray);

        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square " + entries + " >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        QCOMPARE(FPDFZoAnnot_GetBorderWidth(annot), width);
        QCOMPARE(FPDFZoAnnot_GetBorderStyle(annot), style);
        QCOMPARE(FPDFZoAnnot_CountDashes(annot), dashes.size());
        // FPDFZoAnnot_GetDashes takes no buffer size, so the caller must first make room for the
        // counted dashes. The extra element catches a write past the end and keeps the pointer
        // valid when there are none.
        std::vector<float> read(dashes.size() + 1, -1);
        QCOMPARE(bool(FPDFZoAnnot_GetDashes(annot, read.data())), hasDashArray);
        // Nothing beyond the counted dashes is written.
        QCOMPARE(read.back(), -1.0f);
        // The extra element has to go before the comparison, or the list would be one longer than
        // the expected dashes.
        read.pop_back();
        QCOMPARE(QList<float>(read.begin(), read.end()), dashes);
    }

    void writeBorder()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square /Border [0 0 5] >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        const float dashes[] = {3, 1};

        // A negative width, a dash count of 0 and a missing dash array are refused before `BS` is
        // created, so the document still reports no changes.
        QVERIFY(!FPDFZoAnnot_SetBorderWidth(annot, -1));
        QVERIFY(!FPDFZoAnnot_SetBorderStyle(annot, FPDFZOANNOT_BORDER_DASHED, 0, dashes));
        QVERIFY(!FPDFZoAnnot_SetBorderStyle(annot, FPDFZOANNOT_BORDER_DASHED, 2, nullptr));
        QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 0);

        QVERIFY(FPDFZoAnnot_SetBorderWidth(annot, 2));
        // The new width goes into `BS` and `Border` keeps its 5. From here on `BS` takes
        // precedence, so the width reads as 2.
        QCOMPARE(value(annot, "BS"), QByteArray("<</Type/Border/W 2>>"));
        QCOMPARE(value(annot, "Border"), QByteArray("[0 0 5]"));
        QCOMPARE(FPDFZoAnnot_GetBorderWidth(annot), 2.0f);

        QVERIFY(FPDFZoAnnot_SetBorderStyle(annot, FPDFZOANNOT_BORDER_DASHED, 2, dashes));
        QCOMPARE(value(annot, "BS/S"), QByteArray("/D"));
        QCOMPARE(value(annot, "BS/D"), QByteArray("[3 1]"));
        const void *dashArray = ZoEngineTesting_Value(annot, "BS/D");

        // Solid keeps the dashes for a later switch back.
        QVERIFY(FPDFZoAnnot_SetBorderStyle(annot, FPDFZOANNOT_BORDER_SOLID, 0, nullptr));
        QCOMPARE(value(annot, "BS/S"), QByteArray("/S"));
        QCOMPARE(value(annot, "BS/D"), QByteArray("[3 1]"));
        QCOMPARE(FPDFZoAnnot_GetBorderStyle(annot), 0);
        // The count is 0 although `D` still holds two numbers, because a solid border reports no
        // dashes.
        QCOMPARE(FPDFZoAnnot_CountDashes(annot), 0);

        const float single[] = {6};
        QVERIFY(FPDFZoAnnot_SetBorderStyle(annot, FPDFZOANNOT_BORDER_DASHED, 1, single));
        QCOMPARE(value(annot, "BS/D"), QByteArray("[6]"));
        // Going from two dashes to one reuses the array, so the old second number has to be
        // removed and not merely overwritten.
        QCOMPARE(ZoEngineTesting_Value(annot, "BS/D"), dashArray);

        // Any other style number is solid.
        QVERIFY(FPDFZoAnnot_SetBorderStyle(annot, 7, 0, nullptr));
        QCOMPARE(value(annot, "BS/S"), QByteArray("/S"));
    }

    void borderStyleCreatesDictionary()
    {
        MemoryDocument document = pageWithAnnotations({"<< /Type /Annot /Subtype /Square >>"});
        FPDF_ZOANNOTATION annot = firstAnnot(document);
        const float dashes[] = {2};
        // Setting the style creates `BS` without a `W`, and the width then reads as 0. A caller
        // that wants another width has to call FPDFZoAnnot_SetBorderWidth as well.
        QVERIFY(FPDFZoAnnot_SetBorderStyle(annot, FPDFZOANNOT_BORDER_DASHED, 1, dashes));
        QCOMPARE(value(annot, "BS"), QByteArray("<</Type/Border/S/D/D[2]>>"));
        QCOMPARE(FPDFZoAnnot_GetBorderWidth(annot), 0.0f);
    }
};

// Supplies main() without a GUI, and the include below it is needed because the Q_OBJECT class
// lives in this .cpp file.
QTEST_GUILESS_MAIN(TstAnnotStyle)
#include "tst_annotstyle.moc"

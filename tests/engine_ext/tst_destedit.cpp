// Explicit destinations: what the builder writes or rejects, the view read back with the
// presence of each parameter, and the target kind and named destination of links.
#include "engine_ext/fpdf_zoaction.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "engine_ext/fpdf_zodest.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine_ext/outlinefixture.h"

#include <QtTest>

using namespace ZoEngineTest;
using ZoOutlineFixture::objectText;

namespace {

// Two pages (objects 3 and 4) and the catalog entries, with "PAGE" standing for the first.
QByteArray twoPages(const QByteArray &p_entries)
{
    ZoTestPdfBuilder builder;
    // The builder numbers its first added object 3, which is why the expected texts below name
    // page 0 as "3 0 R" and page 1 as "4 0 R".
    const int first = builder.addPage();
    builder.addPage();
    builder.setCatalogEntries(QByteArray(p_entries).replace("PAGE", ZoTestPdfBuilder::ref(first)));
    return builder.build();
}

} // namespace

// The tests write small dictionaries into the catalog, fetch them by path with
// ZoEngineTesting_Lookup and cast them to the public handle types. This lets the calls run on
// chosen objects without going through a real outline or a page's links.
class TstDestEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // The columns follow the setter's arguments. The last holds the exact text expected in the
    // file, or the marker "<rejected>" when the call has to return 0.
    void build_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<int>>("hasValue");
        QTest::addColumn<QVector<float>>("values");
        QTest::addColumn<QString>("written");

        // build() passes an empty vector as a null pointer, so this stands for a missing presence
        // array.
        const QVector<int> none;
        // A 0 in the presence array writes null whatever the value beside it: {1, 0, 1} with {72,
        // 0, 1.5} gives "72 null 1.5". The next row shows that the values 1, 2 and 3 are dropped
        // when none is marked present.
        QTest::newRow("XYZ with a null in the middle")
            << 0 << PDFDEST_VIEW_XYZ << 3 << QVector<int>{1, 0, 1} << QVector<float>{72, 0, 1.5f} << "[3 0 R/XYZ 72 null 1.5]";
        QTest::newRow("XYZ all null") << 0 << PDFDEST_VIEW_XYZ << 3 << QVector<int>{0, 0, 0} << QVector<float>{1, 2, 3}
                                      << "[3 0 R/XYZ null null null]";
        // XYZ needs three parameters; a short count is refused, not filled up with nulls.
        QTest::newRow("XYZ one short") << 0 << PDFDEST_VIEW_XYZ << 2 << QVector<int>{1, 1} << QVector<float>{1, 2}
                                       << "<rejected>";
        // Both arrays hold one unused element although the count is 0, because a null pointer is
        // refused even for a mode that takes no parameters, as the two null-array rows below show.
        QTest::newRow("Fit without parameters") << 1 << PDFDEST_VIEW_FIT << 0 << QVector<int>{0} << QVector<float>{0}
                                                << "[4 0 R/Fit]";
        QTest::newRow("Fit ignores values given") << 0 << PDFDEST_VIEW_FIT << 2 << QVector<int>{1, 1}
                                                  << QVector<float>{5, 6} << "[3 0 R/Fit]";
        QTest::newRow("Fit with a null presence array") << 0 << PDFDEST_VIEW_FIT << 0 << none << QVector<float>{0}
                                                        << "<rejected>";
        QTest::newRow("FitB with a null value array") << 0 << PDFDEST_VIEW_FITB << 0 << QVector<int>{0}
                                                      << QVector<float>() << "<rejected>";
        // The count is a lower limit: a mode takes as many values as it needs from the front and
        // ignores the rest, so 700 is written and 1, 2 and 3 are not.
        QTest::newRow("FitH takes one of four") << 0 << PDFDEST_VIEW_FITH << 4 << QVector<int>{1, 1, 1, 1}
                                                << QVector<float>{700, 1, 2, 3} << "[3 0 R/FitH 700]";
        QTest::newRow("FitH without a count") << 0 << PDFDEST_VIEW_FITH << 0 << QVector<int>{1} << QVector<float>{1}
                                              << "<rejected>";
        QTest::newRow("FitV null") << 0 << PDFDEST_VIEW_FITV << 1 << QVector<int>{0} << QVector<float>{9}
                                   << "[3 0 R/FitV null]";
        QTest::newRow("FitR") << 0 << PDFDEST_VIEW_FITR << 4 << QVector<int>{1, 1, 1, 1}
                              << QVector<float>{10, 20, 300.25f, -4} << "[3 0 R/FitR 10 20 300.25 -4]";
        QTest::newRow("FitR one short") << 0 << PDFDEST_VIEW_FITR << 3 << QVector<int>{1, 1, 1}
                                        << QVector<float>{1, 2, 3} << "<rejected>";
        // The number writer leaves out the zero before the decimal point, so 0.5 is expected as
        // ".5" and, in the next row, -0.5 as "-.5".
        QTest::newRow("FitBH") << 0 << PDFDEST_VIEW_FITBH << 1 << QVector<int>{1} << QVector<float>{0.5f}
                               << "[3 0 R/FitBH .5]";
        QTest::newRow("FitBV") << 0 << PDFDEST_VIEW_FITBV << 1 << QVector<int>{1} << QVector<float>{-0.5f}
                               << "[3 0 R/FitBV -.5]";
        QTest::newRow("FitB") << 0 << PDFDEST_VIEW_FITB << 0 << QVector<int>{0} << QVector<float>{0} << "[3 0 R/FitB]";
        // Index 2 is past the two pages, so there is no page object to refer to and the index
        // itself is written. A negative index, in the next row, is refused.
        QTest::newRow("page beyond the document as a number")
            << 2 << PDFDEST_VIEW_FIT << 0 << QVector<int>{0} << QVector<float>{0} << "[2/Fit]";
        QTest::newRow("negative page") << -1 << PDFDEST_VIEW_FIT << 0 << QVector<int>{0} << QVector<float>{0}
                                       << "<rejected>";
        // The modes run from 1 to 8, and these two rows try the values just outside. Mode 9 comes
        // with four values, enough for the longest mode, so a short count cannot be what refuses
        // it.
        QTest::newRow("mode 0") << 0 << 0 << 0 << QVector<int>{0} << QVector<float>{0} << "<rejected>";
        QTest::newRow("mode 9") << 0 << 9 << 4 << QVector<int>{0, 0, 0, 0} << QVector<float>{0, 0, 0, 0}
                                << "<rejected>";
    }

    // Through the bookmark setter, which replaces `Dest` by an empty array before building:
    // a rejection leaves that empty array.
    void build()
    {
        QFETCH(int, page);
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(QVector<int>, hasValue);
        QFETCH(QVector<float>, values);
        QFETCH(QString, written);

        MemoryDocument document = loadMemory(twoPages("/Items [<< /Title (A) /Dest /old >>]"));
        // The item is a bare dictionary from the catalog, with a name as its old destination. That
        // name must be gone afterwards whether the call succeeds or not.
        auto *item = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/0"));
        const bool rejected = written == QLatin1String("<rejected>");
        // Empty vectors are turned into null pointers explicitly, since constData() on an empty
        // vector is not promised to return null.
        QCOMPARE(FPDFBookmark_SetExplicitDest(document.get(), item, page, mode, count,
                                              hasValue.isEmpty() ? nullptr : hasValue.constData(),
                                              values.isEmpty() ? nullptr : values.constData()),
                 rejected ? 0 : 1);
        QCOMPARE(objectText(item, "Dest"), rejected ? QStringLiteral("[]") : written);
    }

    // Page 7 lies past this two-page document, so it is written as a number. The last presence
    // flag is 0, so the fourth value, 4, comes out as null. The second call gives three values
    // where FitR needs four: it fails and leaves an empty array in place of the destination just
    // written.
    void actionDestinationUsesTheSameBuilder()
    {
        MemoryDocument document = loadMemory(twoPages("/Test [<< /S /GoToR /F (x.pdf) /D /old >>]"));
        auto *action = static_cast<FPDF_ACTION>(ZoEngineTesting_Lookup(document.get(), "Root/Test/0"));
        const int hasValue[4] = {1, 1, 1, 0};
        const float values[4] = {1, 2, 3, 4};
        QVERIFY(FPDFAction_SetExplicitDest(document.get(), action, 7, PDFDEST_VIEW_FITR, 4, hasValue, values));
        QCOMPARE(objectText(action, "D"), QStringLiteral("[7/FitR 1 2 3 null]"));
        QVERIFY(!FPDFAction_SetExplicitDest(document.get(), action, 0, PDFDEST_VIEW_FITR, 3, hasValue, values));
        QCOMPARE(objectText(action, "D"), QStringLiteral("[]"));
    }

    // The length of the presence vector is also the parameter count the call has to report. Modes
    // are given as plain numbers, with 0 for a view that is not recognised.
    void view_data()
    {
        QTest::addColumn<QByteArray>("dest");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QVector<int>>("hasValue");
        QTest::addColumn<QVector<float>>("params");

        QTest::newRow("XYZ with nulls") << QByteArray("[PAGE /XYZ null 500 null]") << 1 << QVector<int>{0, 1, 0}
                                        << QVector<float>{0, 500, 0};
        QTest::newRow("XYZ numbers") << QByteArray("[PAGE /XYZ 1.5 -2 3]") << 1 << QVector<int>{1, 1, 1}
                                     << QVector<float>{1.5f, -2, 3};
        // A string is no number, even one that reads as 7: its place still counts as a parameter,
        // but is reported as absent with the value 0.
        QTest::newRow("XYZ with a string") << QByteArray("[PAGE /XYZ (7) 1 2]") << 1 << QVector<int>{0, 1, 1}
                                           << QVector<float>{0, 1, 2};
        // "4 0 R" leads to the number 42 that view() adds straight after the page, so an indirect
        // number has to be resolved before it is judged present.
        QTest::newRow("XYZ with a referenced number") << QByteArray("[PAGE /XYZ 4 0 R null null]") << 1
                                                      << QVector<int>{1, 0, 0} << QVector<float>{42, 0, 0};
        // Reading is more lenient than building: three of FitR's four numbers are returned with a
        // count of 3, while the builder refuses the same list.
        QTest::newRow("FitR one short") << QByteArray("[PAGE /FitR 0 0 100]") << 5 << QVector<int>{1, 1, 1}
                                        << QVector<float>{0, 0, 100};
        QTest::newRow("FitR") << QByteArray("[PAGE /FitR 1 2 3 4]") << 5 << QVector<int>{1, 1, 1, 1}
                              << QVector<float>{1, 2, 3, 4};
        // The count is the smaller of what the mode takes and what the array holds: two numbers
        // give 1 here, and the next row, with none, gives 0.
        QTest::newRow("FitH with extras") << QByteArray("[PAGE /FitH 5 6]") << 3 << QVector<int>{1} << QVector<float>{5};
        QTest::newRow("FitH short") << QByteArray("[PAGE /FitH]") << 3 << QVector<int>() << QVector<float>();
        QTest::newRow("Fit") << QByteArray("[PAGE /Fit 1]") << 2 << QVector<int>() << QVector<float>();
        QTest::newRow("FitBV") << QByteArray("[PAGE /FitBV null]") << 8 << QVector<int>{0} << QVector<float>{0};
        // A mode written as a string is read like the same name, so this is still mode 4.
        QTest::newRow("mode as a string") << QByteArray("[PAGE (FitV) 9]") << 4 << QVector<int>{1} << QVector<float>{9};
        // Without a known mode the numbers have no meaning, so the count is 0 although two follow.
        QTest::newRow("unknown mode") << QByteArray("[PAGE /Zoom 1 2]") << 0 << QVector<int>() << QVector<float>();
        QTest::newRow("no mode") << QByteArray("[PAGE]") << 0 << QVector<int>() << QVector<float>();
    }

    void view()
    {
        QFETCH(QByteArray, dest);
        QFETCH(int, mode);
        QFETCH(QVector<int>, hasValue);
        QFETCH(QVector<float>, params);

        ZoTestPdfBuilder builder;
        const int page = builder.addPage();
        // This has to be the second object added, right after the page, to get number 4, which one
        // of the rows refers to.
        builder.addObject("42");
        builder.setCatalogEntries("/Test [" + QByteArray(dest).replace("PAGE", ZoTestPdfBuilder::ref(page)) + "]");
        MemoryDocument document = loadMemory(builder.build());
        auto *handle = static_cast<FPDF_DEST>(ZoEngineTesting_Lookup(document.get(), "Root/Test/0"));
        QVERIFY(handle);
        // The starting values, 99 and -1, are ones no row expects, so an output the call failed to
        // write shows up as a mismatch.
        unsigned long count = 99;
        float values[4] = {-1, -1, -1, -1};
        int present[4] = {-1, -1, -1, -1};
        QCOMPARE(FPDFDest_GetView(handle, &count, values, present), static_cast<unsigned long>(mode));
        QCOMPARE(count, static_cast<unsigned long>(hasValue.size()));
        for (int i = 0; i < hasValue.size(); ++i) {
            QCOMPARE(present[i], hasValue[i]);
            QCOMPARE(values[i], params[i]);
        }
        // Entries beyond the count stay untouched.
        for (int i = hasValue.size(); i < 4; ++i)
            QCOMPARE(present[i], -1);
    }

    // A null destination gives mode 0 and still resets the count, here from 5 to 0, so a caller
    // never reads a stale number. The count pointer itself may be null as well.
    void viewOfNothing()
    {
        unsigned long count = 5;
        float values[4];
        int present[4];
        QCOMPARE(FPDFDest_GetView(nullptr, &count, values, present), 0ul);
        QCOMPARE(count, 0ul);
        QCOMPARE(FPDFDest_GetView(nullptr, nullptr, values, present), 0ul);
    }

    // A null QString marks a link without a named destination; linkTargets() then expects a needed
    // length of 0.
    void linkTargets_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("namedDest");

        QTest::newRow("none") << QByteArray("<< /Subtype /Link >>") << ZOPDF_TARGET_NONE << QString();
        QTest::newRow("explicit") << QByteArray("<< /Subtype /Link /Dest [PAGE /Fit] >>") << ZOPDF_TARGET_EXPLICIT_DEST
                                  << QString();
        QTest::newRow("name") << QByteArray("<< /Subtype /Link /Dest /intro >>") << ZOPDF_TARGET_NAMED_DEST << "intro";
        // The doubled backslash puts the octal escape \374 into the PDF string, which is the byte
        // 0xFC, "ü" in PDF's own text encoding. The expected text spells the same letter in UTF-8.
        QTest::newRow("string") << QByteArray("<< /Subtype /Link /Dest (Einf\\374hrung) >>") << ZOPDF_TARGET_NAMED_DEST
                                << QString::fromUtf8("Einf\xc3\xbchrung");
        QTest::newRow("action") << QByteArray("<< /Subtype /Link /A << /S /URI >> >>") << ZOPDF_TARGET_ACTION
                                << QString();
        // With both entries present the destination wins over the action, in explicit form here
        // and as a name in the next row.
        QTest::newRow("Dest and A: the destination") << QByteArray("<< /Subtype /Link /Dest [PAGE /Fit] /A << /S /URI >> >>")
                                                     << ZOPDF_TARGET_EXPLICIT_DEST << QString();
        QTest::newRow("named Dest and A: the destination")
            << QByteArray("<< /Subtype /Link /Dest /x /A << /S /URI >> >>") << ZOPDF_TARGET_NAMED_DEST << "x";
    }

    void linkTargets()
    {
        QFETCH(QByteArray, link);
        QFETCH(int, type);
        QFETCH(QString, namedDest);

        MemoryDocument document = loadMemory(twoPages("/Test [" + link + "]"));
        auto *handle = static_cast<FPDF_LINK>(ZoEngineTesting_Lookup(document.get(), "Root/Test/0"));
        QCOMPARE(FPDFLink_GetDestType(handle), type);
        // A null buffer asks for the size alone. It is in bytes of UTF-16 with the terminator
        // included, so "intro" needs 5 * 2 + 2 = 12.
        const unsigned long needed = FPDFLink_GetNamedDest(handle, nullptr, 0);
        if (namedDest.isNull()) {
            QCOMPARE(needed, 0ul);
            return;
        }
        QByteArray buffer(static_cast<int>(needed), '\0');
        QCOMPARE(FPDFLink_GetNamedDest(handle, buffer.data(), needed), needed);
        // The last two bytes are the terminator and are cut off before decoding, or the text would
        // end in a null character and not compare equal.
        QCOMPARE(fromUtf16Le(buffer.left(buffer.size() - 2)), namedDest);
        QCOMPARE(FPDFLink_GetDestType(nullptr), 0);
    }
};

// The tests draw no widgets, so this main sets up a core application, which runs without a
// display.
QTEST_GUILESS_MAIN(TstDestEdit)
#include "tst_destedit.moc"

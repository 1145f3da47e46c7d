// The print options record: the typed page ranges as parser, printer and line-edit
// validator read them, the page list of a document, the paper orientation, and the stored
// form in settings.json.
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfpage.h"
#include "print/zocustompagerangevalidator.h"
#include "print/zopdfprintsettings.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"
#include "view/zopdfdocumentscrollview.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <climits>
#include <memory>

using Ranges = ZoPDFPrintSettings::PageRanges;
using Range = ZoPDFPrintSettings::PageRange;
// QTestLib keeps row values as QVariants, so addColumn<Ranges> and QFETCH need the list known to
// the meta-type system. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(ZoPDFPrintSettings::PageRanges)

namespace {

// As a page count this means that nothing is clamped. It is not the same as 0, which stands for a
// document without pages and pulls each number down to 0.
constexpr int NoPageCount = -1;

// Usable only after initTestCase has initialized the application. The store is shared by all tests
// here, so values that one test sets remain for the next.
ZoSettings *store()
{
    return ZoApplication::instance()->settings();
}

// The file that store()->load() reads and store()->save() writes; loadsRepairedFile puts its own
// content there first.
QString settingsPath()
{
    return ZoApplication::instance()->applicationDataFolder() + QStringLiteral("/settings.json");
}

// A document view of p_pages blank pages; not shown, the page list needs no pixels.
struct ViewFixture
{
    explicit ViewFixture(int p_pages)
        : view(std::make_unique<ZoPDFDocumentView>(
              nullptr, new ZoPDFDocument(QStringLiteral("pages"), 300, 400, p_pages), &root))
    {
    }
    // Stands before view because members are built in the order of declaration: the view's
    // constructor is given &root, which must exist by then, and the view is destroyed before it.
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;
};

} // namespace

// Treats the options record as a plain value: a test fills it through its setters or with load(),
// then compares getters, printed text or whole records. Pages are counted from 1 in typed and
// stored text and from 0 in ranges and page lists, so "3-5" is {2, 4}. The last two tests also
// change the application's store and settings.json, and each puts in the values it needs before it
// loads, so they don't lean on the tests before them.
class TstZoPDFPrintSettings : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        QVERIFY(store());
    }

    void defaultsAndInvariants()
    {
        const ZoPDFPrintSettings record;
        QCOMPARE(record.pageRangeType(), int(ZoPDFPrintSettings::PageRangeAll));
        // The default custom range is page 1, held as (0, 0). It has no effect while the type is
        // PageRangeAll.
        QCOMPARE(record.customPageRanges(), Ranges({Range(0, 0)}));
        QCOMPARE(record.contents(), int(ZoPDFPrintSettings::ContentPage | ZoPDFPrintSettings::ContentAnnotations));
        QCOMPARE(record.area(), int(ZoPDFPrintSettings::AreaPrinterMargins));
        QCOMPARE(record.scaleMode(), int(ZoPDFPrintSettings::ScaleDownToArea));
        QCOMPARE(record.copies(), 1);

        ZoPDFPrintSettings changed;
        // Both zero and a negative count come out as 1, so the setter has a lower bound and
        // doesn't just treat zero specially.
        for (int copies : {0, -5}) {
            changed.setCopies(copies);
            QCOMPARE(changed.copies(), 1);
        }
        // The page content always prints; only the annotations are a choice.
        changed.setContents(ZoPDFPrintSettings::ContentAnnotations);
        QCOMPARE(changed.contents(), int(ZoPDFPrintSettings::ContentPage | ZoPDFPrintSettings::ContentAnnotations));
        changed.setContents(0);
        // Even with no flag given the page content is put back, so a record changed through the
        // setter can't ask for empty pages.
        QCOMPARE(changed.contents(), int(ZoPDFPrintSettings::ContentPage));

        // A copy is independent of its source.
        ZoPDFPrintSettings copy = changed;
        copy.setCustomPageRangesText(QStringLiteral("4-6"));
        QCOMPARE(changed.customPageRanges(), Ranges({Range(0, 0)}));
        QCOMPARE(copy.customPageRanges(), Ranges({Range(3, 5)}));
    }

    // One table for the parser, the printer and the validator: what a text reads as, how
    // the ranges read back, whether the line edit takes the text, and what fixup makes of it.
    void rangeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<Ranges>("ranges");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<bool>("acceptable");

        // Reading takes 1 off each number and printing adds it again: "1,3-5,7" is {0, 0}, {2, 4},
        // {6, 6}. A range whose ends are equal prints as a single number.
        QTest::newRow("round trip") << "1,3-5,7" << NoPageCount << Ranges{{0, 0}, {2, 4}, {6, 6}} << "1,3-5,7" << true;
        QTest::newRow("blanks") << " 3 - 5 " << NoPageCount << Ranges{{2, 4}} << "3-5" << true;
        // White space ends a number, and without a dash between them only the first number of a
        // part counts: 1 is kept, 2 and 4 are dropped.
        QTest::newRow("tab and line breaks") << "1\t2\r\n4" << NoPageCount << Ranges{{0, 0}} << "1" << true;
        // An end before its start is dropped and the start kept. The result is page 5 alone, not 3
        // to 5 turned round.
        QTest::newRow("backwards") << "5-3" << NoPageCount << Ranges{{4, 4}} << "5" << true;
        // A dash with a number on one side only means that one page; it doesn't run on to the end
        // of the document, nor from its start.
        QTest::newRow("open end") << "3-" << NoPageCount << Ranges{{2, 2}} << "3" << true;
        QTest::newRow("open start") << "-4" << NoPageCount << Ranges{{3, 3}} << "4" << true;
        // Raised to page 1, since 0 would otherwise become the index -1.
        QTest::newRow("page zero") << "0" << NoPageCount << Ranges{{0, 0}} << "1" << true;
        // Only the first two numbers make the range; the second dash and the 5 are ignored.
        QTest::newRow("two dashes") << "1-3-5" << NoPageCount << Ranges{{0, 2}} << "1-3" << true;
        QTest::newRow("two numbers") << "1 2" << NoPageCount << Ranges{{0, 0}} << "1" << true;
        // The empty part between the commas adds no range, so two remain: {11, 11} and {2, 2}.
        QTest::newRow("double comma") << "12,,3" << NoPageCount << Ranges{{11, 11}, {2, 2}} << "12,3" << true;
        // With 10 pages the end 20 becomes 10, index 9, and the start stays as it is.
        QTest::newRow("clamped range") << "8-20" << 10 << Ranges{{7, 9}} << "8-10" << true;
        QTest::newRow("unclamped range") << "8-20" << NoPageCount << Ranges{{7, 19}} << "8-20" << true;
        // A single page past the end becomes the last page rather than being dropped, so the text
        // still selects something.
        QTest::newRow("clamped page") << "15" << 10 << Ranges{{9, 9}} << "10" << true;
        QTest::newRow("unclamped page") << "15" << NoPageCount << Ranges{{14, 14}} << "15" << true;
        // Clamped to a count of 0 the number becomes 0 and its index -1, which prints back as "0".
        // No page has that index.
        QTest::newRow("no pages at all") << "3" << 0 << Ranges{{-1, -1}} << "0" << true;
        // An empty text gives an empty list, neither all pages nor the default {0, 0}.
        QTest::newRow("empty") << "" << NoPageCount << Ranges{} << "" << true;
        QTest::newRow("only punctuation") << "--,," << NoPageCount << Ranges{} << "" << true;
        // Too long for an int: past the end like any other large number, not page 1.
        QTest::newRow("long number, clamped") << "99999999999" << 10 << Ranges{{9, 9}} << "10" << true;
        QTest::newRow("long end, clamped") << "3-99999999999" << 10 << Ranges{{2, 9}} << "3-10" << true;
        // A number too large for an int is held at INT_MAX, index INT_MAX - 1, so the 1 added when
        // printing still fits: 2147483647.
        QTest::newRow("long number, unclamped")
            << "99999999999" << NoPageCount << Ranges{{INT_MAX - 1, INT_MAX - 1}} << "2147483647" << true;
        // The Arabic-Indic digits for 3 and 5 count by their digit value, and the text printed
        // back uses ASCII digits.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0663-\u0665") << NoPageCount << Ranges{{2, 4}}
                                             << "3-5" << true;
        // The mathematical bold digits 3 and 2 take two QChars each. Only a reader that goes by
        // whole code points sees 32 here, index 31.
        QTest::newRow("digits beyond 16 bits") << QString::fromUtf8("\U0001D7D1\U0001D7D0") << NoPageCount
                                               << Ranges{{31, 31}} << "32" << true;
        // The line edit refuses these; the parser still reads what it can.
        QTest::newRow("letter") << "1x2" << NoPageCount << Ranges{{11, 11}} << "12" << false;
        // The dot is skipped and the digits on both sides join: 1 and 5 make page 15. A blank
        // would have separated them.
        QTest::newRow("dot") << "1.5" << NoPageCount << Ranges{{14, 14}} << "15" << false;
        QTest::newRow("semicolon") << "1;3" << NoPageCount << Ranges{{12, 12}} << "13" << false;
    }

    void rangeText()
    {
        QFETCH(QString, text);
        QFETCH(int, pageCount);
        QFETCH(Ranges, ranges);
        QFETCH(QString, printed);
        QFETCH(bool, acceptable);

        ZoPDFPrintSettings record;
        // The parser and the validator below get the same page count, so one row holds for both.
        record.setCustomPageRangesText(text, pageCount);
        QCOMPARE(record.customPageRanges(), ranges);
        QCOMPARE(record.customPageRangesText(), printed);

        // Validating may only judge: text and cursor must come back untouched. A number past the
        // last page is still acceptable, as in "15" of 10, so it isn't refused while it is typed;
        // fixup puts it right afterwards.
        ZoCustomPageRangeValidator validator(nullptr, pageCount);
        QString typed = text;
        int position = typed.size();
        QCOMPARE(validator.validate(typed, position),
                 acceptable ? QValidator::Acceptable : QValidator::Invalid);
        QCOMPARE(typed, text);
        QCOMPARE(position, text.size());
        // Also run on the texts that validate refuses: "1x2" becomes "12", the same as parsing the
        // text and printing the ranges.
        validator.fixup(typed);
        QCOMPARE(typed, printed);
    }

    void pageList_data()
    {
        QTest::addColumn<int>("rangeType");
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<int>("subset");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QList<int>>("pages");

        // The columns are declared as int and QTestLib takes a value only in its column's type, so
        // the enum values are converted here once.
        const int all = ZoPDFPrintSettings::PageRangeAll;
        const int custom = ZoPDFPrintSettings::PageRangeCustom;
        const int odd = ZoPDFPrintSettings::SubsetOddPages;
        const int even = ZoPDFPrintSettings::SubsetEvenPages;
        const int every = ZoPDFPrintSettings::SubsetAll;
        QTest::newRow("all") << all << "" << every << false << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("all reversed") << all << "" << every << true << QList<int>{5, 4, 3, 2, 1, 0};
        // Odd and even are page numbers, whatever the range starts with.
        QTest::newRow("odd pages") << all << "" << odd << false << QList<int>{0, 2, 4};
        QTest::newRow("even pages") << all << "" << even << false << QList<int>{1, 3, 5};
        QTest::newRow("odd pages reversed") << all << "" << odd << true << QList<int>{4, 2, 0};
        QTest::newRow("even pages reversed") << all << "" << even << true << QList<int>{5, 3, 1};
        // Pages 2 to 6 hold the odd numbers 3 and 5, indexes 2 and 4. Taking every other entry
        // from the start of the range would give pages 2, 4 and 6 instead.
        QTest::newRow("odd pages of 2-6") << custom << "2-6" << odd << false << QList<int>{2, 4};
        QTest::newRow("even pages of 2-6") << custom << "2-6" << even << false << QList<int>{1, 3, 5};
        QTest::newRow("default custom range") << custom << "1" << every << false << QList<int>{0};
        // Ranges are listed one after the other and not merged: 1-3 gives 0, 1, 2 and 2-4 gives 1,
        // 2, 3, so pages 2 and 3 print twice.
        QTest::newRow("overlapping ranges") << custom << "1-3,2-4" << every << false << QList<int>{0, 1, 2, 1, 2, 3};
        // The subset is applied to that doubled list: page 2 from the first range, pages 2 and 4
        // from the second.
        QTest::newRow("overlapping, even") << custom << "1-3,2-4" << even << false << QList<int>{1, 1, 3};
        // Of six pages, 5 to the huge end leaves 5 and 6, while 9 lies wholly outside and is
        // dropped. Here it does not turn into the last page as it does in text read with a page
        // count.
        QTest::newRow("past the end") << custom << "5-99999999999,9" << every << false << QList<int>{4, 5};
        QTest::newRow("no range") << custom << "" << every << false << QList<int>{};
        // A type that is none of the known ones selects nothing; it must not fall back to all
        // pages.
        QTest::newRow("unknown type") << 7 << "1-3" << every << false << QList<int>{};
    }

    void pageList()
    {
        QFETCH(int, rangeType);
        QFETCH(QString, ranges);
        QFETCH(int, subset);
        QFETCH(bool, reversed);
        QFETCH(QList<int>, pages);

        ViewFixture fixture(6);
        ZoPDFPrintSettings record;
        record.setPageRangeType(rangeType);
        // Read without a page count, so ranges may reach past the six pages and pageList has to
        // cut them to the document.
        record.setCustomPageRangesText(ranges);
        record.setPageRangeSubset(subset);
        record.setPageOrderReversed(reversed);
        QCOMPARE(record.pageList(fixture.view.get()), pages);
        QVERIFY(record.pageList(nullptr).isEmpty());
    }

    void currentPageList()
    {
        ViewFixture fixture(6);
        ZoPDFPrintSettings record;
        record.setPageRangeType(ZoPDFPrintSettings::PageRangeCurrent);
        ZoPDFDocumentSingleView *single = fixture.view->activeSingleView();
        QVERIFY(single);
        QCOMPARE(record.pageList(fixture.view.get()), QList<int>{0});
        single->goToPage(2, 3, true, false, false);
        QCOMPARE(single->actualPageNr(), 3);
        QCOMPARE(record.pageList(fixture.view.get()), QList<int>{3});
        // Odd and even apply to the current page too.
        record.setPageRangeSubset(ZoPDFPrintSettings::SubsetOddPages);
        // Index 3 is page 4, an even number, so the odd subset leaves nothing.
        QVERIFY(record.pageList(fixture.view.get()).isEmpty());

        // Set back to all pages first; otherwise the list would be empty because of the subset and
        // the check below would prove nothing.
        record.setPageRangeSubset(ZoPDFPrintSettings::SubsetAll);
        // Without scroll views there is no active single view and so no current page. The list has
        // to be empty then, not page 1.
        qDeleteAll(fixture.view->scrollViews());
        QVERIFY(!fixture.view->activeSingleView());
        QVERIFY(record.pageList(fixture.view.get()).isEmpty());
    }

    void bestPaperOrientation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<int>("orientation");

        const int portrait = QPageLayout::Portrait;
        const int landscape = QPageLayout::Landscape;
        const QSizeF wide(842, 595);
        const QSizeF tall(595, 842);
        const QSizeF square(500, 500);
        QTest::newRow("automatic, wide") << int(ZoPDFPrintSettings::OrientationAutomatic) << wide << landscape;
        QTest::newRow("automatic, tall") << int(ZoPDFPrintSettings::OrientationAutomatic) << tall << portrait;
        // Landscape needs a width greater than the height; equal sides stay portrait.
        QTest::newRow("automatic, square") << int(ZoPDFPrintSettings::OrientationAutomatic) << square << portrait;
        // An invalid size marks the rows that have no page; the test then passes null pointers
        // instead of building a document.
        QTest::newRow("automatic, no page") << int(ZoPDFPrintSettings::OrientationAutomatic) << QSizeF() << portrait;
        QTest::newRow("portrait, wide") << int(ZoPDFPrintSettings::OrientationPortrait) << wide << portrait;
        QTest::newRow("landscape, tall") << int(ZoPDFPrintSettings::OrientationLandscape) << tall << landscape;
        QTest::newRow("landscape, no page") << int(ZoPDFPrintSettings::OrientationLandscape) << QSizeF() << landscape;
    }

    void bestPaperOrientation()
    {
        QFETCH(int, mode);
        QFETCH(QSizeF, page);
        QFETCH(int, orientation);

        ZoPDFPrintSettings record;
        record.setPageOrientationMode(mode);
        if (page.isEmpty()) {
            // A lone null selects the overload for a page, a null with an index the one for a
            // document. Both must take null and give the mode's own orientation, or portrait when
            // automatic.
            QCOMPARE(int(record.bestPaperOrientation(nullptr)), orientation);
            QCOMPARE(int(record.bestPaperOrientation(nullptr, 0)), orientation);
            return;
        }
        ZoPDFDocument document(QStringLiteral("sized"), page.width(), page.height(), 2);
        QCOMPARE(int(record.bestPaperOrientation(&document, 1)), orientation);
        // The strong reference is a temporary that lives to the end of the expression, so the raw
        // page pointer is good for the length of the call.
        QCOMPARE(int(record.bestPaperOrientation(document.getPage(1, true).toStrongRef().data())), orientation);
        // The document has two pages, so index 5 has none. Automatic then gives portrait even if
        // the document's pages are wide, and a fixed mode keeps its own orientation.
        QCOMPARE(int(record.bestPaperOrientation(&document, 5)),
                 mode == ZoPDFPrintSettings::OrientationAutomatic ? int(QPageLayout::Portrait) : orientation);
    }

    // Out-of-range values in the file are the store's to repair; the record takes what the
    // store holds, and the ranges are clamped to the document it is loaded for.
    void loadsRepairedFile()
    {
        QJsonObject stored;
        stored.insert(QStringLiteral("print/count_copies"), 0);
        // Comes back as PageRangeCustom and not as the default PageRangeAll: a number out of range
        // is repaired without resetting the option.
        stored.insert(QStringLiteral("print/page_range_type"), 7);
        stored.insert(QStringLiteral("print/custom_page_ranges"), QStringLiteral("2-40,7"));
        stored.insert(QStringLiteral("print/marging_left"), 12.5);
        stored.insert(QStringLiteral("print/marging_bottom"), -3);
        stored.insert(QStringLiteral("print/contents"), 2);
        QVERIFY(ZoTest::writeFile(settingsPath(), QJsonDocument(stored).toJson()));
        // Two steps are needed: the store reads the file and repairs it, then record.load() copies
        // from the store. Without this line the record would see the old values.
        QVERIFY(store()->load());

        ZoPDFPrintSettings record;
        record.load(10);
        QCOMPARE(record.copies(), 1);
        QCOMPARE(record.pageRangeType(), int(ZoPDFPrintSettings::PageRangeCustom));
        // "2-40,7" with 10 pages: 40 is cut to 10, giving {1, 9}, and page 7 stays as a range of
        // its own although the first one covers it.
        QCOMPARE(record.customPageRanges(), Ranges({Range(1, 9), Range(6, 6)}));
        // QMarginsF takes left, top, right, bottom: 12.5 is the stored left side, and the stored
        // -3 at the bottom has become 0.
        QCOMPARE(record.customMargins(), QMarginsF(12.5, 0, 0, 0));
        // Stored as it comes, without the setter's adjustment.
        QCOMPARE(record.contents(), int(ZoPDFPrintSettings::ContentAnnotations));
        // Keys the file lacks come back as their defaults.
        QCOMPARE(record.area(), int(ZoPDFPrintSettings::AreaPrinterMargins));
        QCOMPARE(record.userScale(), 1.0);

        // The same store read without a page count still gives 2-40, so the clamping above was
        // done in the record and not in the stored text.
        ZoPDFPrintSettings unclamped;
        unclamped.load();
        QCOMPARE(unclamped.customPageRanges(), Ranges({Range(1, 39), Range(6, 6)}));

        // The other end of the range: copies stop at 1000000, as 0 became 1 above.
        stored.insert(QStringLiteral("print/count_copies"), 2000000);
        QVERIFY(ZoTest::writeFile(settingsPath(), QJsonDocument(stored).toJson()));
        QVERIFY(store()->load());
        record.load(10);
        QCOMPARE(record.copies(), 1000000);
    }

    void savedRecordLoadsEqual()
    {
        ZoPDFPrintSettings record;
        record.setPageRangeType(ZoPDFPrintSettings::PageRangeCurrent);
        record.setCustomPageRangesText(QStringLiteral("2,4-9"));
        record.setPageRangeSubset(ZoPDFPrintSettings::SubsetEvenPages);
        record.setPageOrderReversed(true);
        record.setPageOrientationMode(ZoPDFPrintSettings::OrientationLandscape);
        record.setContents(ZoPDFPrintSettings::ContentPage);
        record.setAutoCenter(false);
        record.setAutoRotate(false);
        record.setArea(ZoPDFPrintSettings::AreaCustomMargins);
        // Four different values, so two swapped sides would show. All are exact as binary
        // fractions and lose nothing on the way through the JSON text.
        record.setCustomMargins(QMarginsF(1.5, 2.25, 3.75, 4.125));
        record.setScaleMode(ZoPDFPrintSettings::ScaleUser);
        record.setUserScale(0.625);
        record.setCopies(7);
        record.setCopiesInterleaved(true);
        QVERIFY(record != ZoPDFPrintSettings());
        record.save();

        // The margins go under their own, stored spelling, each to its side.
        QCOMPARE(store()->value(QStringLiteral("print/marging_left")).toDouble(), 1.5);
        QCOMPARE(store()->value(QStringLiteral("print/marging_top")).toDouble(), 2.25);
        QCOMPARE(store()->value(QStringLiteral("print/marging_right")).toDouble(), 3.75);
        QCOMPARE(store()->value(QStringLiteral("print/marging_bottom")).toDouble(), 4.125);
        // The ranges are stored as text with pages counted from 1, as they are typed, not as
        // indexes.
        QCOMPARE(store()->value(QStringLiteral("print/custom_page_ranges")).toString(), QStringLiteral("2,4-9"));

        ZoPDFPrintSettings fromStore;
        fromStore.load();
        QVERIFY(fromStore == record);

        // And through the file.
        QVERIFY(store()->save());
        // Clears the values in memory after the file is written. The default record loaded next
        // proves they are gone, so what fromFile gets can only come from settings.json.
        store()->resetToDefaults(ZoSettings::AllGroups);
        ZoPDFPrintSettings defaults;
        defaults.load();
        QVERIFY(defaults == ZoPDFPrintSettings());
        QVERIFY(store()->load());
        ZoPDFPrintSettings fromFile;
        fromFile.load();
        QVERIFY(fromFile == record);
    }
};

ZO_TEST_MAIN(TstZoPDFPrintSettings)

#include "tst_zopdfprintsettings.moc"

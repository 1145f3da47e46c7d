// Page size, rotation and visible box by page index, read from the page dictionaries
// without loading pages: defaults, boxes, rotation rules, inheritance and damaged trees.
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zopages.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QRectF>
#include <QtTest>

#include <algorithm>

using namespace ZoEngineTest;

namespace {

// Holds what the three by-index calls report for one page. The -1 start values lie outside the
// expected results, since a rotation is 0 to 3 quarter turns and no row expects a negative size,
// so a call that claims success without writing its output shows up as a mismatch.
struct Geometry
{
    double width = -1;
    double height = -1;
    int rotation = -1;
    // left, top, right, bottom as the interface gives them.
    QList<double> box;
};

// The three calls are chained with &&, so the first failure stops the rest and p_ok is true only
// when all of them succeeded. After a failure the result is a mix of start values and whatever was
// already read, so callers look at p_ok before they use it.
Geometry geometryAt(FPDF_DOCUMENT p_document, int p_index, bool *p_ok)
{
    Geometry geometry;
    double left = 0, top = 0, right = 0, bottom = 0;
    *p_ok = FPDF_GetPageSizeByIndex(p_document, p_index, &geometry.width, &geometry.height) &&
            FPDF_GetPageRotationByIndex(p_document, p_index, &geometry.rotation) &&
            FPDF_GetPageBoundingBoxByIndex(p_document, p_index, &left, &top, &right, &bottom);
    // The box gets its four entries even after a failure, then with the zeros the locals started
    // from.
    geometry.box = {left, top, right, bottom};
    return geometry;
}

} // namespace

class TstPageGeometry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // Each row describes a tree of three levels: entries for the root, for a node below it and for
    // the page. The expected size is that of the visible box after rotation, while the expected
    // box stays unrotated, in user space with y upwards, so its top is larger than its bottom.
    void byIndex_data()
    {
        QTest::addColumn<QByteArray>("rootEntries");
        QTest::addColumn<QByteArray>("nodeEntries");
        QTest::addColumn<QByteArray>("pageEntries");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QList<double>>("box");

        const QByteArray none;
        // Left 0, top 792, right 612, bottom 0: the box of the default 612 x 792 page, reused by
        // the rows whose visible box comes out the same.
        const QList<double> letter{0, 792, 612, 0};
        QTest::newRow("no media box anywhere") << none << none << none << QSizeF(612, 792) << 0 << letter;
        QTest::newRow("inverted media box is normalised")
            << none << none << QByteArray("/MediaBox [612 792 0 0]") << QSizeF(612, 792) << 0 << letter;
        // Width and height are differences, not the upper corner: 150 - (-50) = 200 and 400.5 -
        // 100 = 300.5.
        QTest::newRow("media box off the origin") << none << none << QByteArray("/MediaBox [-50 100 150 400.5]")
                                                  << QSizeF(200, 300.5) << 0 << QList<double>{-50, 400.5, 150, 100};
        QTest::newRow("crop box inside") << none << none << QByteArray("/MediaBox [0 0 612 792] /CropBox [10 20 110 220]")
                                         << QSizeF(100, 200) << 0 << QList<double>{10, 220, 110, 20};
        // The crop box only counts where it overlaps the media box, so one that is larger on all
        // outer sides changes nothing.
        QTest::newRow("crop box larger than media box")
            << none << none << QByteArray("/MediaBox [0 0 612 792] /CropBox [0 0 1000 1000]") << QSizeF(612, 792) << 0
            << letter;
        // The intersection cuts two sides here: x runs from 500 to min(700, 612) = 612, giving
        // 112, and y from max(-100, 0) = 0 to 100, giving 100.
        QTest::newRow("crop box overlapping") << none << none
                                              << QByteArray("/MediaBox [0 0 612 792] /CropBox [500 -100 700 100]")
                                              << QSizeF(112, 100) << 0 << QList<double>{500, 100, 612, 0};
        // Rotation is reported in quarter turns, 90 degrees being 1. An odd number of turns swaps
        // width and height of the size but leaves the box alone.
        QTest::newRow("Rotate 90") << none << none << QByteArray("/MediaBox [0 0 612 792] /Rotate 90")
                                   << QSizeF(792, 612) << 1 << letter;
        // Negative angles wrap round to the positive turn: -90 is the same as 270, which is 3
        // quarter turns.
        QTest::newRow("Rotate -90") << none << none << QByteArray("/MediaBox [0 0 612 792] /Rotate -90")
                                    << QSizeF(792, 612) << 3 << letter;
        QTest::newRow("Rotate 45 truncates to 0") << none << none << QByteArray("/MediaBox [0 0 612 792] /Rotate 45")
                                                  << QSizeF(612, 792) << 0 << letter;
        // The division by 90 has to truncate towards zero: -45 / 90 gives 0. Rounding down would
        // give -1, which wraps to 3 and would swap the size.
        QTest::newRow("Rotate -45 truncates to 0") << none << none
                                                   << QByteArray("/MediaBox [0 0 612 792] /Rotate -45")
                                                   << QSizeF(612, 792) << 0 << letter;
        // 450 / 90 = 5 turns, and 5 modulo 4 leaves 1.
        QTest::newRow("Rotate 450") << none << none << QByteArray("/MediaBox [0 0 612 792] /Rotate 450")
                                    << QSizeF(792, 612) << 1 << letter;
        QTest::newRow("Rotate -180") << none << none << QByteArray("/MediaBox [0 0 612 792] /Rotate -180")
                                     << QSizeF(612, 792) << 2 << letter;
        // The crop box cuts the 300 x 500 media box to 300 x 400, and three quarter turns swap
        // that to 400 x 300.
        QTest::newRow("all inherited from the root")
            << QByteArray("/MediaBox [0 0 300 500] /CropBox [0 0 300 400] /Rotate 270") << none << none
            << QSizeF(400, 300) << 3 << QList<double>{0, 400, 300, 0};
        // Both ancestors carry both keys. Taking the root's values would give 300 x 500 and
        // rotation 2, so this row tells the nearest ancestor from the topmost one.
        QTest::newRow("nearest ancestor wins") << QByteArray("/MediaBox [0 0 300 500] /Rotate 180")
                                               << QByteArray("/MediaBox [0 0 400 600] /Rotate 90") << none
                                               << QSizeF(600, 400) << 1 << QList<double>{0, 600, 400, 0};
        // The presence of the key decides, not its value: a Rotate of 0 must not be treated as
        // missing, or the root's 90 would win.
        QTest::newRow("own Rotate 0 beats an inherited one") << QByteArray("/Rotate 90") << none
                                                             << QByteArray("/MediaBox [0 0 612 792] /Rotate 0")
                                                             << QSizeF(612, 792) << 0 << letter;
        // Each key is inherited separately and the boxes are intersected afterwards: the node's
        // crop box spans x 100 to 200, the page's own media box ends at 150, so 50 x 200 remains.
        QTest::newRow("inherited crop box within an own media box")
            << none << QByteArray("/CropBox [100 100 200 300]") << QByteArray("/MediaBox [0 0 150 792]")
            << QSizeF(50, 200) << 0 << QList<double>{100, 300, 150, 100};
    }

    void byIndex()
    {
        QFETCH(QByteArray, rootEntries);
        QFETCH(QByteArray, nodeEntries);
        QFETCH(QByteArray, pageEntries);
        QFETCH(QSizeF, size);
        QFETCH(int, rotation);
        QFETCH(QList<double>, box);

        ZoTestPdfBuilder builder;
        builder.setPageTreeRootEntries(rootEntries);
        // A small page in front puts the page under test at index 1, so the lookup has to pass a
        // leaf and then go down into the node. Reading the wrong page would give 10 x 10, which no
        // row expects.
        builder.addPage("/MediaBox [0 0 10 10]");
        const int node = builder.addPageTreeNode(nodeEntries);
        builder.addPage(pageEntries, QByteArray(), node);
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());

        bool ok = false;
        const Geometry geometry = geometryAt(document.get(), 1, &ok);
        QVERIFY(ok);
        QCOMPARE(QSizeF(geometry.width, geometry.height), size);
        QCOMPARE(geometry.rotation, rotation);
        QCOMPARE(geometry.box, box);

        // A loaded page agrees.
        PagePtr page(FPDF_LoadPage(document.get(), 1));
        QVERIFY(page);
        int pageRotation = -1;
        QVERIFY(FPDFPage_QueryRotation(page.get(), &pageRotation));
        QCOMPARE(pageRotation, rotation);
        QCOMPARE(QSizeF(FPDF_GetPageWidth(page.get()), FPDF_GetPageHeight(page.get())), size);
        // The rectangle holds single precision floats. The expected boxes use only whole numbers
        // and halves, which a float stores exactly, so they can be compared as doubles without a
        // tolerance.
        FS_RECTF rect;
        QVERIFY(FPDF_GetPageBoundingBox(page.get(), &rect));
        QCOMPARE((QList<double>{rect.left, rect.top, rect.right, rect.bottom}), box);
    }

    // A node that names itself as parent: MuPDF cannot load the page below it, but its
    // geometry is still read, the inheritance walk ending at the loop.
    void cyclicParentChain()
    {
        ZoTestPdfBuilder builder;
        const int node = builder.addPageTreeNode();
        // The page has to be added before the node is replaced, because the new node text needs
        // the page's object number for its Kids.
        const int page = builder.addPage(QByteArray("/MediaBox [0 0 300 400] /Rotate 90"), QByteArray(), node);
        builder.setObject(node, "<< /Type /Pages /Parent " + ZoTestPdfBuilder::ref(node) + " /Kids [" +
                                    ZoTestPdfBuilder::ref(page) + "] /Count 1 /CropBox [0 0 100 100] >>");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        QVERIFY(!PagePtr(FPDF_LoadPage(document.get(), 0)));
        bool ok = false;
        const Geometry geometry = geometryAt(document.get(), 0, &ok);
        QVERIFY(ok);
        // The crop box stands only on the looping node, so 100 x 100 instead of the page's 300 x
        // 400 shows that the walk read the node once before it stopped. A square looks the same
        // after a quarter turn, which is why the rotation is compared separately.
        QCOMPARE(QSizeF(geometry.width, geometry.height), QSizeF(100, 100));
        QCOMPARE(geometry.rotation, 1);
    }

    // Failures leave the outputs as they were.
    void failures()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.addPage();
        MemoryDocument document = loadMemory(builder.build());
        // One set of variables with the marker value -7 is passed to the failing calls and
        // compared once after them, so a write by any of these calls is noticed.
        double width = -7, height = -7, left = -7, top = -7, right = -7, bottom = -7;
        int rotation = -7;
        // With two pages, -1 is just below the range, 2 just past it and 1000 far outside.
        for (int index : {-1, 2, 1000}) {
            QCOMPARE(FPDF_GetPageSizeByIndex(document.get(), index, &width, &height), 0);
            QCOMPARE(FPDF_GetPageRotationByIndex(document.get(), index, &rotation), 0);
            QCOMPARE(FPDF_GetPageBoundingBoxByIndex(document.get(), index, &left, &top, &right, &bottom), 0);
        }
        QCOMPARE(FPDF_GetPageSizeByIndex(nullptr, 0, &width, &height), 0);
        // A single null output makes the whole call fail, and the valid pointer next to it must
        // not be written either: height still has to be -7 below.
        QCOMPARE(FPDF_GetPageSizeByIndex(document.get(), 0, nullptr, &height), 0);
        QCOMPARE(FPDF_GetPageRotationByIndex(document.get(), 0, nullptr), 0);
        QCOMPARE(FPDF_GetPageBoundingBoxByIndex(document.get(), 0, &left, &top, &right, nullptr), 0);
        QCOMPARE(FPDFPage_QueryRotation(nullptr, &rotation), 0);
        QCOMPARE((QList<double>{width, height, left, top, right, bottom, double(rotation)}), (QList<double>{-7, -7, -7, -7, -7, -7, -7}));
        FS_RECTF rect;
        QCOMPARE(FPDF_GetPageBoundingBox(nullptr, &rect), 0);

        // The page tree promises a page it does not hold.
        ZoTestPdfBuilder short_;
        short_.addPage();
        // Object 2 is the page tree root and object 3 the page in the builder's numbering. The
        // count says 2 while Kids holds one entry, so index 1 is within the count but leads to no
        // page, and index 0 still has to work.
        short_.setObject(2, "<< /Type /Pages /Kids [3 0 R] /Count 2 >>");
        MemoryDocument promised = loadMemory(short_.build());
        QVERIFY(promised.get());
        QCOMPARE(FPDF_GetPageSizeByIndex(promised.get(), 1, &width, &height), 0);
        QVERIFY(FPDF_GetPageSizeByIndex(promised.get(), 0, &width, &height));
    }

    // All pages at once give what the page-by-page functions give, for sound trees and
    // for damaged ones, whose page order only the lookup defines.
    void allAtOnce_data()
    {
        // The pages column is the count the document reports, not the number of pages that can be
        // read: the damaged rows promise more than they hold.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("pages");

        ZoTestPdfBuilder nested;
        // Expected in page order: 100 x 200 turned by the root's 90 gives 200 x 100; the two pages
        // without own entries take the root's media box and the node's crop box and 180, giving 80
        // x 180; the one between them has its own media box and Rotate 0 but the same crop box,
        // again 80 x 180; the last gives 60 x 50.
        nested.setPageTreeRootEntries("/Rotate 90 /MediaBox [0 0 500 500]");
        nested.addPage("/MediaBox [0 0 100 200]");
        const int node = nested.addPageTreeNode("/CropBox [10 10 90 190] /Rotate 180");
        nested.addPage(QByteArray(), QByteArray(), node);
        const int deeper = nested.addPageTreeNode(QByteArray(), node);
        nested.addPage("/MediaBox [0 0 300 300] /Rotate 0", QByteArray(), deeper);
        nested.addPage(QByteArray(), QByteArray(), deeper);
        nested.addPage("/MediaBox [0 0 50 60]");
        QTest::newRow("nested with inheritance") << nested.build() << 5;

        // The inner node counts one page too few: the lookup skips by the count.
        ZoTestPdfBuilder wrongCount;
        wrongCount.addPage("/MediaBox [0 0 100 100]");
        const int inner = wrongCount.addPageTreeNode();
        wrongCount.addPage("/MediaBox [0 0 200 200]", QByteArray(), inner);
        wrongCount.addPage("/MediaBox [0 0 300 300]", QByteArray(), inner);
        wrongCount.addPage("/MediaBox [0 0 400 400]");
        QByteArray damaged = wrongCount.build();
        // Done on the finished bytes, since the builder writes correct counts. Both strings have
        // the same length, so the byte offsets in the cross-reference table still hold.
        damaged.replace("/Count 2", "/Count 1");
        QTest::newRow("a node's count too small") << damaged << 4;

        ZoTestPdfBuilder promised;
        promised.addPage("/MediaBox [0 0 100 100]");
        promised.setObject(2, "<< /Type /Pages /Kids [3 0 R] /Count 3 >>");
        QTest::newRow("fewer pages than the root counts") << promised.build() << 3;

        ZoTestPdfBuilder loop;
        const int loopNode = loop.addPageTreeNode();
        const int loopPage = loop.addPage("/MediaBox [0 0 120 130]", QByteArray(), loopNode);
        // The node lists its page and then itself, so a walk that follows Kids without noticing
        // the loop would never end.
        loop.setObject(loopNode, "<< /Type /Pages /Parent 2 0 R /Kids [" + ZoTestPdfBuilder::ref(loopPage) + " " +
                                     ZoTestPdfBuilder::ref(loopNode) + "] /Count 2 >>");
        loop.addPage("/MediaBox [0 0 140 150]");
        QTest::newRow("a node inside itself") << loop.build() << 2;

        // Entries of the page tree that are no page: the page-by-page queries fail for them,
        // and so must their records.
        for (const QByteArray &entry : {QByteArray("99 0 R"), QByteArray("null"), QByteArray("7")}) {
            // The root counts three entries with the odd one in the middle, so a reader that
            // silently dropped it would put the last page at index 1 instead of 2.
            ZoTestPdfBuilder holes;
            const int first = holes.addPage("/MediaBox [0 0 100 100]");
            const int last = holes.addPage("/MediaBox [0 0 300 300]");
            holes.setObject(2, "<< /Type /Pages /Kids [" + ZoTestPdfBuilder::ref(first) + " " + entry + " " +
                                   ZoTestPdfBuilder::ref(last) + "] /Count 3 >>");
            QTest::newRow(("a page-tree entry " + entry).constData()) << holes.build() << 3;
        }

        ZoTestPdfBuilder flat;
        // Widths run from 100 to 399, one per page, so a record that is off by a single page is
        // noticed.
        for (int i = 0; i < 300; ++i)
            flat.addPage("/MediaBox [0 0 " + QByteArray::number(100 + i) + " 200]");
        QTest::newRow("long flat tree") << flat.build() << 300;
    }

    void allAtOnce()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, pages);
        MemoryDocument document = loadMemory(file);
        QVERIFY(document.get());
        QCOMPARE(FPDF_GetPageCount(document.get()), pages);

        // Two records more than there are pages, filled with a marker that is neither 0 nor 1,
        // show whether the call stops writing at the last page.
        QVector<ZOPDF_PAGEGEOMETRY> records(pages + 2);
        for (ZOPDF_PAGEGEOMETRY &record : records)
            record.valid = 99;
        QCOMPARE(FPDF_ZoGetPageGeometries(document.get(), 0, pages + 2, records.data()), pages);
        for (int i = 0; i < pages; ++i) {
            bool ok = false;
            const Geometry single = geometryAt(document.get(), i, &ok);
            const ZOPDF_PAGEGEOMETRY &record = records.at(i);
            QCOMPARE(record.valid, ok ? 1 : 0);
            if (!ok) {
                // A page that cannot be read still takes its place in the array, marked invalid
                // and with its size cleared.
                QCOMPARE(QSizeF(record.width, record.height), QSizeF(0, 0));
                continue;
            }
            QCOMPARE(QSizeF(record.width, record.height), QSizeF(single.width, single.height));
            QCOMPARE(record.rotation, single.rotation);
            QCOMPARE((QList<double>{record.left, record.top, record.right, record.bottom}), single.box);
        }
        // Records past the pages are left alone.
        QCOMPARE(records.at(pages).valid, 99);

        // Read on in steps of every size from a cursor, the records are the same; a damaged
        // tree refuses the cursor, and its reader reads by index instead.
        for (int step = 1; step <= 3; ++step) {
            // A zeroed cursor starts at the first page. Each call moves it on, so one cursor must
            // be carried through the whole loop and a new one made for each step size.
            ZOPDF_PAGETREECURSOR cursor = {};
            // Room for the largest step past the last page: after all pages are read, a call with
            // step 3 still fits and can answer 0, which ends the loop. The size test in the loop
            // also stops a reader that never answers 0.
            QVector<ZOPDF_PAGEGEOMETRY> stepped(pages + 3);
            int read = 0;
            int got = 0;
            while (read + step <= stepped.size() &&
                   (got = FPDF_ZoGetPageGeometriesAt(document.get(), &cursor, step, stepped.data() + read)) > 0)
                read += got;
            if (got < 0)
                continue;
            QCOMPARE(read, pages);
            for (int i = 0; i < pages; ++i) {
                QCOMPARE(stepped.at(i).valid, records.at(i).valid);
                QCOMPARE(QSizeF(stepped.at(i).width, stepped.at(i).height), QSizeF(records.at(i).width, records.at(i).height));
                QCOMPARE(stepped.at(i).rotation, records.at(i).rotation);
            }
        }

        // Any window of the pages gives the same records: subtrees outside it are passed by
        // their counts, as the lookup passes them.
        for (int first = 0; first < pages; ++first) {
            for (int length : {1, 2}) {
                QVector<ZOPDF_PAGEGEOMETRY> window(length);
                // A window reaching past the end is shortened: the last page with length 2 gives
                // one record.
                const int expected = std::min(length, pages - first);
                QCOMPARE(FPDF_ZoGetPageGeometries(document.get(), first, length, window.data()), expected);
                for (int i = 0; i < expected; ++i) {
                    const ZOPDF_PAGEGEOMETRY &whole = records.at(first + i);
                    QCOMPARE(window.at(i).valid, whole.valid);
                    QCOMPARE(QSizeF(window.at(i).width, window.at(i).height), QSizeF(whole.width, whole.height));
                    QCOMPARE(window.at(i).rotation, whole.rotation);
                }
            }
        }
    }

    void allAtOnceArguments()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        MemoryDocument document = loadMemory(builder.build());
        ZOPDF_PAGEGEOMETRY record = {};
        // Bad arguments answer -1, while a valid request that covers no page answers 0, as do a
        // start equal to the page count and a length of 0 below. Callers can therefore tell an
        // error from the end of the document.
        QCOMPARE(FPDF_ZoGetPageGeometries(nullptr, 0, 1, &record), -1);
        QCOMPARE(FPDF_ZoGetPageGeometries(document.get(), 0, 1, nullptr), -1);
        QCOMPARE(FPDF_ZoGetPageGeometries(document.get(), -1, 1, &record), -1);
        QCOMPARE(FPDF_ZoGetPageGeometries(document.get(), 0, -1, &record), -1);
        QCOMPARE(FPDF_ZoGetPageGeometries(document.get(), 1, 1, &record), 0);
        QCOMPARE(FPDF_ZoGetPageGeometries(document.get(), 0, 0, &record), 0);
        QCOMPARE(FPDF_ZoGetPageGeometries(document.get(), 0, 1, &record), 1);
        QCOMPARE(QSizeF(record.width, record.height), QSizeF(612, 792));
    }
};

// Runs without a GUI application. The moc output is included below because the Q_OBJECT class is
// defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TstPageGeometry)
#include "tst_pagegeometry.moc"

// Pages through the engine layer: loading and its errors, sizes from the page dictionaries
// (inherited attributes, boxes, rotation), and loaded pages following their dictionaries
// through page insertions and annotation changes made behind MuPDF's back.
#include "engine/fpdf_view.h"
#include "engine/testing/engine_testing.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QtTest>

using namespace ZoEngineTest;

namespace {

// Three pages 100, 300 and 200 points wide; the first carries one annotation.
QByteArray threePages()
{
    // Each page gets its own width, so a width of 100, 300 or 200 tells which page a handle stands
    // for. The annotation object is added before the page because the page's /Annots array needs
    // its object number.
    ZoTestPdfBuilder builder;
    const int square = builder.addObject("<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] /C [1 0 0] >>");
    builder.addPage("/MediaBox [0 0 100 400] /Annots [" + ZoTestPdfBuilder::ref(square) + "]");
    builder.addPage("/MediaBox [0 0 300 400]");
    builder.addPage("/MediaBox [0 0 200 400]");
    return builder.build();
}

} // namespace

// Each test builds a small PDF in memory, loads it through the FPDF_ calls and checks what the
// page handles report. Qt Test runs the private slots, feeding a slot the rows of the slot with
// the same name plus _data. The ZoEngineTesting_ calls change the document while handles are open,
// which lets the later tests compare handles from before a change with the document after it.
class TstEnginePages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test and cleanupTestCase once after the last, so
    // the tests share one initialised library and their local handles are gone before it is
    // destroyed.
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void loadErrors()
    {
        MemoryDocument document = loadMemory(threePages());
        QVERIFY(document.get());
        // With three pages the valid indexes are 0 to 2: -1 lies just below, 3 is the first one
        // past the end, and 1000 is far out.
        for (int index : {-1, 3, 1000}) {
            QVERIFY(!FPDF_LoadPage(document.get(), index));
            QCOMPARE(FPDF_GetLastError(), ulong(FPDF_ERR_PAGE));
        }
        // A null document is reported with the same page error as a bad index.
        QVERIFY(!FPDF_LoadPage(nullptr, 0));
        QCOMPARE(FPDF_GetLastError(), ulong(FPDF_ERR_PAGE));
        PagePtr page(FPDF_LoadPage(document.get(), 2));
        QVERIFY(page);
        // The error left by the failed load above must be overwritten: a successful load sets the
        // last error back to success.
        QCOMPARE(FPDF_GetLastError(), ulong(FPDF_ERR_SUCCESS));
        // Null handles are accepted: the width reads as 0 and closing does nothing that stops the
        // test.
        QCOMPARE(FPDF_GetPageWidth(nullptr), 0.0);
        FPDF_ClosePage(nullptr);
    }

    // The page tree promises more pages than it holds: the missing one is a page error.
    void pageMissingFromTree()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        // Object 2 is the root of the page tree and object 3 the page just added. The replacement
        // keeps that one kid but states a count of 2.
        builder.setObject(2, "<< /Type /Pages /Kids [3 0 R] /Count 2 >>");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        // The stated count is believed here, since 2 is not more than the file's number of
        // objects; the gap shows up only when index 1 is loaded.
        QCOMPARE(FPDF_GetPageCount(document.get()), 2);
        PagePtr first(FPDF_LoadPage(document.get(), 0));
        QVERIFY(first);
        QVERIFY(!FPDF_LoadPage(document.get(), 1));
        QCOMPARE(FPDF_GetLastError(), ulong(FPDF_ERR_PAGE));
    }

    // A tree that states more pages than the file has objects counts the pages it holds,
    // so that no one keeps a slot for each of two billion pages.
    void statedCountBeyondObjects_data()
    {
        // The tree column replaces object 2, the root. The node column, when not empty, becomes
        // object 4 with a further page as object 5. The count is what the engine should report.
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<QByteArray>("node");
        QTest::addColumn<int>("count");

        // 2147483647 is the largest 32-bit int, so the stated value itself is still readable as a
        // count; one kid is really there.
        QTest::newRow("root states two billion")
            << QByteArray("<< /Type /Pages /Kids [3 0 R] /Count 2147483647 >>") << QByteArray() << 1;
        // Page 3 hangs both from node 4 and directly from the root, so following the kids meets 3,
        // 5, 3. The expected 2 is the number of different pages.
        QTest::newRow("node below states a million")
            << QByteArray("<< /Type /Pages /Kids [4 0 R 3 0 R] /Count 1000001 >>")
            << QByteArray("<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 5 0 R] /Count 1000000 >>") << 2;
        // The second kid is the root itself. Counting has to stop at a node it is already inside,
        // or it would never end; page 3 alone gives 1.
        QTest::newRow("loop back to the root")
            << QByteArray("<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 99999 >>") << QByteArray() << 1;
    }

    void statedCountBeyondObjects()
    {
        QFETCH(QByteArray, tree);
        QFETCH(QByteArray, node);
        QFETCH(int, count);
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 100 100]");
        builder.setObject(2, tree);
        // Rows without a node leave out objects 4 and 5, which their trees do not refer to.
        if (!node.isEmpty()) {
            builder.setObject(4, node);
            builder.setObject(5, "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 50 50] >>");
        }
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        QCOMPARE(FPDF_GetPageCount(document.get()), count);
        // Correcting the count must not cost access to the pages: index 0 still has to load.
        PagePtr first(FPDF_LoadPage(document.get(), 0));
        QVERIFY(first);
    }

    void sizes_data()
    {
        // The first three columns are the entries at the three levels an attribute can come from:
        // tree root, node in between, page. Width and height are the size expected after cropping
        // and rotation.
        QTest::addColumn<QByteArray>("rootEntries");
        QTest::addColumn<QByteArray>("nodeEntries");
        QTest::addColumn<QByteArray>("pageEntries");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");

        // Without a box at any level the size falls back to US Letter, 612 x 792 points.
        QTest::newRow("no media box anywhere") << QByteArray() << QByteArray() << QByteArray() << 612.0 << 792.0;
        QTest::newRow("media box") << QByteArray() << QByteArray() << QByteArray("/MediaBox [0 0 200 300]") << 200.0
                                   << 300.0;
        // The size is the difference of the corners: 150 - (-50) = 200 and 400.5 - 100 = 300.5.
        // The fraction must survive.
        QTest::newRow("media box with offset") << QByteArray() << QByteArray()
                                               << QByteArray("/MediaBox [-50 100 150 400.5]") << 200.0 << 300.5;
        // The corners may come in either order; they are sorted before the size is taken.
        QTest::newRow("inverted media box") << QByteArray() << QByteArray() << QByteArray("/MediaBox [612 792 0 0]")
                                            << 612.0 << 792.0;
        // A box without width counts as no box at all, so the height of 300 is dropped too and
        // both values are the default.
        QTest::newRow("empty media box") << QByteArray() << QByteArray() << QByteArray("/MediaBox [0 0 0 300]")
                                         << 612.0 << 792.0;
        QTest::newRow("media box of three numbers") << QByteArray() << QByteArray()
                                                    << QByteArray("/MediaBox [0 0 200]") << 612.0 << 792.0;
        QTest::newRow("media box with a name") << QByteArray() << QByteArray()
                                               << QByteArray("/MediaBox [0 0 /A 300]") << 612.0 << 792.0;
        QTest::newRow("crop box inside") << QByteArray() << QByteArray()
                                         << QByteArray("/MediaBox [0 0 612 792] /CropBox [10 20 110 220]") << 100.0
                                         << 200.0;
        // The crop box is cut to the media box, so its 1000 x 1000 shrinks to 612 x 792.
        QTest::newRow("crop box larger than media box")
            << QByteArray() << QByteArray() << QByteArray("/MediaBox [0 0 612 792] /CropBox [0 0 1000 1000]") << 612.0
            << 792.0;
        // The overlap runs from 500 to 612 across and from 0 to 100 upwards, which leaves 112 x
        // 100.
        QTest::newRow("crop box overlapping") << QByteArray() << QByteArray()
                                              << QByteArray("/MediaBox [0 0 612 792] /CropBox [500 -100 700 100]")
                                              << 112.0 << 100.0;
        // With no overlap the crop box is ignored and the media box gives the size, rather than an
        // empty page.
        QTest::newRow("crop box outside media box")
            << QByteArray() << QByteArray() << QByteArray("/MediaBox [0 0 612 792] /CropBox [700 800 900 900]") << 612.0
            << 792.0;
        QTest::newRow("rotate 90") << QByteArray() << QByteArray() << QByteArray("/MediaBox [0 0 612 792] /Rotate 90")
                                   << 792.0 << 612.0;
        // -90 is the same as 270, an odd number of quarter turns, so width and height swap as they
        // do for 90.
        QTest::newRow("rotate -90") << QByteArray() << QByteArray()
                                    << QByteArray("/MediaBox [0 0 612 792] /Rotate -90") << 792.0 << 612.0;
        QTest::newRow("rotate 180") << QByteArray() << QByteArray()
                                    << QByteArray("/MediaBox [0 0 612 792] /Rotate 180") << 612.0 << 792.0;
        // 450 is 360 + 90, so one quarter turn remains.
        QTest::newRow("rotate 450") << QByteArray() << QByteArray()
                                    << QByteArray("/MediaBox [0 0 612 792] /Rotate 450") << 792.0 << 612.0;
        // Only whole quarter turns count: 45 / 90 gives 0 and 135 / 90 gives 1. Rounding would
        // turn them into 1 and 2 and swap the sizes of both rows.
        QTest::newRow("rotate 45 truncates to 0") << QByteArray() << QByteArray()
                                                  << QByteArray("/MediaBox [0 0 612 792] /Rotate 45") << 612.0 << 792.0;
        QTest::newRow("rotate 135 truncates to 90") << QByteArray() << QByteArray()
                                                    << QByteArray("/MediaBox [0 0 612 792] /Rotate 135") << 792.0
                                                    << 612.0;
        QTest::newRow("rotate not a number") << QByteArray() << QByteArray()
                                             << QByteArray("/MediaBox [0 0 612 792] /Rotate /R90") << 612.0 << 792.0;
        // Box and rotation both come from the root: 300 x 500 turned by 90 is 500 x 300.
        QTest::newRow("inherited from the root") << QByteArray("/MediaBox [0 0 300 500] /Rotate 90") << QByteArray()
                                                 << QByteArray() << 500.0 << 300.0;
        // Each attribute is looked up by itself. The page's own crop box of 200 x 200 replaces the
        // node's 100 x 100, while the media box still comes from an ancestor.
        QTest::newRow("nearest ancestor wins") << QByteArray("/MediaBox [0 0 300 500]")
                                               << QByteArray("/MediaBox [0 0 400 600] /CropBox [0 0 100 100]")
                                               << QByteArray("/CropBox [0 0 200 200]") << 200.0 << 200.0;
        // A /Rotate of 0 is a value, not a missing entry, so the search stops at the page and the
        // root's 90 is not used.
        QTest::newRow("own rotate 0 beats inherited") << QByteArray("/Rotate 90") << QByteArray()
                                                      << QByteArray("/MediaBox [0 0 612 792] /Rotate 0") << 612.0
                                                      << 792.0;
    }

    void sizes()
    {
        QFETCH(QByteArray, rootEntries);
        QFETCH(QByteArray, nodeEntries);
        QFETCH(QByteArray, pageEntries);
        QFETCH(double, width);
        QFETCH(double, height);

        ZoTestPdfBuilder builder;
        builder.setPageTreeRootEntries(rootEntries);
        // The node must exist before the page, which is added with the node's number as its
        // parent.
        const int node = builder.addPageTreeNode(nodeEntries);
        builder.addPage(pageEntries, QByteArray(), node);
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        QCOMPARE(FPDF_GetPageWidth(page.get()), width);
        QCOMPARE(FPDF_GetPageHeight(page.get()), height);
        // The F variants return float; the expected values are cast because QCOMPARE wants both
        // sides to have the same type.
        QCOMPARE(FPDF_GetPageWidthF(page.get()), static_cast<float>(width));
        QCOMPARE(FPDF_GetPageHeightF(page.get()), static_cast<float>(height));
    }

    // A damaged tree whose node names itself as parent: MuPDF refuses to load the page below
    // it (its inherited attributes have no end), which is a page error, not a hang; the
    // document's other pages load.
    void cyclicParentChain()
    {
        ZoTestPdfBuilder builder;
        const int node = builder.addPageTreeNode();
        const int page = builder.addPage(QByteArray("/Rotate 90"), QByteArray(), node);
        builder.addPage("/MediaBox [0 0 300 400]");
        // The node is rewritten last, since its /Kids needs the page's number. Its /Parent is now
        // itself, so a search for the /MediaBox that the page's entries lack climbs in a circle.
        builder.setObject(node, "<< /Type /Pages /Parent " + ZoTestPdfBuilder::ref(node) + " /Kids [" +
                                    ZoTestPdfBuilder::ref(page) + "] /Count 1 >>");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        QCOMPARE(FPDF_GetPageCount(document.get()), 2);
        QVERIFY(!FPDF_LoadPage(document.get(), 0));
        QCOMPARE(FPDF_GetLastError(), ulong(FPDF_ERR_PAGE));
        // This page was added without the node as parent, so its search for attributes does not
        // enter the circle.
        PagePtr other(FPDF_LoadPage(document.get(), 1));
        QVERIFY(other);
        QCOMPARE(FPDF_GetPageWidth(other.get()), 300.0);
    }

    void insertedPageShiftsLaterPages_data()
    {
        // The index the new page takes, from 0 up to the old page count of 3, which appends. The
        // new page is 50 wide, so in the middle row an insertion at 2 gives 100, 300, 50, 200.
        QTest::addColumn<int>("at");
        QTest::addColumn<QList<double>>("widths");
        QTest::newRow("front") << 0 << QList<double>{50, 100, 300, 200};
        QTest::newRow("middle") << 2 << QList<double>{100, 300, 50, 200};
        QTest::newRow("end") << 3 << QList<double>{100, 300, 200, 50};
    }

    // Pages loaded before the insertion stay with their dictionaries; pages loaded after it
    // come from their new positions.
    void insertedPageShiftsLaterPages()
    {
        QFETCH(int, at);
        QFETCH(QList<double>, widths);

        MemoryDocument document = loadMemory(threePages());
        QVERIFY(document.get());
        // These handles are opened before the insertion and kept across it.
        PagePtr before[3] = {PagePtr(FPDF_LoadPage(document.get(), 0)), PagePtr(FPDF_LoadPage(document.get(), 1)),
                             PagePtr(FPDF_LoadPage(document.get(), 2))};
        QVERIFY(ZoEngineTesting_InsertPage(document.get(), at, 50, 400));
        QCOMPARE(FPDF_GetPageCount(document.get()), 4);
        QCOMPARE(loadedPageWidths(document.get()), widths);
        // In the front row index 0 now holds the new page, so a handle that followed its index
        // would report 50 here instead of 100.
        QCOMPARE(FPDF_GetPageWidth(before[0].get()), 100.0);
        QCOMPARE(FPDF_GetPageWidth(before[1].get()), 300.0);
        QCOMPARE(FPDF_GetPageWidth(before[2].get()), 200.0);
        // The first page's annotation list is still its own after the reload.
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(before[0].get()), 1);
        // In the front row the annotated page has moved to index 1, where this handle was loaded;
        // following the index would give 1.
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(before[1].get()), 0);
    }

    void addedAnnotationReachesLoadedPage()
    {
        MemoryDocument document = loadMemory(threePages());
        QVERIFY(document.get());
        PagePtr first(FPDF_LoadPage(document.get(), 0));
        PagePtr second(FPDF_LoadPage(document.get(), 1));
        // Two handles of one page are open at once, because a change has to reach both and not
        // just the one asked first.
        PagePtr secondAgain(FPDF_LoadPage(document.get(), 1));
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(first.get()), 1);
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(second.get()), 0);

        QVERIFY(ZoEngineTesting_AppendAnnotation(document.get(), 1, "Circle"));
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(second.get()), 1);
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(secondAgain.get()), 1);
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(first.get()), 1);

        // Two additions without a query in between: the handle must catch up with both, 1 + 2 = 3.
        QVERIFY(ZoEngineTesting_AppendAnnotation(document.get(), 0, "Square"));
        QVERIFY(ZoEngineTesting_AppendAnnotation(document.get(), 0, "Ink"));
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(first.get()), 3);

        // After the page moved one place on, the same handle still follows its dictionary.
        QVERIFY(ZoEngineTesting_InsertPage(document.get(), 0, 50, 50));
        // The insertion at the front moved the second page from index 1 to 2, so the annotation is
        // addressed there and the old handle counts 1 + 1 = 2.
        QVERIFY(ZoEngineTesting_AppendAnnotation(document.get(), 2, "Line"));
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(second.get()), 2);
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(first.get()), 3);
    }

    // Loading a page records no change in the document, also for annotations and fields
    // without appearance streams (MuPDF makes appearances for those only to show them).
    void loadingChangesNothing()
    {
        ZoTestPdfBuilder builder;
        QByteArray annots;
        // None of these six has an /AP entry, so anything shown for them would have to be
        // generated.
        for (const QByteArray &entries :
             {QByteArray("/Subtype /Square /C [1 0 0]"), QByteArray("/Subtype /Text /Contents (note)"),
              QByteArray("/Subtype /Highlight /QuadPoints [0 20 20 20 0 0 20 0]"),
              QByteArray("/Subtype /FreeText /DA (/Helv 12 Tf 0 g) /Contents (free)"),
              QByteArray("/Subtype /Widget /FT /Tx /T (name) /V (value) /DA (/Helv 0 Tf 0 g)"),
              QByteArray("/Subtype /Widget /FT /Sig /T (signature)")}) {
            // The trailing space keeps neighbouring references apart inside the /Annots array.
            annots += ZoTestPdfBuilder::ref(builder.addObject("<< /Type /Annot /Rect [0 0 20 20] " + entries + " >>")) +
                      " ";
        }
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + annots + "]");
        // /NeedAppearances asks a viewer to build the field appearances itself, the case in which
        // loading is most tempted to write to the document.
        builder.setCatalogEntries("/AcroForm << /Fields [] /NeedAppearances true >>");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        {
            // The inner block closes the page before the check, so closing is covered as well as
            // loading.
            PagePtr page(FPDF_LoadPage(document.get(), 0));
            QVERIFY(page);
            QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(page.get()), 6);
        }
        QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 0);
        // A real change must turn the answer to 1, which shows that the 0 above is not simply what
        // the call returns for any document.
        QVERIFY(ZoEngineTesting_AppendAnnotation(document.get(), 0, "Circle"));
        QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 1);
    }

    // A page may be closed after its document; what it points to stays alive until then.
    void pageOutlivesDocument()
    {
        MemoryDocument document = loadMemory(threePages());
        QVERIFY(document.get());
        // A plain handle instead of a PagePtr, because the test closes the page by hand. Elsewhere
        // a PagePtr declared after its document is destroyed first, the opposite of the order
        // wanted here.
        FPDF_PAGE page = FPDF_LoadPage(document.get(), 1);
        QVERIFY(page);
        // Closes the document handle while the page is still open; the two queries below then
        // depend on what the page itself keeps alive.
        document.document.reset();
        QCOMPARE(FPDF_GetPageWidth(page), 300.0);
        QCOMPARE(ZoEngineTesting_LoadedAnnotationCount(page), 0);
        FPDF_ClosePage(page);
    }
};

// Provides a main without a GUI application, so the tests need no display. The moc include below
// is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstEnginePages)
#include "tst_enginepages.moc"

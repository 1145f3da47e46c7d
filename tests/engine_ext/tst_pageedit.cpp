// New documents and pages, page deletion and moves: the resulting page order, loaded pages
// following their dictionaries, a moved page keeping what it inherited, edits surviving a
// save, and damaged page trees refused instead of looping.
#include "engine/fpdf_doc.h"
#include "engine/fpdf_view.h"
#include "engine/testing/render_testing.h"
#include "engine_ext/fpdf_zopages.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine/enginewriter.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace ZoEngineTest;

namespace {

// Pages 10, 20, 30 and 40 points wide, so that the order of widths is the order of pages.
QByteArray fourPages()
{
    // The builder numbers the catalog 1 and the page tree 2, so the 10 point page is object 3.
    // Another test relies on that number.
    ZoTestPdfBuilder builder;
    for (int width : {10, 20, 30, 40})
        builder.addPage("/MediaBox [0 0 " + QByteArray::number(width) + " 100]");
    return builder.build();
}

// Reads the sizes through the index and does not load the pages itself. A width starts at -1, so a
// page whose size cannot be read shows up as -1 in the list and spoils the comparison.
QList<double> widthsByIndex(FPDF_DOCUMENT p_document)
{
    QList<double> widths;
    for (int index = 0; index < FPDF_GetPageCount(p_document); ++index) {
        double width = -1, height = -1;
        FPDF_GetPageSizeByIndex(p_document, index, &width, &height);
        widths.append(width);
    }
    return widths;
}

// Draws the page at one pixel per point, so the size of the image also shows the effective page
// box and rotation. Two results can be compared directly as images.
QImage renderPage(FPDF_PAGE p_page)
{
    const QSize size(qRound(FPDF_GetPageWidth(p_page)), qRound(FPDF_GetPageHeight(p_page)));
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels and rendering paints only what the page contains. Without
    // the fill, two images of the same page could differ.
    image.fill(Qt::white);
    // The bitmap does not have memory of its own: it draws straight into the pixels of the image,
    // using the image's line length. Destroying the bitmap later releases only the handle, and the
    // image keeps the result.
    FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(size.width(), size.height(), FPDFBitmap_BGRA, image.bits(),
                                             image.bytesPerLine());
    FPDF_RenderPageBitmap(bitmap, p_page, 0, 0, size.width(), size.height(), 0, 0);
    FPDFBitmap_Destroy(bitmap);
    return image;
}

} // namespace

// The tests use pages of different widths, so a list of widths tells the page order. After an edit
// they compare that list, the handles loaded before it and often the saved file as well, since
// each of them could be out of step with the page tree on its own.
class TstPageEdit : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests that need a file on disk for pdfinfo or qpdf. It is removed together
    // with the test object.
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        FPDF_InitLibrary();
    }

    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // A new document says who made it and when; a file saved from it says so to pdfinfo.
    void newDocument()
    {
        // One second is taken off so that a clock step or rounding at the edge of a second does
        // not make the comparison below fail.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        DocumentPtr document(FPDF_CreateNewDocument());
        QVERIFY(document);
        QCOMPARE(FPDF_GetPageCount(document.get()), 0);
        QCOMPARE(metaText(document.get(), "Creator"), QStringLiteral("Paperlynx Viewer"));
        const QString created = metaText(document.get(), "CreationDate");
        // Exactly 14 digits must follow "D:", with no time zone after them. The next line drops
        // the two leading characters and reads the rest as local time.
        QVERIFY2(QRegularExpression(QStringLiteral("^D:\\d{14}$")).match(created).hasMatch(), qPrintable(created));
        const QDateTime stamp = QDateTime::fromString(created.mid(2), QStringLiteral("yyyyMMddHHmmss"));
        // The stamp has whole seconds only, so the milliseconds are removed from the lower bound
        // too. Started at 12:00:05.700, before is 12:00:04.700 and the bound 12:00:04.000; a stamp
        // of 12:00:05 passes.
        QVERIFY(stamp >= before.addMSecs(-before.time().msec()));
        QVERIFY(stamp <= QDateTime::currentDateTime());

        // A new document has no pages, so one is added before saving; pdfinfo is then expected to
        // report one page of this size.
        PagePtr page(FPDFPage_New(document.get(), 0, 595, 842));
        QVERIFY(page);
        const QString path = dir.filePath(QStringLiteral("new.pdf"));
        QVERIFY(ZoTest::writeFile(path, saveToBytes(document.get())));
        QByteArray info;
        QCOMPARE(ZoTest::runProgram(QStringLiteral("pdfinfo"), {path}, &info), 0);
        // The blanks belong to the column layout of pdfinfo's output, and the comparison depends
        // on them.
        QVERIFY2(info.contains("Creator:         Paperlynx Viewer"), info.constData());
        QVERIFY2(info.contains("Pages:           1"), info.constData());
        QVERIFY2(info.contains("Page size:       595 x 842 pts"), info.constData());
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
    }

    // The new page is 5 points wide, unlike the four others, so its position can be seen in the
    // list. Index 4 equals the page count and means the end; indexes outside the range are moved
    // to the nearest end and not refused.
    void newPage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<double>>("widths");
        QTest::newRow("front") << 0 << QList<double>{5, 10, 20, 30, 40};
        QTest::newRow("middle") << 2 << QList<double>{10, 20, 5, 30, 40};
        QTest::newRow("end") << 4 << QList<double>{10, 20, 30, 40, 5};
        QTest::newRow("negative index goes to the front") << -3 << QList<double>{5, 10, 20, 30, 40};
        QTest::newRow("index past the end goes last") << 99 << QList<double>{10, 20, 30, 40, 5};
    }

    // The new page is loaded, of the size asked for, where it was asked for; pages loaded
    // before keep showing their own dictionaries.
    void newPage()
    {
        QFETCH(int, index);
        QFETCH(QList<double>, widths);
        MemoryDocument document = loadMemory(fourPages());
        // Both handles are taken before the insertion. With a page inserted at the front, the page
        // of the first handle moves from index 0 to 1, and the handle must still report 10 points.
        PagePtr first(FPDF_LoadPage(document.get(), 0));
        PagePtr last(FPDF_LoadPage(document.get(), 3));

        PagePtr page(FPDFPage_New(document.get(), index, 5, 7));
        QVERIFY(page);
        QCOMPARE(FPDF_GetPageWidth(page.get()), 5.0);
        QCOMPARE(FPDF_GetPageHeight(page.get()), 7.0);
        QCOMPARE(widthsByIndex(document.get()), widths);
        QCOMPARE(loadedPageWidths(document.get()), widths);
        QCOMPARE(FPDF_GetPageWidth(first.get()), 10.0);
        QCOMPARE(FPDF_GetPageWidth(last.get()), 40.0);
        QVERIFY(!FPDFPage_New(nullptr, 0, 5, 7));
    }

    // After a page is inserted at 0, page 1 is the former page 0.
    void insertAtFront()
    {
        MemoryDocument document = loadMemory(fourPages());
        QCOMPARE(ZoEngineTesting_PageObjectNumber(document.get(), 0), 3);
        PagePtr fresh(FPDFPage_New(document.get(), 0, 50, 50));
        QVERIFY(fresh);
        PagePtr second(FPDF_LoadPage(document.get(), 1));
        QCOMPARE(FPDF_GetPageWidth(second.get()), 10.0);
        // The same object number, 3, at the new index shows that the page itself moved along and
        // was not replaced by a copy.
        QCOMPARE(ZoEngineTesting_PageObjectNumber(document.get(), 1), 3);
    }

    // The target is counted in the order before the move: the page goes in front of the page that
    // has that index, and 4, the page count, means the end. Moving 0 to 3 puts the 10 point page
    // before the 40 point page, giving 20, 30, 10, 40. Moving 0 to 1 therefore succeeds and
    // changes nothing.
    void moves_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QList<double>>("widths");

        const QList<double> unchanged{10, 20, 30, 40};
        QTest::newRow("onto itself") << 0 << 0 << true << unchanged;
        QTest::newRow("before its successor") << 0 << 1 << true << unchanged;
        QTest::newRow("first before the last") << 0 << 3 << true << QList<double>{20, 30, 10, 40};
        QTest::newRow("first to the back") << 0 << 4 << true << QList<double>{20, 30, 40, 10};
        QTest::newRow("last to the front") << 3 << 0 << true << QList<double>{40, 10, 20, 30};
        QTest::newRow("one step forward") << 2 << 1 << true << QList<double>{10, 30, 20, 40};
        QTest::newRow("from before the first") << -1 << 0 << false << unchanged;
        QTest::newRow("from past the last") << 4 << 0 << false << unchanged;
        QTest::newRow("to past the end") << 0 << 5 << false << unchanged;
        QTest::newRow("to before the first") << 1 << -1 << false << unchanged;
    }

    // Pages end up in the order asked for; handles loaded before the move follow their
    // pages; the page tree stays sound when saved.
    void moves()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, result);
        QFETCH(QList<double>, widths);

        MemoryDocument document = loadMemory(fourPages());
        // The vector is declared after the document, so the page handles are closed before the
        // document is. This order must be kept when the test is changed.
        std::vector<PagePtr> loaded;
        for (int index = 0; index < 4; ++index)
            loaded.emplace_back(FPDF_LoadPage(document.get(), index));

        QCOMPARE(FPDF_ZoMovePage(document.get(), from, to), int(result));
        QCOMPARE(widthsByIndex(document.get()), widths);
        QCOMPARE(loadedPageWidths(document.get()), widths);
        // Handle i was loaded from the page at index i before the move, whose width is 10 * (i +
        // 1). Whatever the new order is, the handle must still give that width.
        for (int index = 0; index < 4; ++index)
            QCOMPARE(FPDF_GetPageWidth(loaded[index].get()), 10.0 * (index + 1));

        // Reading the saved bytes back checks the order as written to the file, and qpdf then
        // checks the structure. Refused moves go through the same steps, so they must leave a
        // sound document too.
        MemoryDocument saved = loadMemory(saveToBytes(document.get()));
        QVERIFY(saved.get());
        QCOMPARE(widthsByIndex(saved.get()), widths);
        const QString path = dir.filePath(QStringLiteral("moved.pdf"));
        QVERIFY(ZoTest::writeFile(path, saveToBytes(document.get())));
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
    }

    // A page that inherited its boxes, rotation and resources from one parent looks the same
    // after a move under another parent: the move wrote them into the page first.
    void moveKeepsInheritedAttributes()
    {
        ZoTestPdfBuilder builder;
        const int mark = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "1 0 0 rg 0 0 20 20 re f");
        // Everything that decides the look of the first page comes from this node. The second node
        // below has another box and no rotation or resources, so an attribute lost in the move
        // changes the image.
        const int rotated = builder.addPageTreeNode(
            "/MediaBox [0 0 200 100] /CropBox [0 0 150 100] /Rotate 90 /Resources << /XObject << /Mark " +
            ZoTestPdfBuilder::ref(mark) + " >> >>");
        // The form is a red square of 20 points, shifted up by 80. It lies in a corner of the crop
        // box, so a wrong rotation or box would move it or cut it off.
        builder.addPage(QByteArray(), "q 1 0 0 1 0 80 cm /Mark Do Q", rotated);
        builder.addPage("/MediaBox [0 0 10 10]", QByteArray(), rotated);
        const int plain = builder.addPageTreeNode("/MediaBox [0 0 612 792]");
        builder.addPage(QByteArray(), QByteArray(), plain);
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());

        PagePtr before(FPDF_LoadPage(document.get(), 0));
        const QImage expected = renderPage(before.get());
        // The crop box is 150 by 100 and the page is turned by 90 degrees, so it appears 100 wide
        // and 150 high. The check below it confirms that the rotation is still inherited at this
        // point.
        QCOMPARE(expected.size(), QSize(100, 150));
        QVERIFY(!ZoEngineTesting_PageHasOwnKey(document.get(), 0, "Rotate"));

        // There are three pages, so target 3 is the end. The page lands behind the page of the
        // second node and has index 2 from here on.
        QVERIFY(FPDF_ZoMovePage(document.get(), 0, 3));
        QCOMPARE(ZoEngineTesting_PageIntegerKey(document.get(), 2, "Rotate"), 90);
        for (const char *key : {"MediaBox", "CropBox", "Rotate", "Resources"})
            QVERIFY2(ZoEngineTesting_PageHasOwnKey(document.get(), 2, key), key);
        int rotation = -1;
        QVERIFY(FPDF_GetPageRotationByIndex(document.get(), 2, &rotation));
        // The rotation is returned in quarter turns, so 90 degrees read as 1, while the dictionary
        // entry checked above holds 90.
        QCOMPARE(rotation, 1);
        PagePtr after(FPDF_LoadPage(document.get(), 2));
        QCOMPARE(renderPage(after.get()), expected);

        // And so it does in the saved file, read back.
        MemoryDocument saved = loadMemory(saveToBytes(document.get()));
        PagePtr reread(FPDF_LoadPage(saved.get(), 2));
        QVERIFY(reread);
        QCOMPARE(renderPage(reread.get()), expected);
    }

    // The rows differ in what is stored as an object of its own: nothing, the font and form
    // dictionaries, or the whole resource dictionary. Each of these could remain shared between
    // pages in a different way.
    void movedPageOwnsItsResources_data()
    {
        QTest::addColumn<bool>("indirectCategories");
        QTest::addColumn<bool>("indirectResources");
        QTest::newRow("direct categories") << false << false;
        QTest::newRow("indirect categories") << true << false;
        QTest::newRow("indirect resources") << false << true;
    }

    // The moved page gets resources of its own; a resource added to them later (as a
    // page-object edit adds one) must not appear on the pages that still inherit.
    void movedPageOwnsItsResources()
    {
        QFETCH(bool, indirectCategories);
        QFETCH(bool, indirectResources);
        ZoTestPdfBuilder builder;
        const int mark = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 20 20 re f");
        const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        QByteArray fonts = "<< /F1 " + ZoTestPdfBuilder::ref(font) + " >>";
        QByteArray xobjects = "<< /Mark " + ZoTestPdfBuilder::ref(mark) + " >>";
        // With indirect categories, copying just the outer dictionary would not be enough: the
        // copy would still refer to the same font dictionary, and an addition to it would show on
        // the pages that inherit it.
        if (indirectCategories) {
            fonts = ZoTestPdfBuilder::ref(builder.addObject(fonts));
            xobjects = ZoTestPdfBuilder::ref(builder.addObject(xobjects));
        }
        QByteArray resources = "<< /Font " + fonts + " /XObject " + xobjects + " >>";
        if (indirectResources)
            resources = ZoTestPdfBuilder::ref(builder.addObject(resources));
        const int node = builder.addPageTreeNode("/MediaBox [0 0 200 200] /Resources " + resources);
        builder.addPage(QByteArray(), "/Mark Do", node);
        builder.addPage(QByteArray(), "/Mark Do", node);
        builder.addPage("/MediaBox [0 0 612 792] /Resources << >>");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());

        // The first page goes to the end and gets index 2. Its former neighbour is now at index 0
        // and still takes its resources from the node, so these two indexes are compared below.
        QVERIFY(FPDF_ZoMovePage(document.get(), 0, 3));
        QVERIFY(ZoEngineTesting_AddPageResource(document.get(), 2, "Font", "Added"));
        QVERIFY(ZoEngineTesting_AddPageResource(document.get(), 2, "XObject", "AddedMark"));
        QVERIFY(ZoEngineTesting_PageHasResource(document.get(), 2, "Font", "Added"));
        // Both pages must still have the original font and form. Separating the resources must
        // neither empty the moved page's copy nor take anything away from the node.
        for (int index : {0, 2}) {
            QVERIFY(ZoEngineTesting_PageHasResource(document.get(), index, "Font", "F1"));
            QVERIFY(ZoEngineTesting_PageHasResource(document.get(), index, "XObject", "Mark"));
        }
        QVERIFY(!ZoEngineTesting_PageHasResource(document.get(), 0, "Font", "Added"));
        QVERIFY(!ZoEngineTesting_PageHasResource(document.get(), 0, "XObject", "AddedMark"));
    }

    void deletion_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QList<double>>("widths");
        QTest::newRow("first") << 0 << true << QList<double>{20, 30, 40};
        QTest::newRow("last") << 3 << true << QList<double>{10, 20, 30};
        QTest::newRow("negative") << -1 << false << QList<double>{10, 20, 30, 40};
        QTest::newRow("past the end") << 4 << false << QList<double>{10, 20, 30, 40};
    }

    // Deletion reports whether a page left the tree; a loaded handle of the deleted page
    // stays usable.
    void deletion()
    {
        QFETCH(int, index);
        QFETCH(bool, result);
        QFETCH(QList<double>, widths);
        MemoryDocument document = loadMemory(fourPages());
        // An index outside the range is limited to 0 or 3, so there is a page to load in each row:
        // -1 gives the first page, 4 the last. The width check further down uses the same limit.
        PagePtr doomed(FPDF_LoadPage(document.get(), qBound(0, index, 3)));
        QCOMPARE(FPDF_ZoDeletePage(document.get(), index), int(result));
        QCOMPARE(widthsByIndex(document.get()), widths);
        QCOMPARE(loadedPageWidths(document.get()), widths);
        QCOMPARE(FPDF_GetPageWidth(doomed.get()), 10.0 * (qBound(0, index, 3) + 1));
        // The image is not compared; the page just has to be drawn through its handle after it has
        // left the tree.
        renderPage(doomed.get());

        // FPDFPage_Delete returns nothing, so its effect is checked by the page order on a second,
        // untouched document. For the same index it must give the same result as
        // FPDF_ZoDeletePage.
        MemoryDocument again = loadMemory(fourPages());
        FPDFPage_Delete(again.get(), index);
        QCOMPARE(widthsByIndex(again.get()), widths);
        QCOMPARE(FPDF_ZoDeletePage(nullptr, 0), 0);
        QCOMPARE(FPDF_ZoMovePage(nullptr, 0, 1), 0);
    }

    // A tree node whose parent chain loops: edits that would walk that chain are refused
    // and change nothing; edits elsewhere in the tree work.
    void loopingParentChainRefused()
    {
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 10 100]");
        const int node = builder.addPageTreeNode();
        const int page = builder.addPage("/MediaBox [0 0 20 100]", QByteArray(), node);
        // Replaces the node's dictionary with one that names itself as parent. The child list
        // stays valid, so going down the tree still finds both pages, while going up from the
        // second page never arrives at the root.
        builder.setObject(node, "<< /Type /Pages /Parent " + ZoTestPdfBuilder::ref(node) + " /Kids [" +
                                    ZoTestPdfBuilder::ref(page) + "] /Count 1 >>");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        QCOMPARE(widthsByIndex(document.get()), (QList<double>{10, 20}));

        // Adding or removing a page changes /Count in the nodes above it, which means walking up
        // the parents. These four edits take a page out of the looping node or put one into it,
        // directly or as part of a move, and must fail before anything is changed.
        QCOMPARE(FPDF_ZoDeletePage(document.get(), 1), 0);
        QVERIFY(!PagePtr(FPDFPage_New(document.get(), 2, 5, 5)));
        QCOMPARE(FPDF_ZoMovePage(document.get(), 0, 2), 0);
        QCOMPARE(FPDF_ZoMovePage(document.get(), 1, 0), 0);
        // A move consists of a removal and an insertion. Unchanged widths show that no refused
        // move stopped halfway and lost its page.
        QCOMPARE(widthsByIndex(document.get()), (QList<double>{10, 20}));

        // The page at index 0 hangs directly under the root, so an insertion there does not touch
        // the looping node and must succeed.
        QVERIFY(PagePtr(FPDFPage_New(document.get(), 0, 5, 5)));
        QCOMPARE(widthsByIndex(document.get()), (QList<double>{5, 10, 20}));
    }
};

// Starts the tests without a graphical application. Drawing into a QImage does not need one.
QTEST_GUILESS_MAIN(TstPageEdit)
#include "tst_pageedit.moc"

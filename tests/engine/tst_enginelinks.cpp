// The engine's own readers of outlines, actions, destinations and links: the destination an
// item, link or go-to action leads to (named ones looked up), the page a destination names,
// the file of launch and remote go-to actions and the address of URI actions.
#include "engine/fpdf_doc.h"
#include "engine/testing/engine_testing.h"
#include "engine/testing/form_testing.h"
#include "engine/testing/outline_testing.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QtTest>

#include <functional>

using namespace ZoEngineTest;

namespace {

// Pages 3 and 4; named destinations "tree" (name tree) and "old" (catalog `Dests`) lead to
// the second page (object 5 is the tree's array); the catalog's `Test` array holds the
// objects under test, with PAGE1 and PAGE2 standing for the pages.
QByteArray fixture(const QByteArray &p_test, const QByteArray &p_catalogExtra = QByteArray())
{
    // The statement order fixes the object numbers: both pages come first, so the tree's array,
    // added next, gets the number after theirs.
    ZoTestPdfBuilder builder;
    const int first = builder.addPage();
    const int second = builder.addPage();
    const int treeDest = builder.addObject("[" + ZoTestPdfBuilder::ref(second) + " /FitH 500]");
    // Replacing works on a copy because p_test is const. "[PAGE1 /Fit]" becomes "[3 0 R /Fit]".
    // Only the objects under test are treated this way: p_catalogExtra goes in as written, so the
    // placeholders mean nothing there.
    QByteArray test = p_test;
    test.replace("PAGE1", ZoTestPdfBuilder::ref(first)).replace("PAGE2", ZoTestPdfBuilder::ref(second));
    // Each way of naming a destination gets its own shape: "tree" leads to an array through a
    // reference, "old" to a dictionary that holds the array under `D`. The paths in the expected
    // columns depend on this layout.
    builder.setCatalogEntries("/Names << /Dests << /Names [(tree) " + ZoTestPdfBuilder::ref(treeDest) +
                              "] >> >> /Dests << /old << /D [" + ZoTestPdfBuilder::ref(second) + " /Fit] >> >> /Test [" +
                              test + "] " + p_catalogExtra);
    return builder.build();
}

// Path parts are dictionary keys or array positions, so "Root/Test/0" is the first object under
// test. The result is an untyped handle that the tests cast to the kind of handle they need.
void *at(const MemoryDocument &p_document, const char *p_path)
{
    return ZoEngineTesting_Lookup(p_document.get(), p_path);
}

// Takes the length the first call reported and a reader for the second call, and returns the text
// without its terminator. Failures come back as marker texts, so that a single QCOMPARE in the
// caller shows them.
QByteArray bytesResult(unsigned long p_needed, const std::function<unsigned long(void *, unsigned long)> &p_read)
{
    if (p_needed == 0)
        return QByteArray("<none>");
    // The fill byte shows whether the copy reached the end: "notes.txt" needs 10 bytes, and if the
    // tenth still holds the fill, no terminator was written there.
    QByteArray buffer(static_cast<int>(p_needed), '\x55');
    if (p_read(buffer.data(), p_needed) != p_needed || buffer.endsWith('\x55'))
        return QByteArray("<bad copy>");
    return buffer.left(buffer.size() - 1);
}

} // namespace

// Qt Test runs each function once per row of its `_data` partner. Rows are PDF source text, and
// every run builds and loads its own document, so no test sees changes made by another.
class TstEngineLinks : public QObject
{
    Q_OBJECT

private slots:
    // The library must be up before the first document is loaded and may go down only after the
    // last one is released. Documents are locals of the test functions, so they are gone before
    // cleanupTestCase runs.
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void destinations_data()
    {
        QTest::addColumn<QByteArray>("object");
        // The destination array expected, by path, or empty for none.
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("explicit Dest") << QByteArray("<< /Dest [PAGE1 /Fit] >>") << QByteArray("Root/Test/0/Dest");
        // `Names` arrays alternate key and value: position 0 is the key "tree" and position 1 its
        // destination.
        QTest::newRow("Dest named in the name tree") << QByteArray("<< /Dest /tree >>") << QByteArray("Root/Names/Dests/Names/1");
        QTest::newRow("Dest named as a string") << QByteArray("<< /Dest (tree) >>") << QByteArray("Root/Names/Dests/Names/1");
        // The entry is a dictionary, so the destination expected is the array under its `D`, not
        // the entry itself.
        QTest::newRow("Dest named in the old dictionary") << QByteArray("<< /Dest /old >>") << QByteArray("Root/Dests/old/D");
        QTest::newRow("unknown name") << QByteArray("<< /Dest /nowhere >>") << QByteArray();
        QTest::newRow("go-to action") << QByteArray("<< /A << /S /GoTo /D [PAGE2 /Fit] >> >>") << QByteArray("Root/Test/0/A/D");
        // A string finds the entry of the old dictionary too, although the keys there are name
        // objects.
        QTest::newRow("go-to action with a name") << QByteArray("<< /A << /S /GoTo /D (old) >> >>")
                                                  << QByteArray("Root/Dests/old/D");
        QTest::newRow("Dest wins over the action") << QByteArray("<< /Dest [PAGE1 /Fit] /A << /S /GoTo /D [PAGE2 /Fit] >> >>")
                                                   << QByteArray("Root/Test/0/Dest");
        QTest::newRow("unknown name falls back to the action")
            << QByteArray("<< /Dest /nowhere /A << /S /GoTo /D [PAGE2 /Fit] >> >>") << QByteArray("Root/Test/0/A/D");
        // The array is handed out as it stands. Its 4 counts pages of the other file, so it
        // doesn't matter that this document has only two.
        QTest::newRow("remote go-to with an array") << QByteArray("<< /A << /S /GoToR /F (x.pdf) /D [4 /Fit] >> >>")
                                                    << QByteArray("Root/Test/0/A/D");
        // Names of a remote go-to belong to the other file, never to this one's "tree".
        QTest::newRow("remote go-to with a name") << QByteArray("<< /A << /S /GoToR /F (x.pdf) /D (tree) >> >>")
                                                  << QByteArray();
        // The `D` here is a valid destination on purpose: the kind of action decides, not the
        // presence of the key.
        QTest::newRow("URI action") << QByteArray("<< /A << /S /URI /URI (x) /D [PAGE1 /Fit] >> >>") << QByteArray();
        QTest::newRow("nothing") << QByteArray("<< >>") << QByteArray();
    }

    // Outline items and links lead to the same destinations by the same rules.
    void destinations()
    {
        QFETCH(QByteArray, object);
        QFETCH(QByteArray, expected);

        MemoryDocument document = loadMemory(fixture(object));
        QVERIFY(document.get());
        // The same dictionary serves as outline item and as link, since both keep their target
        // under `Dest` or `A`.
        void *handle = at(document, "Root/Test/0");
        auto *wanted = static_cast<FPDF_DEST>(expected.isEmpty() ? nullptr : at(document, expected.constData()));
        // Guards against a wrong path in the table: a null here would otherwise match a reader
        // that finds nothing, and the row would pass without testing anything.
        QVERIFY(expected.isEmpty() || wanted);
        // Handles are compared, not contents, so the reader must return the very array inside the
        // document. An equal array elsewhere would fail.
        QCOMPARE(FPDFBookmark_GetDest(document.get(), static_cast<FPDF_BOOKMARK>(handle)), wanted);
        QCOMPARE(FPDFLink_GetDest(document.get(), static_cast<FPDF_LINK>(handle)), wanted);
        auto *action = static_cast<FPDF_ACTION>(at(document, "Root/Test/0/A"));
        QCOMPARE(FPDFBookmark_GetAction(static_cast<FPDF_BOOKMARK>(handle)), action);
        QCOMPARE(FPDFLink_GetAction(static_cast<FPDF_LINK>(handle)), action);
        QVERIFY(!FPDFBookmark_GetDest(nullptr, static_cast<FPDF_BOOKMARK>(handle)));
    }

    void actionDestination()
    {
        // Two objects go into the `Test` array, reached as positions 0 and 1. The second has a
        // usable `D` but is a launch action, so it must give no destination.
        MemoryDocument document = loadMemory(fixture("<< /S /GoTo /D /tree >> << /S /Launch /D [PAGE1 /Fit] >>"));
        auto *goTo = static_cast<FPDF_ACTION>(at(document, "Root/Test/0"));
        QCOMPARE(FPDFAction_GetDest(document.get(), goTo), static_cast<FPDF_DEST>(at(document, "Root/Names/Dests/Names/1")));
        QVERIFY(!FPDFAction_GetDest(nullptr, goTo));
        QVERIFY(!FPDFAction_GetDest(document.get(), static_cast<FPDF_ACTION>(at(document, "Root/Test/1"))));
    }

    void pageIndex_data()
    {
        QTest::addColumn<QByteArray>("dest");
        QTest::addColumn<int>("index");

        QTest::newRow("first page") << QByteArray("[PAGE1 /Fit]") << 0;
        QTest::newRow("second page") << QByteArray("[PAGE2 /XYZ 0 0 0]") << 1;
        // A number is taken as the index itself and not checked against the page count: 7 comes
        // back although the document has two pages.
        QTest::newRow("page number") << QByteArray("[7 /Fit]") << 7;
        QTest::newRow("real page number") << QByteArray("[2.0 /Fit]") << 2;
        // Looking like a page is not enough. This dictionary is written inside the array and is
        // not in the page tree, so it has no index.
        QTest::newRow("dictionary that is no page") << QByteArray("[<< /Type /Page >> /Fit]") << -1;
        QTest::newRow("name") << QByteArray("[/First /Fit]") << -1;
        QTest::newRow("empty") << QByteArray("[]") << -1;
    }

    void pageIndex()
    {
        QFETCH(QByteArray, dest);
        QFETCH(int, index);

        MemoryDocument document = loadMemory(fixture(dest));
        QCOMPARE(FPDFDest_GetDestPageIndex(document.get(), static_cast<FPDF_DEST>(at(document, "Root/Test/0"))), index);
    }

    // The index follows the page dictionary when pages are inserted in front of it.
    void pageIndexFollowsThePage()
    {
        MemoryDocument document = loadMemory(fixture("[PAGE2 /Fit]"));
        // The handle is fetched once and used again after the insertion, so the second answer
        // comes from the same array and the change lies in the page order alone.
        auto *dest = static_cast<FPDF_DEST>(at(document, "Root/Test/0"));
        QCOMPARE(FPDFDest_GetDestPageIndex(document.get(), dest), 1);
        QVERIFY(ZoEngineTesting_InsertPage(document.get(), 0, 100, 100));
        QCOMPARE(FPDFDest_GetDestPageIndex(document.get(), dest), 2);
        // Failure is -1 because 0 is a valid index, that of the first page.
        QCOMPARE(FPDFDest_GetDestPageIndex(nullptr, dest), -1);
        QCOMPARE(FPDFDest_GetDestPageIndex(document.get(), nullptr), -1);
    }

    void filePath_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QByteArray>("path");

        QTest::newRow("launch string") << QByteArray("<< /S /Launch /F (notes.txt) >>") << QByteArray("notes.txt");
        // The leading FEFF marks big-endian UTF-16. 03A9 is the Greek capital omega, which becomes
        // the two UTF-8 bytes CE A9; the remaining units are ".pdf".
        QTest::newRow("remote go-to UTF-16") << QByteArray("<< /S /GoToR /F <FEFF03A9002E007000640066> >>")
                                             << QByteArray("\xce\xa9.pdf");
        // The doubled backslash leaves an octal escape for the PDF parser: \344 is byte E4, an a
        // with diaeresis, which is C3 A4 in UTF-8.
        QTest::newRow("PDFDocEncoding") << QByteArray("<< /S /GoToR /F (\\344.pdf) >>") << QByteArray("\xc3\xa4.pdf");
        QTest::newRow("file dictionary: UF first")
            << QByteArray("<< /S /Launch /F << /Type /Filespec /F (old.txt) /UF (new.txt) >> >>") << QByteArray("new.txt");
        QTest::newRow("file dictionary: F") << QByteArray("<< /S /Launch /F << /F (a/b.txt) >> >>") << QByteArray("a/b.txt");
        QTest::newRow("file dictionary: Unix") << QByteArray("<< /S /Launch /F << /Unix (u.txt) >> >>") << QByteArray("u.txt");
        QTest::newRow("launch Win parameters") << QByteArray("<< /S /Launch /Win << /F (run.exe) >> >>") << QByteArray("run.exe");
        // The kind of action fits but names no file, so the result is an empty text of length 1,
        // unlike the length 0 of the go-to and URI rows below.
        QTest::newRow("no file") << QByteArray("<< /S /GoToR >>") << QByteArray("");
        // D800 opens a pair that never closes. It becomes the replacement character U+FFFD, EF BF
        // BD in UTF-8, instead of invalid output.
        QTest::newRow("lone surrogate") << QByteArray("<< /S /Launch /F <FEFFD800> >>") << QByteArray("\xef\xbf\xbd");
        // The two units join to one character: 3D from D83D times 400 is F400, plus D6 from DCD6
        // and 10000 gives 1F4D6 (all hexadecimal), four bytes in UTF-8.
        QTest::newRow("surrogate pair") << QByteArray("<< /S /Launch /F <FEFFD83DDCD6> >>") << QByteArray("\xf0\x9f\x93\x96");
        QTest::newRow("go-to") << QByteArray("<< /S /GoTo /F (x) >>") << QByteArray("<none>");
        QTest::newRow("URI") << QByteArray("<< /S /URI /F (x) >>") << QByteArray("<none>");
    }

    void filePath()
    {
        QFETCH(QByteArray, action);
        QFETCH(QByteArray, path);

        MemoryDocument document = loadMemory(fixture(action));
        auto *handle = static_cast<FPDF_ACTION>(at(document, "Root/Test/0"));
        // The first call has no buffer and only asks for the length; the second must report the
        // same length while filling a buffer of exactly that size.
        const QByteArray read = bytesResult(FPDFAction_GetFilePath(handle, nullptr, 0), [&](void *p_buffer, unsigned long p_length) {
            return FPDFAction_GetFilePath(handle, p_buffer, p_length);
        });
        QCOMPARE(read, path);
    }

    void uriPath_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QByteArray>("catalog");
        QTest::addColumn<QByteArray>("uri");

        // The escape %20 has to survive: the address is returned as stored, not decoded.
        QTest::newRow("plain") << QByteArray("<< /S /URI /URI (https://example.org/a%20b) >>") << QByteArray()
                               << QByteArray("https://example.org/a%20b");
        // Unlike file paths, addresses are not converted: the bytes 68 C3 BC come out unchanged,
        // where reading them as PDFDocEncoding would turn the last two into separate characters.
        QTest::newRow("raw bytes") << QByteArray("<< /S /URI /URI <68C3BC> >>") << QByteArray() << QByteArray("h\xc3\xbc");
        QTest::newRow("relative with base") << QByteArray("<< /S /URI /URI (page.html) >>")
                                            << QByteArray("/URI << /Base (https://example.org/) >>")
                                            << QByteArray("https://example.org/page.html");
        // A colon at the very start has no scheme before it, so the address still counts as
        // relative. Base and address are simply joined: "b" and ":x" give "b:x".
        QTest::newRow("leading colon with base") << QByteArray("<< /S /URI /URI (:x) >>")
                                                 << QByteArray("/URI << /Base (b) >>") << QByteArray("b:x");
        // "mailto" before the colon is a scheme, which makes the address absolute even without
        // slashes.
        QTest::newRow("absolute ignores base") << QByteArray("<< /S /URI /URI (mailto:a@b.c) >>")
                                               << QByteArray("/URI << /Base (https://example.org/) >>")
                                               << QByteArray("mailto:a@b.c");
        QTest::newRow("no URI") << QByteArray("<< /S /URI >>") << QByteArray() << QByteArray("");
        QTest::newRow("another kind") << QByteArray("<< /S /Launch /URI (x) >>") << QByteArray() << QByteArray("<none>");
    }

    void uriPath()
    {
        QFETCH(QByteArray, action);
        QFETCH(QByteArray, catalog);
        QFETCH(QByteArray, uri);

        MemoryDocument document = loadMemory(fixture(action, catalog));
        auto *handle = static_cast<FPDF_ACTION>(at(document, "Root/Test/0"));
        FPDF_DOCUMENT pdf = document.get();
        const QByteArray read = bytesResult(FPDFAction_GetURIPath(pdf, handle, nullptr, 0), [&](void *p_buffer, unsigned long p_length) {
            return FPDFAction_GetURIPath(pdf, handle, p_buffer, p_length);
        });
        QCOMPARE(read, uri);
        // Without a document the length is 0 for every row, also for those with an absolute
        // address that needs no base.
        QCOMPARE(FPDFAction_GetURIPath(nullptr, handle, nullptr, 0), 0ul);
    }

    // Loading a page reads none of its links' destinations: on a book's contents page they
    // lead into most of the file. A destination is read when asked for.
    void linksAreResolvedWhenAskedFor_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::newRow("explicit") << QByteArray("/Dest DEST");
        QTest::newRow("named") << QByteArray("/Dest (far)");
        QTest::newRow("go-to action") << QByteArray("/A << /S /GoTo /D DEST >>");
        QTest::newRow("named in a go-to action") << QByteArray("/A << /S /GoTo /D (far) >>");
    }

    void linksAreResolvedWhenAskedFor()
    {
        QFETCH(QByteArray, link);

        ZoTestPdfBuilder builder;
        // The page must refer to the link before the link's own target exists, so the number is
        // reserved here and the object filled in later.
        const int linkNumber = builder.reserveObject();
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(linkNumber) + "]");
        const int target = builder.addPage();
        const int dest = builder.addObject("[" + ZoTestPdfBuilder::ref(target) + " /XYZ 0 700 0]");
        // The name tree is an object of its own so that the test can ask whether it was parsed,
        // separately from the catalog that points to it.
        const int names = builder.addObject("<< /Names [(far) " + ZoTestPdfBuilder::ref(dest) + "] >>");
        builder.setObject(linkNumber, "<< /Type /Annot /Subtype /Link /Rect [10 10 200 40] " +
                                          link.replace("DEST", ZoTestPdfBuilder::ref(dest)) + " >>");
        builder.setCatalogEntries("/Names << /Dests " + ZoTestPdfBuilder::ref(names) + " >>");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());

        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        // This check has to stay ahead of FPDFLink_GetDest, which reads these objects itself.
        // After it they could no longer show what loading the page did.
        for (const int number : {target, dest, names})
            QCOMPARE(ZoEngineTesting_IsObjectParsed(document.get(), number), 0);

        auto *annotation = static_cast<FPDF_LINK>(ZoEngineTesting_LookupObject(document.get(), linkNumber));
        QVERIFY(annotation);
        const FPDF_DEST found = FPDFLink_GetDest(document.get(), annotation);
        // All four rows must end at the same array, whether the link holds a reference to it or
        // the name "far".
        QCOMPARE(ZoEngineTesting_ObjectNumber(found), dest);
        QCOMPARE(FPDFDest_GetDestPageIndex(document.get(), found), 1);
    }

    void outlineWalk()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        // The page takes object 3, leaving 4 to 8 for the outline: 4 is its root, 5 to 7 are the
        // top items A, B and C, and 8 is A1 below A.
        builder.setObject(4, "<< /Type /Outlines /First 5 0 R /Last 7 0 R /Count 3 >>");
        builder.setObject(5, "<< /Title (A) /Parent 4 0 R /Next 6 0 R /First 8 0 R /Last 8 0 R /Count 1 >>");
        builder.setObject(6, "<< /Title (B) /Parent 4 0 R /Prev 5 0 R /Next 7 0 R >>");
        builder.setObject(7, "<< /Title (C) /Parent 4 0 R /Prev 6 0 R /Next 7 0 R /First 7 0 R >>");
        builder.setObject(8, "<< /Title (A1) /Parent 5 0 R >>");
        builder.setCatalogEntries("/Outlines 4 0 R");
        MemoryDocument document = loadMemory(builder.build());
        FPDF_DOCUMENT pdf = document.get();
        // Finds the handle of an item by object number, trying one path for each of the four
        // items. The paths avoid the functions under test, so the expected handles do not depend
        // on them.
        auto item = [&](int p_number) {
            for (const char *path : {"Root/Outlines/First", "Root/Outlines/First/Next", "Root/Outlines/Last",
                                     "Root/Outlines/First/First"}) {
                void *handle = ZoEngineTesting_Lookup(pdf, path);
                if (ZoEngineTesting_ObjectNumber(handle) == p_number)
                    return static_cast<FPDF_BOOKMARK>(handle);
            }
            return static_cast<FPDF_BOOKMARK>(nullptr);
        };
        // A null item stands for the outline's root, so its first child is the first top item, A.
        QCOMPARE(FPDFBookmark_GetFirstChild(pdf, nullptr), item(5));
        QCOMPARE(FPDFBookmark_GetNextSibling(pdf, item(5)), item(6));
        QCOMPARE(FPDFBookmark_GetNextSibling(pdf, item(6)), item(7));
        QCOMPARE(FPDFBookmark_GetFirstChild(pdf, item(5)), item(8));
        QVERIFY(!FPDFBookmark_GetFirstChild(pdf, item(6)));
        // A1 is the last child of A. The walk does not climb to A's sibling B; going back up is
        // left to the caller.
        QVERIFY(!FPDFBookmark_GetNextSibling(pdf, item(8)));
        // C names itself as next sibling and as first child: the walk ends there.
        QVERIFY(!FPDFBookmark_GetNextSibling(pdf, item(7)));
        QVERIFY(!FPDFBookmark_GetFirstChild(pdf, item(7)));
        QVERIFY(!FPDFBookmark_GetFirstChild(nullptr, nullptr));
        // Null means the root only when asking for children; the root has no sibling.
        QVERIFY(!FPDFBookmark_GetNextSibling(pdf, nullptr));

        // This catalog has no `Outlines` entry; the 1 merely fills the `Test` array.
        MemoryDocument withoutOutline = loadMemory(fixture("1"));
        QVERIFY(!FPDFBookmark_GetFirstChild(withoutOutline.get(), nullptr));
    }
};

// The guiless main runs the tests without a GUI application. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstEngineLinks)
#include "tst_enginelinks.moc"

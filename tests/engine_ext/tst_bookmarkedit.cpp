// Outline editing: insert, delete, move and open/close with every `Count` up the tree, what
// a failed or refused edit leaves, the saved result as MuPDF and mutool read it, damaged
// outlines that loop, and an item's title, colour, style and target.
#include "engine_ext/fpdf_zobookmark.h"
#include "engine_ext/fpdf_zodest.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine_ext/outlinefixture.h"
#include "tests/support/zotestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ZoEngineTest;
using namespace ZoOutlineFixture;

namespace {

// Titles serve as handles in the edit texts, so an outline used there must not repeat one. An
// unknown title aborts the run: it is a mistake in the test row and must not pass for a refused
// edit.
FPDF_BOOKMARK itemOrNull(FPDF_DOCUMENT p_document, const QString &p_title)
{
    if (p_title == QLatin1String("-"))
        return nullptr;
    FPDF_BOOKMARK item = find(p_document, p_title);
    if (!item)
        qFatal("no outline item %s", qPrintable(p_title));
    return item;
}

// Runs one edit written as "insert X parent sibling after", "delete A", "move A parent
// sibling after" or "open A 0|1" ("-" for no parent or sibling). The result as 0 or 1.
int runEdit(FPDF_DOCUMENT p_document, const QString &p_edit)
{
    // The words are split at single blanks, so titles in an edit cannot contain any.
    const QStringList words = p_edit.split(' ');
    const QString &verb = words[0];
    if (verb == QLatin1String("insert")) {
        // Must outlive the call below, which reads through a pointer into it. The length is passed
        // in bytes, 2 for a title of one letter.
        const QByteArray text = toUtf16Le(words[1]);
        return FPDFBookmark_Insert(p_document, reinterpret_cast<FPDF_WIDESTRING>(text.constData()),
                                   static_cast<unsigned long>(text.size()), itemOrNull(p_document, words[2]),
                                   itemOrNull(p_document, words[3]), words[4].toInt())
                   ? 1
                   : 0;
    }
    if (verb == QLatin1String("delete"))
        return FPDFBookmark_Delete(p_document, itemOrNull(p_document, words[1]));
    if (verb == QLatin1String("move"))
        return FPDFBookmark_Move(p_document, itemOrNull(p_document, words[1]), itemOrNull(p_document, words[2]),
                                 itemOrNull(p_document, words[3]), words[4].toInt());
    if (verb == QLatin1String("open")) {
        // The result 1 is fixed, so for "open" edits the result column proves nothing; the dump
        // afterwards does.
        FPDFBookmark_SetOpen(p_document, itemOrNull(p_document, words[1]), words[2].toInt());
        return 1;
    }
    qFatal("unknown edit %s", qPrintable(p_edit));
    return 0;
}

// By default the item is appended as the last child of the parent, or at the top level if the
// parent is null.
FPDF_BOOKMARK insert(FPDF_DOCUMENT p_document, const QString &p_title, FPDF_BOOKMARK p_parent,
                     FPDF_BOOKMARK p_sibling = nullptr, int p_after = 1)
{
    const QByteArray text = toUtf16Le(p_title);
    return FPDFBookmark_Insert(p_document, reinterpret_cast<FPDF_WIDESTRING>(text.constData()),
                               static_cast<unsigned long>(text.size()), p_parent, p_sibling, p_after);
}

QString mupdfOutline(FPDF_DOCUMENT p_document)
{
    // The first call only asks for the size and the second fills a buffer of that size. The string
    // is then built up to the first zero byte, so a terminator does not end up in it.
    const unsigned long needed = ZoEngineTesting_MuPdfOutline(p_document, nullptr, 0);
    QByteArray text(static_cast<int>(needed), '\0');
    ZoEngineTesting_MuPdfOutline(p_document, text.data(), needed);
    return QString::fromUtf8(text.constData());
}

// A document whose catalog holds the given entries besides its one page, for dictionaries
// that are reached by path ("Root/Items/0").
QByteArray documentWithCatalog(const QByteArray &p_entries, int *p_page = nullptr)
{
    ZoTestPdfBuilder builder;
    const int page = builder.addPage();
    // The page number is optional; callers that need a reference to the page inside the entries
    // write PAGE.
    if (p_page)
        *p_page = page;
    // Every PAGE in the entries becomes a reference to the one page, "3 0 R" in this fixture. The
    // copy is needed because replace() changes the array it is called on.
    builder.setCatalogEntries(QByteArray(p_entries).replace("PAGE", ZoTestPdfBuilder::ref(page)));
    return builder.build();
}

} // namespace

class TstBookmarkEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    // In the outline texts "*" is the root, the number after ":" is Count and the braces hold the
    // children; no number means no Count, and a negative one a closed item. An open item counts
    // the visible items below it: in "*:3{A:1{X},B}" the root has A, X and B.
    void edits_data()
    {
        QTest::addColumn<QString>("outline");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("expected");

        // With neither parent nor sibling the new item goes last at the top level; the next row
        // shows that a 0 for "after" does not change that.
        QTest::newRow("insert appends at the top level") << "*:2{A,B}" << "insert X - - 1" << 1 << "*:3{A,B,X}";
        QTest::newRow("insert without sibling ignores after") << "*:2{A,B}" << "insert X - - 0" << 1 << "*:3{A,B,X}";
        QTest::newRow("insert before the first sibling") << "*:2{A,B}" << "insert X - A 0" << 1 << "*:3{X,A,B}";
        QTest::newRow("insert after a middle sibling") << "*:3{A,B,C}" << "insert X - B 1" << 1 << "*:4{A,B,X,C}";
        QTest::newRow("insert before a middle sibling") << "*:3{A,B,C}" << "insert X - C 0" << 1 << "*:4{A,B,X,C}";
        // An item without Count is taken as open, so its first child gives it Count 1 and is
        // visible to the root, which goes from 2 to 3.
        QTest::newRow("first child of an item without Count")
            << "*:2{A,B}" << "insert X A - 1" << 1 << "*:3{A:1{X},B}";
        // The closed item goes from -1 to -2 and stays closed. Its child is hidden, so the root
        // stays at 2.
        QTest::newRow("child of a closed item") << "*:2{A:-1{B},C}" << "insert X A - 1" << 1 << "*:2{A:-2{B,X},C}";
        // The change passes through the open B (1 to 2) into the closed A (-2 to -3) and ends
        // there: nothing visible from the root has changed.
        QTest::newRow("below a closed ancestor") << "*:1{A:-2{B:1{C}}}" << "insert X B - 1" << 1
                                                  << "*:1{A:-3{B:2{C,X}}}";
        QTest::newRow("deep open chain") << "*:3{A:2{B:1{C}}}" << "insert X C - 1" << 1 << "*:4{A:3{B:2{C:1{X}}}}";
        // B is a child of A, but the edit names the top level as parent. The mismatch is refused
        // and the outline left as it was.
        QTest::newRow("sibling under another parent") << "*:3{A:1{B},C}" << "insert X - B 1" << 0 << "*:3{A:1{B},C}";
        // The root gets 4 for A, B, C and X, found by walking the items; adding 1 to the stale 9
        // would give 10. A is not on the way up from X, so its wrong 7 stays.
        QTest::newRow("stale counts are recounted up the tree only") << "*:9{A:7{B},C}" << "insert X - C 1" << 1 << "*:4{A:7{B},C,X}";

        // Count stays as 0 when the last child goes; the key is not removed.
        QTest::newRow("delete the only child") << "*:2{A:1{B}}" << "delete B" << 1 << "*:1{A:0}";
        // Deleting an open item takes its visible children along: 4 less A, B and C leaves 1.
        QTest::newRow("delete an open item with children") << "*:4{A:2{B,C},D}" << "delete A" << 1 << "*:1{D}";
        QTest::newRow("delete the first") << "*:3{A,B,C}" << "delete A" << 1 << "*:2{B,C}";
        QTest::newRow("delete a middle one") << "*:3{A,B,C}" << "delete B" << 1 << "*:2{A,C}";
        QTest::newRow("delete the last") << "*:3{A,B,C}" << "delete C" << 1 << "*:2{A,B}";
        QTest::newRow("delete under a closed item") << "*:2{A:-2{B,C},D}" << "delete C" << 1 << "*:2{A:-1{B},D}";
        // B and C were hidden and not counted by the root, so only A itself is subtracted: 2
        // becomes 1.
        QTest::newRow("delete a closed item") << "*:2{A:-2{B,C},D}" << "delete A" << 1 << "*:1{D}";

        // Both ends of the move are counted again: A goes from 1 to 2, while the root keeps 4
        // because D is still visible.
        QTest::newRow("move into another item") << "*:4{A:1{B},C,D}" << "move D A B 1" << 1 << "*:4{A:2{B,D},C}";
        QTest::newRow("move up a level") << "*:3{A:1{B},C}" << "move B - A 0" << 1 << "*:3{B,A:0,C}";
        QTest::newRow("move to the end") << "*:3{A,B,C}" << "move A - - 1" << 1 << "*:3{B,C,A}";
        // D disappears from view inside the closed A, so the root drops from 3 to 2 although no
        // item was deleted.
        QTest::newRow("move into a closed item") << "*:3{A:-1{B},C,D}" << "move D A - 1" << 1 << "*:2{A:-2{B,D},C}";
        // B comes into view and, being open, brings C: the root goes from 2 to 4. A loses the same
        // two and goes from -3 to -1.
        QTest::newRow("move a subtree out of a closed item")
            << "*:2{A:-3{B:1{C},D},E}" << "move B - E 1" << 1 << "*:4{A:-1{D},E,B:1{C}}";
        // This move and the next would make an item its own ancestor and cut the branch off from
        // the root.
        QTest::newRow("move under itself is refused") << "*:3{A:1{B},C}" << "move A A - 1" << 0 << "*:3{A:1{B},C}";
        QTest::newRow("move under a descendant is refused")
            << "*:4{A:2{B:1{C}},D}" << "move A C - 1" << 0 << "*:4{A:2{B:1{C}},D}";
        // The item would have to be unlinked first, and the sibling that marks the place would be
        // gone with it.
        QTest::newRow("move next to itself is refused") << "*:2{A,B}" << "move A - A 1" << 0 << "*:2{A,B}";
        QTest::newRow("move beside a sibling of another parent is refused")
            << "*:3{A:1{B},C}" << "move C - B 1" << 0 << "*:3{A:1{B},C}";

        // Closing turns the sign of Count, 3 to -3, and takes the three hidden items off the root:
        // 5 becomes 2.
        QTest::newRow("close an item with Count 3")
            << "*:5{A:3{B,C,D},E}" << "open A 0" << 1 << "*:2{A:-3{B,C,D},E}";
        QTest::newRow("open a closed item") << "*:2{A:-3{B,C,D},E}" << "open A 1" << 1 << "*:5{A:3{B,C,D},E}";
        // Without a Count the children have to be counted: A gets -1 for B, and the root drops
        // from 3 to 2.
        QTest::newRow("close an item with children but no Count")
            << "*:3{A{B},C}" << "open A 0" << 1 << "*:2{A:-1{B},C}";
        // There is nothing to hide, so no Count is written and the item still reads as open.
        QTest::newRow("close an item without children or Count") << "*:2{A,B}" << "open A 0" << 1 << "*:2{A,B}";
        // C is hidden from every open ancestor: B turns to -1, A goes from 2 to 1 and the root
        // from 4 to 3.
        QTest::newRow("close a nested item") << "*:4{A:2{B:1{C}},D}" << "open B 0" << 1 << "*:3{A:1{B:-1{C}},D}";
        // A is closed itself, so its number shrinks from -2 to -1 but keeps its sign, and the root
        // does not change.
        QTest::newRow("close an item inside a closed one")
            << "*:1{A:-2{B:1{C}}}" << "open B 0" << 1 << "*:1{A:-1{B:-1{C}}}";
        // Setting the state an item already has must not start a recount: the wrong 9 and 5 would
        // be corrected by one. The next row checks the same for a closed item.
        QTest::newRow("already open changes nothing") << "*:9{A:5{B}}" << "open A 1" << 1 << "*:9{A:5{B}}";
        QTest::newRow("already closed changes nothing") << "*:9{A:-5{B}}" << "open A 0" << 1 << "*:9{A:-5{B}}";
    }

    // Every `Count` up the tree is checked through the expected text, and every link through
    // checkLinks.
    void edits()
    {
        QFETCH(QString, outline);
        QFETCH(QString, edit);
        QFETCH(int, result);
        QFETCH(QString, expected);

        MemoryDocument document = loadMemory(ZoOutlineFixture::document(outline));
        QVERIFY(document.get());
        // Compares the fixture before the edit, so a mistake in the outline text is not blamed on
        // the edit.
        QCOMPARE(dump(document.get()), outline);
        QCOMPARE(runEdit(document.get(), edit), result);
        QCOMPARE(dump(document.get()), expected);
        // Runs after refused edits too, where the links must be as sound as before.
        QCOMPARE(checkLinks(document.get()), QString());
    }

    void insertCreatesTheOutlineRoot()
    {
        // An empty outline text gives a catalog without an Outlines entry, which the insert has to
        // create.
        MemoryDocument document = loadMemory(ZoOutlineFixture::document(QString()));
        QVERIFY(document.get());
        FPDF_BOOKMARK item = insert(document.get(), QStringLiteral("First"), nullptr);
        QVERIFY(item);
        QCOMPARE(dump(document.get()), QStringLiteral("*:1{First}"));
        QCOMPARE(checkLinks(document.get()), QString());
        void *catalog = ZoEngineTesting_Lookup(document.get(), "Root");
        void *root = ZoEngineTesting_Lookup(document.get(), "Root/Outlines");
        // The catalog must hold a reference to the new root, not the dictionary itself, because
        // the items point back to it as their parent.
        QCOMPARE(objectText(catalog, "Outlines"), reference(root));
        QCOMPARE(objectText(root, "Type"), QStringLiteral("/Outlines"));
        // The new item is an indirect object of its own with only its title and links.
        QVERIFY(ZoEngineTesting_ObjectNumber(item) > 0);
        QCOMPARE(objectText(item, "Count"), QString());
        // A top-level item reports no parent: the root is not handed out as a bookmark. The child
        // inserted below it shows the other case.
        QVERIFY(!FPDFBookmark_GetParent(document.get(), item));

        FPDF_BOOKMARK child = insert(document.get(), QStringLiteral("Child"), item);
        QCOMPARE(FPDFBookmark_GetParent(document.get(), child), item);
    }

    void failedInsertLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("outline");
        // Here the insert first needs a root, so undoing it has to remove two things, the item and
        // the root.
        QTest::newRow("without outline") << QString();
        QTest::newRow("with outline") << QStringLiteral("*:2{A:1{B}}");
    }

    // A sibling that is not a child of the parent (here a stray dictionary outside the
    // outline) makes the link fail; neither the item nor a root made for it stays.
    void failedInsertLeavesNothingBehind()
    {
        QFETCH(QString, outline);

        // The second argument adds an entry to the catalog; the stray dictionary is reachable by
        // path but is not part of the outline.
        MemoryDocument document = loadMemory(ZoOutlineFixture::document(outline, "/Stray << /Title (S) >>"));
        QVERIFY(document.get());
        auto *straySibling = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Stray"));
        QVERIFY(straySibling);
        // Taken before the insert. An equal count afterwards shows that no new object remains, not
        // even an unlinked one that the dump could not show.
        const int objects = ZoEngineTesting_CountObjects(document.get());
        QVERIFY(!insert(document.get(), QStringLiteral("X"), nullptr, straySibling));
        QCOMPARE(ZoEngineTesting_CountObjects(document.get()), objects);
        QCOMPARE(dump(document.get()), outline);
        void *catalog = ZoEngineTesting_Lookup(document.get(), "Root");
        // The catalog must have an Outlines entry after the failure exactly if it had one before.
        QCOMPARE(objectText(catalog, "Outlines").isEmpty(), outline.isEmpty());
    }

    void inconsistentParentIsNotRepaired()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        // Root and item refer to each other, so the number of the root is reserved before its
        // contents can be written.
        const int root = builder.reserveObject();
        const int item = builder.addObject("<< /Title (A) /Parent " + ZoTestPdfBuilder::ref(root) + " >>");
        // The root has First but no Last, so an append finds no item to link to. The insert is
        // refused instead of searching for the end along Next.
        builder.setObject(root, "<< /Type /Outlines /First " + ZoTestPdfBuilder::ref(item) + " /Count 1 >>");
        builder.setCatalogEntries("/Outlines " + ZoTestPdfBuilder::ref(root));
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(!insert(document.get(), QStringLiteral("X"), nullptr));
        QCOMPARE(dump(document.get()), QStringLiteral("*:1{A}"));
    }

    // The edited outline written by MuPDF's own writer reads back the same through our
    // readers, through MuPDF's outline loader and through mutool.
    void survivesSaveAndReopen()
    {
        MemoryDocument document = loadMemory(ZoOutlineFixture::document(QStringLiteral("*:2{A,B}")));
        QVERIFY(document.get());
        FPDF_BOOKMARK a = find(document.get(), QStringLiteral("A"));
        FPDF_BOOKMARK b = find(document.get(), QStringLiteral("B"));
        // From here to the delete of F the tree develops as follows: A gets D and C, with D placed
        // before C; B gets E, and E gets F; B is closed; C moves to the top level before A; F
        // goes, which leaves E with Count 0.
        FPDF_BOOKMARK c = insert(document.get(), QStringLiteral("C"), a);
        insert(document.get(), QStringLiteral("D"), a, c, 0);
        FPDF_BOOKMARK e = insert(document.get(), QStringLiteral("E"), b);
        insert(document.get(), QStringLiteral("F"), e);
        FPDFBookmark_SetOpen(document.get(), b, 0);
        QVERIFY(FPDFBookmark_Move(document.get(), c, nullptr, a, 0));
        QVERIFY(FPDFBookmark_Delete(document.get(), find(document.get(), QStringLiteral("F"))));
        // The root counts C, A, D and B. E is hidden in the closed B, which therefore has -1.
        const QString expected = QStringLiteral("*:4{C,A:1{D},B:-1{E:0}}");
        QCOMPARE(dump(document.get()), expected);

        // Declared before the reopened document, so that document is destroyed first and the
        // folder is removed after it.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("outline.pdf"));
        QVERIFY(ZoEngineTesting_SaveAs(document.get(), path.toUtf8().constData()));
        DocumentPtr reopened(FPDF_LoadDocument(path.toUtf8().constData(), nullptr));
        QVERIFY(reopened);
        QCOMPARE(dump(reopened.get()), expected);
        QCOMPARE(checkLinks(reopened.get()), QString());
        // MuPDF reports the leaves C, D and E as closed, whereas FPDFBookmark_IsOpen takes an item
        // without Count as open. The two views agree only for items that have children.
        QCOMPARE(mupdfOutline(reopened.get()), QStringLiteral("C|0|closed\nA|0|open\n  D|0|closed\nB|0|closed\n  E|0|closed\n"));

        QByteArray shown;
        // An independent reader of the saved file. The test needs a mutool that can be started,
        // and a result other than 0 fails it.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("mutool"), {QStringLiteral("show"), path, QStringLiteral("outline")},
                                    &shown),
                 0);
        // mutool marks an open item with children "-", a closed one "+", a leaf "|"; one tab
        // per level.
        const QStringList lines = QString::fromUtf8(shown).split('\n', Qt::SkipEmptyParts);
        QStringList marks;
        // Rebuilds each line as mark, depth and title. The tabs before the first quote, less one,
        // give the depth: D has two tabs, which makes one ">" and the entry "|>D".
        for (const QString &line : lines)
            marks.append(line.section('\t', 0, 0) + QString(line.section('"', 0, 0).count('\t') - 1, '>') +
                         line.section('"', 1, 1));
        QCOMPARE(marks, QStringList({"|C", "-A", "|>D", "+B", "|>E"}));
    }

    void cyclicOutlines_data()
    {
        QTest::addColumn<QByteArray>("itemA");
        QTest::addColumn<QByteArray>("itemB");
        QTest::addColumn<QString>("readBack");

        // Object numbers: root 4, A 5, B 6, page 3.
        QTest::newRow("Next leads back") << QByteArray("/Next 6 0 R") << QByteArray("/Prev 5 0 R /Next 5 0 R")
                                         << "*:2{A,B}";
        // B is still the Last of the root, but it cannot be reached along Next, so the walk shows
        // A alone.
        QTest::newRow("Next names itself") << QByteArray("/Next 5 0 R") << QByteArray("/Prev 5 0 R") << "*:2{A}";
        // The root turns up as a child of A, without a title and with its own Count 2, and the
        // walk goes no deeper there.
        QTest::newRow("First names an ancestor") << QByteArray("/Next 6 0 R /First 4 0 R /Last 4 0 R /Count 1")
                                                 << QByteArray("/Prev 5 0 R") << "*:2{A:1{:2!},B}";
        // An item that is its own first child is read as having no children, although its Count
        // says 1.
        QTest::newRow("First names itself") << QByteArray("/Next 6 0 R /First 5 0 R /Last 5 0 R /Count 1")
                                            << QByteArray("/Prev 5 0 R") << "*:2{A:1,B}";
    }

    // Counting, linking and moving over outlines whose links form cycles ends, and the
    // readers let a caller with a visited set walk them.
    void cyclicOutlines()
    {
        QFETCH(QByteArray, itemA);
        QFETCH(QByteArray, itemB);
        QFETCH(QString, readBack);

        ZoTestPdfBuilder builder;
        const int page = builder.addPage();
        // The objects below use fixed numbers, which holds only if the page is the last one the
        // builder has numbered.
        QCOMPARE(page, 3);
        builder.setObject(4, "<< /Type /Outlines /First 5 0 R /Last 6 0 R /Count 2 >>");
        builder.setObject(5, "<< /Title (A) /Parent 4 0 R " + itemA + " >>");
        builder.setObject(6, "<< /Title (B) /Parent 4 0 R " + itemB + " >>");
        builder.setCatalogEntries("/Outlines 4 0 R");
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        QCOMPARE(dump(document.get()), readBack);

        // Fetched by path, so the handles do not depend on a walk over the damaged links.
        auto *a = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Outlines/First"));
        auto *b = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Outlines/Last"));
        // Only this insert has to succeed. The calls after it must come to an end, whatever they
        // return; a loop without end would show as a test that hangs.
        QVERIFY(insert(document.get(), QStringLiteral("X"), nullptr));
        insert(document.get(), QStringLiteral("Y"), a);
        FPDFBookmark_SetOpen(document.get(), a, 0);
        FPDFBookmark_SetOpen(document.get(), a, 1);
        FPDFBookmark_Move(document.get(), b, a, nullptr, 1);
        FPDFBookmark_Delete(document.get(), a);
        // The outline can still be walked after all the edits, and this walk must end as well.
        QVERIFY(!dump(document.get()).isEmpty());
    }

    // Parents that name each other (no root on the way up) end the upward count.
    void cyclicParents()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        builder.setObject(4, "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>");
        // The root lists A as its child, but A names B as parent and B names A. Going up from A
        // therefore never arrives at the root, object 4.
        builder.setObject(5, "<< /Title (A) /Parent 6 0 R >>");
        builder.setObject(6, "<< /Title (B) /Parent 5 0 R /First 5 0 R /Last 5 0 R >>");
        builder.setCatalogEntries("/Outlines 4 0 R");
        MemoryDocument document = loadMemory(builder.build());
        auto *a = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Outlines/First"));
        // An insert below A starts the count upwards and so enters the loop of parents; closing
        // and deleting A do so again.
        QVERIFY(insert(document.get(), QStringLiteral("X"), a));
        FPDFBookmark_SetOpen(document.get(), a, 0);
        QVERIFY(FPDFBookmark_Delete(document.get(), a));
        // A is already deleted and is named as its own new parent, so the move has to fail.
        QVERIFY(!FPDFBookmark_Move(document.get(), a, a, nullptr, 1));
    }

    void openState_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<int>("open");

        // Only a negative Count closes an item. A missing or zero Count, and one that is not a
        // number, all read as open.
        QTest::newRow("no Count") << QByteArray() << 1;
        QTest::newRow("Count 0") << QByteArray("/Count 0") << 1;
        QTest::newRow("Count 2") << QByteArray("/Count 2") << 1;
        QTest::newRow("Count -1") << QByteArray("/Count -1") << 0;
        QTest::newRow("Count not a number") << QByteArray("/Count (x)") << 1;
    }

    void openState()
    {
        QFETCH(QByteArray, entries);
        QFETCH(int, open);

        // The item is a bare dictionary in an array of the catalog: the reader needs only the item
        // itself, no outline around it.
        MemoryDocument document = loadMemory(documentWithCatalog("/Items [<< /Title (A) " + entries + " >>]"));
        auto *item = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/0"));
        QVERIFY(item);
        QCOMPARE(FPDFBookmark_IsOpen(item), open);
    }

    void titles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("readBack");

        QTest::newRow("ASCII") << "Chapter 1" << "Chapter 1";
        QTest::newRow("Latin-1") << QString::fromUtf8("Kapitel \xc3\xbc\xc3\x9f") << QString::fromUtf8("Kapitel \xc3\xbc\xc3\x9f");
        // The last character lies outside the basic plane and takes two UTF-16 units, so this
        // title has 6 units and its size in titles() is 14 bytes.
        QTest::newRow("outside PDFDocEncoding") << QString::fromUtf8("\xce\xa9 \xe2\x82\xac \xf0\x9f\x93\x96")
                                                << QString::fromUtf8("\xce\xa9 \xe2\x82\xac \xf0\x9f\x93\x96");
        // Line feed and tab each become one space on reading, so the length stays the same.
        QTest::newRow("control characters shown as spaces") << "one\ntwo\tthree" << "one two three";
        QTest::newRow("empty") << "" << "";
    }

    void titles()
    {
        QFETCH(QString, title);
        QFETCH(QString, readBack);

        MemoryDocument document = loadMemory(ZoOutlineFixture::document(QStringLiteral("*:1{A}")));
        FPDF_BOOKMARK item = find(document.get(), QStringLiteral("A"));
        const QByteArray text = toUtf16Le(title);
        FPDFBookmark_SetTitle(item, reinterpret_cast<FPDF_WIDESTRING>(text.constData()),
                              static_cast<unsigned long>(text.size()));
        QCOMPARE(ZoOutlineFixture::title(item), readBack);
        // The size is in bytes and includes the terminator: the 9 characters of "Chapter 1" give
        // 20.
        QCOMPARE(FPDFBookmark_GetTitle(item, nullptr, 0), static_cast<unsigned long>(2 * readBack.size() + 2));
    }

    void titleBuffer()
    {
        MemoryDocument document = loadMemory(documentWithCatalog("/Items [<< /Title (Ab) >> << >>]"));
        auto *item = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/0"));
        // Two bytes longer than the title needs, so the filler at the end also shows a write past
        // the 6 bytes.
        QByteArray buffer(8, '\x55');
        // With 5 bytes for a title of 6 the call reports the needed size and leaves the buffer
        // alone.
        QCOMPARE(FPDFBookmark_GetTitle(item, buffer.data(), 5), 6ul);
        QCOMPARE(buffer, QByteArray(8, '\x55'));
        QCOMPARE(FPDFBookmark_GetTitle(item, buffer.data(), 6), 6ul);
        QCOMPARE(buffer, QByteArray("A\0b\0\0\0\x55\x55", 8));
        auto *untitled = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/1"));
        // An item without a Title has an empty title, 2 bytes for the terminator, while a null
        // item gives 0.
        QCOMPARE(FPDFBookmark_GetTitle(untitled, nullptr, 0), 2ul);
        QCOMPARE(FPDFBookmark_GetTitle(nullptr, nullptr, 0), 0ul);
    }

    void colours_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QVector<float>>("rgb");

        QTest::newRow("absent") << QByteArray() << QVector<float>{0, 0, 0};
        QTest::newRow("three numbers") << QByteArray("/C [1 0.5 0.25]") << QVector<float>{1, 0.5f, 0.25f};
        // Components missing from a short array are read as 0.
        QTest::newRow("one short") << QByteArray("/C [0.5 1]") << QVector<float>{0.5f, 1, 0};
        QTest::newRow("not an array") << QByteArray("/C 1") << QVector<float>{0, 0, 0};
    }

    void colours()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QVector<float>, rgb);

        MemoryDocument document = loadMemory(documentWithCatalog("/Items [<< /Title (A) " + entries + " >>]"));
        auto *item = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/0"));
        // -1 is not a valid component, so one that the call did not write would stand out.
        float red = -1, green = -1, blue = -1;
        // Succeeds without a C entry as well and then gives black, so success does not tell
        // whether the item has a colour of its own.
        QVERIFY(FPDFBookmark_GetColor(item, &red, &green, &blue));
        QCOMPARE(QVector<float>({red, green, blue}), rgb);
        QVERIFY(!FPDFBookmark_GetColor(item, &red, nullptr, &blue));
        QVERIFY(!FPDFBookmark_GetColor(nullptr, &red, &green, &blue));
    }

    void setColourAndStyle()
    {
        MemoryDocument document = loadMemory(documentWithCatalog("/Items [<< /Title (A) /C [0 0 1] >>]"));
        auto *item = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/0"));
        FPDFBookmark_SetColor(item, 0.5f, 0.25f, 1);
        QCOMPARE(objectText(item, "C"), QStringLiteral("[.5 .25 1]"));
        QCOMPARE(FPDFBookmark_GetStyle(item), 0);
        // Only the two lowest bits, italic and bold in the PDF format, are kept: 7 is stored as 3,
        // and the 4 set below leaves 0.
        FPDFBookmark_SetStyle(item, 7);
        QCOMPARE(objectText(item, "F"), QStringLiteral("3"));
        QCOMPARE(FPDFBookmark_GetStyle(item), 3);
        FPDFBookmark_SetStyle(item, 4);
        QCOMPARE(FPDFBookmark_GetStyle(item), 0);
    }

    void targets_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("namedDest");

        QTest::newRow("none") << QByteArray() << ZOPDF_TARGET_NONE << QString();
        QTest::newRow("explicit") << QByteArray("/Dest [PAGE /Fit]") << ZOPDF_TARGET_EXPLICIT_DEST << QString();
        QTest::newRow("name") << QByteArray("/Dest /chapter1") << ZOPDF_TARGET_NAMED_DEST << "chapter1";
        // The bytes FEFF mark UTF-16, and 03A9 is the one character expected back.
        QTest::newRow("string") << QByteArray("/Dest <FEFF03A9>") << ZOPDF_TARGET_NAMED_DEST
                                << QString(QChar(0x03A9));
        // A Dest that is neither a name nor a string is classed as explicit without a look at its
        // contents, so the type does not promise a usable array.
        QTest::newRow("any other Dest object") << QByteArray("/Dest 12") << ZOPDF_TARGET_EXPLICIT_DEST << QString();
        QTest::newRow("action") << QByteArray("/A << /S /URI /URI (x) >>") << ZOPDF_TARGET_ACTION << QString();
        // With both entries present Dest decides, and the action is not reported.
        QTest::newRow("Dest wins over A") << QByteArray("/Dest (d) /A << /S /URI >>") << ZOPDF_TARGET_NAMED_DEST
                                          << "d";
        QTest::newRow("A that is no dictionary") << QByteArray("/A 3") << ZOPDF_TARGET_NONE << QString();
    }

    void targets()
    {
        QFETCH(QByteArray, entries);
        QFETCH(int, type);
        QFETCH(QString, namedDest);

        MemoryDocument document = loadMemory(documentWithCatalog("/Items [<< /Title (A) " + entries + " >>]"));
        auto *item = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/0"));
        QCOMPARE(FPDFBookmark_GetTargetType(item), type);
        const unsigned long needed = FPDFBookmark_GetNamedDest(item, nullptr, 0);
        // A null name in the row means that no name is expected, and the size must be 0. An empty
        // name would still have 2 bytes for its terminator.
        if (namedDest.isNull()) {
            QCOMPARE(needed, 0ul);
            return;
        }
        QByteArray buffer(static_cast<int>(needed), '\0');
        QCOMPARE(FPDFBookmark_GetNamedDest(item, buffer.data(), needed), needed);
        // The last two bytes are the terminator and are cut off before the comparison.
        QCOMPARE(fromUtf16Le(buffer.left(buffer.size() - 2)), namedDest);
    }

    // The target setters write exactly `Dest` or `A` and leave the other keys alone.
    void targetSetters()
    {
        // Starts with both Dest and A, so each setter must also remove the entry it does not
        // write. F and Title are there to show that other keys stay.
        MemoryDocument document =
            loadMemory(documentWithCatalog("/Items [<< /Title (A) /Dest [PAGE /Fit] /A << /S /URI >> /F 1 >>]"));
        auto *item = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/0"));

        // The length is 7 bytes. In the stored name "#" is escaped as #23 and the blank as #20, so
        // "sec#2 x" turns into "sec#232#20x".
        QVERIFY(FPDFBookmark_SetNamedDest(item, "sec#2 x", 7));
        QCOMPARE(objectText(item, nullptr), QStringLiteral("<</Title(A)/Dest/sec#232#20x/F 1>>"));
        // An empty or null name is refused before anything is removed; the earlier Dest is still
        // there.
        QVERIFY(!FPDFBookmark_SetNamedDest(item, "", 0));
        QVERIFY(!FPDFBookmark_SetNamedDest(item, nullptr, 3));
        QCOMPARE(objectText(item, "Dest"), QStringLiteral("/sec#232#20x"));

        // Creates an action with nothing but its Type and drops Dest; the caller has to fill in
        // the rest.
        QVERIFY(FPDFBookmark_CreateAction(item));
        QCOMPARE(objectText(item, nullptr), QStringLiteral("<</Title(A)/F 1/A<</Type/Action>>>>"));
        QVERIFY(FPDFBookmark_GetAction(item));
        QCOMPARE(objectText(FPDFBookmark_GetAction(item), nullptr), QStringLiteral("<</Type/Action>>"));

        // The middle coordinate is marked as not given and is written as null; its 0 in values is
        // not used.
        const int hasValue[3] = {1, 0, 1};
        const float values[3] = {72, 0, 1.5f};
        QVERIFY(FPDFBookmark_SetExplicitDest(document.get(), item, 0, PDFDEST_VIEW_XYZ, 3, hasValue, values));
        QCOMPARE(objectText(item, nullptr), QStringLiteral("<</Title(A)/F 1/Dest[3 0 R/XYZ 72 null 1.5]>>"));

        // A rejected destination leaves an empty array, as the old one was already replaced.
        QVERIFY(!FPDFBookmark_SetExplicitDest(document.get(), item, 0, PDFDEST_VIEW_FITR, 3, hasValue, values));
        QCOMPARE(objectText(item, "Dest"), QStringLiteral("[]"));
        QVERIFY(!FPDFBookmark_SetExplicitDest(nullptr, item, 0, PDFDEST_VIEW_FIT, 0, hasValue, values));
        QCOMPARE(objectText(item, "Dest"), QStringLiteral("[]"));

        // Removes the target whatever its state, here the empty array left by the rejected
        // destination.
        QVERIFY(FPDFBookmark_ClearTarget(item));
        QCOMPARE(objectText(item, nullptr), QStringLiteral("<</Title(A)/F 1>>"));
    }

    void actionBackup()
    {
        // The item already has a backup, so the call also shows that a new backup replaces an
        // older one.
        MemoryDocument document = loadMemory(documentWithCatalog(
            "/Items [<< /Title (A) /A 9 0 R /ZO_PDF_BKP_A << /S /Old >> >> << /Title (B) >>]"));
        // Object 9 does not exist in the fixture; the reference moves unchanged all the same.
        auto *item = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/0"));
        // The action is moved, not copied: A is gone afterwards, and its reference stands under
        // the backup key.
        QVERIFY(FPDFBookmark_BackUpAction(item));
        QCOMPARE(objectText(item, nullptr), QStringLiteral("<</Title(A)/ZO_PDF_BKP_A 9 0 R>>"));
        QVERIFY(FPDFBookmark_RemoveActionBackup(item));
        QCOMPARE(objectText(item, nullptr), QStringLiteral("<</Title(A)>>"));

        auto *withoutAction = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/1"));
        // An item without an action counts as success, and no empty backup entry is written.
        QVERIFY(FPDFBookmark_BackUpAction(withoutAction));
        QCOMPARE(objectText(withoutAction, nullptr), QStringLiteral("<</Title(B)>>"));
    }

    // The target setters serve link annotations too; pages loaded before must see the edit.
    void linkTargetEditsReachLoadedPages()
    {
        ZoTestPdfBuilder builder;
        const int link = builder.addObject("<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest /a >>");
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(link) + "]");
        builder.setCatalogEntries("/Items [<< /Title (A) >>]");
        MemoryDocument document = loadMemory(builder.build());
        auto *annotation = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Pages/Kids/0/Annots/0"));
        auto *item = static_cast<FPDF_BOOKMARK>(ZoEngineTesting_Lookup(document.get(), "Root/Items/0"));
        QVERIFY(annotation);

        unsigned long generation = ZoEngineTesting_Generation(document.get());
        QVERIFY(FPDFBookmark_SetNamedDest(item, "b", 1));
        // The item in the catalog is not on a page, so editing it must leave the generation
        // unchanged; editing the annotation raises it.
        QCOMPARE(ZoEngineTesting_Generation(document.get()), generation);
        QVERIFY(FPDFBookmark_SetNamedDest(annotation, "b", 1));
        QVERIFY(ZoEngineTesting_Generation(document.get()) > generation);
        // Read again, so that clearing the target has to raise the number by itself.
        generation = ZoEngineTesting_Generation(document.get());
        QVERIFY(FPDFBookmark_ClearTarget(annotation));
        QVERIFY(ZoEngineTesting_Generation(document.get()) > generation);
    }

    void nullArguments()
    {
        MemoryDocument document = loadMemory(ZoOutlineFixture::document(QStringLiteral("*:1{A}")));
        FPDF_BOOKMARK item = find(document.get(), QStringLiteral("A"));
        const QByteArray text = toUtf16Le(QStringLiteral("X"));
        // Valid text for one character, so that each failing call below fails for the argument it
        // tests and not for the title.
        const auto *title = reinterpret_cast<FPDF_WIDESTRING>(text.constData());
        QVERIFY(!FPDFBookmark_Insert(nullptr, title, 2, nullptr, nullptr, 1));
        QVERIFY(!FPDFBookmark_Insert(document.get(), nullptr, 2, nullptr, nullptr, 1));
        // An insert refuses a title of length 0, although FPDFBookmark_SetTitle accepts an empty
        // one in titles().
        QVERIFY(!FPDFBookmark_Insert(document.get(), title, 0, nullptr, nullptr, 1));
        QVERIFY(!FPDFBookmark_Delete(document.get(), nullptr));
        QVERIFY(!FPDFBookmark_Delete(nullptr, item));
        QVERIFY(!FPDFBookmark_Move(document.get(), nullptr, nullptr, nullptr, 1));
        QVERIFY(!FPDFBookmark_GetParent(document.get(), nullptr));
        // A null item counts as open, in line with an item that has no Count.
        QVERIFY(FPDFBookmark_IsOpen(nullptr));
        QCOMPARE(FPDFBookmark_GetStyle(nullptr), 0);
        QCOMPARE(FPDFBookmark_GetTargetType(nullptr), 0);
        QVERIFY(!FPDFBookmark_ClearTarget(nullptr));
        QVERIFY(!FPDFBookmark_CreateAction(nullptr));
        QVERIFY(!FPDFBookmark_BackUpAction(nullptr));
        QVERIFY(!FPDFBookmark_RemoveActionBackup(nullptr));
        // These four return no result that is checked. They must tolerate the null argument, and
        // the dump below proves that the outline did not change.
        FPDFBookmark_SetOpen(nullptr, item, 0);
        FPDFBookmark_SetTitle(nullptr, title, 2);
        FPDFBookmark_SetColor(nullptr, 1, 1, 1);
        FPDFBookmark_SetStyle(nullptr, 1);
        QCOMPARE(dump(document.get()), QStringLiteral("*:1{A}"));
        // A deleted (unlinked) item has no parent any more.
        QVERIFY(FPDFBookmark_Delete(document.get(), item));
        // The handle can still be passed after the first delete, but the item is no longer linked
        // to a parent, so there is nothing to remove it from.
        QVERIFY(!FPDFBookmark_Delete(document.get(), item));
    }
};

QTEST_GUILESS_MAIN(TstBookmarkEdit)
#include "tst_bookmarkedit.moc"

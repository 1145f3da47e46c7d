// The whole engine interface run over damaged files: truncated, garbage, broken
// cross-reference tables, cyclic page trees, name trees and parent chains, bad streams and
// absurd numbers. Every call must return (a failure value is fine) without crashing,
// hanging or touching memory it does not own; the sanitizer build runs this suite too.
#include "engine/fpdf_doc.h"
#include "engine/fpdf_ext.h"
#include "engine/fpdf_formfill.h"
#include "engine/fpdf_save.h"
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zopages.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine/enginewriter.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace ZoEngineTest;

namespace {

// Several rows below are cut or patched out of these bytes by searching for literal text ("xref",
// "startxref", "1 0 obj", "/Size ", "/Type /Catalog"), so a change to what is built here must keep
// those strings findable.
QByteArray healthy()
{
    ZoTestPdfBuilder builder;
    const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    builder.addPage("/MediaBox [0 0 200 100] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) + " >> >>",
                    "BT /F1 12 Tf 10 50 Td (Hello) Tj ET 1 0 0 rg 0 0 20 20 re f");
    builder.addPage("/MediaBox [0 0 300 100] /Rotate 90");
    builder.setCatalogEntries("/Names << /Dests << /Names [(a) [3 0 R /Fit]] >> >>");
    builder.setInfo("/Title (Healthy)");
    return builder.build();
}

// A linear congruential generator: the same seed yields the same bytes on each run, so a failing
// row can be repeated. The unsigned 32-bit product wraps around, which is well defined. The shift
// drops the low bits, which vary least in such generators. With seed 1 the first state is
// 1103527590 and the first byte 0x83.
QByteArray pseudoRandom(int p_size, quint32 p_seed)
{
    QByteArray bytes(p_size, '\0');
    for (char &byte : bytes) {
        p_seed = p_seed * 1103515245u + 12345u;
        byte = static_cast<char>(p_seed >> 23);
    }
    return bytes;
}

// Object 2 is the root of the page tree, so the text given here replaces the tree the builder
// would write. Object 3 is written only when its text is not empty.
QByteArray withPages(const QByteArray &p_pageTree, const QByteArray &p_extraObjects = QByteArray())
{
    ZoTestPdfBuilder builder;
    builder.setObject(2, p_pageTree);
    if (!p_extraObjects.isEmpty())
        builder.setObject(3, p_extraObjects);
    return builder.build();
}

QByteArray pageWith(const QByteArray &p_entries, const QByteArray &p_content = QByteArray())
{
    ZoTestPdfBuilder builder;
    builder.addPage(p_entries, p_content);
    return builder.build();
}

// A page whose entries refer to the stream object where they say "@" (which also stands
// for the stream's own number inside the stream object).
QByteArray pageWithStream(const QByteArray &p_streamObject, const QByteArray &p_pageEntries,
                          const QByteArray &p_content = QByteArray())
{
    // The number is reserved before the object has content, so that the stream's own text can
    // refer to it; a form that draws itself needs this. Each "@" is replaced, bytes of the stream
    // data included.
    ZoTestPdfBuilder builder;
    const int stream = builder.reserveObject();
    const QByteArray reference = ZoTestPdfBuilder::ref(stream);
    builder.setObject(stream, QByteArray(p_streamObject).replace("@", reference));
    builder.addPage(QByteArray(p_pageEntries).replace("@", reference), p_content);
    return builder.build();
}

// The value-initialised structure has all fields zero, so nothing the engine derives from this
// time differs between runs.
FPDF_SYSTEMTIME noTime(FPDF_FORMFILLINFO *)
{
    return FPDF_SYSTEMTIME();
}

// Every reading, drawing, editing and saving call once over the document; nothing may
// crash. Returns how many pages were drawn.
int exercise(FPDF_DOCUMENT p_document)
{
    FPDF_DocumentHasValidCrossReferenceTable(p_document);
    FPDF_GetDocPermissions(p_document);
    FPDF_GetFormType(p_document);
    metaText(p_document, "Title");
    metaText(p_document, "Creator");
    // A damaged tree may report a huge count, hence the limit of 20 in the loop. The length goes
    // in by address and may come back changed, so it is set again for each entry.
    const unsigned long destCount = FPDF_CountNamedDests(p_document);
    for (unsigned long index = 0; index < destCount && index < 20; ++index) {
        char buffer[64];
        long length = sizeof(buffer);
        FPDF_GetNamedDest(p_document, static_cast<int>(index), buffer, &length);
    }
    FPDF_GetNamedDestByName(p_document, "a");

    // Zeroing the structure leaves the callbacks not set here null. The engine keeps the pointer,
    // so the structure has to outlive the form handle, which is closed further down in this
    // function.
    FPDF_FORMFILLINFO info = {};
    info.version = 2;
    info.FFI_GetLocalTime = noTime;
    FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(p_document, &info);

    int drawn = 0;
    // The limit keeps a file claiming 2147483647 pages from looping that long. The loop runs from
    // -1 to the count inclusive to try both invalid ends: two pages give -1, 0, 1 and 2, of which
    // two can load. At the limit, index 8 may be a real ninth page.
    const int count = qMin(FPDF_GetPageCount(p_document), 8);
    for (int index = -1; index <= count; ++index) {
        double width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
        int rotation = 0;
        FPDF_GetPageSizeByIndex(p_document, index, &width, &height);
        FPDF_GetPageRotationByIndex(p_document, index, &rotation);
        FPDF_GetPageBoundingBoxByIndex(p_document, index, &left, &top, &right, &bottom);

        // The size, rotation and box calls above also run for an index that has no page; from here
        // on a loaded page is needed. The page closes at the end of each turn, before the form
        // environment is left.
        PagePtr page(FPDF_LoadPage(p_document, index));
        if (!page)
            continue;
        FPDF_GetPageWidth(page.get());
        FPDF_GetPageHeight(page.get());
        FS_RECTF box;
        FPDF_GetPageBoundingBox(page.get(), &box);
        FPDFPage_QueryRotation(page.get(), &rotation);
        // A null buffer with stride 0 makes the library allocate the pixels itself. BGRA starts
        // from white at alpha 0x40, about a quarter opaque, so drawing also has to blend over a
        // translucent background; the other formats start opaque.
        for (int format : {FPDFBitmap_Gray, FPDFBitmap_BGR, FPDFBitmap_BGRx, FPDFBitmap_BGRA, FPDFBitmap_BGRA_Premul}) {
            FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(48, 40, format, nullptr, 0);
            FPDFBitmap_FillRect(bitmap, 0, 0, 48, 40, format == FPDFBitmap_BGRA ? 0x40FFFFFF : 0xFFFFFFFF);
            // The turn is both the rotation and the choice of flags: 0 has none, 1 annotations, 2
            // printing, 3 annotations with grey and reversed byte order. The area runs from (-4,
            // -3) to (52, 44) and so overhangs the 48 by 40 bitmap on all four sides, which forces
            // clipping.
            for (int turn = 0; turn < 4; ++turn) {
                const int flags = (turn & 1 ? FPDF_ANNOT : 0) | (turn == 2 ? FPDF_PRINTING : 0) |
                                  (turn == 3 ? FPDF_GRAYSCALE | FPDF_REVERSE_BYTE_ORDER : 0);
                FPDF_RenderPageBitmap(bitmap, page.get(), -4, -3, 56, 47, turn, flags);
                FPDF_FFLDraw(form, bitmap, page.get(), -4, -3, 56, 47, turn, flags);
            }
            FPDFBitmap_Destroy(bitmap);
        }
        ++drawn;
    }
    // The form environment goes before the document is saved and its pages are moved or deleted,
    // so it never sees those edits.
    FPDFDOC_ExitFormFillEnvironment(form);

    // Save, edit, save again: each may fail on a damaged file, none may crash.
    const QByteArray saved = saveToBytes(p_document);
    if (!saved.isEmpty()) {
        MemoryDocument reread = loadMemory(saved);
        if (reread.get())
            FPDF_GetPageCount(reread.get());
    }
    // The count is taken before the insertion, so once a page is added at 0 it is the index of the
    // last page. Two pages become three, and the moves are 0 to 2, then 1 to 0. With no pages both
    // moves are 0 to 0.
    const int pages = FPDF_GetPageCount(p_document);
    PagePtr fresh(FPDFPage_New(p_document, 0, 100, 100));
    FPDF_ZoMovePage(p_document, 0, pages);
    FPDF_ZoMovePage(p_document, pages > 0 ? pages - 1 : 0, 0);
    FPDF_ZoDeletePage(p_document, 1);
    // The new page's handle is drawn after the moves and the deletion, so it has to survive a
    // change in the page order while open.
    if (fresh) {
        FPDF_BITMAP bitmap = FPDFBitmap_Create(20, 20, 1);
        FPDF_RenderPageBitmap(bitmap, fresh.get(), 0, 0, 20, 20, 0, FPDF_ANNOT);
        FPDFBitmap_Destroy(bitmap);
    }
    // This second save covers the edited page tree, and takes the path that drops encryption.
    saveToBytes(p_document, FPDF_REMOVE_SECURITY);
    return drawn;
}

} // namespace

class TstDamagedInputs : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object goes. The rows share one file name in it,
    // each overwriting the last.
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        FPDF_InitLibrary();
    }

    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void wholeInterface_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Whether the file must open (damage the engine repairs or works around).
        QTest::addColumn<bool>("opens");

        const QByteArray good = healthy();
        QTest::newRow("healthy") << good << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("header only") << QByteArray("%PDF-1.7\n") << false;
        QTest::newRow("truncated to the header") << good.left(20) << false;
        QTest::newRow("truncated in the middle") << good.left(good.size() / 2) << false;
        // The first "xref" is the table's own keyword, since "startxref" comes after the table.
        // The objects before it are whole, so the engine can rebuild the table by scanning for
        // them.
        QTest::newRow("truncated before the trailer") << good.left(good.indexOf("xref")) << true;
        QTest::newRow("truncated by one byte") << good.left(good.size() - 1) << true;
        QTest::newRow("garbage") << pseudoRandom(4096, 1) << false;
        QTest::newRow("garbage after a header") << QByteArray("%PDF-1.4\n") + pseudoRandom(4096, 2) << false;
        QTest::newRow("good file with garbage appended") << good + pseudoRandom(2000, 3) << true;

        // The 37 spaces push everything from object 1 on by 37 bytes, while the table and the
        // startxref value keep the old offsets.
        QByteArray shifted = good;
        shifted.insert(good.indexOf("1 0 obj"), QByteArray(37, ' '));
        QTest::newRow("cross-reference offsets all wrong") << shifted << true;
        QByteArray noStart = good;
        // The misspelt keyword has the same length as the real one, so the offsets stay right and
        // just the pointer to the table is lost.
        noStart.replace("startxref", "startxrof");
        QTest::newRow("no startxref") << noStart << true;
        QByteArray badTable = good;
        // Adding 5 skips the keyword and its line break. What follows is overwritten with an entry
        // count of 9999999999, too large for 32 bits, and letters where digits belong.
        badTable.replace(good.indexOf("xref\n") + 5, 20, "0 9999999999\nxxxxxxx ");
        QTest::newRow("cross-reference table garbled") << badTable << true;
        QByteArray hugeSize = good;
        // The real number is pushed behind a new /Old key, which keeps the trailer a well-formed
        // dictionary with just its size wrong.
        hugeSize.replace("/Size ", "/Size 2147483640 /Old ");
        QTest::newRow("trailer Size absurd") << hugeSize << true;

        QTest::newRow("page tree lists itself")
            << withPages("<< /Type /Pages /Kids [2 0 R] /Count 1 >>") << true;
        // The loop takes two steps, 2 to 3 and back to 2, so a check that merely compares a node
        // with its own kids would miss it.
        QTest::newRow("page tree node lists its parent")
            << withPages("<< /Type /Pages /Kids [3 0 R] /Count 2 >>",
                         "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>")
            << true;
        QTest::newRow("page tree count absurd") << withPages("<< /Type /Pages /Kids [3 0 R] /Count 2147483647 >>",
                                                             "<< /Type /Page /Parent 2 0 R >>")
                                                << true;
        QTest::newRow("page tree count negative") << withPages("<< /Type /Pages /Kids [3 0 R] /Count -5 >>",
                                                               "<< /Type /Page /Parent 2 0 R >>")
                                                  << true;
        // Attributes a page lacks, such as its rotation, are looked up through /Parent, so here
        // the climb returns to the page itself. In the next row the loop starts one level higher,
        // at the root.
        QTest::newRow("page is its own parent") << withPages("<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                                             "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 50 50] >>")
                                                << true;
        QTest::newRow("root of the page tree has a looping parent")
            << withPages("<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] >>")
            << true;
        QTest::newRow("kids not an array") << withPages("<< /Type /Pages /Kids 3 0 R /Count 1 >>",
                                                        "<< /Type /Page /Parent 2 0 R >>")
                                           << true;
        // Object 9 does not exist. The document must open all the same, even though its one listed
        // page leads nowhere.
        QTest::newRow("kid missing") << withPages("<< /Type /Pages /Kids [9 0 R] /Count 1 >>") << true;

        {
            ZoTestPdfBuilder builder;
            builder.addPage();
            builder.setCatalogEntries("/Names << /Dests 5 0 R >>");
            // Node 5 lists itself and node 6, and 6 leads back to 5 while also holding a name, so
            // a walk meets both loops and a real entry.
            builder.setObject(5, "<< /Kids [5 0 R 6 0 R] >>");
            builder.setObject(6, "<< /Kids [5 0 R] /Names [(x) [3 0 R /Fit]] >>");
            QTest::newRow("name tree loops") << builder.build() << true;
        }

        QTest::newRow("content stream with bad compressed data")
            << pageWithStream("<< /Length 40 /Filter /FlateDecode >>\nstream\n" + pseudoRandom(40, 4) + "\nendstream",
                              "/MediaBox [0 0 100 100] /Contents @")
            << true;
        // The drawing operators take 15 bytes, so the stream's end has to be found from the
        // endstream keyword and not from the stated length.
        QTest::newRow("content stream length past the end")
            << pageWithStream("<< /Length 999999 >>\nstream\n0 0 m 10 10 l S\nendstream", "/MediaBox [0 0 100 100] /Contents @")
            << true;
        QTest::newRow("content stream length negative")
            << pageWithStream("<< /Length -20 >>\nstream\n0 0 m 10 10 l S\nendstream", "/MediaBox [0 0 100 100] /Contents @")
            << true;
        QTest::newRow("content stream with an unknown filter")
            << pageWithStream("<< /Length 5 /Filter /NoSuchDecode >>\nstream\nabcde\nendstream",
                              "/MediaBox [0 0 100 100] /Contents @")
            << true;
        // There are five Q for three q, seven operands for cm, which takes six, and a second ET.
        // Hex digits contain no parenthesis, so the string opened at "(unclosed" runs to the end
        // of the content.
        QTest::newRow("content operators garbled")
            << pageWith("/MediaBox [0 0 100 100]", "q q q 1 2 3 4 5 6 7 cm ] } BT ET ET Q Q Q Q Q (unclosed " +
                                                        pseudoRandom(200, 5).toHex() + " Do Tf 9e999 9e999 re f")
            << true;
        // At three bytes a pixel the stated size needs 30000000000 bytes, past what 32 bits can
        // count, against ten present.
        QTest::newRow("image larger than its data")
            << pageWithStream("<< /Type /XObject /Subtype /Image /Width 100000 /Height 100000 /ColorSpace /DeviceRGB "
                              "/BitsPerComponent 8 /Length 10 >>\nstream\n0123456789\nendstream",
                              "/MediaBox [0 0 100 100] /Resources << /XObject << /Im @ >> >>", "q 100 0 0 100 0 0 cm /Im Do Q")
            << true;
        QTest::newRow("form drawing itself")
            << pageWithStream("<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Me @ >> >> "
                              "/Length 6 >>\nstream\n/Me Do\nendstream",
                              "/MediaBox [0 0 100 100] /Resources << /XObject << /Me @ >> >>", "/Me Do")
            << true;
        // The first annotation's appearance is a dictionary without a stream, the second has a
        // two-number rectangle and a number as its appearance, and the last two entries are no
        // dictionaries at all.
        QTest::newRow("annotation appearance broken")
            << pageWith("/MediaBox [0 0 100 100] /Annots [<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /F 4 "
                        "/AP << /N << /Length 3 >> >> >> << /Subtype /Widget /Rect [1 2] /AP 7 >> 12 (x)]")
            << true;
        // The width, 6e38, exceeds the largest float (about 3.4e38), the crop box has no area, and
        // the rotation is no multiple of 90.
        QTest::newRow("boxes absurd")
            << pageWith("/MediaBox [-3e38 -3e38 3e38 3e38] /CropBox [1 1 1 1] /Rotate 2147483647 /UserUnit 0.0",
                        "0 0 1 rg -1e30 -1e30 2e30 2e30 re f")
            << true;
        QTest::newRow("boxes tiny") << pageWith("/MediaBox [0 0 0.001 0.001]", "0 0 1 rg 0 0 1 1 re f") << true;
        // The bracket opened inside the catalog is never closed, so the object cannot be read as a
        // dictionary and the document has no root.
        QTest::newRow("catalog not a dictionary") << QByteArray(good).replace("/Type /Catalog", "/Type /Catalog /X [") << false;
        {
            ZoTestPdfBuilder builder;
            builder.addPage();
            builder.setTrailerEntries("/Encrypt << /Filter /Standard /V 9 /R 9 >>");
            QTest::newRow("encryption dictionary unusable") << builder.build() << false;
        }
    }

    // Each input opens or fails with a load error, and every call over it returns.
    void wholeInterface()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);

        MemoryDocument document = loadMemory(bytes);
        if (document.get()) {
            QCOMPARE(document.error, ulong(FPDF_ERR_SUCCESS));
            exercise(document.get());
        } else {
            // A wrong password or an unreadable file would be the wrong reason for these inputs,
            // so other error codes fail the row, with the code as its message.
            QVERIFY2(document.error == FPDF_ERR_FORMAT || document.error == FPDF_ERR_SECURITY,
                     qPrintable(QString::number(document.error)));
        }
        // A false does not demand a failure: such a row may open too, as long as the calls over it
        // return.
        if (opens)
            QVERIFY(document.get());

        // The same bytes from a file give the same outcome.
        const QString path = dir.filePath(QStringLiteral("input.pdf"));
        // The file is written from the untouched input, as exercise() has already edited the
        // document in memory. The handle opened from it closes at the end of the row, before the
        // next row writes to the same path.
        QVERIFY(ZoTest::writeFile(path, bytes));
        DocumentPtr fromFile(FPDF_LoadDocument(path.toUtf8().constData(), nullptr));
        QCOMPARE(fromFile != nullptr, document.get() != nullptr);
        if (fromFile)
            exercise(fromFile.get());
    }

    // A new document goes through the same calls.
    void newDocument()
    {
        DocumentPtr document(FPDF_CreateNewDocument());
        QVERIFY(document);
        exercise(document.get());
        // A new document has no pages, so exercise() inserts one at 0, and its deletion of index 1
        // finds nothing to remove.
        QVERIFY(FPDF_GetPageCount(document.get()) >= 1);
    }
};

QTEST_GUILESS_MAIN(TstDamagedInputs)
#include "tst_damagedinputs.moc"

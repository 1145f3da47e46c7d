// Damaged cross-reference entries: MuPDF repairs such a file while it is opened, so that
// the damage is reported at load and edits made afterwards reach the saved file; a repair
// that still comes after edits makes the save fail instead of writing a file without them.
#include "engine/fpdf_save.h"
#include "engine/fpdf_view.h"
#include "engine/testing/engine_testing.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine/enginewriter.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QtTest>

using namespace ZoEngineTest;

namespace {

// Object numbers of onePage(): 3 the content stream, 4 the page, 5 an object nothing
// refers to, 6 a second one.
constexpr int ContentNumber = 3;
constexpr int PageNumber = 4;
constexpr int UnreferencedNumber = 5;

QByteArray onePage()
{
    ZoTestPdfBuilder builder;
    builder.addPage("/MediaBox [0 0 612 792]", "0 0 1 rg 10 10 50 50 re f");
    builder.addObject("<< /Note (nothing refers to this) >>");
    builder.addObject("[1 2 3]");
    return builder.build();
}

QByteArray withEntry(int p_number, qint64 p_offset)
{
    return ZoTestPdfBuilder::withEntryOffset(onePage(), p_number, p_offset);
}

qint64 offsetOf(int p_number)
{
    return ZoTestPdfBuilder::entryOffset(onePage(), p_number);
}

int annotationCount(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    PagePtr page(FPDF_LoadPage(p_document, p_pageIndex));
    return page ? ZoEngineTesting_LoadedAnnotationCount(page.get()) : -1;
}

} // namespace

class TstEngineRepair : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void damageFoundAtOpen_data()
    {
        QTest::addColumn<QByteArray>("fixture");
        QTest::addColumn<bool>("valid");

        QTest::newRow("intact") << onePage() << true;
        QTest::newRow("entry at the line break before its object") << withEntry(ContentNumber, offsetOf(ContentNumber) - 1)
                                                                   << true;
        QTest::newRow("content stream's entry holds the page's offset")
            << withEntry(ContentNumber, offsetOf(PageNumber)) << false;
        QTest::newRow("unreferenced object's entry holds the catalog's offset")
            << withEntry(UnreferencedNumber, offsetOf(1)) << false;
        QTest::newRow("entry inside its object") << withEntry(UnreferencedNumber, offsetOf(UnreferencedNumber) + 8)
                                                 << false;
        QTest::newRow("entry beyond the end of the file") << withEntry(UnreferencedNumber, 9999999) << false;
    }

    // The damage shows when the file is opened, and a comment and a page added before the
    // first render or save are in the saved file.
    void damageFoundAtOpen()
    {
        QFETCH(QByteArray, fixture);
        QFETCH(bool, valid);
        QVERIFY(!fixture.isEmpty());

        MemoryDocument document = loadMemory(fixture);
        QVERIFY(document.get());
        QCOMPARE(FPDF_DocumentHasValidCrossReferenceTable(document.get()), valid ? 1 : 0);
        QVERIFY(ZoEngineTesting_AppendAnnotation(document.get(), 0, "Text"));
        QVERIFY(ZoEngineTesting_InsertPage(document.get(), 1, 200, 300));

        const QByteArray saved = saveToBytes(document.get());
        QVERIFY(!saved.isEmpty());
        QCOMPARE(FPDF_GetPageCount(document.get()), 2);
        QCOMPARE(annotationCount(document.get(), 0), 1);
        QCOMPARE(FPDF_DocumentHasValidCrossReferenceTable(document.get()), valid ? 1 : 0);

        MemoryDocument reopened = loadMemory(saved);
        QVERIFY(reopened.get());
        QCOMPARE(loadedPageWidths(reopened.get()), (QList<double>{612, 200}));
        QCOMPARE(annotationCount(reopened.get(), 0), 1);
    }

    // Should a repair still come after an edit, the document no longer holds the edit: the
    // save fails and writes nothing the caller could take for the document.
    void repairAfterEditFailsTheSave()
    {
        MemoryDocument document = loadMemory(onePage());
        QVERIFY(document.get());
        QVERIFY(ZoEngineTesting_AppendAnnotation(document.get(), 0, "Text"));
        QVERIFY(ZoEngineTesting_RepairNow(document.get()));

        MemoryWriter writer;
        QCOMPARE(FPDF_SaveAsCopy(document.get(), &writer, 0), 0);
        QCOMPARE(FPDF_DocumentHasValidCrossReferenceTable(document.get()), 0);
    }
};

QTEST_GUILESS_MAIN(TstEngineRepair)
#include "tst_enginerepair.moc"

// The PDF fixture builder writes files that independent readers accept as they are (no
// repair), with the page tree and information dictionary it was given.
#include "engine/fpdf_view.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ZoEngineTest;

class TstZoTestPdfBuilder : public QObject
{
    Q_OBJECT

private:
    // The value of a "Key: value" line of pdfinfo's output.
    static QString infoField(const QByteArray &p_output, const char *p_key)
    {
        // The colon belongs to the prefix so that a key matches only in full: "Page" would not
        // pick up the line "Pages:".
        const QString prefix = QString::fromLatin1(p_key) + QLatin1Char(':');
        for (const QString &line : QString::fromUtf8(p_output).split(QLatin1Char('\n'))) {
            if (line.startsWith(prefix))
                return line.mid(prefix.size()).trimmed();
        }
        // A missing key gives a null string, which fails the comparisons below because they expect
        // non-empty values.
        return QString();
    }

    // Three pages at different depths. The first lies under a rotated node, the second one level
    // deeper with no entries of its own, the third directly under the root. Both tests that use it
    // depend on this order and these sizes.
    static ZoTestPdfBuilder nestedDocument()
    {
        ZoTestPdfBuilder builder;
        // Only the second page takes this size, since the other two bring their own MediaBox.
        builder.setPageTreeRootEntries("/MediaBox [0 0 400 400]");
        const int node = builder.addPageTreeNode("/Rotate 90");
        builder.addPage("/MediaBox [0 0 100 200]", "BT /F1 12 Tf 10 10 Td (first) Tj ET", node);
        const int deeper = builder.addPageTreeNode(QByteArray(), node);
        builder.addPage(QByteArray(), QByteArray(), deeper);
        builder.addPage("/MediaBox [0 0 300 200]");
        // The number is taken before the object has content, so the catalog can refer to an object
        // that is filled in only afterwards.
        const int forward = builder.reserveObject();
        builder.setCatalogEntries("/Extra " + ZoTestPdfBuilder::ref(forward));
        builder.setObject(forward, "<< /Filled true >>");
        builder.addStream("/Subtype /XML", "<x>binary \xFF\x00 bytes</x>");
        builder.setInfo("/Title " + ZoTestPdfBuilder::textString(QString::fromUtf8("Prüfung")) + " /Author (Tester)");
        return builder;
    }

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void independentReadersAcceptIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("built.pdf"));
        QVERIFY(nestedDocument().writeTo(path));

        QByteArray output;
        // qpdf exits with 0 only when it has neither errors nor warnings; a file it had to repair
        // would give another code.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &output), 0);
        QVERIFY2(output.contains("No syntax or stream encoding errors"), output.constData());

        QCOMPARE(ZoTest::runProgram(QStringLiteral("pdfinfo"), {path}, &output), 0);
        QCOMPARE(infoField(output, "Pages"), QStringLiteral("3"));
        QCOMPARE(infoField(output, "Title"), QString::fromUtf8("Prüfung"));
        QCOMPARE(infoField(output, "Author"), QStringLiteral("Tester"));
        // The first page inherits its rotation from an intermediate node.
        QCOMPARE(infoField(output, "Page rot"), QStringLiteral("90"));
    }

    void engineReadsTheTreeInOrder()
    {
        MemoryDocument document = loadMemory(nestedDocument().build());
        QVERIFY(document.get());
        // The engine can rebuild a broken table and still open the file, so a successful load
        // alone would not prove that the builder wrote correct offsets.
        QCOMPARE(FPDF_DocumentHasValidCrossReferenceTable(document.get()), 1);
        QCOMPARE(FPDF_GetPageCount(document.get()), 3);
        // Widths after rotation: the first page is 100 by 200 turned by 90 degrees, hence 200; the
        // second inherits the square of 400; the third is 300 wide and not rotated.
        const double widths[] = {200, 400, 300};
        for (int index = 0; index < 3; ++index) {
            PagePtr page(FPDF_LoadPage(document.get(), index));
            QVERIFY(page);
            QCOMPARE(FPDF_GetPageWidth(page.get()), widths[index]);
        }
        QCOMPARE(metaText(document.get(), "Title"), QString::fromUtf8("Prüfung"));
    }

    // Objects packed into an object stream, the catalog and the page tree among them, are
    // found through the cross-reference stream without repair; a damaged object stream
    // hides them all.
    void objectStreams()
    {
        ZoTestPdfBuilder builder;
        const int node = builder.addPageTreeNode();
        const int first = builder.addPage("/MediaBox [0 0 100 200]", QByteArray(), node);
        const int second = builder.addPage("/MediaBox [0 0 300 200]");
        // 1 and 2 are the numbers of the builder's own objects, which exist before anything is
        // added. Only objects that are not streams may be listed, as PDF does not allow a stream
        // inside an object stream.
        const int stream = builder.addObjectStream({1, 2, node, first, second});
        // Built once, so that qpdf, pdfinfo and the engine judge the same bytes and the damaged
        // copy differs from a file known to load.
        const QByteArray file = builder.build();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("packed.pdf"));
        QVERIFY(ZoTest::writeFile(path, file));
        QByteArray output;
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &output), 0);
        QVERIFY2(output.contains("No syntax or stream encoding errors"), output.constData());
        QCOMPARE(ZoTest::runProgram(QStringLiteral("pdfinfo"), {path}, &output), 0);
        QCOMPARE(infoField(output, "Pages"), QStringLiteral("2"));

        MemoryDocument document = loadMemory(file);
        QVERIFY(document.get());
        QCOMPARE(FPDF_DocumentHasValidCrossReferenceTable(document.get()), 1);
        QCOMPARE(loadedPageWidths(document.get()), (QList<double>{100, 300}));

        const QByteArray damaged = ZoTestPdfBuilder::withObjectStreamDamaged(file, stream);
        // An unchanged size means that nothing has moved and the cross-reference offsets still
        // fit, so the failed load below comes from the damaged content.
        QCOMPARE(damaged.size(), file.size());
        QVERIFY(!loadMemory(damaged).get());
    }
};

QTEST_GUILESS_MAIN(TstZoTestPdfBuilder)
#include "tst_zotestpdfbuilder.moc"

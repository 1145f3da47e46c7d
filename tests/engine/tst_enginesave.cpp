// Saving through the engine layer: files that independent readers accept with the same
// pages, objects nothing refers to left out, encryption kept or removed, and a writer that
// fails or throws ending the save as failed with the document still usable.
#include "engine/fpdf_save.h"
#include "engine/fpdf_view.h"
#include "engine/testing/render_testing.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/engine/enginewriter.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ZoEngineTest;

namespace {

QByteArray threePages()
{
    ZoTestPdfBuilder builder;
    builder.addPage("/MediaBox [0 0 100 400]", "0 0 m 10 10 l S");
    builder.addPage("/MediaBox [0 0 300 400]");
    builder.addPage("/MediaBox [0 0 200 400]");
    builder.setInfo("/Title (Three pages)");
    return builder.build();
}

// The same pages with their sizes inherited from two levels of the page tree.
QByteArray nestedPages()
{
    ZoTestPdfBuilder builder;
    builder.setPageTreeRootEntries("/MediaBox [0 0 200 400]");
    builder.addPage("/MediaBox [0 0 100 400]");
    const int node = builder.addPageTreeNode("/MediaBox [0 0 300 400] /Resources << >>");
    builder.addPage(QByteArray(), QByteArray("0 0 m 5 5 l S"), node);
    builder.addPage(QByteArray());
    return builder.build();
}

// The empty name `/` as a key and inside an array, each followed by a number: the compact
// writer ran them together ("/7"), and the file read back lost its pages.
QByteArray emptyNames()
{
    ZoTestPdfBuilder builder;
    builder.addPage("/ 7 /MediaBox [0 0 100 400] /Extra [/ 0 / /X 1]", "0 0 m 10 10 l S");
    builder.addPage("/MediaBox [0 0 300 400]");
    builder.addPage("/MediaBox [0 0 200 400]");
    builder.setInfo("/Title (Three pages) / 1");
    return builder.build();
}

} // namespace

class TstEngineSave : public QObject
{
    Q_OBJECT

private:
    QString writeTemporary(const QString &p_name, const QByteArray &p_bytes)
    {
        const QString path = dir.filePath(p_name);
        return ZoTest::writeFile(path, p_bytes) ? path : QString();
    }

    // The three pages rewritten by qpdf with the arguments; empty when qpdf failed.
    QByteArray throughQpdf(const QStringList &p_arguments)
    {
        const QString plain = writeTemporary(QStringLiteral("plain.pdf"), threePages());
        const QString target = dir.filePath(QStringLiteral("qpdf-out.pdf"));
        if (ZoTest::runProgram(QStringLiteral("qpdf"), p_arguments + QStringList{plain, target}) != 0)
            return QByteArray();
        return ZoTest::readFile(target);
    }

    // pdfinfo's "Pages:" and whether it says the file is encrypted; -1 when it fails.
    int pdfinfoPages(const QString &p_path, const QByteArray &p_password, bool *p_encrypted)
    {
        QStringList arguments;
        if (!p_password.isEmpty())
            arguments << QStringLiteral("-upw") << QString::fromUtf8(p_password);
        QByteArray output;
        if (ZoTest::runProgram(QStringLiteral("pdfinfo"), arguments << p_path, &output) != 0)
            return -1;
        int pages = -1;
        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith("Pages:"))
                pages = line.mid(6).trimmed().toInt();
            if (line.startsWith("Encrypted:"))
                *p_encrypted = line.mid(10).trimmed().startsWith("yes");
        }
        return pages;
    }

    int qpdfCheck(const QString &p_path, const QByteArray &p_password)
    {
        QStringList arguments{QStringLiteral("--check")};
        if (!p_password.isEmpty())
            arguments << QStringLiteral("--password=") + QString::fromUtf8(p_password);
        return ZoTest::runProgram(QStringLiteral("qpdf"), arguments << p_path);
    }

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        FPDF_InitLibrary();
    }

    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void acceptedByOtherReaders_data()
    {
        QTest::addColumn<QByteArray>("fixture");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("encrypted");
        // What pdfinfo and qpdf are given: the user password.
        QTest::addColumn<QByteArray>("readerPassword");

        QTest::newRow("flat page tree") << threePages() << QByteArray() << false << QByteArray();
        QTest::newRow("inherited attributes") << nestedPages() << QByteArray() << false << QByteArray();
        QTest::newRow("object and cross-reference streams")
            << throughQpdf({QStringLiteral("--object-streams=generate")}) << QByteArray() << false << QByteArray();
        QTest::newRow("AES-256, user password")
            << throughQpdf({QStringLiteral("--encrypt"), QStringLiteral("user"), QStringLiteral("owner"),
                            QStringLiteral("256"), QStringLiteral("--")})
            << QByteArray("user") << true << QByteArray("user");
        QTest::newRow("RC4, owner password")
            << throughQpdf({QStringLiteral("--allow-weak-crypto"), QStringLiteral("--encrypt"), QStringLiteral("user"),
                            QStringLiteral("owner"), QStringLiteral("128"), QStringLiteral("--use-aes=n"),
                            QStringLiteral("--")})
            << QByteArray("owner") << true << QByteArray("user");
        QByteArray broken = threePages();
        broken.replace("startxref\n", "startxref\n9");
        QTest::newRow("repaired cross-reference table") << broken << QByteArray() << false << QByteArray();
        QTest::newRow("empty names") << emptyNames() << QByteArray() << false << QByteArray();
    }

    // The saved file passes pdfinfo and qpdf --check, keeps its page count and pages, and
    // stays encrypted when the document was.
    void acceptedByOtherReaders()
    {
        QFETCH(QByteArray, fixture);
        QFETCH(QByteArray, password);
        QFETCH(bool, encrypted);
        QFETCH(QByteArray, readerPassword);
        QVERIFY2(!fixture.isEmpty(), "qpdf could not make the fixture");

        MemoryDocument document = loadMemory(fixture, password.isEmpty() ? nullptr : password.constData());
        QVERIFY(document.get());
        MemoryWriter writer;
        QCOMPARE(FPDF_SaveAsCopy(document.get(), &writer, 0), 1);
        QCOMPARE(writer.emptyBlocks, 0);
        QVERIFY(writer.bytes.startsWith("%PDF-"));

        const QString path = writeTemporary(QStringLiteral("saved.pdf"), writer.bytes);
        bool saidEncrypted = false;
        QCOMPARE(pdfinfoPages(path, readerPassword, &saidEncrypted), 3);
        QCOMPARE(saidEncrypted, encrypted);
        QCOMPARE(qpdfCheck(path, readerPassword), 0);

        MemoryDocument reloaded = loadMemory(writer.bytes, password.isEmpty() ? nullptr : password.constData());
        QVERIFY(reloaded.get());
        QCOMPARE(loadedPageWidths(reloaded.get()), (QList<double>{100, 300, 200}));
        QCOMPARE(metaText(reloaded.get(), "Title"), metaText(document.get(), "Title"));
    }

    // Objects nothing refers to are not written; the rest is.
    void unreferencedObjectsLeftOut()
    {
        MemoryDocument document = loadMemory(threePages());
        const int orphan = ZoEngineTesting_AddUnreferencedObject(document.get(), "OrphanMarker");
        QVERIFY(orphan > 0);
        const QByteArray saved = saveToBytes(document.get());
        QVERIFY(!saved.isEmpty());
        QVERIFY(!saved.contains("OrphanMarker"));
        QVERIFY(saved.contains("Three pages"));

        // The open document still holds the object: nothing was taken away from it.
        const QByteArray again = saveToBytes(document.get());
        QVERIFY(!again.isEmpty());
        QCOMPARE(loadedPageWidths(document.get()), (QList<double>{100, 300, 200}));
    }

    // FPDF_REMOVE_SECURITY writes a file without encryption and leaves the document
    // encrypted for the next save.
    void removeSecurity()
    {
        const QByteArray fixture = throughQpdf({QStringLiteral("--encrypt"), QStringLiteral("user"),
                                                QStringLiteral("owner"), QStringLiteral("256"), QStringLiteral("--")});
        QVERIFY(!fixture.isEmpty());
        MemoryDocument document = loadMemory(fixture, "owner");
        QVERIFY(document.get());

        const QByteArray plain = saveToBytes(document.get(), FPDF_REMOVE_SECURITY);
        QVERIFY(!plain.isEmpty());
        MemoryDocument opened = loadMemory(plain);
        QVERIFY(opened.get());
        QCOMPARE(loadedPageWidths(opened.get()), (QList<double>{100, 300, 200}));
        bool encrypted = true;
        QCOMPARE(pdfinfoPages(writeTemporary(QStringLiteral("plain-out.pdf"), plain), QByteArray(), &encrypted), 3);
        QVERIFY(!encrypted);

        const QByteArray kept = saveToBytes(document.get());
        QVERIFY(!loadMemory(kept).get());
        QCOMPARE(qpdfCheck(writeTemporary(QStringLiteral("kept.pdf"), kept), "user"), 0);
    }

    void failingWriter_data()
    {
        QTest::addColumn<int>("failAtBlock");
        QTest::addColumn<bool>("throwing");
        QTest::newRow("first block refused") << 1 << false;
        QTest::newRow("later block refused") << 2 << false;
        QTest::newRow("writer throws") << 2 << true;
    }

    // A writer that refuses a block or throws fails the save; the document stays usable
    // and saves afterwards.
    void failingWriter()
    {
        QFETCH(int, failAtBlock);
        QFETCH(bool, throwing);
        // A stream that is compressed already (so it is copied as it is) makes the file
        // large enough for several blocks.
        ZoTestPdfBuilder builder;
        QByteArray noise(300000, '\0');
        quint32 state = 12345;
        for (char &byte : noise) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<char>(state >> 24);
        }
        const int image = builder.addStream("/Filter /FlateDecode", noise);
        builder.addPage("/MediaBox [0 0 100 400] /Resources << /XObject << /Noise " + ZoTestPdfBuilder::ref(image) +
                        " >> >>");
        MemoryDocument document = loadMemory(builder.build());
        PagePtr page(FPDF_LoadPage(document.get(), 0));

        MemoryWriter writer;
        writer.failAtBlock = failAtBlock;
        writer.failByThrowing = throwing;
        QCOMPARE(FPDF_SaveAsCopy(document.get(), &writer, 0), 0);
        QCOMPARE(writer.blocks, failAtBlock);

        QCOMPARE(FPDF_GetPageWidth(page.get()), 100.0);
        const QByteArray saved = saveToBytes(document.get());
        QVERIFY(!saved.isEmpty());
        QVERIFY(loadMemory(saved).get());
    }

    void badArguments()
    {
        MemoryDocument document = loadMemory(threePages());
        MemoryWriter writer;
        QCOMPARE(FPDF_SaveAsCopy(nullptr, &writer, 0), 0);
        QCOMPARE(FPDF_SaveAsCopy(document.get(), nullptr, 0), 0);
        writer.WriteBlock = nullptr;
        QCOMPARE(FPDF_SaveAsCopy(document.get(), &writer, 0), 0);
        QCOMPARE(writer.blocks, 0);
    }
};

QTEST_GUILESS_MAIN(TstEngineSave)
#include "tst_enginesave.moc"

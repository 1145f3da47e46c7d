// A document opened from a file moving onto a copy of that file, or into memory: taken only
// when the copy or the bytes are of the very file the document read, unchanged, and then
// read instead of the file.
#include "engine/fpdf_text.h"
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zosource.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace ZoEngineTest;

namespace {

// Two pages; the second one's text follows 200 KB of comment, so that reading it reads the
// file well beyond what opening the document read.
QByteArray book()
{
    ZoTestPdfBuilder builder;
    const int font = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // Both pages share this dictionary text, so they name the same font object. It has to be added
    // first, because ref() needs its number.
    const QByteArray resources = "/MediaBox [0 0 200 100] /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(font) +
                                 " >> >>";
    builder.addPage(resources, "BT /F1 12 Tf 10 50 Td (First) Tj ET");
    // In a page's content a % starts a comment that runs to the end of the line. The 204800 filler
    // bytes therefore draw nothing, and the page still counts five characters, those of "Hello".
    builder.addPage(resources, "%" + QByteArray(200 * 1024, 'c') + "\nBT /F1 12 Tf 10 50 Td (Hello) Tj ET");
    return builder.build();
}

// The characters of page p_index, or -1 when it cannot be read.
int charactersOn(FPDF_DOCUMENT p_document, int p_index)
{
    const PagePtr page(FPDF_LoadPage(p_document, p_index));
    if (!page)
        return -1;
    FPDF_TEXTPAGE text = FPDFText_LoadPage(page.get());
    if (!text)
        return -1;
    // The count is taken while the text page is open. The text page is then closed by hand, ahead
    // of the page it was loaded from, which lives until the function returns.
    const int count = FPDFText_CountChars(text);
    FPDFText_ClosePage(text);
    return count;
}

// The file overwritten where it lies and then removed; the document still reads its second
// page whole, from whatever it moved onto.
bool readsWithoutItsFile(FPDF_DOCUMENT p_document, const QString &p_path)
{
    // ReadWrite leaves the content in place on opening, where WriteOnly alone would empty the file
    // and make size() return 0.
    QFile file(p_path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = file.size();
    // Removing the file would prove little by itself: on Unix a descriptor that is still open goes
    // on reading a removed file. Writing x over the same bytes first means a document still tied
    // to the file would read rubbish.
    if (file.write(QByteArray(int(size), 'x')) != size)
        return false;
    // QFile buffers its writes, so the x bytes are sure to be in the file only after the close.
    // That has to happen before the page is read.
    file.close();
    // The order of the operands matters: page 1 is read after the file has gone. It is the page to
    // ask for because its text was not read before the move.
    return QFile::remove(p_path) && charactersOn(p_document, 1) == 5;
}

} // namespace

class TstDocumentSource : public QObject
{
    Q_OBJECT

private:
    // Each row works in a subfolder of its own here, and the whole tree is deleted when the test
    // object is destroyed.
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The library is started once for all the rows. The documents are local to the test
        // methods, so they are closed before cleanupTestCase() shuts it down.
        FPDF_InitLibrary();
    }

    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void copyTakenOnlyWhenItIsTheFile_data()
    {
        // The setup word does two jobs: it names the row's folder and picks the branch that
        // prepares the files.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("taken");
        QTest::newRow("copy of the file") << "copy" << true;
        QTest::newRow("copy a byte short") << "short" << false;
        // Here the copy is good, but the descriptor handed over belongs to a twin of the book.
        // Equal bytes are not enough; the descriptor must lead to the file the document opened.
        QTest::newRow("copied from another file of the same bytes") << "otherSource" << false;
        QTest::newRow("file written to since it was opened") << "changed" << false;
        // A hard link shares its data with the original, so overwriting the book where it lies
        // would change this "copy" as well.
        QTest::newRow("the file itself under another name") << "hardLink" << false;
        QTest::newRow("a link to a copy") << "symlink" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("nothing there") << "missing" << false;
    }

    void copyTakenOnlyWhenItIsTheFile()
    {
        QFETCH(QString, setup);
        QFETCH(bool, taken);
        const QByteArray bytes = book();
        const QString folder = dir.filePath(setup);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/book.pdf";
        QVERIFY(ZoTest::writeFile(path, bytes));
        const DocumentPtr document(FPDF_LoadDocument(QFile::encodeName(path).constData(), nullptr));
        QVERIFY(document);
        // Reading the first page shows that the document works, and leaves the second, with its
        // text far into the file, to be read after the attempt.
        QCOMPARE(charactersOn(document.get(), 0), 5);

        // The "missing" row matches none of the branches below, so nothing is created under this
        // name.
        QString copy = folder + "/book.pdf.000.bak";
        QString copiedFrom = path;
        if (setup == "copy" || setup == "changed") {
            QVERIFY(ZoTest::writeFile(copy, bytes));
        } else if (setup == "short") {
            QVERIFY(ZoTest::writeFile(copy, bytes.left(bytes.size() - 1)));
        } else if (setup == "otherSource") {
            QVERIFY(ZoTest::writeFile(copy, bytes));
            copiedFrom = folder + "/twin.pdf";
            QVERIFY(ZoTest::writeFile(copiedFrom, bytes));
        } else if (setup == "hardLink") {
            QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(copy).constData()) == 0);
        } else if (setup == "symlink") {
            QVERIFY(ZoTest::writeFile(folder + "/real.bak", bytes));
            QVERIFY(QFile::link(folder + "/real.bak", copy));
        } else if (setup == "folder") {
            QVERIFY(QDir().mkpath(copy));
        }
        // The copy was written before this, so it still equals the book as opened, while the book
        // itself has grown by two bytes. Append keeps the old content, and the end of the block
        // closes the file, which flushes the two bytes before the call under test.
        if (setup == "changed") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
            QVERIFY(file.write("%\n") == 2);
        }
        const int source = ::open(QFile::encodeName(copiedFrom).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(source >= 0);
        // The descriptor is closed straight after the call, so the page reads that follow cannot
        // depend on it.
        const FPDF_BOOL result = FPDF_ZoReadSourceFromCopy(document.get(), QFile::encodeName(copy).constData(), source);
        ::close(source);
        QCOMPARE(result == 1, taken);
        if (!taken) {
            // Refused: the document reads its file as before.
            if (setup != "changed")
                QCOMPARE(charactersOn(document.get(), 1), 5);
            return;
        }
        // Taken: the file may now be overwritten where it lies, or go.
        QVERIFY(readsWithoutItsFile(document.get(), path));
    }

    void memoryTakenOnlyWhenItIsTheFile_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the file as opened") << "same" << true;
        QTest::newRow("file written to before it was read") << "changedBefore" << false;
        QTest::newRow("file written to after it was read") << "changedAfter" << false;
        // The name now leads to another file: the bytes still come from the one opened.
        QTest::newRow("file replaced under its name") << "replaced" << true;
        QTest::newRow("bytes of another size") << "size" << false;
        QTest::newRow("read through another file of the same bytes") << "otherSource" << false;
        QTest::newRow("taken, then offered again") << "twice" << true;
    }

    void memoryTakenOnlyWhenItIsTheFile()
    {
        QFETCH(QString, setup);
        QFETCH(bool, taken);
        const QByteArray bytes = book();
        const QString folder = dir.filePath("memory-" + setup);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/book.pdf";
        QVERIFY(ZoTest::writeFile(path, bytes));
        const DocumentPtr document(FPDF_LoadDocument(QFile::encodeName(path).constData(), nullptr));
        QVERIFY(document);
        QCOMPARE(FPDF_ZoGetSourceFileSize(document.get()), static_cast<long long>(bytes.size()));
        QCOMPARE(charactersOn(document.get(), 0), 5);
        // Returns false when the file cannot be opened or takes fewer than two bytes. The QFile
        // closes on return, so the change is in the file before the next step.
        const auto append = [&path] {
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write("%\n") == 2;
        };
        // A file changed this early yields no descriptor at all, so the row ends here. The second
        // page still reads, since appending moves none of the earlier bytes.
        if (setup == "changedBefore") {
            QVERIFY(append());
            QCOMPARE(FPDF_ZoOpenSourceDescriptor(document.get()), -1);
            QCOMPARE(charactersOn(document.get(), 1), 5);
            return;
        }
        if (setup == "replaced") {
            QVERIFY(ZoTest::writeFile(folder + "/new.pdf", "%PDF-1.4 another file"));
            // rename() puts the new file under the old name in one step, while the opened one
            // lives on without a name. The comparison of the bytes read with the original ones
            // then shows which of the two the descriptor leads to.
            QVERIFY(::rename(QFile::encodeName(folder + "/new.pdf").constData(), QFile::encodeName(path).constData()) ==
                    0);
        }
        // The descriptor is the caller's to close, which the test does on the paths that obtain
        // one.
        int descriptor = FPDF_ZoOpenSourceDescriptor(document.get());
        QVERIFY(descriptor >= 0);
        // Kept until the document is closed: the document reads it once taken.
        QByteArray memory(bytes.size(), Qt::Uninitialized);
        // pread() starts at offset 0 wherever the descriptor's own position is, and leaves that
        // position alone.
        QCOMPARE(::pread(descriptor, memory.data(), static_cast<size_t>(memory.size()), 0), ssize_t(bytes.size()));
        QCOMPARE(memory, bytes);
        if (setup == "changedAfter")
            QVERIFY(append());
        if (setup == "otherSource") {
            ::close(descriptor);
            QVERIFY(ZoTest::writeFile(folder + "/twin.pdf", bytes));
            // The variable now holds the twin's descriptor, so the single close further down fits
            // either case.
            descriptor = ::open(QFile::encodeName(folder + "/twin.pdf").constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(descriptor >= 0);
        }
        const size_t offered = static_cast<size_t>(memory.size()) - (setup == "size" ? 1 : 0);
        QCOMPARE(FPDF_ZoReadSourceFromMemory(document.get(), memory.constData(), offered, descriptor) == 1, taken);
        // The same arguments that were just accepted are refused the second time: the document no
        // longer has a file to move away from.
        if (setup == "twice")
            QCOMPARE(FPDF_ZoReadSourceFromMemory(document.get(), memory.constData(), offered, descriptor), 0);
        ::close(descriptor);
        if (!taken) {
            // Refused: the document reads its file as before.
            QCOMPARE(FPDF_ZoGetSourceFileSize(document.get()), static_cast<long long>(bytes.size()));
            QCOMPARE(charactersOn(document.get(), 1), 5);
            return;
        }
        // Once moved, the document answers both questions with -1, as a document opened from
        // memory does.
        QCOMPARE(FPDF_ZoGetSourceFileSize(document.get()), -1LL);
        QCOMPARE(FPDF_ZoOpenSourceDescriptor(document.get()), -1);
        // Taken: the file may now be overwritten where it lies, or go.
        QVERIFY(readsWithoutItsFile(document.get(), path));
    }

    void onlyDocumentsOpenedFromAFile()
    {
        const QByteArray bytes = book();
        const QString copy = dir.filePath("memory.pdf");
        QVERIFY(ZoTest::writeFile(copy, bytes));
        // This document never had a file, though one with the same bytes lies on disk. Both ways
        // of moving it must return 0, as they must for a null document.
        const MemoryDocument document = loadMemory(bytes);
        QVERIFY(document.get());
        const int source = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(source >= 0);
        QCOMPARE(FPDF_ZoReadSourceFromCopy(document.get(), QFile::encodeName(copy).constData(), source), 0);
        QCOMPARE(FPDF_ZoReadSourceFromCopy(nullptr, QFile::encodeName(copy).constData(), source), 0);
        ::close(source);
        QCOMPARE(FPDF_ZoGetSourceFileSize(document.get()), -1LL);
        QCOMPARE(FPDF_ZoOpenSourceDescriptor(document.get()), -1);
        const int descriptor = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(descriptor >= 0);
        QCOMPARE(FPDF_ZoReadSourceFromMemory(document.get(), bytes.constData(), size_t(bytes.size()), descriptor), 0);
        QCOMPARE(FPDF_ZoReadSourceFromMemory(nullptr, bytes.constData(), size_t(bytes.size()), descriptor), 0);
        ::close(descriptor);
        // The refused calls must leave the document as it was, so its second page still reads in
        // full.
        QCOMPARE(charactersOn(document.get(), 1), 5);
    }
};

QTEST_GUILESS_MAIN(TstDocumentSource)
#include "tst_documentsource.moc"

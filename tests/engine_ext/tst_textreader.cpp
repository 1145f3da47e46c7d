// Text readers: a page's characters read on another thread from the document's own bytes are
// those of the page's text page, searches on them find the same hits, and a reader never
// reads a document that changed or a file that is no longer the document's.
#include "engine/fpdf_text.h"
#include "engine_ext/fpdf_zopages.h"
#include "engine_ext/fpdf_zotext.h"
#include "engine_ext/fpdf_zotextreader.h"
#include "tests/engine/enginetexthelpers.h"
#include "tests/support/zotestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace ZoEngineTest;

namespace {

// Checks the text reader against the engine's own text page by turning both into the same string
// of "unit:type" pairs and comparing the strings. readOnThread drives the reader from a worker
// thread and textPageUnits walks the text page on the test's thread, while hits does the same job
// for searches. Each test opens a document and then a reader on it, and the later tests change the
// document, its file or the reader to see that opening or reading fails. The engine is set up once
// before the tests and torn down after them, so all handles are held by smart pointers local to a
// test.
struct ReaderCloser
{
    // unique_ptr calls this only for a non-null handle, so a failed open closes nothing.
    void operator()(FPDF_ZOTEXTREADER p_reader) const { FPDF_ZoCloseTextReader(p_reader); }
};
using ReaderPtr = std::unique_ptr<std::remove_pointer_t<FPDF_ZOTEXTREADER>, ReaderCloser>;

// Page p_index read by the reader on a thread of its own, as "unit:type" pairs; "failed" when
// the read fails.
QString readOnThread(FPDF_ZOTEXTREADER p_reader, int p_index)
{
    // Written by the worker and read here only after the join, so it needs no lock.
    QString result;
    std::thread worker([&] {
        // A negative count is a failure. Zero is a page without text and gives an empty string,
        // which keeps the two cases apart.
        const int count = FPDF_ZoTextReaderLoadPage(p_reader, p_index);
        if (count < 0) {
            result = QStringLiteral("failed");
            return;
        }
        // GetPage takes no page index, only buffers and their size, so it relies on the LoadPage
        // just before it and on that call's count.
        QVector<unsigned short> units(count);
        QVector<unsigned char> types(count);
        FPDF_ZoTextReaderGetPage(p_reader, units.data(), types.data(), count);
        for (int i = 0; i < count; ++i)
            result += QStringLiteral("%1:%2 ").arg(units[i]).arg(types[i]);
    });
    worker.join();
    return result;
}

// The format must stay the same as in readOnThread, down to the space after each pair, because the
// two strings are compared whole.
QString textPageUnits(FPDF_TEXTPAGE p_textPage)
{
    QString result;
    for (int i = 0; i < FPDFText_CountChars(p_textPage); ++i)
        result += QStringLiteral("%1:%2 ").arg(FPDFText_GetUnicode(p_textPage, i)).arg(FPDFText_GetCharType(p_textPage, i));
    return result;
}

// Every hit of the query as "first+count", forward from the page's start.
QString hits(FPDF_TEXTPAGE p_textPage, const QString &p_query, unsigned long p_flags)
{
    // Held in a local so that the pointer given to the search stays valid until the last hit is
    // read.
    const QVector<ushort> query = searchText(p_query);
    SearchPtr search(FPDFText_FindStart(p_textPage, query.constData(), p_flags, 0));
    QStringList found;
    // A search that could not be started gives an empty string, the same as a search without hits.
    while (search && FPDFText_FindNext(search.get()))
        found << QStringLiteral("%1+%2").arg(FPDFText_GetSchResultIndex(search.get())).arg(FPDFText_GetSchCount(search.get()));
    return found.join(QLatin1Char(' '));
}

} // namespace

class TstTextReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // An empty path stands for a failed write; the callers do not test it themselves but check the
    // document or file they open next.
    QString write(const QString &p_name, const QByteArray &p_bytes)
    {
        const QString path = dir.filePath(p_name);
        return ZoTest::writeFile(path, p_bytes) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        FPDF_InitLibrary();
    }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void sameCharactersAndHits_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("pageEntries");
        QTest::addColumn<QByteArray>("toUnicode");
        QTest::addColumn<bool>("fromFile");

        const QByteArray letter("/MediaBox [0 0 612 792]");
        const QByteArray plainMap("<41> <0041>\n<42> <0042>");
        // The -400 moves the pen right by 400/1000 of 12 points, 4.8 points, which makes a gap
        // with no space character. The hyphen ends the first line and "ated" starts the next one
        // 14 points lower; "end one" starts 30 points to the right of that line's start.
        const QByteArray lines("BT /F1 12 Tf 72 720 Td [(One) -400 (two) ( hyph-)] TJ 0 -14 Td (ated) Tj 30 0 Td "
                               "(end one) Tj ET");
        QTest::newRow("lines, hyphen, gaps, from a file") << lines << letter << plainMap << true;
        QTest::newRow("lines, hyphen, gaps, from memory") << lines << letter << plainMap << false;
        QTest::newRow("turned page") << lines << QByteArray("/MediaBox [0 0 612 792] /Rotate 90") << plainMap << true;
        // Both fonts are used in one text object. The map gives B the value 0000, so "ABAB"
        // alternates glyphs with and without Unicode.
        QTest::newRow("Type 3 glyphs, one without Unicode")
            << QByteArray("BT /T3 10 Tf 72 720 Td (ABAB) Tj /F1 12 Tf ( one) Tj ET") << letter
            << QByteArray("<41> <0041>\n<42> <0000>") << true;
        // The second string starts at x = 72 + 900 = 972, well past the page's right edge at 612.
        QTest::newRow("text outside the visible box")
            << QByteArray("BT /F1 12 Tf 72 720 Td (one) Tj 900 0 Td (gone) Tj ET") << letter << plainMap << false;
        // Only a filled rectangle, so the count is 0 and both strings are empty.
        QTest::newRow("no text") << QByteArray("0 0 10 10 re f") << letter << plainMap << true;
    }

    // The reader's characters are the text page's, character by character and type by type,
    // and the engine's search finds the same hits in a text page made of them.
    void sameCharactersAndHits()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, pageEntries);
        QFETCH(QByteArray, toUnicode);
        QFETCH(bool, fromFile);

        const QByteArray pdf = textDocument(content, pageEntries, toUnicode);
        // Only one of the two holders is filled. Both are declared before the page, text page and
        // reader, so these are destroyed first and the document last.
        MemoryDocument memory;
        DocumentPtr file;
        if (fromFile)
            file.reset(FPDF_LoadDocument(write(QStringLiteral("same.pdf"), pdf).toUtf8().constData(), nullptr));
        else
            memory = loadMemory(pdf);
        FPDF_DOCUMENT document = fromFile ? file.get() : memory.get();
        QVERIFY(document);
        PagePtr page(FPDF_LoadPage(document, 0));
        TextPagePtr text(FPDFText_LoadPage(page.get()));
        QVERIFY(text);

        ReaderPtr reader(FPDF_ZoOpenTextReader(document, nullptr));
        QVERIFY(reader);
        const QString read = readOnThread(reader.get(), 0);
        QCOMPARE(read, textPageUnits(text.get()));

        const int count = FPDFText_CountChars(text.get());
        QVector<unsigned short> units(count);
        QVector<unsigned char> types(count);
        QCOMPARE(FPDF_ZoGetTextPageUnits(text.get(), units.data(), types.data(), count), count);
        // The copy is built from units and types alone, with no page behind it, so equal hits show
        // that a search needs nothing more.
        TextPagePtr copy(FPDF_ZoTextPageFromUnits(units.constData(), types.constData(), count));
        QVERIFY(copy);
        for (const QString &query : {QStringLiteral("one"), QStringLiteral("hyphated"), QStringLiteral("two hyph"),
                                     QStringLiteral("A"), QStringLiteral("e")}) {
            // "hyphated" can only match across the hyphen at the line's end, and "two hyph" spans
            // two strings of the TJ array. With three flag sets, each row compares 15 searches;
            // queries that a row's text lacks must find nothing on both sides.
            const unsigned long flagSets[] = {0, FPDF_MATCHCASE, FPDF_MATCHWHOLEWORD};
            for (const unsigned long flags : flagSets)
                QCOMPARE(hits(copy.get(), query, flags), hits(text.get(), query, flags));
        }
        // A page off the document fails alone.
        QCOMPARE(readOnThread(reader.get(), 5), QStringLiteral("failed"));
        QCOMPARE(readOnThread(reader.get(), 0), read);
    }

    // Edited (a page added) or saved documents are no longer their bytes: no reader.
    void changedDocumentHasNoReader()
    {
        MemoryDocument memory = loadMemory(textDocument("BT /F1 12 Tf 72 720 Td (one) Tj ET"));
        QVERIFY(memory.get());
        QVERIFY(!FPDF_ZoDocumentChangedSinceOpen(memory.get()));
        {
            // Loading a page and its text must not count as a change. The block closes both before
            // the document is asked again.
            PagePtr page(FPDF_LoadPage(memory.get(), 0));
            TextPagePtr text(FPDFText_LoadPage(page.get()));
        }
        QVERIFY(!FPDF_ZoDocumentChangedSinceOpen(memory.get()));
        PagePtr added(FPDFPage_New(memory.get(), 0, 612, 792));
        QVERIFY(added);
        QVERIFY(FPDF_ZoDocumentChangedSinceOpen(memory.get()));
        QVERIFY(!FPDF_ZoOpenTextReader(memory.get(), nullptr));
        // Index 0 is the page just added, so the document is back to its one original page and
        // must still count as changed.
        FPDFPage_Delete(memory.get(), 0);
        QVERIFY(FPDF_ZoDocumentChangedSinceOpen(memory.get()));
    }

    void fileNoLongerTheDocuments_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("replaced under its name") << true;
        QTest::newRow("written to in place") << false;
    }

    // A reader checks the file against what the document opened and reads nothing else.
    void fileNoLongerTheDocuments()
    {
        QFETCH(bool, replaced);
        const QString path = write(QStringLiteral("changing.pdf"), textDocument("BT /F1 12 Tf 72 720 Td (old) Tj ET"));
        DocumentPtr document(FPDF_LoadDocument(path.toUtf8().constData(), nullptr));
        QVERIFY(document);
        // Opened while the file is still the right one, so the failure below comes from the read
        // and not from the open.
        ReaderPtr reader(FPDF_ZoOpenTextReader(document.get(), nullptr));
        QVERIFY(reader);
        const QByteArray other = textDocument("BT /F1 12 Tf 72 720 Td (new text) Tj ET");
        if (replaced) {
            const QString next = write(QStringLiteral("next.pdf"), other);
            // QFile::rename does not overwrite, so the old file has to go first.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(next, path));
        } else {
            // QFile buffers its writes. Its destructor at the end of this block closes the file,
            // so the added bytes are on disk before the reader looks.
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.write("\n% appended\n") > 0);
        }
        QCOMPARE(readOnThread(reader.get(), 0), QStringLiteral("failed"));
        // The document itself still reads what it opened.
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        TextPagePtr text(FPDFText_LoadPage(page.get()));
        // Only the replaced file has its text compared; in the other row the bytes were added to
        // the very file the document opened.
        if (replaced)
            QCOMPARE(pageText(text.get()), QStringLiteral("old"));
    }

    // A stopped reader reads no more.
    void stoppedReaderFails()
    {
        MemoryDocument memory = loadMemory(textDocument("BT /F1 12 Tf 72 720 Td (one) Tj ET"));
        ReaderPtr reader(FPDF_ZoOpenTextReader(memory.get(), nullptr));
        QVERIFY(reader);
        // Shows that the reader worked before the stop, so the later failure is the stop's doing.
        // The stopped reader is still owned here and is closed by its pointer.
        QVERIFY(readOnThread(reader.get(), 0) != QStringLiteral("failed"));
        FPDF_ZoStopTextReader(reader.get());
        QCOMPARE(readOnThread(reader.get(), 0), QStringLiteral("failed"));
    }
};

QTEST_GUILESS_MAIN(TstTextReader)
#include "tst_textreader.moc"

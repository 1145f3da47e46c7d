// Loading documents through the engine layer: from memory without copying and from files,
// the error codes of failed loads (damaged, missing, encrypted), passwords, permissions, the
// cross-reference check and the page count.
#include "engine/fpdf_view.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZoEngineTest;

// Most fixtures come from threePages(), whose bytes are loaded from memory directly or written
// below a temporary folder to be loaded by path. For encrypted files encrypted() runs the external
// program qpdf and remembers the result. The engine keeps one last error, which the next load
// replaces, so tests read FPDF_GetLastError() right after a load, while a MemoryDocument carries
// its own error.
class TstEngineDocument : public QObject
{
    Q_OBJECT

private:
    // Three pages of different widths, so that a page shows which one it is.
    static QByteArray threePages()
    {
        // The widths by page index are 100, 300 and 200. Other tests rely on them: index 1 must be
        // 300 wide, and memoryIsReadInPlace() searches for that page's exact /MediaBox text.
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 100 400]", "0 0 m 10 10 l S");
        builder.addPage("/MediaBox [0 0 300 400]");
        builder.addPage("/MediaBox [0 0 200 400]");
        return builder.build();
    }

    // Returns the full path, or an empty string if writing failed, so that callers can tell a
    // failed fixture from a failed load.
    QString writeTemporary(const QString &p_name, const QByteArray &p_bytes)
    {
        const QString path = dir.filePath(p_name);
        return ZoTest::writeFile(path, p_bytes) ? path : QString();
    }

    // The file encrypted by qpdf with its arguments, made once per argument list.
    QString encrypted(const QStringList &p_arguments)
    {
        // The list user, owner, 256 becomes "user|owner|256". Keys stay distinct as long as no
        // argument contains the separator.
        const QString key = p_arguments.join(QLatin1Char('|'));
        // passwords_data() has thirteen rows but only five argument lists, so most rows reuse a
        // file instead of starting qpdf again.
        if (encryptedFiles.contains(key))
            return encryptedFiles.value(key);
        const QString plain = writeTemporary(QStringLiteral("plain.pdf"), threePages());
        // The number is the count of files made so far: encrypted0.pdf, then encrypted1.pdf.
        // Entries are never removed, so a new file does not overwrite one that is still in the
        // table.
        const QString target = dir.filePath(QStringLiteral("encrypted%1.pdf").arg(encryptedFiles.size()));
        // qpdf expects the two passwords and the key length after --encrypt, and the lone -- ends
        // those options before the input and output paths. The weak-crypto switch is for the RC4
        // fixtures, which qpdf may otherwise refuse to write.
        const QStringList arguments = QStringList{QStringLiteral("--allow-weak-crypto"), QStringLiteral("--encrypt")} +
                                      p_arguments + QStringList{QStringLiteral("--"), plain, target};
        // A failure is not remembered, so the next row with the same arguments tries again. The
        // empty result makes the calling test fail with a message about the fixture.
        if (ZoTest::runProgram(QStringLiteral("qpdf"), arguments) != 0)
            return QString();
        encryptedFiles.insert(key, target);
        return target;
    }

    // Deletes the folder with all fixtures when the test object is destroyed.
    QTemporaryDir dir;
    // Argument key to the path of the finished file. The paths point into the folder above, so
    // both have to live equally long.
    QHash<QString, QString> encryptedFiles;

private slots:
    void initTestCase()
    {
        // If this check fails Qt Test skips the test functions, which could not write their
        // fixtures anyway.
        QVERIFY(dir.isValid());
        FPDF_InitLibrary();
    }

    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void loadsFromFileAndMemory()
    {
        const QString path = writeTemporary(QStringLiteral("three.pdf"), threePages());
        // The temporary UTF-8 array lives until the end of the full expression, so the pointer is
        // valid during the call.
        DocumentPtr fromFile(FPDF_LoadDocument(path.toUtf8().constData(), nullptr));
        QVERIFY(fromFile);
        QCOMPARE(FPDF_GetLastError(), 0ul);
        QCOMPARE(FPDF_GetPageCount(fromFile.get()), 3);

        MemoryDocument fromMemory = loadMemory(threePages());
        QVERIFY(fromMemory.get());
        QCOMPARE(fromMemory.error, 0ul);
        QCOMPARE(FPDF_GetPageCount(fromMemory.get()), 3);
    }

    void pathsAreUtf8()
    {
        // The en dash and the euro sign do not exist in Latin-1, so the path only works if the
        // engine really reads it as UTF-8.
        const QString path = writeTemporary(QStringLiteral("Prüfung – ÄÖÜ €.pdf"), threePages());
        QVERIFY(!path.isEmpty());
        DocumentPtr document(FPDF_LoadDocument(path.toUtf8().constData(), nullptr));
        QVERIFY(document);
    }

    // The engine reads objects from the caller's bytes when it needs them: a change made to
    // those bytes after loading shows, which it would not if the bytes had been copied.
    void memoryIsReadInPlace()
    {
        MemoryDocument loaded = loadMemory(threePages());
        QVERIFY(loaded.get());
        // indexOf() gives -1 when the text is not found, and replacing at that position would not
        // change the page.
        const int at = loaded.bytes->indexOf("/MediaBox [0 0 300 400]");
        QVERIFY(at > 0);
        // Old and new text are both 23 bytes long. A different length would shift the objects
        // behind it away from their cross-reference offsets and could move the buffer the engine
        // is reading.
        loaded.bytes->replace(at, 23, "/MediaBox [0 0 500 400]");
        // The page is loaded only after the change, so its width of 500 must have come from the
        // altered bytes.
        PagePtr page(FPDF_LoadPage(loaded.get(), 1));
        QVERIFY(page);
        QCOMPARE(FPDF_GetPageWidth(page.get()), 500.0);
    }

    void loadErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<unsigned long>("error");

        const QByteArray whole = threePages();
        ZoTestPdfBuilder noPageTree;
        // This catalog has no /Pages entry, so the file is well formed but leads to no page.
        noPageTree.setObject(1, "<< /Type /Catalog >>");
        // As in a damaged file whose catalog names its object stream: saving leaves that
        // stream out, so a copy would not open.
        ZoTestPdfBuilder streamAsPageTree;
        const int objectStream = streamAsPageTree.addStream("/Type /ObjStm /N 0 /First 0", QByteArray());
        streamAsPageTree.setObject(1, "<< /Type /Catalog /Pages " + ZoTestPdfBuilder::ref(objectStream) + " >>");
        ZoTestPdfBuilder objectStreamType;
        objectStreamType.setObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
        // Unlike the case before, this is a plain dictionary that merely claims the type of an
        // object stream; it must be refused as a page tree too.
        objectStreamType.setObject(2, "<< /Type /ObjStm /N 1 /First 4 >>");
        ZoTestPdfBuilder otherHandler;
        otherHandler.addPage();
        const int encrypt = otherHandler.addObject("<< /Filter /AcmeRights /V 1 /R 2 /O <00> /U <00> /P -4 >>");
        otherHandler.setTrailerEntries("/Encrypt " + ZoTestPdfBuilder::ref(encrypt) +
                                       " /ID [<00112233445566778899AABBCCDDEEFF> <00112233445566778899AABBCCDDEEFF>]");

        QTest::newRow("empty") << QByteArray() << ulong(FPDF_ERR_FORMAT);
        QTest::newRow("garbage") << QByteArray("this is not a PDF file\n").repeated(20) << ulong(FPDF_ERR_FORMAT);
        QTest::newRow("header only") << QByteArray("%PDF-1.7\n") << ulong(FPDF_ERR_FORMAT);
        // Keeps only the bytes before the first /Pages, so the catalog is left unfinished and a
        // repair finds no reference to the page tree.
        QTest::newRow("cut inside the catalog") << whole.left(whole.indexOf("/Pages")) << ulong(FPDF_ERR_FORMAT);
        QTest::newRow("no page tree") << noPageTree.build() << ulong(FPDF_ERR_FORMAT);
        QTest::newRow("a stream as the page tree") << streamAsPageTree.build() << ulong(FPDF_ERR_FORMAT);
        QTest::newRow("an object stream's dictionary as the page tree")
            << objectStreamType.build() << ulong(FPDF_ERR_FORMAT);
        // The file itself is sound here, but its encryption handler is unknown. The error
        // therefore has to differ from the format error of the other rows.
        QTest::newRow("other security handler") << otherHandler.build() << ulong(FPDF_ERR_SECURITY);
    }

    // Runs the same bytes through both ways of loading, which must agree on the error.
    void loadErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(unsigned long, error);

        MemoryDocument fromMemory = loadMemory(bytes);
        QVERIFY(!fromMemory.get());
        QCOMPARE(fromMemory.error, error);

        const QString path = writeTemporary(QStringLiteral("damaged.pdf"), bytes);
        DocumentPtr fromFile(FPDF_LoadDocument(path.toUtf8().constData(), nullptr));
        QVERIFY(!fromFile);
        QCOMPARE(FPDF_GetLastError(), error);
    }

    void fileErrors_data()
    {
        QTest::addColumn<QString>("path");
        // The paths are relative to the temporary folder; fileErrors() creates the folder and the
        // file that the next two rows need.
        QTest::newRow("missing") << QStringLiteral("no such file.pdf");
        QTest::newRow("folder") << QStringLiteral("a folder");
        // three.pdf is a regular file, so nothing can exist beneath it and opening the path fails.
        QTest::newRow("under a file") << QStringLiteral("three.pdf/inside.pdf");
    }

    void fileErrors()
    {
        QFETCH(QString, path);
        // mkpath() also succeeds when the folder already exists, so repeating it for each row does
        // no harm.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a folder")));
        writeTemporary(QStringLiteral("three.pdf"), threePages());
        DocumentPtr document(FPDF_LoadDocument(dir.filePath(path).toUtf8().constData(), nullptr));
        QVERIFY(!document);
        // A path that cannot be read gives the file error, whereas readable bytes that are no PDF
        // give the format error checked in loadErrors().
        QCOMPARE(FPDF_GetLastError(), ulong(FPDF_ERR_FILE));
    }

    // A null path counts as a file error, but null memory as a format error, even with a length of
    // 10. The queries answer 0 for a null document, and closing one only has to return.
    void nullArguments()
    {
        QVERIFY(!FPDF_LoadDocument(nullptr, nullptr));
        QCOMPARE(FPDF_GetLastError(), ulong(FPDF_ERR_FILE));
        QVERIFY(!FPDF_LoadMemDocument64(nullptr, 10, nullptr));
        QCOMPARE(FPDF_GetLastError(), ulong(FPDF_ERR_FORMAT));
        QCOMPARE(FPDF_GetPageCount(nullptr), 0);
        QCOMPARE(FPDF_GetDocPermissions(nullptr), 0ul);
        QCOMPARE(FPDF_DocumentHasValidCrossReferenceTable(nullptr), 0);
        FPDF_CloseDocument(nullptr);
    }

    // Every prefix of a file either loads (after repair) with pages that load, or fails with
    // a format error; nothing crashes and no other error appears.
    void truncatedFilesNeverCrash()
    {
        const QByteArray whole = threePages();
        int loaded = 0;
        // Tries the lengths 0, 5, 10 and so on, which keeps the run short. The complete file is
        // left out, so the documents counted below were all cut short.
        for (int length = 0; length < whole.size(); length += 5) {
            MemoryDocument document = loadMemory(whole.left(length));
            if (!document.get()) {
                // Prints the length of the prefix that gave a wrong error, as the loop would
                // otherwise hide which one it was.
                QVERIFY2(document.error == FPDF_ERR_FORMAT, qPrintable(QString::number(length)));
                continue;
            }
            ++loaded;
            const int count = FPDF_GetPageCount(document.get());
            // Opening a document need not read the objects of its pages, so loading them as well
            // takes the damaged parts through the parser.
            for (int index = 0; index < count; ++index)
                FPDF_ClosePage(FPDF_LoadPage(document.get(), index));
        }
        // The tail only holds the cross-reference table, which repair does without.
        QVERIFY(loaded > 0);
    }

    void lastErrorClearedBySuccess()
    {
        // The failed load comes first so that an error is in place; otherwise the final check
        // would pass without the second load having cleared anything.
        QVERIFY(!loadMemory(QByteArray("junk")).get());
        QCOMPARE(FPDF_GetLastError(), ulong(FPDF_ERR_FORMAT));
        QVERIFY(loadMemory(threePages()).get());
        QCOMPARE(FPDF_GetLastError(), ulong(FPDF_ERR_SUCCESS));
    }

    void passwords_data()
    {
        QTest::addColumn<QStringList>("encryption");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("noPassword");
        QTest::addColumn<unsigned long>("error");

        // The order is user password, owner password and key length in bits, as qpdf takes them;
        // further options follow.
        const QStringList aes256{QStringLiteral("user"), QStringLiteral("owner"), QStringLiteral("256")};
        const QStringList aes128{QStringLiteral("user"), QStringLiteral("owner"), QStringLiteral("128"),
                                 QStringLiteral("--use-aes=y")};
        const QStringList rc4{QStringLiteral("user"), QStringLiteral("owner"), QStringLiteral("40")};
        const QStringList emptyUser{QString(), QStringLiteral("owner"), QStringLiteral("256")};
        // Before AES-256 the password is hashed as PDFDocEncoding bytes; qpdf and the engine
        // both turn the UTF-8 "café" into them.
        const QStringList latin1{QString::fromUtf8("café"), QStringLiteral("owner"), QStringLiteral("128"),
                                 QStringLiteral("--use-aes=n")};

        QTest::newRow("AES-256 without password") << aes256 << QByteArray() << true << ulong(FPDF_ERR_PASSWORD);
        QTest::newRow("AES-256 empty password") << aes256 << QByteArray("") << false << ulong(FPDF_ERR_PASSWORD);
        // Differs from the right password only in the case of one letter.
        QTest::newRow("AES-256 wrong password") << aes256 << QByteArray("User") << false << ulong(FPDF_ERR_PASSWORD);
        QTest::newRow("AES-256 user password") << aes256 << QByteArray("user") << false << ulong(FPDF_ERR_SUCCESS);
        QTest::newRow("AES-256 owner password") << aes256 << QByteArray("owner") << false << ulong(FPDF_ERR_SUCCESS);
        QTest::newRow("AES-128 user password") << aes128 << QByteArray("user") << false << ulong(FPDF_ERR_SUCCESS);
        QTest::newRow("AES-128 wrong password") << aes128 << QByteArray("usr") << false << ulong(FPDF_ERR_PASSWORD);
        QTest::newRow("RC4-40 user password") << rc4 << QByteArray("user") << false << ulong(FPDF_ERR_SUCCESS);
        QTest::newRow("RC4-40 wrong password") << rc4 << QByteArray("owne") << false << ulong(FPDF_ERR_PASSWORD);
        // With an empty user password the document opens for a caller who gives none.
        QTest::newRow("empty user password, none given") << emptyUser << QByteArray() << true << ulong(FPDF_ERR_SUCCESS);
        QTest::newRow("empty user password, owner given")
            << emptyUser << QByteArray("owner") << false << ulong(FPDF_ERR_SUCCESS);
        // A wrong password is an error even though the same file opens without any, so the engine
        // does not fall back to the empty one.
        QTest::newRow("empty user password, wrong one given")
            << emptyUser << QByteArray("guess") << false << ulong(FPDF_ERR_PASSWORD);
        // The é arrives as the two UTF-8 bytes C3 A9 and has to become the single byte E9 before
        // hashing; the raw bytes would not match.
        QTest::newRow("non-ASCII password given as UTF-8")
            << latin1 << QString::fromUtf8("café").toUtf8() << false << ulong(FPDF_ERR_SUCCESS);
    }

    void passwords()
    {
        QFETCH(QStringList, encryption);
        QFETCH(QByteArray, password);
        QFETCH(bool, noPassword);
        QFETCH(unsigned long, error);

        const QString path = encrypted(encryption);
        QVERIFY2(!path.isEmpty(), "qpdf could not encrypt the fixture");
        // The flag column is needed because constData() of an empty QByteArray is a pointer to a
        // terminator and not null. Without it the rows could not tell no password from an empty
        // one.
        const char *given = noPassword ? nullptr : password.constData();
        DocumentPtr document(FPDF_LoadDocument(path.toUtf8().constData(), given));
        QCOMPARE(FPDF_GetLastError(), error);
        // A handle must exist exactly when the error is success, so neither a document with an
        // error nor a silent failure passes.
        QCOMPARE(document != nullptr, error == FPDF_ERR_SUCCESS);
        if (document) {
            QCOMPARE(FPDF_GetPageCount(document.get()), 3);
            PagePtr page(FPDF_LoadPage(document.get(), 1));
            QVERIFY(page);
            QCOMPARE(FPDF_GetPageWidth(page.get()), 300.0);
        }

        // Repeats the load from memory with the same password, so that both ways of loading agree
        // on encrypted files.
        MemoryDocument fromMemory = loadMemory(ZoTest::readFile(path), given);
        QCOMPARE(fromMemory.error, error);
    }

    void permissions_data()
    {
        QTest::addColumn<QStringList>("encryption");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<unsigned long>("permissions");

        const QStringList restricted{QStringLiteral("user"), QStringLiteral("owner"), QStringLiteral("256"),
                                     QStringLiteral("--print=none"), QStringLiteral("--modify=none")};
        // qpdf writes P = -3376 for these restrictions: print, modify, annotate, form fill
        // and assembly off; copying and accessibility on.
        QTest::newRow("not encrypted") << QStringList() << QByteArray() << 0xFFFFFFFFul;
        // -3376 as 32 unsigned bits is 0xFFFFF2D0. Its low part 2D0 keeps 0x10 for copying, 0x200
        // for accessibility and the reserved 0x40 and 0x80, while 0x4 for printing and 0x8 for
        // modifying are clear.
        QTest::newRow("user password") << restricted << QByteArray("user") << 0xFFFFF2D0ul;
        // The owner is not bound by the restrictions, so all bits are set except the lowest two,
        // which are reserved as zero. The file without encryption has those two set as well.
        QTest::newRow("owner password") << restricted << QByteArray("owner") << 0xFFFFFFFCul;
    }

    void permissions()
    {
        QFETCH(QStringList, encryption);
        QFETCH(QByteArray, password);
        QFETCH(unsigned long, permissions);

        // An empty argument list stands for the file without encryption, which needs no qpdf.
        const QString path = encryption.isEmpty() ? writeTemporary(QStringLiteral("plain.pdf"), threePages())
                                                  : encrypted(encryption);
        QVERIFY(!path.isEmpty());
        DocumentPtr document(FPDF_LoadDocument(path.toUtf8().constData(), password.constData()));
        QVERIFY(document);
        QCOMPARE(FPDF_GetDocPermissions(document.get()), permissions);
    }

    void crossReferenceCheck()
    {
        const QByteArray intact = threePages();
        MemoryDocument good = loadMemory(intact);
        QVERIFY(good.get());
        QCOMPARE(FPDF_DocumentHasValidCrossReferenceTable(good.get()), 1);

        // Every offset now points into other bytes: the table is wrong and the file has to
        // be rebuilt.
        QByteArray shifted = intact;
        // The inserted word is 8 bytes long, so an object listed at offset 15 would now begin at
        // 23.
        shifted.insert(shifted.indexOf("1 0 obj"), "garbage ");
        MemoryDocument repaired = loadMemory(shifted);
        QVERIFY(repaired.get());
        QCOMPARE(FPDF_GetPageCount(repaired.get()), 3);
        // The rebuilt document has all its pages, but the check still tells that the file's own
        // table was wrong.
        QCOMPARE(FPDF_DocumentHasValidCrossReferenceTable(repaired.get()), 0);
    }

    void pageCountOfNestedTree()
    {
        // The root holds left, right and one page; left holds one page, and right holds deeper
        // with two. That makes 1 + 2 + 1 = 4 pages, while counting only the root's direct children
        // would give 3.
        ZoTestPdfBuilder builder;
        const int left = builder.addPageTreeNode();
        const int right = builder.addPageTreeNode();
        const int deeper = builder.addPageTreeNode(QByteArray(), right);
        builder.addPage("/MediaBox [0 0 10 10]", QByteArray(), left);
        builder.addPage("/MediaBox [0 0 10 10]", QByteArray(), deeper);
        builder.addPage("/MediaBox [0 0 10 10]", QByteArray(), deeper);
        // Without a parent argument the page hangs directly below the root, so pages and inner
        // nodes are mixed on one level.
        builder.addPage();
        MemoryDocument document = loadMemory(builder.build());
        QVERIFY(document.get());
        QCOMPARE(FPDF_GetPageCount(document.get()), 4);
    }
};

QTEST_GUILESS_MAIN(TstEngineDocument)
#include "tst_enginedocument.moc"

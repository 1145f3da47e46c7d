// Saving: in place and under a new name (what the document becomes, the recent-files list,
// the file held open), the refusals and their codes, failures that leave the old file
// byte-identical (an engine write that fails, folders and files the user cannot write),
// saving over the very file a document opened in place still reads, saved files checked
// by pdfinfo and qpdf, the memory save, the writers and the result texts.
#include "app/zoapplication.h"
#include "app/zoprogressreportinterface.h"
#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdffilewriter.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfmemwriter.h"
#include "pdf/zopdfpage.h"
#include "tests/pdf/pdftesthelpers.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

const char *const childOption = "--unprivileged-save";
constexpr qint64 Threshold = ZoPDFDocument::WorkingCopyThreshold;

// Every file in the folder, to show that a save left nothing behind.
QStringList filesIn(const QString &p_folder)
{
    return QDir(p_folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Descriptors this process holds on the file.
int openDescriptorsOn(const QString &p_path)
{
    int count = 0;
    const QString canonical = QFileInfo(p_path).canonicalFilePath();
    for (const QFileInfo &link : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        if (!canonical.isEmpty() && link.symLinkTarget() == canonical)
            ++count;
    }
    return count;
}

bool qpdfAccepts(const QString &p_path)
{
    return ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), p_path}) == 0;
}

// The target of the save under test, for the played disks below (plain functions).
QString g_commitTarget;

int failingSync(int)
{
    errno = EIO;
    return -1;
}

// Flushes, then puts a folder with a file in it in the target's place, which no rename
// can replace.
int syncThenBlockTarget(int p_descriptor)
{
    QFile::remove(g_commitTarget);
    if (!QDir().mkpath(g_commitTarget) || !ZoTest::writeFile(g_commitTarget + QStringLiteral("/inside"), "x"))
        return -1;
    return ::fsync(p_descriptor);
}

} // namespace

class TstZoPDFSave : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    int fileNumber = 0;

    QString write(const QByteArray &p_bytes, const QString &p_name = QString())
    {
        const QString path =
            dir.filePath(p_name.isEmpty() ? QStringLiteral("doc%1.pdf").arg(++fileNumber) : p_name);
        return ZoTest::writeFile(path, p_bytes) ? path : QString();
    }

    // The pages of a saved file as the document model and pdfinfo see them.
    static void checkSavedFile(const QString &p_path, int p_pages, const QStringList &p_sizes)
    {
        ZoPDFDocument reopened(p_path, QString(), nullptr);
        QCOMPARE(reopened.loadStatus(), 0);
        QCOMPARE(reopened.pageCount(), p_pages);
        QCOMPARE(ZoPdfTest::pdfinfoPageCount(p_path), p_pages);
        QCOMPARE(ZoPdfTest::pdfinfoPageSizes(p_path, p_pages), p_sizes);
        QVERIFY(qpdfAccepts(p_path));
    }

    // Runs the unprivileged half of a test; its output lines.
    static QStringList runChild(const QString &p_shared, const QStringList &p_arguments)
    {
        const QString program = ZoTest::testProgramForEveryone(p_shared);
        if (program.isEmpty())
            return {QStringLiteral("no program")};
        QByteArray output;
        const int code =
            ZoTest::runUnprivileged(program, QStringList{QString::fromLatin1(childOption)} + p_arguments, &output);
        if (code != 0)
            return {QStringLiteral("child failed with %1").arg(code)};
        return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void saveInPlace()
    {
        const QString path = write(ZoPdfTest::letterPagesPdf(2));
        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(document.loadMode(), 3);
        QVERIFY(document.insertNewPage(0, 200, 300));
        document.setModified(true);
        int modifiedChanges = 0;
        connect(&document, &ZoDocument::sModifiedChanged, this, [&](const ZoDocument &, bool) { ++modifiedChanges; });
        QSignalSpy saveSignals(&document, &ZoPDFDocument::sAfterSave);
        ZoProgressReportInterface progress(1);

        QCOMPARE(document.save(0, &progress), 0);
        QCOMPARE(progress.value(), 1);
        QVERIFY(!document.isModified());
        QCOMPARE(modifiedChanges, 1);
        // The save command emits the save signals, not the save itself.
        QCOMPARE(saveSignals.count(), 0);
        QCOMPARE(document.currentPath(), path);
        QCOMPARE(ZoApplication::instance()->recentFiles().value(0), path);
        // The file held open is the new file, not the one the rename replaced.
        QCOMPARE(openDescriptorsOn(path), 1);
        checkSavedFile(path, 3, {"200 x 300 pts", "612 x 792 pts", "612 x 792 pts"});
        QCOMPARE(filesIn(dir.path()).filter(QStringLiteral("doc%1").arg(fileNumber)).size(), 1);
    }

    void saveUnderNewName()
    {
        const QString path = write(ZoPdfTest::letterPagesPdf(2));
        const QByteArray original = ZoTest::readFile(path);
        const QString target = dir.filePath("renamed.pdf");
        ZoPDFDocument document(path, QString(), nullptr);
        QVERIFY(document.insertNewPage(2, 100, 100));
        document.setModified(true);

        QCOMPARE(document.saveAs(target, 0, nullptr, false), 0);
        QCOMPARE(document.currentPath(), target);
        QCOMPARE(document.openedPath(), path);
        QVERIFY(!document.isModified());
        QVERIFY(document.usesFile(target));
        QVERIFY(!document.usesFile(path));
        QCOMPARE(ZoApplication::instance()->recentFiles().value(0), target);
        QCOMPARE(openDescriptorsOn(path), 0);
        QCOMPARE(openDescriptorsOn(target), 1);
        QCOMPARE(ZoTest::readFile(path), original);
        checkSavedFile(target, 3, {"612 x 792 pts", "612 x 792 pts", "100 x 100 pts"});
    }

    void saveAsCopyLeavesTheDocumentAlone()
    {
        const QString path = write(ZoPdfTest::letterPagesPdf(1));
        const QString copy = dir.filePath("copy.pdf");
        ZoPDFDocument document(path, QString(), nullptr);
        document.setModified(true);
        QCOMPARE(document.saveAs(copy, 0, nullptr, true), 0);
        QCOMPARE(document.currentPath(), path);
        QVERIFY(document.isModified());
        QCOMPARE(openDescriptorsOn(copy), 0);
        QCOMPARE(openDescriptorsOn(path), 1);
        checkSavedFile(copy, 1, {"612 x 792 pts"});
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("result");
        QTest::newRow("empty path") << "" << 6;
        QTest::newRow("working-copy name") << "out.pdf.000.bak" << 8;
        QTest::newRow("working-copy name in upper case") << "out.pdf.123.BAK" << 8;
        QTest::newRow("a folder in a file's place") << "blocker.pdf/out.pdf" << 2;
        QTest::newRow("a folder as target") << "folder" << 7;
        QTest::newRow("a file name too long for the system") << QString(300, 'n') + ".pdf" << 22;
        QTest::newRow("a path too long for the system") << QStringLiteral("d/").repeated(2100) + "out.pdf" << 22;
    }

    void refusals()
    {
        QFETCH(QString, target);
        QFETCH(int, result);
        const QString path = write(ZoPdfTest::letterPagesPdf(1));
        QVERIFY(ZoTest::writeFile(dir.filePath("blocker.pdf"), "a file, not a folder"));
        QDir().mkpath(dir.filePath("folder"));
        const QStringList before = filesIn(dir.path());
        ZoPDFDocument document(path, QString(), nullptr);
        document.setModified(true);
        ZoProgressReportInterface progress(1);
        const QString fullTarget = target.isEmpty() ? QString() : dir.filePath(target);
        QCOMPARE(document.saveAs(fullTarget, 0, &progress, false), result);
        QCOMPARE(filesIn(dir.path()), before);
        QCOMPARE(document.currentPath(), path);
        QVERIFY(document.isModified());
        // Refused before writing: no progress.
        QCOMPARE(progress.value(), 0);
    }

    void failedWriteLeavesOldFileIntact()
    {
        const QString path = write(ZoPdfTest::letterPagesPdf(3));
        const QString target = write(ZoPdfTest::letterPagesPdf(1), "target.pdf");
        const QByteArray oldTarget = ZoTest::readFile(target);
        ZoPDFDocument document(path, QString(), nullptr);
        QVERIFY(document.insertNewPage(0, 100, 100));
        document.setModified(true);
        const QStringList before = filesIn(dir.path());
        ZoProgressReportInterface progress(1);
        int inPlace = -1, overOther = -1;
        {
            // The new file cannot grow beyond a few bytes: the write fails half way.
            ZoPdfTest::FileSizeLimit limit(64);
            QVERIFY(limit.active);
            inPlace = document.save(0, nullptr);
            overOther = document.saveAs(target, 0, &progress, false);
        }
        QCOMPARE(inPlace, 5);
        QCOMPARE(overOther, 5);
        QCOMPARE(progress.value(), 1);
        QCOMPARE(ZoTest::readFile(target), oldTarget);
        QCOMPARE(ZoPdfTest::pdfinfoPageCount(path), 3);
        QCOMPARE(filesIn(dir.path()), before);
        QCOMPARE(document.currentPath(), path);
        QVERIFY(document.isModified());
        // The document is unharmed and saves once the disk takes it.
        QCOMPARE(document.save(0, nullptr), 0);
        checkSavedFile(path, 4, {"100 x 100 pts", "612 x 792 pts", "612 x 792 pts", "612 x 792 pts"});
    }

    void damagedFileKeepsEveryEdit_data()
    {
        QTest::addColumn<bool>("large");
        QTest::newRow("read from memory") << false;
        QTest::newRow("read from a working copy") << true;
    }

    // The cross-reference entry of the content stream holds the page's offset. MuPDF repairs
    // such a file when it first reads the object, and a repair after the edits below would
    // drop them; the saved file must hold the comment and the new page.
    void damagedFileKeepsEveryEdit()
    {
        QFETCH(bool, large);
        ZoTestPdfBuilder builder;
        const int page = builder.addPage("/MediaBox [0 0 612 792]", "0 0 1 rg 10 10 50 50 re f");
        const int content = page - 1;
        if (large)
            builder.addStream(QByteArray(), QByteArray(static_cast<int>(Threshold), 'x'));
        const QByteArray intact = builder.build();
        const QString path = write(
            ZoTestPdfBuilder::withEntryOffset(intact, content, ZoTestPdfBuilder::entryOffset(intact, page)));
        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(document.loadStatus(), int(ZoPDFDocument::LoadOk));
        QCOMPARE(document.loadMode(), int(large ? ZoPDFDocument::LoadModeWorkingCopy : ZoPDFDocument::LoadModeMemory));
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QVERIFY(FPDFZoAnnot_Create(document.engineDocument(), 0, FPDF_ANNOT_TEXT));
        }
        QVERIFY(document.insertNewPage(1, 200, 300));
        document.setModified(true);

        const QString target = dir.filePath(QStringLiteral("damaged-saved.pdf"));
        QCOMPARE(document.saveAs(target, 0, nullptr, false), int(ZoPDFDocument::SaveOk));
        QCOMPARE(document.pageCount(), 2);
        checkSavedFile(target, 2, {"612 x 792 pts", "200 x 300 pts"});
        ZoPDFDocument reopened(target, QString(), nullptr);
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        QCOMPARE(FPDFZoAnnot_Count(reopened.engineDocument(), 0), 1);
        QCOMPARE(FPDF_DocumentHasValidCrossReferenceTable(reopened.engineDocument()), 1);
        // The damage was found, and reported, when the file was opened.
        QCOMPARE(FPDF_DocumentHasValidCrossReferenceTable(document.engineDocument()), 0);
    }

    void workingCopyDocumentSavesOverItsFile()
    {
        const QString path = write(ZoPdfTest::pdfOfExactSize(Threshold, 2));
        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(document.loadMode(), 4);
        QVERIFY(document.insertNewPage(1, 300, 300));
        QCOMPARE(document.save(0, nullptr), 0);
        checkSavedFile(path, 3, {"612 x 792 pts", "300 x 300 pts", "612 x 792 pts"});
        // The engine still reads its working copy.
        QVERIFY(QFileInfo::exists(document.workingCopyPath()));
        QVERIFY(!document.getPage(2, true).toStrongRef()->render(0.5, 0, nullptr, true, false, false, nullptr, false)
                     .isNull());
    }

    void workingCopyOpenedDirectly()
    {
        const QString path = write(ZoPdfTest::letterPagesPdf(2), "kept.pdf.001.bak");
        const QByteArray original = ZoTest::readFile(path);
        ZoPDFDocument document(path, QString(), nullptr);
        QVERIFY(document.isWriteProtected());
        QCOMPARE(document.save(0, nullptr), 3);
        const QString target = dir.filePath("rescued.pdf");
        QCOMPARE(document.saveAs(target, 0, nullptr, false), 0);
        QVERIFY(!document.isWriteProtected());
        QCOMPARE(ZoTest::readFile(path), original);
        // Back onto the working copy's name: still refused by its name.
        QCOMPARE(document.saveAs(path, 0, nullptr, false), 8);
        checkSavedFile(target, 2, {"612 x 792 pts", "612 x 792 pts"});
    }

    void saveOverTheFileAnInPlaceDocumentReads()
    {
        // Without a free working-copy name a large file is read in place.
        QTemporaryDir folder;
        const QString path = folder.filePath("large.pdf");
        QVERIFY(ZoTest::writeFile(path, ZoPdfTest::pdfOfExactSize(Threshold + 100, 3)));
        for (int i = 0; i <= 999; ++i)
            QVERIFY(ZoTest::writeFile(QStringLiteral("%1.%2.bak").arg(path).arg(i, 3, 10, QLatin1Char('0')), "x"));
        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(document.loadMode(), 2);
        QCOMPARE(document.writeProtectReason(), 3);
        QCOMPARE(document.save(0, nullptr), 3);
        QVERIFY(document.insertNewPage(3, 144, 144));

        const QString elsewhere = folder.filePath("elsewhere.pdf");
        QCOMPARE(document.saveAs(elsewhere, 0, nullptr, false), 0);
        // Now onto the file the engine still parses: it must read the old bytes to write
        // the new file, and go on reading them afterwards.
        QCOMPARE(document.saveAs(path, 0, nullptr, false), 0);
        checkSavedFile(path, 4, {"612 x 792 pts", "612 x 792 pts", "612 x 792 pts", "144 x 144 pts"});
        // The pages kept their content, in the file and in the document reading it.
        ZoPDFDocument reopened(path, QString(), nullptr);
        for (int i = 0; i < 3; ++i) {
            const QSharedPointer<ZoPDFPage> page = document.getPage(i, true).toStrongRef();
            QCOMPARE(page->status(), 0);
            QVERIFY(ZoPdfTest::showsBlueSquare(page->render(1.0, 0, nullptr, true, false, false, nullptr, false)));
            QVERIFY(ZoPdfTest::showsBlueSquare(
                reopened.getPage(i, true).toStrongRef()->render(1.0, 0, nullptr, true, false, false, nullptr, false)));
        }
        // Back at the path it was opened from, the document is write-protected again.
        QVERIFY(document.isWriteProtected());
        QCOMPARE(document.save(0, nullptr), 3);
    }

    void savingThroughALinkKeepsTheLink_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("read into memory") << qint64(0);
        QTest::newRow("read through a working copy") << Threshold + 100;
    }

    // A document opened through a link is saved in place into the file the link leads to;
    // the link stays a link.
    void savingThroughALinkKeepsTheLink()
    {
        QFETCH(qint64, size);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir().mkpath(folder.filePath("real")));
        const QString real = folder.filePath("real/book.pdf");
        QVERIFY(ZoTest::writeFile(real, size > 0 ? ZoPdfTest::pdfOfExactSize(size, 2) : ZoPdfTest::letterPagesPdf(2)));
        const QString link = folder.filePath("book.pdf");
        QVERIFY(QFile::link(QStringLiteral("real/book.pdf"), link));
        {
            ZoPDFDocument document(link, QString(), nullptr);
            QCOMPARE(document.loadStatus(), 0);
            QCOMPARE(document.loadMode(), size > 0 ? 4 : 3);
            QVERIFY(document.usesFile(real));
            QVERIFY(document.insertNewPage(2, 144, 144));
            document.setModified(true);
            QCOMPARE(document.save(0, nullptr), 0);
            QVERIFY(!document.isModified());
            QCOMPARE(document.currentPath(), link);
            // Held open is the new file.
            QCOMPARE(openDescriptorsOn(real), 1);
        }
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        QCOMPARE(ZoPdfTest::pdfinfoPageCount(real), 3);
        QVERIFY(qpdfAccepts(real));
        // Nothing was left beside the link or the file.
        QCOMPARE(filesIn(folder.path()), QStringList({"book.pdf"}));
        QCOMPARE(filesIn(folder.filePath("real")), QStringList({"book.pdf"}));
    }

    // A write-protected document whose file was deleted is rescued under a new name: a
    // missing file is the same as another only at the same path.
    void documentWhoseFileIsGoneIsSavedElsewhere()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("a.pdf.003.bak");
        QVERIFY(ZoTest::writeFile(path, ZoPdfTest::letterPagesPdf(2)));
        ZoPDFDocument document(path, QString(), nullptr);
        QVERIFY(document.isWriteProtected());
        QVERIFY(QFile::remove(path));
        QCOMPARE(document.save(0, nullptr), 3);
        const QString rescue = folder.filePath("rescued.pdf");
        QCOMPARE(document.saveAs(rescue, 0, nullptr, false), 0);
        QCOMPARE(document.currentPath(), rescue);
        QCOMPARE(ZoPdfTest::pdfinfoPageCount(rescue), 2);
    }

    void keepsTheTargetsPermissionsAndLinks()
    {
        const QString path = write(ZoPdfTest::letterPagesPdf(1));
        const QString real = write(ZoPdfTest::letterPagesPdf(2), "real.pdf");
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadUser | QFileDevice::WriteUser;
        QVERIFY(QFile::setPermissions(real, ownerOnly));
        const QString link = dir.filePath("link.pdf");
        QVERIFY(QFile::link(real, link));
        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(document.saveAs(link, 0, nullptr, false), 0);
        // The link still points to the file, which now holds the saved document.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(real).permissions(), ownerOnly);
        QCOMPARE(ZoPdfTest::pdfinfoPageCount(real), 1);
    }

    void unprivilegedSaves_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        // A file this user may not write is a matter of permission, not of another program.
        QTest::newRow("read-only document to its own path, then elsewhere")
            << "readonlydoc" << QStringList{"own 21", "elsewhere 0", "protected 0", "back 20"};
        QTest::newRow("over a read-only file") << "readonlytarget" << QStringList{"result 20"};
        QTest::newRow("new file in a read-only folder") << "readonlyfolder" << QStringList{"result 20"};
        QTest::newRow("writable file in a read-only folder")
            << "writablefileinreadonlyfolder" << QStringList{"result 20"};
    }

    void unprivilegedSaves()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        if (!ZoTest::canRunUnprivileged())
            QSKIP("File permissions cannot be tested: root's rights cannot be dropped here (setpriv failed)");
        const QString shared = ZoTest::makeSharedFolder();
        QVERIFY(!shared.isEmpty());
        const auto removeShared = qScopeGuard([&] { ZoTest::removeSharedFolder(shared); });
        const QFileDevice::Permissions readOnly =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const QFileDevice::Permissions everything = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther;
        const QString source = QDir(shared).filePath("source.pdf");
        QVERIFY(ZoTest::writeFile(source, ZoPdfTest::letterPagesPdf(2)));
        QVERIFY(QFile::setPermissions(source, kind == "readonlydoc" ? readOnly : everything));
        const QString closed = QDir(shared).filePath("closed");
        QVERIFY(QDir().mkpath(closed));
        QString target;
        if (kind == "readonlydoc") {
            target = QDir(shared).filePath("elsewhere.pdf");
        } else if (kind == "readonlytarget") {
            target = QDir(shared).filePath("target.pdf");
            QVERIFY(ZoTest::writeFile(target, ZoPdfTest::letterPagesPdf(1)));
            QVERIFY(QFile::setPermissions(target, readOnly));
        } else {
            target = QDir(closed).filePath("target.pdf");
            if (kind == "writablefileinreadonlyfolder") {
                QVERIFY(ZoTest::writeFile(target, ZoPdfTest::letterPagesPdf(1)));
                QVERIFY(QFile::setPermissions(target, everything));
            }
        }
        QVERIFY(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QByteArray oldTarget = ZoTest::readFile(target);
        const QStringList closedBefore = filesIn(closed);

        QCOMPARE(runChild(shared, {kind, source, target}), expected);
        QCOMPARE(filesIn(closed), closedBefore);
        if (kind == "readonlydoc")
            QCOMPARE(ZoPdfTest::pdfinfoPageCount(target), 2);
        else
            QCOMPARE(ZoTest::readFile(target), oldTarget);
    }

    void failedCommits_data()
    {
        QTest::addColumn<bool>("syncFails");

        QTest::newRow("the disk fails the flush") << true;
        QTest::newRow("the rename fails") << false;
    }

    // A save whose bytes may not have reached the disk, or whose file could not take the
    // target's place, fails: the document stays modified under its old name, and what was
    // at the target stays there.
    void failedCommits()
    {
        QFETCH(bool, syncFails);

        const QString folder = dir.filePath(QStringLiteral("commit-%1").arg(syncFails));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/doc.pdf");
        QVERIFY(ZoTest::writeFile(path, ZoPdfTest::letterPagesPdf(2)));
        g_commitTarget = folder + QStringLiteral("/target.pdf");
        QVERIFY(ZoTest::writeFile(g_commitTarget, "old target"));
        ZoPDFDocument document(path, QString(), nullptr);
        QVERIFY(document.insertNewPage(0, 200, 300));
        document.setModified(true);

        ZoPDFFileWriter::setSyncFunctionForTesting(syncFails ? failingSync : syncThenBlockTarget);
        const int result = document.saveAs(g_commitTarget, 0, nullptr, false);
        ZoPDFFileWriter::setSyncFunctionForTesting(nullptr);

        QCOMPARE(result, int(ZoPDFDocument::SaveEngineFailed));
        QVERIFY(document.isModified());
        QCOMPARE(document.currentPath(), path);
        if (syncFails)
            QCOMPARE(ZoTest::readFile(g_commitTarget), QByteArray("old target"));
        else
            QVERIFY(QFileInfo(g_commitTarget).isDir());
        // No temporary file is left beside it.
        QStringList files{QStringLiteral("doc.pdf")};
        if (syncFails)
            files << QStringLiteral("target.pdf");
        QCOMPARE(filesIn(folder), files);

        // With the disk working again the same save succeeds.
        if (!syncFails)
            QVERIFY(QDir(g_commitTarget).removeRecursively());
        QCOMPARE(document.saveAs(g_commitTarget, 0, nullptr, false), int(ZoPDFDocument::SaveOk));
        QVERIFY(!document.isModified());
        QCOMPARE(ZoPdfTest::pdfinfoPageCount(g_commitTarget), 3);
    }

    void saveToMemory()
    {
        const QString path = write(ZoPdfTest::letterPagesPdf(2));
        ZoPDFDocument document(path, QString(), nullptr);
        QVERIFY(document.insertNewPage(0, 50, 50));
        QByteArray bytes;
        QVERIFY(document.saveToMemory(&bytes));
        QVERIFY(bytes.startsWith("%PDF-"));
        const QString written = write(bytes);
        checkSavedFile(written, 3, {"50 x 50 pts", "612 x 792 pts", "612 x 792 pts"});
        // Nothing on disk changed, and the document still counts as modified.
        QCOMPARE(ZoPdfTest::pdfinfoPageCount(path), 2);
    }

    void writers()
    {
        ZoPDFMemWriter memory;
        QVERIFY(memory.isOpen());
        QCOMPARE(ZoPDFStreamWriter::writeBlock(&memory, "", 0), 1);
        QCOMPARE(ZoPDFStreamWriter::writeBlock(&memory, nullptr, 0), 1);
        QCOMPARE(ZoPDFStreamWriter::writeBlock(&memory, nullptr, 3), 0);
        QCOMPARE(ZoPDFStreamWriter::writeBlock(nullptr, "abc", 3), 0);
        QCOMPARE(memory.WriteBlock(&memory, "abc", 3), 1);
        QCOMPARE(memory.WriteBlock(&memory, "de", 2), 1);
        QCOMPARE(memory.data(), QByteArray("abcde"));

        const QString target = write("old content", "writer.txt");
        {
            // Never committed: the target keeps its content and no temporary file remains.
            ZoPDFFileWriter writer(target);
            QVERIFY(writer.isOpen());
            QCOMPARE(writer.WriteBlock(&writer, "new", 3), 1);
        }
        QCOMPARE(ZoTest::readFile(target), QByteArray("old content"));
        QVERIFY(filesIn(dir.path()).filter("writer").size() == 1);
        {
            ZoPDFFileWriter writer(target);
            QCOMPARE(writer.WriteBlock(&writer, "new", 3), 1);
            QVERIFY(writer.commit());
            // Writing after the commit fails: the file is complete.
            QCOMPARE(writer.WriteBlock(&writer, "more", 4), 0);
            QVERIFY(!writer.commit());
        }
        QCOMPARE(ZoTest::readFile(target), QByteArray("new"));

        ZoPDFFileWriter nowhere(dir.filePath("missing-folder/x.pdf"));
        QVERIFY(!nowhere.isOpen());
        QCOMPARE(nowhere.WriteBlock(&nowhere, "abc", 3), 0);
        QCOMPARE(nowhere.WriteBlock(&nowhere, "", 0), 1);
    }

    void resultTexts_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        const QString security = "Failed to apply security settings (password protection and permission).";
        const QString size = "Failed to reduce file size.";
        QTest::newRow("0") << 0 << "Internal error. (S)\n\n/d/f.pdf";
        QTest::newRow("1") << 1 << "Internal error. (FNSL)\n\n/d/f.pdf";
        QTest::newRow("2") << 2 << "IO Error.\n\n/d/f.pdf";
        QTest::newRow("3") << 3 << "File is write protected. Try saving the file with another filename.\n\n/d/f.pdf";
        QTest::newRow("4") << 4
                           << "File is write protected because it is used by another process. Try saving the file "
                              "with another filename.\n\n/d/f.pdf";
        QTest::newRow("5") << 5 << "Failed to write file.\n\n/d/f.pdf";
        QTest::newRow("6") << 6 << "Invalid file path for saving.\n\n/d/f.pdf";
        QTest::newRow("7") << 7 << "File cannot be written because it is used by another process.\n\n/d/f.pdf";
        QTest::newRow("8") << 8 << "Saving a backup file is not allowed.\n\n/d/f.pdf";
        QTest::newRow("9") << 9 << security + "\n\n/d/f.pdf";
        QTest::newRow("10") << 10 << size + "\n\n/d/f.pdf";
        QTest::newRow("11") << 11 << security + "\n" + size + "\n\n/d/f.pdf";
        QTest::newRow("12") << 12 << "";
        QTest::newRow("20") << 20 << "File cannot be written because you have no permission to write there.\n\n/d/f.pdf";
        QTest::newRow("21") << 21
                            << "File is write protected because you have no permission to change it. Try saving the "
                               "file with another filename.\n\n/d/f.pdf";
        QTest::newRow("22") << 22 << "The file name is too long or not valid on this system.\n\n/d/f.pdf";
        QTest::newRow("-1") << -1 << "";
    }

    void resultTexts()
    {
        QFETCH(int, result);
        QFETCH(QString, text);
        QCOMPARE(ZoPDFDocument::saveResultText(result, "/d/f.pdf"), text);
    }
};

// The unprivileged half of unprivilegedSaves: saves as the case says and prints results.
static int runUnprivilegedSave(const QString &p_kind, const QString &p_source, const QString &p_target)
{
    if (!ZoPDFLibrary::instance()->initialize())
        return 3;
    QStringList lines;
    {
        ZoPDFDocument document(p_source, QString(), nullptr);
        if (p_kind == "readonlydoc") {
            lines << QStringLiteral("own %1").arg(document.save(0, nullptr));
            lines << QStringLiteral("elsewhere %1").arg(document.saveAs(p_target, 0, nullptr, false));
            lines << QStringLiteral("protected %1").arg(document.isWriteProtected() ? 1 : 0);
            lines << QStringLiteral("back %1").arg(document.saveAs(p_source, 0, nullptr, false));
        } else {
            lines << QStringLiteral("result %1").arg(document.saveAs(p_target, 0, nullptr, false));
        }
    }
    ZoPDFLibrary::instance()->shutdown();
    std::printf("%s\n", lines.join(QLatin1Char('\n')).toUtf8().constData());
    return 0;
}

int main(int argc, char *argv[])
{
    if (argc == 5 && std::strcmp(argv[1], childOption) == 0)
        return runUnprivilegedSave(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                   QString::fromLocal8Bit(argv[4]));
    // The application starts and stops the engine, and keeps the recent-files list a
    // successful save updates.
    ZoApplication app(argc, argv);
    app.setEngine(ZoPDFLibrary::instance());
    if (!app.initialize(nullptr))
        return 1;
    TstZoPDFSave test;
    const int result = QTest::qExec(&test, argc, argv);
    app.shutdown();
    return result;
}

#include "tst_zopdfsave.moc"

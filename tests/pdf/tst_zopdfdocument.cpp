// Opening and closing documents: how a file is loaded (memory, working copy, in place) and
// what status it gets, passwords, the file that stays held, working copies and their
// removal, pages loaded once and handed out weakly, page insertion, page geometry without
// loading pages, new documents and the binding of a form layer.
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "pdf/zoworkingcopy.h"
#include "tests/pdf/pdftesthelpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace {

// Whether another thread could take the engine lock now (this thread may hold it
// recursively, which a lock attempt on this thread would not show).
bool engineLockFreeForOthers()
{
    bool free = false;
    std::thread other([&free] {
        QRecursiveMutex *mutex = ZoPDFLibrary::instance()->engineMutex();
        free = mutex->tryLock();
        if (free)
            mutex->unlock();
    });
    other.join();
    return free;
}

const char *const childOption = "--unprivileged-open";
const char *const holdOption = "--hold-open";
constexpr qint64 Threshold = ZoPDFDocument::WorkingCopyThreshold;

// How many descriptors of this process read p_file now.
int openDescriptorsOn(const QString &p_file)
{
    int count = 0;
    const QString canonical = QFileInfo(p_file).canonicalFilePath();
    for (const QFileInfo &link : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files)) {
        if (link.symLinkTarget() == canonical)
            ++count;
    }
    return count;
}

// Holds every working copy before its first byte until released or told to stop.
std::atomic<bool> copyReleased{true};
std::atomic<int> copiesHeld{0};
void holdCopy(const std::atomic<bool> &p_stopping)
{
    ++copiesHeld;
    while (!copyReleased.load() && !p_stopping.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Whether page p_index of the document draws its blue square (see bookWithLongPages).
bool drawsBlueSquare(ZoPDFDocument &p_document, int p_index)
{
    const QSharedPointer<ZoPDFPage> page = p_document.getPage(p_index, true).toStrongRef();
    if (!page)
        return false;
    const QImage image = page->render(0.5, 0, nullptr, true, false, false, nullptr, false);
    if (image.isNull())
        return false;
    const QColor colour = image.pixelColor(image.width() * 35 / 612, image.height() * (792 - 35) / 792);
    return colour.blue() > 200 && colour.red() < 60 && colour.green() < 60;
}

// What a load gave, as one comparable line.
QString describe(const ZoPDFDocument &p_document)
{
    return QStringLiteral("status %1 mode %2 reason %3 protected %4")
        .arg(p_document.loadStatus())
        .arg(p_document.loadMode())
        .arg(p_document.writeProtectReason())
        .arg(p_document.isWriteProtected() ? 1 : 0);
}

// A form layer that records what the document does with it.
class RecordingFormLayer : public ZoPDFDocumentFormFieldInterface
{
public:
    ~RecordingFormLayer() override
    {
        if (onDelete)
            onDelete();
    }
    void setDocument(ZoPDFDocument *p_document) override
    {
        ++bindCalls;
        statusAtBind = p_document ? p_document->loadStatus() : -100;
        pageCountAtBind = p_document ? p_document->pageCount() : -100;
    }
    int bindCalls = 0;
    int statusAtBind = -100;
    int pageCountAtBind = -100;
    std::function<void()> onDelete;
};

// p_pages pages, each a blue square after p_kilobytes KB of comment: drawing one reads the
// file far beyond anything the engine read while opening it.
QByteArray paddedBook(int p_pages, int p_kilobytes)
{
    ZoTestPdfBuilder builder;
    const QByteArray content = "%" + QByteArray(p_kilobytes * 1024, 'c') + "\n0 0 1 rg 10 10 50 50 re f\n";
    for (int i = 0; i < p_pages; ++i)
        builder.addPage("/MediaBox [0 0 612 792]", content);
    return builder.build();
}

} // namespace

class TstZoPDFDocument : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString write(const QString &p_name, const QByteArray &p_bytes)
    {
        const QString path = dir.filePath(p_name);
        return ZoTest::writeFile(path, p_bytes) ? path : QString();
    }

    // Names of the working copies of p_path that exist now.
    static QStringList copiesOf(const QString &p_path)
    {
        const QFileInfo info(p_path);
        return QDir(info.absolutePath())
            .entryList({info.fileName() + QStringLiteral(".*.bak")}, QDir::Files, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(ZoPDFLibrary::instance()->initialize());
    }

    void cleanupTestCase() { ZoPDFLibrary::instance()->shutdown(); }

    void loadModes_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("workingCopy");
        QTest::addColumn<int>("pages");

        QTest::newRow("small file in memory") << "small" << "status 0 mode 3 reason 0 protected 0" << "" << 3;
        QTest::newRow("one byte below the limit in memory")
            << "below" << "status 0 mode 3 reason 0 protected 0" << "" << 2;
        QTest::newRow("exactly the limit through a working copy")
            << "limit" << "status 0 mode 4 reason 0 protected 0" << "limit.pdf.000.bak" << 2;
        QTest::newRow("taken copy name: the next number")
            << "taken" << "status 0 mode 4 reason 0 protected 0" << "taken.pdf.001.bak" << 2;
        QTest::newRow("no copy name free: in place") << "nofree" << "status 0 mode 2 reason 3 protected 1" << "" << 2;
        QTest::newRow("a working copy opened directly")
            << "bakname" << "status 0 mode 2 reason 2 protected 1" << "" << 3;
        QTest::newRow("a working copy in upper case") << "BAKNAME" << "status 0 mode 2 reason 2 protected 1" << ""
                                                      << 3;
        QTest::newRow("missing file") << "missing" << "status 1 mode 0 reason 0 protected 0" << "" << 0;
        QTest::newRow("folder") << "folder" << "status 2 mode 0 reason 0 protected 0" << "" << 0;
        // Links are followed to the file they lead to, which alone decides.
        QTest::newRow("symbolic link to a file") << "symlink" << "status 0 mode 3 reason 0 protected 0" << "" << 3;
        QTest::newRow("large file through a link: its copy beside the link")
            << "largelink" << "status 0 mode 4 reason 0 protected 0" << "largelink.pdf.000.bak" << 2;
        QTest::newRow("link to a folder") << "folderlink" << "status 2 mode 0 reason 0 protected 0" << "" << 0;
        QTest::newRow("link to nothing") << "dangling" << "status 1 mode 0 reason 0 protected 0" << "" << 0;
        QTest::newRow("links in a circle") << "loop" << "status 2 mode 0 reason 0 protected 0" << "" << 0;
        QTest::newRow("not a PDF") << "text" << "status 6 mode 3 reason 0 protected 0" << "" << 0;
        QTest::newRow("empty file") << "empty" << "status 6 mode 3 reason 0 protected 0" << "" << 0;
        // The engine finds the version marker within the first kilobyte only; files that
        // have none there are no PDF files to this program, whatever repair might make of them.
        QTest::newRow("marker after junk, within the first kilobyte")
            << "marker1000" << "status 0 mode 3 reason 0 protected 0" << "" << 3;
        QTest::newRow("marker beyond the first kilobyte")
            << "marker1100" << "status 6 mode 3 reason 0 protected 0" << "" << 0;
        QTest::newRow("damaged large file: no copy of a file that does not open")
            << "damagedlarge" << "status 6 mode 4 reason 0 protected 0" << "" << 0;
        QTest::newRow("large junk file: refused before any copy")
            << "junklarge" << "status 6 mode 4 reason 0 protected 0" << "" << 0;
        // Names the system cannot use are said to be such, not missing files.
        QTest::newRow("name not valid in the file-name encoding")
            << "badname" << "status 21 mode 0 reason 0 protected 0" << "" << 0;
        QTest::newRow("file name too long") << "longname" << "status 21 mode 0 reason 0 protected 0" << "" << 0;
        QTest::newRow("path too long") << "longpath" << "status 21 mode 0 reason 0 protected 0" << "" << 0;
    }

    void loadModes()
    {
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        QFETCH(QString, workingCopy);
        QFETCH(int, pages);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString path;
        QStringList untouched;
        const QByteArray small = ZoPdfTest::letterPagesPdf(3);
        if (setup == "small") {
            path = folder.filePath("small.pdf");
            QVERIFY(ZoTest::writeFile(path, small));
        } else if (setup == "below" || setup == "limit" || setup == "taken" || setup == "nofree") {
            path = folder.filePath(setup + ".pdf");
            QVERIFY(ZoTest::writeFile(path, ZoPdfTest::pdfOfExactSize(setup == "below" ? Threshold - 1 : Threshold, 2)));
            QCOMPARE(QFileInfo(path).size(), setup == "below" ? Threshold - 1 : Threshold);
            const int taken = setup == "taken" ? 1 : setup == "nofree" ? 1000 : 0;
            for (int i = 0; i < taken; ++i) {
                const QString name = QStringLiteral("%1.%2.bak").arg(path).arg(i, 3, 10, QLatin1Char('0'));
                QVERIFY(ZoTest::writeFile(name, "someone else's file"));
                untouched << name;
            }
        } else if (setup == "bakname" || setup == "BAKNAME") {
            path = folder.filePath(setup == "bakname" ? "a.pdf.003.bak" : "a.pdf.003.BAK");
            QVERIFY(ZoTest::writeFile(path, small));
        } else if (setup == "missing") {
            path = folder.filePath("missing.pdf");
        } else if (setup == "folder") {
            path = folder.filePath("folder.pdf");
            QVERIFY(QDir().mkpath(path));
        } else if (setup == "symlink" || setup == "largelink") {
            QVERIFY(QDir().mkpath(folder.filePath("real")));
            QVERIFY(ZoTest::writeFile(folder.filePath("real/target.pdf"),
                                      setup == "symlink" ? small : ZoPdfTest::pdfOfExactSize(Threshold + 10, 2)));
            path = folder.filePath(setup + ".pdf");
            QVERIFY(QFile::link("real/target.pdf", path));
        } else if (setup == "folderlink") {
            QVERIFY(QDir().mkpath(folder.filePath("real.pdf")));
            path = folder.filePath("link.pdf");
            QVERIFY(QFile::link(folder.filePath("real.pdf"), path));
        } else if (setup == "dangling") {
            path = folder.filePath("link.pdf");
            QVERIFY(QFile::link(folder.filePath("gone.pdf"), path));
        } else if (setup == "loop") {
            path = folder.filePath("one.pdf");
            QVERIFY(QFile::link(folder.filePath("two.pdf"), path));
            QVERIFY(QFile::link(path, folder.filePath("two.pdf")));
        } else if (setup == "marker1000" || setup == "marker1100") {
            path = folder.filePath(setup + ".pdf");
            QVERIFY(ZoTest::writeFile(path, QByteArray(setup == "marker1000" ? 1000 : 1100, 'j') + small));
        } else if (setup == "junklarge") {
            // Sparse: nothing is written, but a copy would write it all.
            path = folder.filePath("junklarge.pdf");
            QFile junk(path);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            QVERIFY(junk.resize(64 * Threshold));
        } else if (setup == "badname") {
            // The byte 0xFF is no UTF-8; Qt reads the name with a replacement character.
            const QByteArray raw = QFile::encodeName(folder.path()) + "/bad\xff.pdf";
            QVERIFY(ZoTest::writeFile(QFile::decodeName(QFile::encodeName(folder.path()) + "/bad.pdf"), small));
            QVERIFY(::rename(QFile::encodeName(folder.filePath("bad.pdf")).constData(), raw.constData()) == 0);
            path = QFile::decodeName(raw);
        } else if (setup == "longname") {
            path = folder.filePath(QString(300, QLatin1Char('n')) + ".pdf");
        } else if (setup == "longpath") {
            path = folder.filePath(QStringLiteral("d/").repeated(2100) + "long.pdf");
        } else if (setup == "text") {
            path = folder.filePath("text.pdf");
            QVERIFY(ZoTest::writeFile(path, "This is a letter, not a PDF file.\n"));
        } else if (setup == "empty") {
            path = folder.filePath("empty.pdf");
            QVERIFY(ZoTest::writeFile(path, QByteArray()));
        } else if (setup == "damagedlarge") {
            path = folder.filePath("damagedlarge.pdf");
            QVERIFY(ZoTest::writeFile(path, "%PDF-1.4\n" + QByteArray(static_cast<int>(Threshold), 'z')));
        }
        const QByteArray before = setup == "junklarge" ? QByteArray() : ZoTest::readFile(path);
        if (setup == "marker1000")
            QTest::ignoreMessage(QtDebugMsg, "Document has invalid cross reference table.");

        {
            ZoPDFDocument document(path, QString(), nullptr);
            QCOMPARE(describe(document), expected);
            QCOMPARE(document.pageCount(), pages);
            QCOMPARE(document.openedPath(), path);
            QCOMPARE(document.currentPath(), path);
            if (!workingCopy.isEmpty()) {
                QCOMPARE(QFileInfo(document.workingCopyPath()).fileName(), workingCopy);
                // Copied in the background.
                QTRY_COMPARE(ZoTest::readFile(document.workingCopyPath()), before);
                if (document.loadStatus() == 0) {
                    QVERIFY(document.usesFile(document.workingCopyPath()));
                    QVERIFY(document.usesFile(path));
                }
            } else {
                QVERIFY(document.workingCopyPath().isEmpty());
            }
            if (document.loadStatus() == 0)
                QVERIFY(!document.getPage(pages - 1, true).isNull());
        }
        // The copy exists exactly while the document lives; the opened file and the files
        // that held taken copy names stay as they were.
        QStringList takenNames;
        for (const QString &name : untouched)
            takenNames << QFileInfo(name).fileName();
        QCOMPARE(copiesOf(path), takenNames);
        for (const QString &name : untouched)
            QCOMPARE(ZoTest::readFile(name), QByteArray("someone else's file"));
        if (QFileInfo(path).isFile() && setup != "junklarge")
            QCOMPARE(ZoTest::readFile(path), before);
    }

    void unprivilegedLoads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("read-only file: in place, write-protected")
            << "readonly" << "status 0 mode 2 reason 1 protected 1 pages 3";
        QTest::newRow("unreadable file") << "unreadable" << "status 3 mode 0 reason 0 protected 0 pages 0";
        // A large read-only file needs no working copy: it is read where it is.
        QTest::newRow("read-only large file: in place without a copy")
            << "readonlylarge" << "status 0 mode 2 reason 1 protected 1 pages 2";
        // A permission, not a missing file.
        QTest::newRow("in a folder this user may not enter")
            << "closedfolder" << "status 20 mode 0 reason 0 protected 0 pages 0";
        // The copy cannot be made beside it: the search ends at once, and the file is read
        // where it is.
        QTest::newRow("large file in a folder this user may not write")
            << "readonlyfolder" << "status 0 mode 2 reason 3 protected 1 pages 2";
    }

    void unprivilegedLoads()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        if (!ZoTest::canRunUnprivileged())
            QSKIP("File permissions cannot be tested: root's rights cannot be dropped here (setpriv failed)");
        const QString shared = ZoTest::makeSharedFolder();
        QVERIFY(!shared.isEmpty());
        const auto removeShared = qScopeGuard([&] { ZoTest::removeSharedFolder(shared); });
        const QString program = ZoTest::testProgramForEveryone(shared);
        QVERIFY(!program.isEmpty());
        const QString folder = QDir(shared).filePath("folder");
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath("document.pdf");
        const bool large = kind == "readonlylarge" || kind == "readonlyfolder";
        QVERIFY(ZoTest::writeFile(path, large ? ZoPdfTest::pdfOfExactSize(Threshold + 10, 2)
                                              : ZoPdfTest::letterPagesPdf(3)));
        const QFileDevice::Permissions everybodyReads =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const QFileDevice::Permissions everybodyWrites =
            everybodyReads | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        QVERIFY(QFile::setPermissions(path, kind == "unreadable"       ? QFileDevice::WriteOwner
                                            : kind == "readonlyfolder" ? everybodyWrites
                                                                       : everybodyReads));
        const QFileDevice::Permissions enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(folder, kind == "closedfolder" ? QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                           QFileDevice::ExeOwner
                                                                     : everybodyReads | enter | QFileDevice::WriteOwner));
        QByteArray output;
        const int code = ZoTest::runUnprivileged(program, {QString::fromLatin1(childOption), path}, &output);
        QVERIFY2(code == 0, output.constData());
        QCOMPARE(QString::fromUtf8(output).trimmed(), expected);
        QCOMPARE(copiesOf(path), QStringList());
    }

    void passwords()
    {
        const QString plain = write("plain.pdf", ZoPdfTest::letterPagesPdf(2));
        const QString locked = dir.filePath("locked.pdf");
        QVERIFY(ZoPdfTest::encryptWithQpdf(plain, locked, "open sesame"));

        // The open command's loop: a fresh document per attempt until the password is right.
        const QStringList attempts{"", "wrong", "open sesame"};
        QList<int> statuses;
        for (const QString &password : attempts) {
            ZoPDFDocument document(locked, password, nullptr);
            statuses << document.loadStatus();
            if (document.loadStatus() == 0) {
                QCOMPARE(document.password(), password);
                QCOMPARE(document.pageCount(), 2);
            } else {
                QCOMPARE(document.pageCount(), 0);
                QVERIFY(document.getPage(0, true).isNull());
            }
        }
        QCOMPARE(statuses, QList<int>({7, 7, 0}));
        QCOMPARE(ZoPDFDocument::loadStatusText(7), QStringLiteral("Password wrong"));

        // A document without encryption opens with any password.
        ZoPDFDocument open(plain, "anything", nullptr);
        QCOMPARE(open.loadStatus(), 0);
        // Without encryption every permission bit is set.
        QCOMPARE(open.permissions(), -1);
    }

    void wrongPasswordOnLargeFileMakesNoCopy()
    {
        ZoTestPdfBuilder builder;
        builder.addPage();
        // Random bytes do not shrink when qpdf rewrites the file.
        QByteArray noise(static_cast<int>(Threshold) + 4096, '\0');
        quint32 state = 12345;
        for (char &byte : noise) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<char>(state >> 24);
        }
        builder.setCatalogEntries("/ZoNoise " + ZoTestPdfBuilder::ref(builder.addStream(QByteArray(), noise)));
        const QString plain = write("largeplain.pdf", builder.build());
        const QString locked = dir.filePath("largelocked.pdf");
        QVERIFY(ZoPdfTest::encryptWithQpdf(plain, locked, "pw"));
        QVERIFY(QFileInfo(locked).size() >= Threshold);
        {
            ZoPDFDocument document(locked, "not it", nullptr);
            QCOMPARE(document.loadStatus(), 7);
            QCOMPARE(document.loadMode(), 4);
            QVERIFY(document.workingCopyPath().isEmpty());
            QCOMPARE(copiesOf(locked), QStringList());
        }
        QCOMPARE(copiesOf(locked), QStringList());
        ZoPDFDocument document(locked, "pw", nullptr);
        QCOMPARE(document.loadStatus(), 0);
        QCOMPARE(document.pageCount(), 1);
    }

    void damagedCrossReferenceStillLoads()
    {
        // Every offset the file gives is now a few bytes short.
        const QByteArray bytes = "%junk\n" + ZoPdfTest::letterPagesPdf(2);
        const QString path = write("shifted.pdf", bytes);
        QTest::ignoreMessage(QtDebugMsg, "Document has invalid cross reference table.");
        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(document.loadStatus(), 0);
        QCOMPARE(document.pageCount(), 2);
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("-2") << -2 << "Document not loaded yet";
        QTest::newRow("-1") << -1 << "Document is unloaded";
        QTest::newRow("0") << 0 << "Document successfully loaded";
        QTest::newRow("1") << 1 << "File not found";
        QTest::newRow("2") << 2 << "Not a normal file";
        QTest::newRow("3") << 3 << "File not readable";
        QTest::newRow("4") << 4 << "File is used by another process";
        QTest::newRow("5") << 5 << "File could not be opened.";
        QTest::newRow("6") << 6 << "Invalid file format";
        QTest::newRow("7") << 7 << "Password wrong";
        QTest::newRow("8") << 8 << "Unsupported security scheme";
        QTest::newRow("9") << 9 << "Unknown error";
        QTest::newRow("10") << 10 << "";
        QTest::newRow("20") << 20 << "No permission to open the file";
        QTest::newRow("21") << 21 << "The file name is too long or not valid on this system";
        QTest::newRow("-3") << -3 << "";
    }

    void statusTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(ZoPDFDocument::loadStatusText(status), text);
    }

    void backupFileNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isBackup");
        QTest::newRow("working copy") << "/d/a.pdf.003.bak" << true;
        QTest::newRow("upper case") << "/d/a.pdf.003.BAK" << true;
        QTest::newRow("backslashes") << "C:\\d\\a.pdf.999.Bak" << true;
        QTest::newRow("shortest base") << "x.000.bak" << true;
        QTest::newRow("plain bak") << "/d/a.bak" << false;
        QTest::newRow("two digits") << "/d/a.12.bak" << false;
        QTest::newRow("no dot before the digits") << "/d/a1234.bak" << false;
        QTest::newRow("base too short") << ".000.bak" << false;
        QTest::newRow("letters among the digits") << "/d/a.pdf.0a3.bak" << false;
        QTest::newRow("other extension") << "/d/a.pdf.003.bck" << false;
        QTest::newRow("pdf") << "/d/a.pdf" << false;
    }

    void backupFileNames()
    {
        QFETCH(QString, path);
        QFETCH(bool, isBackup);
        QCOMPARE(isBackupFileName(path), isBackup);
    }

    void pagesLoadOnceAndExpireWithTheDocument()
    {
        const QString path = write("three.pdf", ZoPdfTest::pagesPdf({"/MediaBox [0 0 100 200]",
                                                                     "/MediaBox [0 0 300 200]",
                                                                     "/MediaBox [0 0 200 300]"}));
        QWeakPointer<ZoPDFPage> first, third;
        QList<int> closed;
        {
            ZoPDFDocument document(path, QString(), nullptr);
            QCOMPARE(document.loadStatus(), 0);
            QSignalSpy loaded(&document, &ZoPDFDocument::sAfterPageLoaded);
            connect(&document, &ZoPDFDocument::sBeforePageClose, this, [&](int p_page) { closed << p_page; });

            QVERIFY(document.getPage(0, false).isNull());
            QVERIFY(document.getPage(3, true).isNull());
            QVERIFY(document.getPage(-1, true).isNull());
            QVERIFY(!document.allPagesLoaded());

            first = document.getPage(0, true);
            QVERIFY(!first.isNull());
            QCOMPARE(document.getPage(0, true).toStrongRef().data(), first.toStrongRef().data());
            QCOMPARE(document.getPage(0, false).toStrongRef().data(), first.toStrongRef().data());
            QCOMPARE(loaded.count(), 1);
            QCOMPARE(loaded.at(0).at(0).toInt(), 0);

            third = document.getPage(2, true);
            const QSharedPointer<ZoPDFPage> page = third.toStrongRef();
            QCOMPARE(page->index(), 2);
            QCOMPARE(page->status(), 0);
            QCOMPARE(QSizeF(page->width(), page->height()), QSizeF(200, 300));
            QCOMPARE(document.pageIndexOf(page->enginePage()), 2);
            QCOMPARE(document.pageIndexOf(nullptr), -1);
            QCOMPARE(loaded.count(), 2);
            QVERIFY(!document.allPagesLoaded());
            document.getPage(1, true);
            QVERIFY(document.allPagesLoaded());
        }
        // Only the document held the pages.
        QVERIFY(first.isNull());
        QVERIFY(third.isNull());
        QCOMPARE(closed, QList<int>({0, 1, 2}));
    }

    // Slots of the document's signals may wait for a thread that needs the engine lock: the
    // document must have released it before it emits.
    void signalsComeAfterTheLockIsReleased()
    {
        const QString path = write("signals.pdf", ZoPdfTest::letterPagesPdf(3));
        QList<bool> lockFreeAtLoad, lockFreeAtClose;
        {
            ZoPDFDocument document(path, QString(), nullptr);
            connect(&document, &ZoPDFDocument::sAfterPageLoaded, this,
                    [&](int) { lockFreeAtLoad << engineLockFreeForOthers(); });
            connect(&document, &ZoPDFDocument::sBeforePageClose, this,
                    [&](int) { lockFreeAtClose << engineLockFreeForOthers(); });
            QVERIFY(!document.getPage(0, true).isNull());
            QVERIFY(document.insertNewPage(1, 100, 100));
        }
        QVERIFY(!lockFreeAtLoad.isEmpty());
        QVERIFY(!lockFreeAtClose.isEmpty());
        QVERIFY(!lockFreeAtLoad.contains(false));
        QVERIFY(!lockFreeAtClose.contains(false));
    }

    void pageLoadedElsewhereIsAnnouncedBeforeItIsDrawn_data()
    {
        QTest::addColumn<QString>("busy");
        QTest::newRow("waiting for the worker") << QStringLiteral("join");
        QTest::newRow("holding the engine lock the worker needs") << QStringLiteral("holds lock");
        QTest::newRow("waiting for the engine lock the worker holds") << QStringLiteral("waits for lock");
        QTest::newRow("taking the image itself") << QStringLiteral("pulls");
    }

    // A worker loads and renders a page and hands the image to the GUI thread, while the GUI
    // thread is busy in ways that would deadlock a worker waiting for it. The form layer
    // hears of the page on the GUI thread before the image is drawn.
    void pageLoadedElsewhereIsAnnouncedBeforeItIsDrawn()
    {
        QFETCH(QString, busy);
        const QString path = write("worker.pdf", ZoPdfTest::letterPagesPdf(3));
        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(document.loadStatus(), 0);
        QThread *gui = QThread::currentThread();
        QStringList events;
        bool announcedOnGui = true;
        connect(&document, &ZoPDFDocument::sAfterPageLoaded, this, [&](int p_page) {
            announcedOnGui = announcedOnGui && QThread::currentThread() == gui;
            events << QStringLiteral("loaded %1").arg(p_page);
        });
        QRecursiveMutex *lock = ZoPDFLibrary::instance()->engineMutex();
        QSemaphore holdingLock;
        QImage image;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            const QSharedPointer<ZoPDFPage> page = document.getPage(1, true).toStrongRef();
            if (page)
                image = page->render(0.25, 0, nullptr, true, false, false, nullptr, false);
            if (busy == QLatin1String("waits for lock")) {
                lock->lock();
                holdingLock.release();
                // Long enough for the GUI thread to be waiting for the lock, most of the time.
                QThread::msleep(100);
                lock->unlock();
            }
            if (busy != QLatin1String("pulls"))
                QMetaObject::invokeMethod(this, [&] { events << QStringLiteral("drawn"); }, Qt::QueuedConnection);
        }));
        if (busy == QLatin1String("holds lock")) {
            QMutexLocker locker(lock);
            worker->start();
            // Long enough for the worker to be waiting for the lock, most of the time.
            QThread::msleep(100);
        } else if (busy == QLatin1String("waits for lock")) {
            worker->start();
            holdingLock.acquire();
            QMutexLocker locker(lock);
        } else {
            worker->start();
        }
        QVERIFY(worker->wait(60000));
        QVERIFY(!image.isNull());
        if (busy == QLatin1String("pulls")) {
            // The view draws a pulled image through the page, which it asks the document for.
            QVERIFY(!document.getPage(1, false).isNull());
            events << QStringLiteral("drawn");
            QCOMPARE(events, QStringList({"loaded 1", "drawn"}));
        }
        QTRY_COMPARE(events, QStringList({"loaded 1", "drawn"}));
        QVERIFY(announcedOnGui);
        // Announced once.
        QCoreApplication::processEvents();
        QCOMPARE(events.count(QStringLiteral("loaded 1")), 1);
    }

    // An announcement still waiting when the document closes comes before the page's close.
    void pendingAnnouncementComesBeforeTheClose()
    {
        const QString path = write("closing.pdf", ZoPdfTest::letterPagesPdf(2));
        QStringList events;
        {
            ZoPDFDocument document(path, QString(), nullptr);
            connect(&document, &ZoPDFDocument::sAfterPageLoaded, this,
                    [&](int p_page) { events << QStringLiteral("loaded %1").arg(p_page); });
            connect(&document, &ZoPDFDocument::sBeforePageClose, this,
                    [&](int p_page) { events << QStringLiteral("closing %1").arg(p_page); });
            std::thread worker([&] { document.getPage(0, true); });
            worker.join();
            QVERIFY(events.isEmpty());
        }
        QCOMPARE(events, QStringList({"loaded 0", "closing 0"}));
    }

    // The geometry table is guarded by the engine lock; what the caller gets is its own copy,
    // which later inserts do not change under it.
    void pageGeometriesAreACopy()
    {
        const QString path = write("copy.pdf", ZoPdfTest::letterPagesPdf(2));
        ZoPDFDocument document(path, QString(), nullptr);
        const ZoPDFPageGeometryTable &before = document.pageGeometries();
        QCOMPARE(before.size(), 2);
        QVERIFY(document.insertNewPage(0, 50, 70));
        QCOMPARE(document.pageGeometries().size(), 3);
        QCOMPARE(before.size(), 2);
    }

    void insertNewPageRenumbers_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("inserted");
        QTest::addColumn<QList<int>>("loaded");
        QTest::addColumn<QList<int>>("indexesAfter");
        const QList<int> all{0, 1, 2};
        QTest::newRow("at the front") << 0 << true << all << QList<int>{1, 2, 3};
        QTest::newRow("in the middle") << 1 << true << all << QList<int>{0, 2, 3};
        QTest::newRow("at the end") << 3 << true << all << QList<int>{0, 1, 2};
        QTest::newRow("past the end") << 4 << false << all << QList<int>{0, 1, 2};
        QTest::newRow("negative") << -1 << false << all << QList<int>{0, 1, 2};
        // Pages not loaded yet have no slot; those loaded after the place still move up.
        QTest::newRow("front, only the last page loaded") << 0 << true << QList<int>{2} << QList<int>{3};
        QTest::newRow("after every loaded page") << 2 << true << QList<int>{0} << QList<int>{0};
        QTest::newRow("end, only the first page loaded") << 3 << true << QList<int>{0} << QList<int>{0};
    }

    void insertNewPageRenumbers()
    {
        QFETCH(int, at);
        QFETCH(bool, inserted);
        QFETCH(QList<int>, loaded);
        QFETCH(QList<int>, indexesAfter);
        const QString path = write("renumber.pdf", ZoPdfTest::pagesPdf({"/MediaBox [0 0 100 100]",
                                                                        "/MediaBox [0 0 200 200]",
                                                                        "/MediaBox [0 0 300 300]"}));
        ZoPDFDocument document(path, QString(), nullptr);
        QList<QSharedPointer<ZoPDFPage>> held;
        for (int i : loaded)
            held << document.getPage(i, true).toStrongRef();
        QCOMPARE(document.pageGeometries().size(), 3);
        QSignalSpy announced(&document, &ZoPDFDocument::sAfterPageLoaded);

        QCOMPARE(document.insertNewPage(at, 50, 70), inserted);
        QList<int> indexes;
        for (const QSharedPointer<ZoPDFPage> &page : held)
            indexes << page->index();
        QCOMPARE(indexes, indexesAfter);
        QCOMPARE(document.pageCount(), inserted ? 4 : 3);
        if (!inserted) {
            QCOMPARE(announced.count(), 0);
            return;
        }
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.at(0).at(0).toInt(), at);
        for (const QSharedPointer<ZoPDFPage> &page : held)
            QCOMPARE(document.getPage(page->index(), false).toStrongRef(), page);
        const QSharedPointer<ZoPDFPage> added = document.getPage(at, false).toStrongRef();
        QVERIFY(added);
        QCOMPARE(added->status(), 0);
        QCOMPARE(added->index(), at);
        QCOMPARE(QSizeF(added->width(), added->height()), QSizeF(50, 70));
        // Each slot's page is the engine's page at that index.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(document.pageIndexOf(document.getPage(i, true).toStrongRef()->enginePage()), i);
        QVERIFY(document.allPagesLoaded());
        // The geometry table follows the insertion.
        const ZoPDFPageGeometryTable geometries = document.pageGeometries();
        QCOMPARE(geometries.size(), 4);
        QCOMPARE(geometries.at(at).size, QSizeF(50, 70));
        QCOMPARE(geometries.at(at == 0 ? 1 : 0).size, QSizeF(100, 100));
    }

    void pageGeometryWithoutLoadingPages()
    {
        const QString path = write(
            "geometry.pdf",
            ZoPdfTest::pagesPdf({"/MediaBox [0 0 200 100]", "/MediaBox [0 0 200 100] /Rotate 90",
                                 "/MediaBox [0 0 400 400] /CropBox [350 300 50 100]", "/MediaBox [0 0 300 200] /Rotate -90"}));
        ZoPDFDocument document(path, QString(), nullptr);
        QSignalSpy loaded(&document, &ZoPDFDocument::sAfterPageLoaded);
        const ZoPDFPageGeometryTable table = document.pageGeometries();
        QCOMPARE(table.size(), 4);
        QCOMPARE(table.at(0).size, QSizeF(200, 100));
        QCOMPARE(table.at(1).size, QSizeF(100, 200));
        QCOMPARE(table.at(1).rotation, 1);
        QCOMPARE(table.at(1).box, QRectF(0, 0, 200, 100));
        QCOMPARE(table.at(2).size, QSizeF(300, 200));
        QCOMPARE(table.at(2).box, QRectF(50, 100, 300, 200));
        QCOMPARE(table.at(3).rotation, 3);
        QCOMPARE(loaded.count(), 0);

        double width = 1, height = 1, left = 1, top = 1, right = 1, bottom = 1;
        int rotation = 1;
        QVERIFY(!document.pageSize(4, &width, &height));
        QVERIFY(!document.pageRotation(-1, &rotation));
        QVERIFY(!document.pageBox(4, &left, &top, &right, &bottom));
        QCOMPARE(QList<double>({width, height, left, top, right, bottom}), QList<double>({0, 0, 0, 0, 0, 0}));
        QCOMPARE(rotation, 0);

        // The loaded page agrees with the table.
        const QSharedPointer<ZoPDFPage> page = document.getPage(2, true).toStrongRef();
        QCOMPARE(QSizeF(page->width(), page->height()), table.at(2).size);
        QCOMPARE(page->box(), table.at(2).box);

        ZoPDFPageGeometryTable none{ZoPDFPageGeometry()};
        loadPageGeometries(none, nullptr);
        QVERIFY(none.isEmpty());
    }

    // A long document's geometry is read in one walk that lets go of the page dictionaries
    // it parsed; from a file on disk it is parsed through the engine's buffered stream. What
    // the table says must agree with the page-by-page queries and with each page once loaded,
    // also when the table is read again after pages were loaded and one was inserted.
    void longDocumentGeometryAgreesWithItsPages_data()
    {
        QTest::addColumn<qint64>("padding");
        QTest::addColumn<int>("loadMode");
        QTest::newRow("in memory") << qint64(0) << int(ZoPDFDocument::LoadModeMemory);
        QTest::newRow("from a working copy on disk") << Threshold << int(ZoPDFDocument::LoadModeWorkingCopy);
    }

    void longDocumentGeometryAgreesWithItsPages()
    {
        QFETCH(qint64, padding);
        QFETCH(int, loadMode);
        const QList<QByteArray> shapes = {"/MediaBox [0 0 612 792]", "/MediaBox [0 0 612 792] /Rotate 90",
                                          "/MediaBox [0 0 400 400] /CropBox [350 300 50 100]",
                                          "/MediaBox [0 0 300 200] /Rotate -90"};
        const int count = 21000;
        ZoTestPdfBuilder builder;
        // The padding comes first, so that the pages lie far from the objects read at open.
        if (padding > 0)
            builder.addStream(QByteArray(), QByteArray(static_cast<int>(padding), 'x'));
        for (int i = 0; i < count; ++i)
            builder.addPage(shapes.at((i / 3) % shapes.size()));
        ZoPDFDocument document(write("long.pdf", builder.build()), QString(), nullptr);
        QCOMPARE(document.loadStatus(), 0);
        QCOMPARE(document.loadMode(), loadMode);
        QCOMPARE(document.pageCount(), count);
        // Past its first pages, a long document's geometry is read after opening.
        QTRY_VERIFY_WITH_TIMEOUT(document.arePageGeometriesRead(), 120000);

        const ZoPDFPageGeometryTable table = document.pageGeometries();
        QCOMPARE(table.size(), count);
        QCOMPARE(table.at(3).size, QSizeF(792, 612));
        QCOMPARE(table.at(6).size, QSizeF(300, 200));
        QCOMPARE(table.at(6).box, QRectF(50, 100, 300, 200));
        QCOMPARE(table.at(count - 1).size, QSizeF(200, 300));
        QCOMPARE(table.at(count - 1).rotation, 3);
        const QList<int> sample = {0, 1, 2, 3, 4, 7, 8, 997, 4711, 12345, count - 2, count - 1};
        for (const int index : sample) {
            double width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
            int rotation = -1;
            QVERIFY(document.pageSize(index, &width, &height));
            QVERIFY(document.pageRotation(index, &rotation));
            QVERIFY(document.pageBox(index, &left, &top, &right, &bottom));
            const ZoPDFPageGeometry entry = table.at(index);
            QCOMPARE(QSizeF(width, height), entry.size);
            QCOMPARE(rotation, entry.rotation);
            QCOMPARE(ZoPDFPageGeometry::boxFromEdges(left, top, right, bottom), entry.box);
            const QSharedPointer<ZoPDFPage> page = document.getPage(index, true).toStrongRef();
            QVERIFY(page);
            QCOMPARE(QSizeF(page->width(), page->height()), entry.size);
            QCOMPARE(page->rotation(), entry.rotation);
            QCOMPARE(page->box(), entry.box);
            QVERIFY(!page->render(0.25, 0, nullptr, true, false, false, nullptr, false).isNull());
        }

        QVERIFY(document.insertNewPage(5, 100, 50));
        const ZoPDFPageGeometryTable after = document.pageGeometries();
        QCOMPARE(after.size(), count + 1);
        QCOMPARE(after.at(5).size, QSizeF(100, 50));
        for (const int index : sample) {
            const int moved = index < 5 ? index : index + 1;
            QVERIFY(after.at(moved).sameAs(table.at(index)));
        }
    }

    // A document too long to read every page's geometry at open shows its first pages at
    // once: the table has an entry for every page, the unread ones like the last page read,
    // and the rest is read while events are handled. Only a read that finds other sizes
    // than those assumed says so, once, and the table then agrees with the pages.
    void longDocumentGeometryIsReadAfterOpening_data()
    {
        QTest::addColumn<bool>("lastPagesDiffer");
        QTest::newRow("the last pages differ") << true;
        QTest::newRow("all pages alike") << false;
    }

    void longDocumentGeometryIsReadAfterOpening()
    {
        QFETCH(bool, lastPagesDiffer);
        const int count = 40000;
        const int otherFrom = count - 100;
        ZoTestPdfBuilder builder;
        for (int i = 0; i < count; ++i)
            builder.addPage(lastPagesDiffer && i >= otherFrom ? "/MediaBox [0 0 300 200]" : "/MediaBox [0 0 612 792]");
        ZoPDFDocument document(write("longer.pdf", builder.build()), QString(), nullptr);
        QCOMPARE(document.loadStatus(), 0);
        QSignalSpy changed(&document, &ZoPDFDocument::sPageGeometriesChanged);

        ZoPDFPageGeometryTable table = document.pageGeometries();
        QCOMPARE(table.size(), count);
        QVERIFY(!document.arePageGeometriesRead());
        QCOMPARE(table.at(count - 1).size, QSizeF(612, 792));

        QTRY_VERIFY_WITH_TIMEOUT(document.arePageGeometriesRead(), 60000);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), lastPagesDiffer ? 1 : 0);
        table = document.pageGeometries();
        QCOMPARE(table.size(), count);
        for (const int index : {0, otherFrom - 1, otherFrom, count - 1}) {
            double width = 0, height = 0;
            QVERIFY(document.pageSize(index, &width, &height));
            QCOMPARE(table.at(index).size, QSizeF(width, height));
        }
        QCOMPARE(table.at(count - 1).size, lastPagesDiffer ? QSizeF(300, 200) : QSizeF(612, 792));
    }

    // The engine reads a full XFA form's page values only from loaded pages: they come from
    // the document's pages, loaded for them.
    void pageValuesOfFullXfaFormComeFromItsPages()
    {
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 200 100]");
        builder.addPage("/MediaBox [0 0 400 300] /CropBox [50 100 350 300] /Rotate 90");
        const int xfa = builder.addStream(QByteArray(), "<template/>");
        builder.setCatalogEntries("/AcroForm << /Fields [] /XFA [(template) " + ZoTestPdfBuilder::ref(xfa)
                                  + "] >> /NeedsRendering true");
        ZoPDFDocument document(write("xfa.pdf", builder.build()), QString(), nullptr);
        QCOMPARE(document.loadStatus(), 0);

        double width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
        int rotation = 0;
        QVERIFY(document.pageSize(1, &width, &height));
        QVERIFY(document.pageRotation(1, &rotation));
        QVERIFY(document.pageBox(1, &left, &top, &right, &bottom));
        const QSharedPointer<ZoPDFPage> page = document.getPage(1, false).toStrongRef();
        QVERIFY(page);
        QCOMPARE(QSizeF(width, height), QSizeF(page->width(), page->height()));
        QCOMPARE(QSizeF(width, height), QSizeF(200, 300));
        QCOMPARE(rotation, page->rotation());
        QCOMPARE(rotation, 1);
        QCOMPARE(QRectF(QPointF(left, top), QPointF(right, bottom)), page->box());
        QVERIFY(!document.pageSize(2, &width, &height));
        QCOMPARE(QSizeF(width, height), QSizeF(0, 0));
    }

    void newDocuments_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expectedTitle");
        QTest::addColumn<int>("expectedCount");
        QTest::newRow("titled") << "Report" << 3 << "Report" << 3;
        QTest::newRow("many pages") << "Long" << 9999 << "Long" << 9999;
        QTest::newRow("blank title, no pages") << "  " << 0 << "Unnamed" << 1;
        QTest::newRow("negative count") << "" << -2 << "Unnamed" << 1;
    }

    void newDocuments()
    {
        QFETCH(QString, title);
        QFETCH(int, count);
        QFETCH(QString, expectedTitle);
        QFETCH(int, expectedCount);
        ZoPDFDocument document(title, 300, 400, count);
        QCOMPARE(document.loadStatus(), 0);
        QCOMPARE(document.loadMode(), 1);
        QCOMPARE(document.permissions(), -4);
        QCOMPARE(document.title(), expectedTitle);
        QCOMPARE(document.pageCount(), expectedCount);
        QVERIFY(document.isModified());
        QVERIFY(!document.isWriteProtected());
        QVERIFY(document.currentPath().isEmpty());
        QVERIFY(!document.usesFile(QStringLiteral("/tmp/x.pdf")));
        QVERIFY(document.allPagesLoaded());
        // Every slot holds the page of its own index, and the engine agrees on which it is.
        for (int i = 0; i < expectedCount; ++i) {
            const QSharedPointer<ZoPDFPage> page = document.getPage(i, false).toStrongRef();
            QVERIFY(page);
            QCOMPARE(page->index(), i);
            QCOMPARE(document.pageIndexOf(page->enginePage()), i);
            QCOMPARE(QSizeF(page->width(), page->height()), QSizeF(300, 400));
        }
        const ZoPDFPageGeometryTable table = document.pageGeometries();
        QCOMPARE(table.size(), expectedCount);
        QCOMPARE(table.last().size, QSizeF(300, 400));
        QCOMPARE(document.save(0, nullptr), 6);
    }

    void unloadedDocumentDoesNothing()
    {
        ZoPDFDocument document(dir.filePath("nothing-here.pdf"), QString(), nullptr);
        QCOMPARE(document.loadStatus(), 1);
        QCOMPARE(document.pageCount(), 0);
        QVERIFY(document.getPage(0, true).isNull());
        QVERIFY(!document.insertNewPage(0, 100, 100));
        QVERIFY(!document.isWriteProtected());
        QVERIFY(!document.usesFile(document.openedPath()));
        QVERIFY(document.pageGeometries().isEmpty());
        QCOMPARE(document.permissions(), -4);
        QCOMPARE(document.saveAs(dir.filePath("out.pdf"), 0, nullptr, false), 1);
        QByteArray bytes("x");
        QVERIFY(!document.saveToMemory(&bytes));
        QVERIFY(bytes.isEmpty());
    }

    void usesFile()
    {
        const QString path = write("uses.pdf", ZoPdfTest::letterPagesPdf(1));
        const QString link = dir.filePath("uses-link.pdf");
        QVERIFY(QFile::link(path, link));
        ZoPDFDocument document(path, QString(), nullptr);
        QVERIFY(document.usesFile(path));
        // The same file under another spelling, or through a link.
        QVERIFY(document.usesFile(dir.path() + "/./uses.pdf"));
        QVERIFY(document.usesFile(link));
        QVERIFY(!document.usesFile(dir.filePath("other.pdf")));
        QVERIFY(!document.usesFile(QString()));

        // Once the file is gone, only its own path still names it: no other missing file.
        QVERIFY(QFile::remove(path));
        QVERIFY(document.usesFile(path));
        QVERIFY(document.usesFile(dir.path() + "/none/../uses.pdf"));
        QVERIFY(!document.usesFile(dir.filePath("other.pdf")));
        QVERIFY(!document.usesFile(dir.filePath("other/uses.pdf")));
    }

    // A copy that cannot be written ends the search for a free name at once: the file is
    // read in place, nothing is left behind, and no more than one attempt's bytes were
    // written (a thousand attempts would fill a disk a thousand times).
    void failedCopyEndsTheSearch()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("large.pdf");
        QVERIFY(ZoTest::writeFile(path, ZoPdfTest::pdfOfExactSize(Threshold + 100, 2)));
        constexpr qint64 limit = 1024 * 1024;
        const qint64 writtenBefore = ZoPdfTest::bytesWrittenByProcess();
        QVERIFY(writtenBefore >= 0);
        {
            ZoPdfTest::FileSizeLimit limited(limit);
            QVERIFY(limited.active);
            ZoPDFDocument document(path, QString(), nullptr);
            // The copy fails on its thread; the document then reads its file in place.
            QTRY_COMPARE(describe(document), QStringLiteral("status 0 mode 2 reason 3 protected 1"));
            QCOMPARE(document.pageCount(), 2);
            QVERIFY(document.workingCopyPath().isEmpty());
        }
        QVERIFY(ZoPdfTest::bytesWrittenByProcess() - writtenBefore < 3 * limit);
        QCOMPARE(copiesOf(path), QStringList());
    }

    void copyNeedsRoom_data()
    {
        QTest::addColumn<qint64>("spare");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no room at all") << qint64(-Threshold) << "status 0 mode 2 reason 3 protected 1";
        QTest::newRow("room for the copy, not for the margin")
            << qint64(ZoWorkingCopy::ReservedSpace - 1) << "status 0 mode 2 reason 3 protected 1";
        QTest::newRow("room for the copy and the margin")
            << qint64(ZoWorkingCopy::ReservedSpace) << "status 0 mode 4 reason 0 protected 0";
    }

    // The free space the system reports decides, before anything is written.
    void copyNeedsRoom()
    {
        QFETCH(qint64, spare);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("large.pdf");
        QVERIFY(ZoTest::writeFile(path, ZoPdfTest::pdfOfExactSize(Threshold + 100, 2)));
        static qint64 reported = 0;
        reported = QFileInfo(path).size() + spare;
        ZoWorkingCopy::setFreeSpaceProbe([](const QString &) { return reported; });
        const auto restore = qScopeGuard([] { ZoWorkingCopy::setFreeSpaceProbe(nullptr); });
        const qint64 writtenBefore = ZoPdfTest::bytesWrittenByProcess();
        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(describe(document), expected);
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(copiesOf(path).size(), document.loadMode() == 4 ? 1 : 0);
        if (document.loadMode() == 2)
            QVERIFY(ZoPdfTest::bytesWrittenByProcess() - writtenBefore < Threshold / 4);
    }

    // A 25 MB document on a 40 MB file system: no copy fits with room to spare, so it is
    // read in place, and the file system never runs full on the way.
    void smallFileSystemOpensLargeFileInPlace()
    {
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        if (ZoTest::runProgram(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                          QStringLiteral("-o"), QStringLiteral("size=40m"),
                                                          QStringLiteral("tmpfs"), mountPoint.path()}) != 0)
            QSKIP("A small file system cannot be mounted here (that needs root's rights)");
        const auto unmount =
            qScopeGuard([&] { ZoTest::runProgram(QStringLiteral("umount"), {mountPoint.path()}); });
        const QString path = mountPoint.filePath("book.pdf");
        QVERIFY(ZoTest::writeFile(path, ZoPdfTest::pdfOfExactSize(25 * 1024 * 1024, 2)));
        const auto freeBytes = [&] {
            struct statvfs info;
            if (::statvfs(QFile::encodeName(mountPoint.path()).constData(), &info) != 0)
                return qint64(-1);
            return qint64(info.f_bavail) * qint64(info.f_frsize);
        };
        std::atomic<bool> opened{false};
        std::atomic<qint64> least{freeBytes()};
        std::thread watcher([&] {
            while (!opened) {
                least = std::min<qint64>(least, freeBytes());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        {
            ZoPDFDocument document(path, QString(), nullptr);
            opened = true;
            watcher.join();
            QCOMPARE(describe(document), QStringLiteral("status 0 mode 2 reason 3 protected 1"));
            QCOMPARE(document.pageCount(), 2);
            QVERIFY(!document.getPage(1, true).isNull());
        }
        QVERIFY2(least > 0, qPrintable(QStringLiteral("free space fell to %1 bytes").arg(least.load())));
        QCOMPARE(copiesOf(path), QStringList());
    }

    // Copies that runs killed while the file was open left behind go at the next open of
    // the file; a copy a running program still holds, and a file of someone else's with a
    // copy's name, stay.
    void staleCopiesGoAtTheNextOpen()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("kept.pdf");
        QVERIFY(ZoTest::writeFile(path, ZoPdfTest::pdfOfExactSize(Threshold + 100, 2)));
        const QString foreign = path + ".005.bak";
        QVERIFY(ZoTest::writeFile(foreign, "someone else's file"));
        const auto hold = [&](QProcess &p_process) {
            p_process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(holdOption), path});
            while (!p_process.canReadLine()) {
                if (!p_process.waitForReadyRead(60000))
                    return QString();
            }
            return QString::fromUtf8(p_process.readLine()).trimmed();
        };
        const QString first = "kept.pdf.000.bak";
        const QString second = "kept.pdf.001.bak";
        const QString other = "kept.pdf.005.bak";

        QProcess killedFirst;
        QProcess killedSecond;
        QCOMPARE(hold(killedFirst), first);
        QCOMPARE(hold(killedSecond), second);
        killedFirst.kill();
        killedSecond.kill();
        QVERIFY(killedFirst.waitForFinished(60000));
        QVERIFY(killedSecond.waitForFinished(60000));
        QCOMPARE(copiesOf(path), QStringList({first, second, other}));

        // The next open removes both and takes the first name again.
        QProcess running;
        QCOMPARE(hold(running), first);
        QCOMPARE(copiesOf(path), QStringList({first, other}));
        {
            ZoPDFDocument document(path, QString(), nullptr);
            QCOMPARE(document.loadStatus(), 0);
            QCOMPARE(QFileInfo(document.workingCopyPath()).fileName(), second);
            QCOMPARE(copiesOf(path), QStringList({first, second, other}));
        }
        QCOMPARE(copiesOf(path), QStringList({first, other}));
        running.closeWriteChannel();
        QVERIFY(running.waitForFinished(60000));
        QCOMPARE(running.exitCode(), 0);
        QCOMPARE(copiesOf(path), QStringList({other}));
        QCOMPARE(ZoTest::readFile(foreign), QByteArray("someone else's file"));
    }

    void formLayerBinding()
    {
        const QString path = write("form.pdf", ZoPdfTest::letterPagesPdf(2));
        QWeakPointer<ZoPDFPage> page;
        bool pagesGoneAtDelete = false;
        bool engineDocumentAtDelete = false;
        {
            auto *layer = new RecordingFormLayer;
            ZoPDFDocument document(path, QString(), layer);
            QCOMPARE(document.formField(), layer);
            QCOMPARE(layer->bindCalls, 1);
            QCOMPARE(layer->statusAtBind, 0);
            QCOMPARE(layer->pageCountAtBind, 2);
            page = document.getPage(1, true);
            layer->onDelete = [&] {
                pagesGoneAtDelete = page.isNull();
                engineDocumentAtDelete = document.engineDocument() != nullptr;
            };
        }
        QVERIFY(pagesGoneAtDelete);
        QVERIFY(engineDocumentAtDelete);

        // A failed load never binds, but still deletes what it was given.
        bool deleted = false;
        {
            auto *layer = new RecordingFormLayer;
            layer->onDelete = [&] { deleted = true; };
            ZoPDFDocument document(dir.filePath("absent.pdf"), QString(), layer);
            QCOMPARE(layer->bindCalls, 0);
        }
        QVERIFY(deleted);
    }

    void fileHeldOpenWhileDocumentLives()
    {
        const QString path = write("held.pdf", ZoPdfTest::letterPagesPdf(1));
        QCOMPARE(openDescriptorsOn(path), 0);
        {
            ZoPDFDocument document(path, QString(), nullptr);
            QCOMPARE(document.loadMode(), 3);
            // Held, and read by the engine until the file is in memory.
            QCOMPARE(openDescriptorsOn(path), 2);
            document.pageShown();
            QTRY_COMPARE(openDescriptorsOn(path), 1);
        }
        QCOMPARE(openDescriptorsOn(path), 0);
    }

    void fileTakenIntoMemoryAfterTheFirstPage_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a view showed a page") << "shown" << "status 0 mode 3 reason 0 protected 0";
        QTest::newRow("no view: a few seconds later") << "nothing" << "status 0 mode 3 reason 0 protected 0";
        // The search's text readers parse the bytes.
        QTest::newRow("bytes asked for first") << "bytes" << "status 0 mode 3 reason 0 protected 0";
        QTest::newRow("saved in place first") << "save" << "status 0 mode 3 reason 0 protected 0";
        QTest::newRow("saved under a new name first") << "saveAs" << "status 0 mode 3 reason 0 protected 0";
        // As when a working copy cannot be taken: the bytes may be neither the old file nor
        // the new, so the document reads its file in place, protected.
        QTest::newRow("file written to before") << "append" << "status 0 mode 2 reason 3 protected 1";
        QTest::newRow("file written to, then saved in place") << "appendSave" << "status 0 mode 2 reason 3 protected 1";
    }

    // A file read into memory is opened on the file, so that the first page waits for no
    // more of it than it needs; the whole file follows once the page is shown, and from then
    // on the engine never reads the file again.
    void fileTakenIntoMemoryAfterTheFirstPage()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, expected);
        const QByteArray bytes = paddedBook(20, 100);
        QVERIFY(bytes.size() < Threshold);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("book.pdf");
        QVERIFY(ZoTest::writeFile(path, bytes));

        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(describe(document), QStringLiteral("status 0 mode 3 reason 0 protected 0"));
        QVERIFY(drawsBlueSquare(document, 0));
        QCOMPARE(openDescriptorsOn(path), 2);
        QByteArray onDisk = bytes;
        if (meanwhile == "shown") {
            document.pageShown();
        } else if (meanwhile == "bytes") {
            QCOMPARE(document.memoryBytes(), bytes);
        } else if (meanwhile == "save" || meanwhile == "saveAs") {
            QVERIFY(document.insertNewPage(20, 300, 300));
            const QString target = meanwhile == "save" ? path : folder.filePath("other.pdf");
            QCOMPARE(document.saveAs(target, 0, nullptr, false), int(ZoPDFDocument::SaveOk));
            QCOMPARE(ZoPdfTest::pdfinfoPageCount(target), 21);
            if (meanwhile == "save")
                onDisk = ZoTest::readFile(path);
        } else if (meanwhile == "append" || meanwhile == "appendSave") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
            QVERIFY(file.write("% appended by another program\n") > 0);
            file.close();
            onDisk = ZoTest::readFile(path);
            if (meanwhile == "append") {
                document.pageShown();
            } else {
                QCOMPARE(document.save(0, nullptr), int(ZoPDFDocument::SaveWriteProtected));
                QCOMPARE(ZoTest::readFile(path), onDisk);
            }
        }
        // Without a view the fallback comes after some seconds.
        QTRY_COMPARE_WITH_TIMEOUT(describe(document), expected, 20000);
        if (expected.contains(QLatin1String("mode 2"))) {
            QTRY_VERIFY(document.memoryBytes().isEmpty());
            QCOMPARE(describe(document), expected);
            QVERIFY(drawsBlueSquare(document, 19));
            // Rescued under another name; the file as the other program left it.
            const QString rescued = folder.filePath("rescued.pdf");
            QCOMPARE(document.saveAs(rescued, 0, nullptr, false), int(ZoPDFDocument::SaveOk));
            QCOMPARE(ZoPdfTest::pdfinfoPageCount(rescued), 20);
            QCOMPARE(ZoTest::readFile(path), onDisk);
            return;
        }
        // Only the lock file holds the file now, which moved with a save under a new name.
        QTRY_COMPARE_WITH_TIMEOUT(openDescriptorsOn(path), meanwhile == "saveAs" ? 0 : 1, 20000);
        QCOMPARE(document.memoryBytes(), bytes);
        // Another program overwrites the file where it lies: pages never drawn before still
        // come from memory, and saving in place writes them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write(QByteArray(static_cast<int>(file.size()), 'x')) == file.size());
        file.close();
        for (const int index : {10, 19})
            QVERIFY2(drawsBlueSquare(document, index), qPrintable(QString::number(index)));
        QCOMPARE(document.saveAs(path, 0, nullptr, false), int(ZoPDFDocument::SaveOk));
        ZoPDFDocument saved(path, QString(), nullptr);
        QCOMPARE(saved.pageCount(), document.pageCount());
        QVERIFY(drawsBlueSquare(saved, 19));
    }

    void copyMadeWhileTheDocumentIsShown_data()
    {
        QTest::addColumn<QString>("meanwhile");
        // Once whole, the copy is what the engine reads: the file may change under it.
        QTest::newRow("copy taken") << "nothing";
        QTest::newRow("closed before the copy was whole") << "close";
        // A copy of a file that changed while copied may be neither the old file nor the
        // new: it is dropped, and the document reads its file in place, protected.
        QTest::newRow("file written to while copied") << "append";
        // The save replaced the file; the copy is of the bytes the engine read all along.
        QTest::newRow("saved over the file while copied") << "save";
    }

    // The first page needs no copy: the document opens from its file while the copy is
    // still to be made, and moves onto the copy once it is whole.
    void copyMadeWhileTheDocumentIsShown()
    {
        QFETCH(QString, meanwhile);
        const QByteArray bytes = paddedBook(40, 300);
        QVERIFY(bytes.size() > Threshold);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("book.pdf");
        QVERIFY(ZoTest::writeFile(path, bytes));

        copyReleased = false;
        copiesHeld = 0;
        ZoWorkingCopy::setCopyGate(&holdCopy);
        const auto restore = qScopeGuard([] {
            copyReleased = true;
            ZoWorkingCopy::setCopyGate(nullptr);
        });
        auto document = std::make_unique<ZoPDFDocument>(path, QString(), nullptr);
        QCOMPARE(describe(*document), QStringLiteral("status 0 mode 4 reason 0 protected 0"));
        QCOMPARE(document->pageCount(), 40);
        QTRY_COMPARE(copiesHeld.load(), 1);
        const QString copy = document->workingCopyPath();
        QCOMPARE(QFileInfo(copy).size(), qint64(0));
        QVERIFY(drawsBlueSquare(*document, 0));

        if (meanwhile == "close") {
            document.reset();
            QCOMPARE(copiesOf(path), QStringList());
            QCOMPARE(ZoTest::readFile(path), bytes);
            return;
        }
        if (meanwhile == "append") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
            QVERIFY(file.write("% appended by another program\n") > 0);
            file.close();
        } else if (meanwhile == "save") {
            QVERIFY(document->insertNewPage(40, 300, 300));
            QCOMPARE(document->save(0, nullptr), int(ZoPDFDocument::SaveOk));
        }
        copyReleased = true;
        if (meanwhile == "append") {
            QTRY_COMPARE(describe(*document), QStringLiteral("status 0 mode 2 reason 3 protected 1"));
            QVERIFY(document->workingCopyPath().isEmpty());
            QCOMPARE(copiesOf(path), QStringList());
            QVERIFY(drawsBlueSquare(*document, 39));
            return;
        }
        // The engine lets go of the file and reads the copy beside the lock's descriptor.
        QTRY_COMPARE(openDescriptorsOn(copy), 2);
        QCOMPARE(ZoTest::readFile(copy), bytes);
        QCOMPARE(describe(*document), QStringLiteral("status 0 mode 4 reason 0 protected 0"));
        if (meanwhile == "save") {
            ZoPDFDocument saved(path, QString(), nullptr);
            QCOMPARE(saved.pageCount(), 41);
        } else {
            QCOMPARE(openDescriptorsOn(path), 1);
        }
        // Another program overwrites the file where it lies: pages never drawn before still
        // come from the copy.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write(QByteArray(static_cast<int>(file.size()), 'x')) == file.size());
        file.close();
        for (const int index : {20, 39})
            QVERIFY2(drawsBlueSquare(*document, index), qPrintable(QString::number(index)));
        document.reset();
        QCOMPARE(copiesOf(path), QStringList());
    }
};

// The unprivileged half of unprivilegedLoads: opens the file and prints what it got.
static int runUnprivilegedOpen(const char *p_path)
{
    if (!ZoPDFLibrary::instance()->initialize())
        return 3;
    QString line;
    {
        ZoPDFDocument document(QString::fromLocal8Bit(p_path), QString(), nullptr);
        line = describe(document) + QStringLiteral(" pages %1").arg(document.pageCount());
        if (document.loadStatus() == 0 && document.getPage(0, true).isNull())
            line += QStringLiteral(" but no first page");
    }
    ZoPDFLibrary::instance()->shutdown();
    std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

// The other run of staleCopiesGoAtTheNextOpen: opens the file, prints the name of its
// working copy and keeps the document open until its input ends or it is killed.
static int holdOpen(const char *p_path)
{
    if (!ZoPDFLibrary::instance()->initialize())
        return 3;
    {
        ZoPDFDocument document(QString::fromLocal8Bit(p_path), QString(), nullptr);
        std::printf("%s\n", QFileInfo(document.workingCopyPath()).fileName().toUtf8().constData());
        std::fflush(stdout);
        char byte = 0;
        while (::read(STDIN_FILENO, &byte, 1) > 0) {
        }
    }
    ZoPDFLibrary::instance()->shutdown();
    return 0;
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], childOption) == 0)
        return runUnprivilegedOpen(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], holdOption) == 0)
        return holdOpen(argv[2]);
    QCoreApplication app(argc, argv);
    TstZoPDFDocument test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zopdfdocument.moc"

// The single-instance objects of this platform: the per-user folder of the lock and the
// block, the lock, the process's own command line, and the exchange through the shared
// block between a later start (a writer thread here) and the running instance (the
// test's main thread), also when someone else holds the block or its lock.
#include "app/zoapplication.h"
#include "app/zohandoverblock.h"
#include "app/zoinstancehandover.h"
#include "app/zoplatformhelper.h"
#include "app/zosharedblock.h"
#include "app/zoterminationsignalwatcher.h"
#include "tests/support/zotestsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList mainArguments;
constexpr uid_t nobody = 65534;
const char *const holdOption = "--hold-foreign-lock";

// A block path no other test meets, in the user's private folder.
QString uniquePath()
{
    return ZoPlatformHelper::instanceFolder() + QStringLiteral("/test-")
           + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".block");
}

// Puts p_arguments into the block as a pending hand-over, as a writer would have.
void makePending(ZoSharedBlock &p_block, const QList<QByteArray> &p_arguments)
{
    const QByteArray records = ZoHandOverBlock::encode(p_arguments);
    QVERIFY(p_block.lock(5000));
    memcpy(p_block.data(), records.constData(), size_t(records.size()));
    p_block.unlock();
}

// Takes hand-overs from the block until p_count arrived or p_timeoutMs passed.
QList<QList<QByteArray>> takeHandOvers(ZoSharedBlock *p_block, int p_count, int p_timeoutMs = 10000)
{
    QList<QList<QByteArray>> taken;
    QElapsedTimer timer;
    timer.start();
    while (taken.size() < p_count && timer.elapsed() < p_timeoutMs) {
        QList<QByteArray> arguments;
        if (ZoInstanceHandOver::takePending(p_block, arguments))
            taken.append(arguments);
        QThread::msleep(10);
    }
    return taken;
}

std::future<int> startWriter(const QString &p_path, const QList<QByteArray> &p_arguments, int p_timeoutMs,
                             QList<QByteArray> *p_notHandedOver = nullptr,
                             std::function<bool()> p_cancelled = {})
{
    return std::async(std::launch::async, [=] {
        return ZoInstanceHandOver::handOver(p_path, p_arguments, p_timeoutMs, {}, p_cancelled, p_notHandedOver);
    });
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *p_name, const QByteArray &p_value, bool p_set = true)
        : name(p_name), had(qEnvironmentVariableIsSet(p_name)), old(qgetenv(p_name))
    {
        if (p_set)
            qputenv(name, p_value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }

private:
    const char *name;
    bool had;
    QByteArray old;
};

// Stands in for /run/user, /tmp and the home folder as the places of the fallback folders
// for the life of the object, so that tests never meet the real ones.
class ScopedRoots
{
public:
    explicit ScopedRoots(const QString &p_base)
        : runUser(p_base + QStringLiteral("/run-user")), temporary(p_base + QStringLiteral("/tmp")),
          home(p_base + QStringLiteral("/home"))
    {
        QDir().mkpath(runUser);
        QDir().mkpath(temporary);
        QDir().mkpath(home);
        ZoPlatformHelper::setInstanceFolderRootsForTesting(runUser, temporary, home);
    }
    ~ScopedRoots() { ZoPlatformHelper::setInstanceFolderRootsForTesting(QString(), QString(), QString()); }
    // The user's folder under the /run/user stand-in, made private.
    QString makeUserRuntimeFolder() const
    {
        const QString folder = runUser + QLatin1Char('/') + QString::number(geteuid());
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder;
    }
    QString temporaryFallback() const
    {
        return temporary + QStringLiteral("/paperlynxviewer-") + QString::number(geteuid());
    }

    QString homeFallback() const { return home + QStringLiteral("/.cache/paperlynxviewer"); }

    const QString runUser;
    const QString temporary;
    const QString home;
};


} // namespace

class TstZoInstanceHandOver : public QObject
{
    Q_OBJECT

private slots:
    void oneInstancePerUser()
    {
        auto first = std::make_unique<ZoPlatformHelper>();
        QVERIFY(!first->isAnotherInstanceRunning());
        // The holder asking again does not find itself.
        QVERIFY(!first->isAnotherInstanceRunning());
        {
            ZoPlatformHelper second;
            QVERIFY(second.isAnotherInstanceRunning());
        }
        first.reset();
        ZoPlatformHelper third;
        QVERIFY(!third.isAnotherInstanceRunning());
    }

    void lockFileIsPrivate()
    {
        ZoPlatformHelper helper;
        QVERIFY(!helper.isAnotherInstanceRunning());
        struct stat info = {};
        QCOMPARE(stat(QFile::encodeName(ZoPlatformHelper::instanceLockPath()).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0600);
    }

    void lockDoesNotLeakIntoStartedPrograms()
    {
        auto helper = std::make_unique<ZoPlatformHelper>();
        QVERIFY(!helper->isAnotherInstanceRunning());
        // A program the instance starts outlives it, but must not hold its lock.
        QProcess child;
        child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(child.waitForStarted());
        helper.reset();
        ZoPlatformHelper next;
        const bool blocked = next.isAnotherInstanceRunning();
        child.kill();
        child.waitForFinished();
        QVERIFY(!blocked);
    }

    void instanceFolder_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("userRuntimeFolder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("private runtime folder") << "private" << true << "private";
        QTest::newRow("runtime folder open to others") << "open" << true << "run-user";
        QTest::newRow("runtime folder is a link") << "link" << true << "run-user";
        // A start from a terminal or through su may not know XDG_RUNTIME_DIR: it must
        // still meet the instance the desktop started. Before, it became a second one.
        QTest::newRow("no runtime folder named") << "" << true << "run-user";
        QTest::newRow("runtime folder missing") << "missing" << true << "run-user";
        QTest::newRow("no user runtime folder either") << "" << false << "tmp";
    }

    void instanceFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, userRuntimeFolder);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        ScopedRoots roots(dir.path());
        QVERIFY(QDir(dir.path()).mkdir("private") && QDir(dir.path()).mkdir("open"));
        QVERIFY(QFile::setPermissions(dir.filePath("private"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::setPermissions(dir.filePath("open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                  | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::link(dir.filePath("private"), dir.filePath("link")));
        const QString userRuntime = userRuntimeFolder ? roots.makeUserRuntimeFolder() : QString();
        const QString folder = runtime.isEmpty() ? QString() : dir.filePath(runtime);
        ScopedEnvironment env("XDG_RUNTIME_DIR", QFile::encodeName(folder), !runtime.isEmpty());
        // The temporary folder a start was given does not matter: a terminal beside a
        // desktop launcher may have another.
        ScopedEnvironment tmp("TMPDIR", QFile::encodeName(dir.filePath("private")));

        const QString expectedFolder = expected == "private"    ? folder
                                       : expected == "run-user" ? userRuntime
                                                                : roots.temporaryFallback();
        QCOMPARE(ZoPlatformHelper::instanceFolder(), expectedFolder);
        // Lock and block always lie side by side.
        QCOMPARE(QFileInfo(ZoPlatformHelper::instanceLockPath()).path(), expectedFolder);
        QCOMPARE(QFileInfo(ZoPlatformHelper::handOverBlockPath()).path(), expectedFolder);
        QVERIFY(ZoPlatformHelper::instanceLockPath().contains(ZoPlatformHelper::instanceName()));
        // The fallback is made private.
        struct stat info = {};
        QCOMPARE(lstat(QFile::encodeName(expectedFolder).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0700);
    }

    void foreignOrLaxPlacesArePassedOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("lock file open to others") << "lax";
        QTest::newRow("lock file of another user") << "foreign";
        QTest::newRow("link in place of the lock") << "link";
        QTest::newRow("folder in place of the lock") << "folder";
        QTest::newRow("fallback folder made by another user") << "foreign folder";
    }

    void foreignOrLaxPlacesArePassedOver()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        ScopedRoots roots(dir.path());
        ScopedEnvironment env("XDG_RUNTIME_DIR", QByteArray(), false);
        QString first = roots.makeUserRuntimeFolder();
        QString next = roots.temporaryFallback();
        if (kind == "foreign folder") {
            // Someone else was first to make the fallback folder, open to all.
            QVERIFY(QDir().mkpath(next));
            QVERIFY(chown(QFile::encodeName(next).constData(), nobody, nobody) == 0);
            QVERIFY(chmod(QFile::encodeName(next).constData(), 0777) == 0);
            QVERIFY(QDir().rmdir(first));
            first = next;
            // The home folder is the user's alone.
            next = roots.homeFallback();
        }
        const QString lock = first + QLatin1Char('/') + ZoPlatformHelper::instanceName() + QStringLiteral(".lock");
        const QString victim = dir.filePath("victim");
        int holder = -1;
        if (kind == "lax" || kind == "foreign") {
            holder = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT, 0600);
            QVERIFY(holder >= 0);
            QVERIFY(fchmod(holder, kind == "lax" ? 0666 : 0600) == 0);
            if (kind == "foreign")
                QVERIFY(fchown(holder, nobody, nobody) == 0);
            // Held, as another user who could open it would hold it to keep the
            // program from starting.
            QVERIFY(flock(holder, LOCK_EX | LOCK_NB) == 0);
        } else if (kind == "link") {
            QVERIFY(QFile::link(victim, lock));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(lock));
        }

        bool running = true;
        const QByteArray said = ZoTest::standardErrorOf([&] {
            ZoPlatformHelper helper;
            running = helper.isAnotherInstanceRunning();
            // Asked again while a later start waits: said once.
            helper.isAnotherInstanceRunning();
        });
        if (holder >= 0)
            ::close(holder);
        // Not kept from starting, not running without a lock, and told why.
        QVERIFY(!running);
        QVERIFY2(said.contains(QFile::encodeName(kind == "foreign folder" ? first : lock)), said.constData());
        QCOMPARE(said.count("Paperlynx Viewer:"), 1);
        QCOMPARE(ZoPlatformHelper::instanceFolder(), next);
        QVERIFY(!QFile::exists(victim));
    }

    void anotherUsersFolderAndLockCannotBlockTheStart()
    {
        if (!ZoTest::canRunUnprivileged())
            QSKIP("No second user here: root's rights cannot be dropped (setpriv failed)");
        const QString shared = ZoTest::makeSharedFolder();
        QVERIFY(!shared.isEmpty());
        const auto removeShared = qScopeGuard([&] { ZoTest::removeSharedFolder(shared); });
        const QString program = ZoTest::testProgramForEveryone(shared);
        QVERIFY(!program.isEmpty());
        ScopedRoots roots(shared);
        ScopedEnvironment env("XDG_RUNTIME_DIR", QByteArray(), false);
        QVERIFY(chmod(QFile::encodeName(roots.temporary).constData(), 0777) == 0);
        const QString folder = roots.temporaryFallback();
        const QString release = shared + QStringLiteral("/release");
        // Another local user is first to make this user's fallback folder, open to all,
        // and holds a lock file in it that is open to all too.
        auto other = std::async(std::launch::async, [&] {
            QByteArray output;
            return ZoTest::runUnprivileged(program, {QString::fromLatin1(holdOption), folder, release}, &output);
        });
        const auto releaseOther = qScopeGuard([&] {
            ZoTest::writeFile(release, "go");
            other.wait();
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/held")), 30000);

        bool running = true;
        const QByteArray said = ZoTest::standardErrorOf([&] {
            ZoPlatformHelper helper;
            running = helper.isAnotherInstanceRunning();
        });
        // Neither kept from starting nor left without a lock: the one in the home folder
        // is taken instead, and the user is told why.
        QVERIFY(!running);
        QVERIFY2(said.contains(QFile::encodeName(folder)), said.constData());
        QVERIFY2(!said.contains("runs without the single-instance lock"), said.constData());
        QCOMPARE(QFileInfo(ZoPlatformHelper::instanceLockPath()).path(), roots.homeFallback());
    }

    void noPlaceOfItsOwnIsSaid()
    {
        QTemporaryDir dir;
        ScopedRoots roots(dir.path());
        ScopedEnvironment env("XDG_RUNTIME_DIR", QByteArray(), false);
        // Files in the fallbacks' places: nothing can be made there.
        QVERIFY(ZoTest::writeFile(roots.temporaryFallback(), "x"));
        QVERIFY(ZoTest::writeFile(roots.home + QStringLiteral("/.cache"), "x"));
        const QByteArray said = ZoTest::standardErrorOf([] {
            ZoPlatformHelper helper;
            QVERIFY(!helper.isAnotherInstanceRunning());
        });
        QVERIFY2(said.contains("runs without the single-instance lock"), said.constData());
        QCOMPARE(ZoPlatformHelper::handOverBlockPath(), QString());
    }

    void commandLineIsTheProcesssOwn()
    {
        ZoPlatformHelper helper;
        QCOMPARE(helper.commandLineArguments(), mainArguments);
        QCOMPARE(helper.commandLineArgumentBytes().size(), mainArguments.size());
    }

    void handOverArguments_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::addColumn<int>("refused");
        using Bytes = QList<QByteArray>;
        QTest::newRow("program path stays as started") << Bytes{"viewer"} << QByteArray("/work/dir") << Bytes{"viewer"}
                                                       << 0;
        QTest::newRow("relative path") << Bytes{"viewer", "rel/a.pdf"} << QByteArray("/work/dir")
                                       << Bytes{"viewer", "/work/dir/rel/a.pdf"} << 0;
        QTest::newRow("absolute path") << Bytes{"viewer", "/abs/b.pdf"} << QByteArray("/work/dir")
                                       << Bytes{"viewer", "/abs/b.pdf"} << 0;
        QTest::newRow("parent folder") << Bytes{"viewer", "../c.pdf", "./d.pdf"} << QByteArray("/work/dir")
                                       << Bytes{"viewer", "/work/c.pdf", "/work/dir/d.pdf"} << 0;
        QTest::newRow("options untouched") << Bytes{"viewer", "-x", "--", "a.pdf"} << QByteArray("/work/dir")
                                           << Bytes{"viewer", "-x", "--", "/work/dir/a.pdf"} << 0;
        QTest::newRow("empty argument untouched") << Bytes{"viewer", ""} << QByteArray("/work/dir")
                                                  << Bytes{"viewer", ""} << 0;
        // A deleted working folder has no path: relative paths would be taken as
        // relative to the running instance's folder.
        QTest::newRow("deleted working folder") << Bytes{"viewer", "rel.pdf", "/abs.pdf"} << QByteArray()
                                                << Bytes{"viewer", "/abs.pdf"} << 1;
        // Such a name could only arrive as U+FFFD, naming another file or none.
        QTest::newRow("name not in the file-name encoding")
            << Bytes{"viewer", QByteArray("/caf\xe9.pdf"), "/b.pdf"} << QByteArray("/work/dir") << Bytes{"viewer", "/b.pdf"}
            << 1;
        QTest::newRow("folder not in the file-name encoding")
            << Bytes{"viewer", "rel.pdf"} << QByteArray("/caf\xe9") << Bytes{"viewer"} << 1;
    }

    void handOverArguments()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QByteArray, folder);
        QFETCH(QList<QByteArray>, expected);
        QFETCH(int, refused);
        QList<QByteArray> said;
        QCOMPARE(ZoApplication::handOverArguments(arguments, folder, &said), expected);
        QCOMPARE(said.size(), refused);
    }

    void handOverReachesTheRunningInstance()
    {
        const QString path = uniquePath();
        std::unique_ptr<ZoSharedBlock> block(ZoInstanceHandOver::setUpBlock(path));
        QVERIFY(block);
        const QList<QByteArray> arguments{"/usr/bin/viewer", "/home/u/a.pdf", "-x", "/home/u/ü.pdf"};
        QElapsedTimer timer;
        timer.start();
        auto writer = startWriter(path, arguments, 10000);
        const QList<QList<QByteArray>> taken = takeHandOvers(block.get(), 1);
        QCOMPARE(writer.get(), int(ZoInstanceHandOver::ResultDelivered));
        QCOMPARE(taken, QList<QList<QByteArray>>{arguments});
        // The writer ends as soon as its hand-over was taken, not when its wait runs out.
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        // Taking frees the block.
        QList<QByteArray> again;
        QVERIFY(!ZoInstanceHandOver::takePending(block.get(), again));
    }

    // The running instance's poll looks at this hint before anything else; it must see a
    // written hand-over and stop seeing it once taken.
    void pendingHintFollowsTheBlock()
    {
        const QString path = uniquePath();
        std::unique_ptr<ZoSharedBlock> block(ZoInstanceHandOver::setUpBlock(path));
        QVERIFY(block);
        QVERIFY(!ZoInstanceHandOver::looksPending(block.get()));
        QVERIFY(!ZoInstanceHandOver::looksPending(nullptr));
        makePending(*block, {"/usr/bin/viewer", "/home/u/a.pdf"});
        QVERIFY(ZoInstanceHandOver::looksPending(block.get()));
        QList<QByteArray> taken;
        QVERIFY(ZoInstanceHandOver::takePending(block.get(), taken));
        QVERIFY(!ZoInstanceHandOver::looksPending(block.get()));
    }

    void tenThousandPathsArriveOrAreReported()
    {
        const QString path = uniquePath();
        std::unique_ptr<ZoSharedBlock> block(ZoInstanceHandOver::setUpBlock(path));
        QVERIFY(block);
        QList<QByteArray> arguments{"/usr/bin/viewer"};
        for (int i = 0; i < 10000; ++i)
            arguments.append("/home/user/Documents/scans/page-" + QByteArray::number(i) + ".pdf");
        // One argument longer than a block: before, it took every later path with it.
        const QByteArray huge = '/' + QByteArray(100 * 1024, 'h');
        arguments.insert(3, huge);
        QList<QByteArray> notHandedOver;
        auto writer = startWriter(path, arguments, 10000, &notHandedOver);
        QList<QByteArray> arrived;
        QElapsedTimer timer;
        timer.start();
        while (writer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready
               && timer.elapsed() < 60000) {
            QList<QByteArray> taken;
            if (ZoInstanceHandOver::takePending(block.get(), taken)) {
                QCOMPARE(taken.value(0), QByteArray("/usr/bin/viewer"));
                arrived += taken.mid(1);
            }
            QThread::msleep(5);
        }
        QCOMPARE(writer.get(), int(ZoInstanceHandOver::ResultDelivered));
        QCOMPARE(notHandedOver, QList<QByteArray>{huge});
        arguments.removeOne(huge);
        QCOMPARE(arrived, arguments.mid(1));
    }

    void laterHandOverWaitsItsTurn()
    {
        const QString path = uniquePath();
        std::unique_ptr<ZoSharedBlock> block(ZoInstanceHandOver::setUpBlock(path));
        QVERIFY(block);
        makePending(*block, {"/p", "/earlier.pdf"});
        auto first = startWriter(path, {"/p", "/first.pdf"}, 10000);
        auto second = startWriter(path, {"/p", "/second.pdf"}, 10000);
        // The running instance is busy for a while before it reads the earlier one.
        QThread::msleep(500);
        const QList<QList<QByteArray>> taken = takeHandOvers(block.get(), 3);
        QCOMPARE(first.get(), int(ZoInstanceHandOver::ResultDelivered));
        QCOMPARE(second.get(), int(ZoInstanceHandOver::ResultDelivered));
        QCOMPARE(taken.size(), 3);
        QCOMPARE(taken.first(), QList<QByteArray>({"/p", "/earlier.pdf"}));
        QVERIFY(taken.contains(QList<QByteArray>({"/p", "/first.pdf"})));
        QVERIFY(taken.contains(QList<QByteArray>({"/p", "/second.pdf"})));
    }

    void writerGivesUp_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<int>("result");
        QTest::newRow("no running block") << 0 << int(ZoInstanceHandOver::ResultNoBlock);
        QTest::newRow("earlier hand-over never taken") << 1 << int(ZoInstanceHandOver::ResultBlockBusy);
        QTest::newRow("nobody reads") << 2 << int(ZoInstanceHandOver::ResultNotTaken);
        // Someone holds the block's lock for good: the wait still ends.
        QTest::newRow("lock held for good") << 3 << int(ZoInstanceHandOver::ResultBlockBusy);
    }

    void writerGivesUp()
    {
        QFETCH(int, situation);
        QFETCH(int, result);
        const QString path = uniquePath();
        std::unique_ptr<ZoSharedBlock> block;
        std::unique_ptr<ZoSharedBlock> holder;
        if (situation > 0) {
            block.reset(ZoInstanceHandOver::setUpBlock(path));
            QVERIFY(block);
        }
        if (situation == 1)
            makePending(*block, {"/p", "/earlier.pdf"});
        if (situation == 3) {
            holder.reset(ZoSharedBlock::attach(path, ZoHandOverBlock::blockSize));
            QVERIFY(holder && holder->tryLock());
        }

        QElapsedTimer timer;
        timer.start();
        QList<QByteArray> notHandedOver;
        QCOMPARE(ZoInstanceHandOver::handOver(path, {"/p", "/late.pdf"}, 400, {}, {}, &notHandedOver), result);
        QVERIFY(timer.elapsed() >= 400);
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!ZoInstanceHandOver::resultText(result).isEmpty());
        // The caller can say which files did not arrive.
        QCOMPARE(notHandedOver, QList<QByteArray>{"/late.pdf"});
        holder.reset();
        if (!block)
            return;
        // What the block holds afterwards: the earlier hand-over untouched, and never the
        // one the writer reported as not taken, which must not open later.
        QList<QByteArray> left;
        const bool pending = ZoInstanceHandOver::takePending(block.get(), left);
        QCOMPARE(pending, situation == 1);
        if (pending)
            QCOMPARE(left, QList<QByteArray>({"/p", "/earlier.pdf"}));
    }

    void writerNoticesTheInstanceEnded_data()
    {
        QTest::addColumn<int>("situation");
        QTest::newRow("ended before making its block") << 0;
        QTest::newRow("ended with an earlier hand-over pending") << 1;
        QTest::newRow("ended before taking this one") << 2;
    }

    void writerNoticesTheInstanceEnded()
    {
        QFETCH(int, situation);
        const QString path = uniquePath();
        std::unique_ptr<ZoSharedBlock> block;
        if (situation > 0) {
            block.reset(ZoInstanceHandOver::setUpBlock(path));
            QVERIFY(block);
        }
        if (situation == 1)
            makePending(*block, {"/p", "/earlier.pdf"});
        QElapsedTimer timer;
        timer.start();
        // The instance ends 300 ms into the wait.
        const int result = ZoInstanceHandOver::handOver(path, {"/p", "/mine.pdf"}, 10000,
                                                        [&timer] { return timer.elapsed() > 300; });
        QCOMPARE(result, int(ZoInstanceHandOver::ResultInstanceEnded));
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        if (!block)
            return;
        // This start opens its files itself: they are not left in the block.
        QList<QByteArray> left;
        const bool pending = ZoInstanceHandOver::takePending(block.get(), left);
        QCOMPARE(pending, situation == 1);
        if (pending)
            QCOMPARE(left, QList<QByteArray>({"/p", "/earlier.pdf"}));
    }

    void waitEndsOnATerminationSignal_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("hang-up") << int(SIGHUP);
    }

    void waitEndsOnATerminationSignal()
    {
        QFETCH(int, signalNumber);
        const QString path = uniquePath();
        std::unique_ptr<ZoSharedBlock> block(ZoInstanceHandOver::setUpBlock(path));
        QVERIFY(block);
        ZoTerminationSignalWatcher watcher;
        QVERIFY(watcher.isInstalled());
        QSignalSpy requested(&watcher, &ZoTerminationSignalWatcher::sTerminationRequested);
        QList<QByteArray> notHandedOver;
        // Nobody reads: without the signal the writer would wait its full 60 s.
        auto writer = startWriter(path, {"/p", "/a.pdf"}, 60000, &notHandedOver,
                                  [] { return ZoTerminationSignalWatcher::signalArrived(); });
        QThread::msleep(300);
        ::raise(signalNumber);
        QCOMPARE(writer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        QCOMPARE(writer.get(), int(ZoInstanceHandOver::ResultCancelled));
        QCOMPARE(notHandedOver, QList<QByteArray>{"/a.pdf"});
        // Withdrawn: the running instance does not open it later.
        QList<QByteArray> left;
        QVERIFY(!ZoInstanceHandOver::takePending(block.get(), left));
        QTRY_COMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toInt(), signalNumber);
    }

    void heldLockCannotFreezeTheReader()
    {
        const QString path = uniquePath();
        std::unique_ptr<ZoSharedBlock> block(ZoInstanceHandOver::setUpBlock(path));
        QVERIFY(block);
        makePending(*block, {"/p", "/a.pdf"});
        std::unique_ptr<ZoSharedBlock> holder(ZoSharedBlock::attach(path, ZoHandOverBlock::blockSize));
        QVERIFY(holder && holder->tryLock());
        // The poll runs on the window's thread: it must return, not wait for the lock.
        auto poll = std::async(std::launch::async, [&] {
            QList<QByteArray> taken;
            return ZoInstanceHandOver::takePending(block.get(), taken);
        });
        QCOMPARE(poll.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        QVERIFY(!poll.get());
        holder->unlock();
        QCOMPARE(takeHandOvers(block.get(), 1), QList<QList<QByteArray>>{QList<QByteArray>({"/p", "/a.pdf"})});
    }

    void blockLeftByADeadInstanceIsReused()
    {
        const QString path = uniquePath();
        // The file of an instance that was killed stays, with its last hand-over.
        {
            std::unique_ptr<ZoSharedBlock> leftOver(ZoInstanceHandOver::setUpBlock(path));
            QVERIFY(leftOver);
            makePending(*leftOver, {"/p", "/stale.pdf"});
        }
        std::unique_ptr<ZoSharedBlock> block(ZoInstanceHandOver::setUpBlock(path));
        QVERIFY(block);
        QList<QByteArray> stale;
        QVERIFY(!ZoInstanceHandOver::takePending(block.get(), stale));
        auto writer = startWriter(path, {"/p", "/new.pdf"}, 10000);
        QCOMPARE(takeHandOvers(block.get(), 1), QList<QList<QByteArray>>{QList<QByteArray>({"/p", "/new.pdf"})});
        QCOMPARE(writer.get(), int(ZoInstanceHandOver::ResultDelivered));
    }

    void blockOthersCouldUseIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("runningInstanceRefuses");
        QTest::newRow("open to everyone") << "0666" << true;
        QTest::newRow("readable by the group") << "0640" << true;
        QTest::newRow("another user's") << "nobody" << true;
        QTest::newRow("a link") << "link" << true;
        QTest::newRow("a pipe") << "pipe" << true;
        // The running instance grows its own file; a later start never does.
        QTest::newRow("too small") << "small" << false;
    }

    void blockOthersCouldUseIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, runningInstanceRefuses);
        const QString path = uniquePath();
        const QByteArray native = QFile::encodeName(path);
        QTemporaryDir dir;
        const QString victim = dir.filePath("victim");
        if (kind == "link") {
            QVERIFY(QFile::link(victim, path));
        } else if (kind == "pipe") {
            QVERIFY(mkfifo(native.constData(), 0600) == 0);
        } else {
            QVERIFY(ZoTest::writeFile(path, QByteArray(kind == "small" ? 100 : ZoHandOverBlock::blockSize, '\0')));
            QVERIFY(chmod(native.constData(), kind.startsWith('0') ? kind.toInt(nullptr, 8) : 0600) == 0);
            if (kind == "nobody")
                QVERIFY(chown(native.constData(), nobody, nobody) == 0);
        }
        const auto cleanUp = qScopeGuard([&] { QFile::remove(path); });
        // Reading a pipe would wait for a writer.
        const bool plainFile = kind != "link" && kind != "pipe";
        const QByteArray before = plainFile ? ZoTest::readFile(path) : QByteArray();
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(ZoInstanceHandOver::handOver(path, {"/p", "/secret.pdf"}, 200),
                 int(ZoInstanceHandOver::ResultNoAccess));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        // Not a byte of the paths went into it, nothing through the link.
        if (plainFile)
            QCOMPARE(ZoTest::readFile(path), before);
        QVERIFY(!QFile::exists(victim));
        std::unique_ptr<ZoSharedBlock> block(ZoInstanceHandOver::setUpBlock(path));
        QCOMPARE(!block, runningInstanceRefuses);
        QVERIFY(!QFile::exists(victim));
    }

    void ownBlockIsPrivateAndGoesAway()
    {
        const QString path = uniquePath();
        std::unique_ptr<ZoSharedBlock> block(ZoInstanceHandOver::setUpBlock(path));
        QVERIFY(block);
        struct stat info = {};
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0600);
        QVERIFY(info.st_size >= ZoHandOverBlock::blockSize);
        block->remove();
        block.reset();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ZoInstanceHandOver::handOver(path, {"/p"}, 100), int(ZoInstanceHandOver::ResultNoBlock));
    }
};

// The other user's half of anotherUsersFolderAndLockCannotBlockTheStart: makes p_folder
// open to all, holds a lock file in it that all may open, says so with the file "held"
// and keeps the lock until p_release exists (30 s at most).
static int holdForeignLock(const char *p_folder, const char *p_release)
{
    if (mkdir(p_folder, 0777) != 0 || chmod(p_folder, 0777) != 0)
        return 2;
    const QByteArray lock =
        QByteArray(p_folder) + '/' + QFile::encodeName(ZoPlatformHelper::instanceName()) + ".lock";
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0666);
    if (fd < 0 || fchmod(fd, 0666) != 0 || flock(fd, LOCK_EX) != 0)
        return 3;
    if (!ZoTest::writeFile(QFile::decodeName(p_folder) + QStringLiteral("/held"), "held"))
        return 4;
    for (int i = 0; i < 3000 && access(p_release, F_OK) != 0; ++i)
        usleep(10000);
    return 0;
}

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], holdOption) == 0)
        return holdForeignLock(argv[2], argv[3]);
    for (int i = 0; i < argc; ++i)
        mainArguments << QFile::decodeName(argv[i]);
    // The termination watcher's notifier needs an event loop.
    QCoreApplication app(argc, argv);
    TstZoInstanceHandOver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zoinstancehandover.moc"

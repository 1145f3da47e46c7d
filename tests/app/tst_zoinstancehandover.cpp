// The single-instance objects of this platform: the per-user lock, the process's own
// command line, and the exchange through the shared block between a later start (a
// writer thread here) and the running instance (the test's main thread).
#include "app/zoapplication.h"
#include "app/zohandoverblock.h"
#include "app/zoinstancehandover.h"
#include "app/zoplatformhelper.h"
#include "tests/support/zotestsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <cstring>
#include <future>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList mainArguments;

// A key no other test meets.
QString uniqueKey()
{
    return ZoPlatformHelper::handOverBlockKey() + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Puts p_arguments into the block as a pending hand-over, as a writer would have.
void makePending(QSharedMemory &p_block, const QStringList &p_arguments)
{
    const QByteArray records = ZoHandOverBlock::encode(p_arguments);
    QVERIFY(p_block.lock());
    memcpy(p_block.data(), records.constData(), size_t(records.size()));
    p_block.unlock();
}

// Takes hand-overs from the block until p_count arrived or p_timeoutMs passed.
QList<QStringList> takeHandOvers(QSharedMemory *p_block, int p_count, int p_timeoutMs = 10000)
{
    QList<QStringList> taken;
    QElapsedTimer timer;
    timer.start();
    while (taken.size() < p_count && timer.elapsed() < p_timeoutMs) {
        QStringList arguments;
        if (ZoInstanceHandOver::takePending(p_block, arguments))
            taken.append(arguments);
        QThread::msleep(10);
    }
    return taken;
}

std::future<int> startWriter(const QString &p_key, const QStringList &p_arguments, int p_timeoutMs)
{
    return std::async(std::launch::async, [=] { return ZoInstanceHandOver::handOver(p_key, p_arguments, p_timeoutMs); });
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

    void lockLocation_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("private runtime folder") << "private" << true;
        QTest::newRow("runtime folder open to others") << "open" << false;
        QTest::newRow("runtime folder is a link") << "link" << false;
        QTest::newRow("no runtime folder named") << "" << false;
        QTest::newRow("runtime folder missing") << "missing" << false;
    }

    void lockLocation()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, inRuntime);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("private") && QDir(dir.path()).mkdir("open"));
        QVERIFY(QFile::setPermissions(dir.filePath("private"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::setPermissions(dir.filePath("open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                  | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::link(dir.filePath("private"), dir.filePath("link")));
        const QString folder = runtime.isEmpty() ? QString() : dir.filePath(runtime);
        ScopedEnvironment env("XDG_RUNTIME_DIR", QFile::encodeName(folder), !runtime.isEmpty());

        const QString path = ZoPlatformHelper::instanceLockPath();
        if (inRuntime) {
            QCOMPARE(QFileInfo(path).path(), folder);
        } else {
            // The shared temporary folder: the user id keeps users apart.
            QCOMPARE(QFileInfo(path).path(), QDir::tempPath());
            QVERIFY2(path.contains(QString::number(geteuid())), qPrintable(path));
        }
        QVERIFY(path.contains(ZoPlatformHelper::instanceName()));
    }

    void linkInPlaceOfTheLockIsNotFollowed()
    {
        ScopedEnvironment env("XDG_RUNTIME_DIR", QByteArray(), false);
        const QString path = ZoPlatformHelper::instanceLockPath();
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("victim"));
        QFile::remove(path);
        QVERIFY(QFile::link(target, path));
        ZoPlatformHelper helper;
        const bool running = helper.isAnotherInstanceRunning();
        const bool created = QFile::exists(target);
        QFile::remove(path);
        QVERIFY(!running);
        QVERIFY(!created);
    }

    void commandLineIsTheProcesssOwn()
    {
        ZoPlatformHelper helper;
        QCOMPARE(helper.commandLineArguments(), mainArguments);
    }

    void absolutePaths_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("program path stays as started") << QStringList{"viewer"} << QStringList{"viewer"};
        QTest::newRow("relative path") << QStringList{"viewer", "rel/a.pdf"}
                                       << QStringList{"viewer", "/work/dir/rel/a.pdf"};
        QTest::newRow("absolute path") << QStringList{"viewer", "/abs/b.pdf"} << QStringList{"viewer", "/abs/b.pdf"};
        QTest::newRow("parent folder") << QStringList{"viewer", "../c.pdf", "./d.pdf"}
                                       << QStringList{"viewer", "/work/c.pdf", "/work/dir/d.pdf"};
        QTest::newRow("options untouched") << QStringList{"viewer", "-x", "--", "a.pdf"}
                                           << QStringList{"viewer", "-x", "--", "/work/dir/a.pdf"};
        QTest::newRow("empty argument untouched") << QStringList{"viewer", ""} << QStringList{"viewer", ""};
    }

    void absolutePaths()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QCOMPARE(ZoApplication::absolutePathArguments(arguments, QStringLiteral("/work/dir")), expected);
    }

    void handOverReachesTheRunningInstance()
    {
        const QString key = uniqueKey();
        std::unique_ptr<QSharedMemory> block(ZoInstanceHandOver::setUpBlock(key, nullptr));
        QVERIFY(block);
        const QStringList arguments{"/usr/bin/viewer", "/home/u/a.pdf", "-x", "/home/u/ü.pdf"};
        QElapsedTimer timer;
        timer.start();
        auto writer = startWriter(key, arguments, 10000);
        const QList<QStringList> taken = takeHandOvers(block.get(), 1);
        QCOMPARE(writer.get(), int(ZoInstanceHandOver::ResultDelivered));
        QCOMPARE(taken, QList<QStringList>{arguments});
        // The writer ends as soon as its hand-over was taken, not when its wait runs out.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        // Taking frees the block.
        QStringList again;
        QVERIFY(!ZoInstanceHandOver::takePending(block.get(), again));
    }

    void laterHandOverWaitsItsTurn()
    {
        const QString key = uniqueKey();
        std::unique_ptr<QSharedMemory> block(ZoInstanceHandOver::setUpBlock(key, nullptr));
        QVERIFY(block);
        makePending(*block, {"/p", "/earlier.pdf"});
        auto first = startWriter(key, {"/p", "/first.pdf"}, 10000);
        auto second = startWriter(key, {"/p", "/second.pdf"}, 10000);
        // The running instance is busy for a while before it reads the earlier one.
        QThread::msleep(500);
        const QList<QStringList> taken = takeHandOvers(block.get(), 3);
        QCOMPARE(first.get(), int(ZoInstanceHandOver::ResultDelivered));
        QCOMPARE(second.get(), int(ZoInstanceHandOver::ResultDelivered));
        QCOMPARE(taken.size(), 3);
        QCOMPARE(taken.first(), QStringList({"/p", "/earlier.pdf"}));
        QVERIFY(taken.contains(QStringList({"/p", "/first.pdf"})));
        QVERIFY(taken.contains(QStringList({"/p", "/second.pdf"})));
    }

    void writerGivesUp_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<int>("result");
        QTest::newRow("no running block") << 0 << int(ZoInstanceHandOver::ResultNoBlock);
        QTest::newRow("earlier hand-over never taken") << 1 << int(ZoInstanceHandOver::ResultBlockBusy);
        QTest::newRow("nobody reads") << 2 << int(ZoInstanceHandOver::ResultNotTaken);
    }

    void writerGivesUp()
    {
        QFETCH(int, situation);
        QFETCH(int, result);
        const QString key = uniqueKey();
        std::unique_ptr<QSharedMemory> block;
        if (situation > 0) {
            block.reset(ZoInstanceHandOver::setUpBlock(key, nullptr));
            QVERIFY(block);
        }
        if (situation == 1)
            makePending(*block, {"/p", "/earlier.pdf"});

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(ZoInstanceHandOver::handOver(key, {"/p", "/late.pdf"}, 400), result);
        QVERIFY(timer.elapsed() >= 400);
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!ZoInstanceHandOver::resultText(result).isEmpty());
        if (!block)
            return;
        // What the block holds afterwards: the earlier hand-over untouched, and never the
        // one the writer reported as not taken, which must not open later.
        QStringList left;
        const bool pending = ZoInstanceHandOver::takePending(block.get(), left);
        QCOMPARE(pending, situation == 1);
        if (pending)
            QCOMPARE(left, QStringList({"/p", "/earlier.pdf"}));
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
        const QString key = uniqueKey();
        std::unique_ptr<QSharedMemory> block;
        if (situation > 0) {
            block.reset(ZoInstanceHandOver::setUpBlock(key, nullptr));
            QVERIFY(block);
        }
        if (situation == 1)
            makePending(*block, {"/p", "/earlier.pdf"});
        QElapsedTimer timer;
        timer.start();
        // The instance ends 300 ms into the wait.
        const int result = ZoInstanceHandOver::handOver(key, {"/p", "/mine.pdf"}, 10000,
                                                        [&timer] { return timer.elapsed() > 300; });
        QCOMPARE(result, int(ZoInstanceHandOver::ResultInstanceEnded));
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        if (!block)
            return;
        // This start opens its files itself: they are not left in the block.
        QStringList left;
        const bool pending = ZoInstanceHandOver::takePending(block.get(), left);
        QCOMPARE(pending, situation == 1);
        if (pending)
            QCOMPARE(left, QStringList({"/p", "/earlier.pdf"}));
    }

    void blockLeftByADeadInstanceIsReused()
    {
        const QString key = uniqueKey();
        // The segment of an instance that was killed stays, with its last hand-over.
        QSharedMemory leftOver(key);
        QVERIFY(leftOver.create(ZoHandOverBlock::blockSize));
        makePending(leftOver, {"/p", "/stale.pdf"});
        std::unique_ptr<QSharedMemory> block(ZoInstanceHandOver::setUpBlock(key, nullptr));
        QVERIFY(block);
        QStringList stale;
        QVERIFY(!ZoInstanceHandOver::takePending(block.get(), stale));
        auto writer = startWriter(key, {"/p", "/new.pdf"}, 10000);
        QCOMPARE(takeHandOvers(block.get(), 1), QList<QStringList>{QStringList({"/p", "/new.pdf"})});
        QCOMPARE(writer.get(), int(ZoInstanceHandOver::ResultDelivered));
    }

    void blockOthersCouldUseIsRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("isPrivate");
        QTest::newRow("open to everyone") << ZoHandOverBlock::blockSize << 0666 << false;
        QTest::newRow("readable by the group") << ZoHandOverBlock::blockSize << 0640 << false;
        QTest::newRow("too small") << 100 << 0600 << true;
    }

    void blockOthersCouldUseIsRefused()
    {
        QFETCH(int, size);
        QFETCH(int, mode);
        QFETCH(bool, isPrivate);
        const QString key = uniqueKey();
        // Made first by someone else under the same key, in the shared temporary folder.
        QSharedMemory foreign(key);
        QVERIFY(foreign.create(size));
        const int id = shmget(ftok(QFile::encodeName(foreign.nativeKey()).constData(), 'Q'), 0, 0);
        QVERIFY(id != -1);
        struct shmid_ds info = {};
        QCOMPARE(shmctl(id, IPC_STAT, &info), 0);
        info.shm_perm.mode = mode;
        QCOMPARE(shmctl(id, IPC_SET, &info), 0);

        QCOMPARE(ZoPlatformHelper::isPrivateSharedMemory(foreign.nativeKey()), isPrivate);
        QVERIFY(!ZoInstanceHandOver::setUpBlock(key, nullptr));
        QCOMPARE(ZoInstanceHandOver::handOver(key, {"/p", "/secret.pdf"}, 200), int(ZoInstanceHandOver::ResultNoAccess));
        QVERIFY(foreign.lock());
        const bool untouched = static_cast<const char *>(foreign.constData())[0] == 0;
        foreign.unlock();
        QVERIFY(untouched);
    }

    void ownBlockIsPrivate()
    {
        std::unique_ptr<QSharedMemory> block(ZoInstanceHandOver::setUpBlock(uniqueKey(), nullptr));
        QVERIFY(block);
        QVERIFY(ZoPlatformHelper::isPrivateSharedMemory(block->nativeKey()));
        QVERIFY(block->size() >= ZoHandOverBlock::blockSize);
    }
};

int main(int argc, char *argv[])
{
    for (int i = 0; i < argc; ++i)
        mainArguments << QFile::decodeName(argv[i]);
    TstZoInstanceHandOver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zoinstancehandover.moc"

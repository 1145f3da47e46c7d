// A second start of the real program while an instance runs: it hands its files to the
// running instance (here the test's own program run) and ends; it writes nothing into a
// block others can read; and once the running instance is ending or was killed
// outright, the next start runs as the instance itself.
#include "app/zoapplication.h"
#include "app/zoenginelifecycleinterface.h"
#include "app/zohandoverblock.h"
#include "app/zoplatformhelper.h"
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"
#include "mainwindow/zomain.h"
#include "mainwindow/zomainwidget.h"
#include "tests/support/zotestsupport.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <vector>

namespace {

QByteArray selfPath;

class TestEngine : public ZoEngineLifecycleInterface
{
public:
    bool initialize() override
    {
        if (onStarted)
            onStarted();
        return true;
    }
    void shutdown() override {}
    std::function<void()> onStarted;
};

// The open command of the running main window, which records what it was asked to open.
ZoOpenPDFDocumentsCommand *openCommand()
{
    auto *mainWidget = qobject_cast<ZoMainWidget *>(ZoApplication::instance()->mainWidget());
    return mainWidget ? qobject_cast<ZoOpenPDFDocumentsCommand *>(mainWidget->commandManager()->findCommand(100))
                      : nullptr;
}

// The program's environment: settings of its own, the test's runtime folder (so it
// meets the instances of this test and no others).
QProcessEnvironment programEnvironment(const QString &p_home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), p_home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), p_home + QStringLiteral("/share"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// A later start of the real program, its exit code and how long it ran.
struct LaterStart
{
    QProcess process;
    QElapsedTimer clock;
    qint64 ranMs = -1;

    void start(const QString &p_home, const QString &p_folder, const QStringList &p_arguments)
    {
        process.setProcessEnvironment(programEnvironment(p_home));
        process.setWorkingDirectory(p_folder);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                         [this] { ranMs = clock.elapsed(); });
        clock.start();
        process.start(QStringLiteral(ZO_PROGRAM_PATH), p_arguments);
    }
    bool finished() const { return ranMs >= 0; }
    int exitCode() const { return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1; }
};

// True once process p_pid holds the program's instance lock (read from /proc/locks).
bool holdsInstanceLock(qint64 p_pid)
{
    struct stat info = {};
    if (stat(QFile::encodeName(ZoPlatformHelper::instanceLockPath()).constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(info.st_ino));
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "1: FLOCK ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF"
        if (fields.size() >= 6 && fields.at(1) == "FLOCK" && fields.at(4) == QByteArray::number(p_pid)
            && fields.at(5).endsWith(inode))
            return true;
    }
    return false;
}

// Runs a later start to its end: its exit code and what it said on standard error.
int runLaterStart(const QString &p_home, const QStringList &p_arguments, QByteArray &p_said)
{
    QProcess process;
    process.setProcessEnvironment(programEnvironment(p_home));
    process.start(QStringLiteral(ZO_PROGRAM_PATH), p_arguments);
    if (!process.waitForStarted() || !process.waitForFinished(30000))
        return -2;
    p_said = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool waitFor(const std::function<bool()> &p_condition, int p_timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!p_condition()) {
        if (timer.elapsed() > p_timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

class TstZoHandOver : public QObject
{
    Q_OBJECT

private:
    // Runs the test's own program as the first instance; once its window shows, starts
    // one later start per entry of p_starts (at once, one after the other), waits for
    // them, notes what the open command was asked for and closes the window.
    void runWithLaterStarts(const QString &p_folder, const QList<QStringList> &p_starts,
                            std::vector<std::unique_ptr<LaterStart>> &p_started, QStringList &p_opened)
    {
        QTemporaryDir home;
        TestEngine engine;
        engine.onStarted = [&] {
            QTimer::singleShot(0, [&] {
                for (const QStringList &arguments : p_starts) {
                    p_started.push_back(std::make_unique<LaterStart>());
                    p_started.back()->start(home.path(), p_folder, arguments);
                }
                auto *check = new QTimer(qApp);
                QObject::connect(check, &QTimer::timeout, [&, check] {
                    for (const auto &start : p_started) {
                        if (!start->finished())
                            return;
                    }
                    check->stop();
                    if (ZoOpenPDFDocumentsCommand *open = openCommand())
                        p_opened = open->requestedPaths();
                    ZoApplication::instance()->findMainWindow().second->close();
                });
                check->start(20);
            });
            // Should a later start hang, fail instead of hanging too.
            QTimer::singleShot(30000, [] { QCoreApplication::exit(98); });
        };
        ZoTest::Arguments own({selfPath});
        ZoMain program(&engine);
        QCOMPARE(program.run(own.argc(), own.argv()), 0);
    }

private slots:
    void laterStartHandsItsFilesOver()
    {
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkdir(QStringLiteral("rel")));
        std::vector<std::unique_ptr<LaterStart>> started;
        QStringList opened;
        runWithLaterStarts(work.path(), {{"rel/a.pdf", "/abs/b.pdf", "-x"}}, started, opened);
        QCOMPARE(started.size(), size_t(1));
        // Exit code -1 as a shell sees it, well before its wait would run out.
        QCOMPARE(started.front()->exitCode(), 255);
        QVERIFY2(started.front()->ranMs < 2000, qPrintable(QString::number(started.front()->ranMs)));
        // Relative to the folder the later start ran in, not the running instance's.
        const QString folder = QDir(work.path()).canonicalPath();
        QCOMPARE(opened, QStringList({folder + QStringLiteral("/rel/a.pdf"), QStringLiteral("/abs/b.pdf")}));
    }

    void laterStartsRightAfterEachOther()
    {
        QTemporaryDir work;
        std::vector<std::unique_ptr<LaterStart>> started;
        QStringList opened;
        runWithLaterStarts(work.path(), {{"/one.pdf"}, {"/two.pdf", "/three.pdf"}, {}}, started, opened);
        QCOMPARE(started.size(), size_t(3));
        for (const auto &start : started)
            QCOMPARE(start->exitCode(), 255);
        // Each start's files arrive together; no start's files are lost.
        opened.removeOne(QStringLiteral("/one.pdf"));
        const int two = opened.indexOf(QStringLiteral("/two.pdf"));
        QVERIFY(two >= 0);
        QCOMPARE(opened.value(two + 1), QStringLiteral("/three.pdf"));
        QCOMPARE(opened.size(), 2);
    }

    void startWhileTheInstanceEndsRunsAsTheInstance()
    {
        QTemporaryDir home;
        // An instance on its way out: its block is gone, its lock not yet.
        auto ending = std::make_unique<ZoPlatformHelper>();
        QVERIFY(!ending->isAnotherInstanceRunning());
        QProcess start;
        start.setProcessEnvironment(programEnvironment(home.path()));
        start.setProcessChannelMode(QProcess::ForwardedChannels);
        start.start(QStringLiteral(ZO_PROGRAM_PATH), {QStringLiteral("/a.pdf")});
        QVERIFY(start.waitForStarted());
        QVERIFY(!start.waitForFinished(500));
        ending.reset();
        QVERIFY(waitFor([&] { return holdsInstanceLock(start.processId()); }, 5000));
        // Running as the instance, it takes later starts in.
        QByteArray said;
        QCOMPARE(runLaterStart(home.path(), {QStringLiteral("/b.pdf")}, said), 255);
        QCOMPARE(said, QByteArray());
        QVERIFY(ZoTest::waitForSignalHandler(start.processId(), SIGTERM));
        start.terminate();
        QVERIFY(start.waitForFinished(30000));
        QCOMPARE(start.exitCode(), 0);
    }

    void laterStartRefusesABlockOthersCanRead()
    {
        QTemporaryDir home;
        ZoPlatformHelper running;
        QVERIFY(!running.isAnotherInstanceRunning());
        // Someone made the block first and left it open to everyone.
        QSharedMemory foreign(ZoPlatformHelper::handOverBlockKey());
        QVERIFY(foreign.create(ZoHandOverBlock::blockSize));
        const int id = shmget(ftok(QFile::encodeName(foreign.nativeKey()).constData(), 'Q'), 0, 0);
        struct shmid_ds info = {};
        QVERIFY(id != -1 && shmctl(id, IPC_STAT, &info) == 0);
        info.shm_perm.mode = 0666;
        QCOMPARE(shmctl(id, IPC_SET, &info), 0);

        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runLaterStart(home.path(), {QStringLiteral("/private/a.pdf")}, said), 255);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(said.contains("did not take the files"), said.constData());
        // Not a byte of the paths went into it.
        QVERIFY(foreign.lock());
        const QByteArray content(static_cast<const char *>(foreign.constData()), 64);
        foreign.unlock();
        QCOMPARE(content, QByteArray(64, '\0'));
    }

    void killedInstanceDoesNotBlockTheNextStart()
    {
        QTemporaryDir home;
        QProcess killed;
        killed.setProcessEnvironment(programEnvironment(home.path()));
        killed.setProcessChannelMode(QProcess::ForwardedChannels);
        killed.start(QStringLiteral(ZO_PROGRAM_PATH), QStringList());
        QVERIFY(killed.waitForStarted());
        QVERIFY(waitFor([&] { return holdsInstanceLock(killed.processId()); }, 30000));
        // Fully up, its hand-over block made: a later start is taken in.
        QByteArray said;
        QCOMPARE(runLaterStart(home.path(), {}, said), 255);
        QCOMPARE(said, QByteArray());
        ::kill(pid_t(killed.processId()), SIGKILL);
        QVERIFY(killed.waitForFinished());

        QProcess next;
        next.setProcessEnvironment(programEnvironment(home.path()));
        next.setProcessChannelMode(QProcess::ForwardedChannels);
        next.start(QStringLiteral(ZO_PROGRAM_PATH), QStringList());
        QVERIFY(next.waitForStarted());
        QVERIFY(waitFor([&] { return holdsInstanceLock(next.processId()); }, 30000));
        // It runs as the instance and takes hand-overs through the block the killed one
        // left behind; a later start that is not taken in says so.
        QCOMPARE(runLaterStart(home.path(), {QStringLiteral("/x.pdf")}, said), 255);
        QCOMPARE(said, QByteArray());
        QVERIFY(ZoTest::waitForSignalHandler(next.processId(), SIGTERM));
        next.terminate();
        QVERIFY(next.waitForFinished(30000));
        QCOMPARE(next.exitStatus(), QProcess::NormalExit);
        QCOMPARE(next.exitCode(), 0);
    }
};

int main(int argc, char *argv[])
{
    selfPath = QByteArray(argv[0]);
    TstZoHandOver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zohandover.moc"

// A second start of the real program while an instance runs: it hands its files to the
// running instance (here the test's own program run) and ends, thousands of them too,
// and says which it could not hand over; someone else's semaphore of the old kind
// changes nothing; Ctrl+C ends its wait; and once the running instance is ending or was
// killed outright, the next start runs as the instance itself.
#include "app/zoapplication.h"
#include "app/zoenginelifecycleinterface.h"
#include "app/zohandoverblock.h"
#include "app/zoinstancehandover.h"
#include "app/zoplatformhelper.h"
#include "app/zosharedblock.h"
#include "dialogs/zosplashscreen.h"
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"
#include "mainwindow/zomain.h"
#include "mainwindow/zomainwidget.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSystemSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray selfPath;
const char *const splashProbeOption = "--splash-probe";

// A start of the test's own program with splashProbeOption: the application's start-up
// with the program's splash. Its exit code says whether the splash showed (1) and whether
// the start-up ran to its end as the instance (2).
int runSplashProbe(int p_argc, char *p_argv[])
{
    ZoApplication app(p_argc, p_argv);
    ZoSplashScreen splash;
    struct ShowWatcher : QObject
    {
        bool shown = false;
        bool eventFilter(QObject *, QEvent *p_event) override
        {
            shown = shown || p_event->type() == QEvent::Show;
            return false;
        }
    } watcher;
    splash.installEventFilter(&watcher);
    const bool started = app.initialize(&splash);
    app.shutdown();
    return (watcher.shown ? 1 : 0) + (started ? 2 : 0);
}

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

// A later start of the real program, its exit code, how long it ran and what it said on
// standard error.
struct LaterStart
{
    QProcess process;
    QElapsedTimer clock;
    qint64 ranMs = -1;
    // When the running instance had taken the files, on the same clock.
    qint64 takenMs = -1;
    QByteArray said;
    // A start made with fork and exec, for arguments QProcess cannot pass as bytes.
    pid_t rawPid = -1;
    int rawStatus = 0;
    QString rawErrorFile;

    void start(const QString &p_home, const QString &p_folder, const QStringList &p_arguments,
               const QProcessEnvironment &p_environment = QProcessEnvironment(),
               const QString &p_program = QStringLiteral(ZO_PROGRAM_PATH))
    {
        process.setProcessEnvironment(p_environment.isEmpty() ? programEnvironment(p_home) : p_environment);
        process.setWorkingDirectory(p_folder);
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), [this] {
            ranMs = clock.elapsed();
            said = process.readAllStandardError();
        });
        clock.start();
        process.start(p_program, p_arguments);
    }

    // Starts the program with p_arguments as bytes, in the folder p_goneFolder, which is
    // deleted before the program runs; standard error goes to p_errorFile.
    void startRaw(const QString &p_home, const QList<QByteArray> &p_arguments, const QString &p_goneFolder,
                  const QString &p_errorFile)
    {
        rawErrorFile = p_errorFile;
        std::vector<QByteArray> storage;
        storage.push_back(QByteArray(ZO_PROGRAM_PATH));
        for (const QByteArray &argument : p_arguments)
            storage.push_back(argument);
        const std::size_t argumentCount = storage.size();
        for (const QString &variable : programEnvironment(p_home).toStringList())
            storage.push_back(QFile::encodeName(variable));
        std::vector<char *> argv, envp;
        for (std::size_t i = 0; i < storage.size(); ++i)
            (i < argumentCount ? argv : envp).push_back(storage[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const QByteArray folder = QFile::encodeName(p_goneFolder);
        const QByteArray errorFile = QFile::encodeName(p_errorFile);
        clock.start();
        rawPid = fork();
        if (rawPid == 0) {
            const int fd = ::open(errorFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, STDERR_FILENO);
            if (chdir(folder.constData()) != 0 || rmdir(folder.constData()) != 0)
                _exit(120);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }

    bool finished()
    {
        if (rawPid > 0 && ranMs < 0 && waitpid(rawPid, &rawStatus, WNOHANG) == rawPid) {
            ranMs = clock.elapsed();
            said = ZoTest::readFile(rawErrorFile);
        }
        return ranMs >= 0;
    }
    int exitCode() const
    {
        if (rawPid > 0)
            return WIFEXITED(rawStatus) ? WEXITSTATUS(rawStatus) : -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

using Starter = std::function<void(LaterStart &, const QString &)>;

// One later start per command line, all in p_folder.
QList<Starter> startsIn(const QString &p_folder, const QList<QStringList> &p_commandLines)
{
    QList<Starter> starters;
    for (const QStringList &arguments : p_commandLines)
        starters.append([=](LaterStart &p_start, const QString &p_home) { p_start.start(p_home, p_folder, arguments); });
    return starters;
}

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
    void runWithLaterStarts(const QList<Starter> &p_starts, std::vector<std::unique_ptr<LaterStart>> &p_started,
                            QStringList &p_opened)
    {
        QTemporaryDir home;
        TestEngine engine;
        engine.onStarted = [&] {
            QTimer::singleShot(0, [&] {
                for (const Starter &starter : p_starts) {
                    p_started.push_back(std::make_unique<LaterStart>());
                    starter(*p_started.back(), home.path());
                }
                auto *check = new QTimer(qApp);
                QObject::connect(check, &QTimer::timeout, [&, check] {
                    ZoOpenPDFDocumentsCommand *command = openCommand();
                    if (command && !command->requestedPaths().isEmpty()) {
                        for (const auto &start : p_started) {
                            if (start->takenMs < 0)
                                start->takenMs = start->clock.elapsed();
                        }
                    }
                    // The files do not exist: the open command's error box is answered.
                    for (QWidget *widget : QApplication::topLevelWidgets()) {
                        if (qobject_cast<ZoMessageBox *>(widget) && widget->isVisible()) {
                            widget->close();
                            return;
                        }
                    }
                    for (const auto &start : p_started) {
                        if (!start->finished())
                            return;
                    }
                    check->stop();
                    if (command)
                        p_opened = command->requestedPaths();
                    ZoApplication::instance()->findMainWindow().second->close();
                });
                check->start(20);
            });
            // Should a later start hang, fail instead of hanging too. Two program start-ups
            // on two busy cores may take a good part of a minute; a hang takes forever.
            QTimer::singleShot(120'000, [] { QCoreApplication::exit(98); });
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
        runWithLaterStarts(startsIn(work.path(), {{"rel/a.pdf", "/abs/b.pdf", "-x"}}), started, opened);
        QCOMPARE(started.size(), size_t(1));
        // Exit code -1 as a shell sees it, soon after the instance took the files and well
        // before its 10 s wait would run out. Counted from the taking: the time before it
        // is the two programs' start-ups, which a busy machine stretches without limit.
        QCOMPARE(started.front()->exitCode(), 255);
        QVERIFY(started.front()->takenMs >= 0);
        QVERIFY2(started.front()->ranMs - started.front()->takenMs < 8000,
                 qPrintable(QStringLiteral("ran %1 ms, files taken at %2 ms")
                                .arg(started.front()->ranMs)
                                .arg(started.front()->takenMs)));
        // Relative to the folder the later start ran in, not the running instance's.
        const QString folder = QDir(work.path()).canonicalPath();
        QCOMPARE(opened, QStringList({folder + QStringLiteral("/rel/a.pdf"), QStringLiteral("/abs/b.pdf")}));
    }

    // A start that hands over shows no splash; the same start with no instance running does.
    void laterStartShowsNoSplash()
    {
        QTemporaryDir work;
        std::vector<std::unique_ptr<LaterStart>> started;
        QStringList opened;
        // The later start runs in another folder.
        const QString self = QFileInfo(QString::fromLocal8Bit(selfPath)).absoluteFilePath();
        runWithLaterStarts({[&](LaterStart &p_start, const QString &p_home) {
                               p_start.start(p_home, work.path(), {QString::fromLatin1(splashProbeOption)},
                                             QProcessEnvironment(), self);
                           }},
                           started, opened);
        QCOMPARE(started.size(), size_t(1));
        QVERIFY2(started.front()->exitCode() == 0, started.front()->said.constData());

        QTemporaryDir home;
        QProcess alone;
        alone.setProcessEnvironment(programEnvironment(home.path()));
        alone.start(self, {QString::fromLatin1(splashProbeOption)});
        QVERIFY(alone.waitForFinished(60000));
        QCOMPARE(alone.exitCode(), 3);
    }

    void laterStartsRightAfterEachOther()
    {
        QTemporaryDir work;
        std::vector<std::unique_ptr<LaterStart>> started;
        QStringList opened;
        runWithLaterStarts(startsIn(work.path(), {{"/one.pdf"}, {"/two.pdf", "/three.pdf"}, {}}), started, opened);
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
        // A file that opens, so that no error box waits for an answer.
        const QString file = QDir(home.path()).filePath(QStringLiteral("a.pdf"));
        ZoTestPdfBuilder builder;
        builder.addPage();
        QVERIFY(builder.writeTo(file));
        start.start(QStringLiteral(ZO_PROGRAM_PATH), {file});
        QVERIFY(start.waitForStarted());
        QVERIFY(!start.waitForFinished(500));
        ending.reset();
        QVERIFY(waitFor([&] { return holdsInstanceLock(start.processId()); }, 30000));
        // Running as the instance, it takes later starts in.
        QByteArray said;
        QCOMPARE(runLaterStart(home.path(), {file}, said), 255);
        QCOMPARE(said, QByteArray());
        QVERIFY(ZoTest::waitForSignalHandler(start.processId(), SIGTERM));
        start.terminate();
        QVERIFY(start.waitForFinished(30000));
        QCOMPARE(start.exitCode(), 0);
    }

    void tenThousandPathsArriveOrAreReported()
    {
        QTemporaryDir work;
        QStringList arguments;
        for (int i = 0; i < 10000; ++i)
            arguments.append(QStringLiteral("/home/user/Documents/scans/page-%1.pdf").arg(i));
        // Before, 2,112 of 10,000 arrived, and one long argument took every later one.
        const QString huge = QLatin1Char('/') + QString(100 * 1024, QLatin1Char('h'));
        arguments.insert(10, huge);
        std::vector<std::unique_ptr<LaterStart>> started;
        QStringList opened;
        runWithLaterStarts(startsIn(work.path(), {arguments}), started, opened);
        QCOMPARE(started.front()->exitCode(), 255);
        const QByteArray said = started.front()->said;
        QVERIFY2(said.contains("not handed over") && said.contains(huge.toUtf8()), said.left(300).constData());
        arguments.removeOne(huge);
        QCOMPARE(opened.size(), arguments.size());
        QCOMPARE(opened, arguments);
    }

    void laterStartWithAnotherTemporaryFolder()
    {
        // A terminal beside a desktop launcher may have its own TMPDIR: before, such a
        // start waited 10 s and handed nothing over.
        QTemporaryDir work;
        std::vector<std::unique_ptr<LaterStart>> started;
        QStringList opened;
        const Starter starter = [&](LaterStart &p_start, const QString &p_home) {
            QProcessEnvironment env = programEnvironment(p_home);
            env.insert(QStringLiteral("TMPDIR"), work.path());
            p_start.start(p_home, work.path(), {QStringLiteral("/a.pdf")}, env);
        };
        runWithLaterStarts({starter}, started, opened);
        QCOMPARE(started.front()->exitCode(), 255);
        QCOMPARE(opened, QStringList{"/a.pdf"});
    }

    void pathsThatCannotArriveAreSaid()
    {
        QTemporaryDir work;
        const QString gone = work.filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkpath(gone));
        std::vector<std::unique_ptr<LaterStart>> started;
        QStringList opened;
        // From a working folder deleted under it, with a name that is not UTF-8.
        const QByteArray latin1Name("/data/caf\xe9.pdf");
        const Starter starter = [&](LaterStart &p_start, const QString &p_home) {
            p_start.startRaw(p_home, {"/one.pdf", "rel.pdf", latin1Name, "/two.pdf"}, gone, work.filePath("said"));
        };
        runWithLaterStarts({starter}, started, opened);
        QCOMPARE(started.front()->exitCode(), 255);
        QCOMPARE(opened, QStringList({"/one.pdf", "/two.pdf"}));
        const QByteArray said = started.front()->said;
        QVERIFY2(said.contains("rel.pdf (a relative path, and the current folder no longer exists)"), said.constData());
        QVERIFY2(said.contains(latin1Name), said.constData());
    }

    void foreignSemaphoreOfTheOldKindChangesNothing()
    {
        // Another local user could make and hold the system semaphore that guarded the
        // block before, under its well-known name: the running window froze and every
        // later start hung. It no longer guards anything.
        const QString oldKey = ZoPlatformHelper::instanceName() + QStringLiteral("_shared_") + QString::number(geteuid());
        QSystemSemaphore foreign(oldKey, 1, QSystemSemaphore::Create);
        QVERIFY(foreign.acquire());
        QTemporaryDir work;
        std::vector<std::unique_ptr<LaterStart>> started;
        QStringList opened;
        runWithLaterStarts(startsIn(work.path(), {{"/a.pdf"}}), started, opened);
        foreign.release();
        QCOMPARE(started.front()->exitCode(), 255);
        QCOMPARE(opened, QStringList{"/a.pdf"});
    }

    void waitForABusyInstanceEndsOnASignal_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    void waitForABusyInstanceEndsOnASignal()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir home;
        // An instance that holds its lock and block but does not read them.
        ZoPlatformHelper running;
        QVERIFY(!running.isAnotherInstanceRunning());
        std::unique_ptr<ZoSharedBlock> block(ZoInstanceHandOver::setUpBlock(ZoPlatformHelper::handOverBlockPath()));
        QVERIFY(block);
        const auto removeBlock = qScopeGuard([&] { block->remove(); });
        QProcess start;
        start.setProcessEnvironment(programEnvironment(home.path()));
        start.start(QStringLiteral(ZO_PROGRAM_PATH), {QStringLiteral("/a.pdf")});
        QVERIFY(start.waitForStarted());
        QVERIFY(ZoTest::waitForSignalHandler(start.processId(), signalNumber));
        ::kill(pid_t(start.processId()), signalNumber);
        QVERIFY(start.waitForFinished(30000));
        QCOMPARE(start.exitCode(), 255);
        // Cut short, not run out: before, the signal was ignored for the whole wait.
        const QByteArray said = start.readAllStandardError();
        QVERIFY2(said.contains("cancelled") && said.contains("/a.pdf"), said.constData());
        // Withdrawn: nothing opens later.
        QList<QByteArray> left;
        QVERIFY(!ZoInstanceHandOver::takePending(block.get(), left));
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
    if (argc > 1 && qstrcmp(argv[1], splashProbeOption) == 0)
        return runSplashProbe(argc, argv);
    TstZoHandOver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zohandover.moc"

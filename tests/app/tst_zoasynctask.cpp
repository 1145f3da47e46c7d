// External programs run as tasks: results from exit codes and crashes, the capped
// output, pausing the whole program and continuing it, programs that cannot start, and
// queues of tasks.
#include "app/zoasynctask.h"
#include "app/zoasynctaskprogressinterface.h"
#include "app/zoasynctaskqueue.h"
#include "tests/support/zotestsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {

// Upper limit in milliseconds, not a fixed delay: a wait ends as soon as its signal arrives, so
// the full time passes only when a finish never comes. Tests that expect a quick end pass 10000
// instead.
constexpr int finishTimeoutMs = 30000;

// A shell loop that prints a line every 50 ms, 40 times: long enough to pause it, short
// enough to let it end.
const QStringList tickingLoop{QStringLiteral("-c"),
                              QStringLiteral("i=0; while [ $i -lt 20 ]; do echo $i; i=$((i+1)); sleep 0.05; done")};

// The state letter of a process in /proc (R, S, T, Z ...), or 0 when it is gone.
char processState(qint64 p_pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(p_pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // If the process goes between open and read, the line can come back empty; no ')' is found
    // then and the result is 0, as for a missing file.
    const QByteArray line = stat.readAll();
    // "pid (name) S ...": the name may hold blanks and parentheses, the state follows
    // the last ')'.
    const int close = line.lastIndexOf(')');
    // In "12 (sh) S 1" the last ')' is at index 6, so the state is at 6 + 2 = 8, past the blank.
    // Without a ')' close is -1, and the size check keeps a cut line from being read past its end.
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
}

// Waits for the task's finish; the spy's last record when it came.
bool waitForFinish(QSignalSpy &p_spy, int p_timeoutMs = finishTimeoutMs)
{
    // The spy is looked at first because wait() only notices signals that arrive while it runs: a
    // finish recorded earlier would otherwise let it run into the timeout.
    return !p_spy.isEmpty() || p_spy.wait(p_timeoutMs);
}

// Reads lines "n/m" and reports n/m as progress; keeps every chunk it was given.
class FractionReader : public ZoAsyncTaskProgressInterface
{
public:
    // Both channels append to this one string, so it can be compared with an expected text only
    // when the program writes to a single channel.
    QString chunks;
    // Size of the longest accumulated output passed in so far, on either channel; outputCap()
    // holds it against the cap.
    int largestOutput = 0;

    void onStandardOutput(const ZoAsyncTask *, const QString &p_output, const QString &p_chunk) override
    {
        chunks += p_chunk;
        largestOutput = std::max(largestOutput, int(p_output.size()));
        // Only the new chunk is searched, not the whole output, so a fraction is reported once and
        // not again with each later chunk. Several lines in one chunk give one signal each, in
        // order.
        const QStringList lines = p_chunk.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QStringList parts = line.split(QLatin1Char('/'));
            if (parts.size() == 2 && parts.at(1).toDouble() > 0)
                emit sProgressMade(parts.at(0).toDouble() / parts.at(1).toDouble());
        }
    }
    // Error output is recorded but not searched for fractions, so it never moves the progress.
    void onStandardError(const ZoAsyncTask *, const QString &p_output, const QString &p_chunk) override
    {
        chunks += p_chunk;
        largestOutput = std::max(largestOutput, int(p_output.size()));
    }
};

// The text `seq 1 p_last` prints.
QString sequenceText(int p_last)
{
    // sequenceText(3) is "1\n2\n3\n", with a newline after the last number too; below 1 the text
    // is empty.
    QString text;
    for (int i = 1; i <= p_last; ++i)
        text += QString::number(i) + QLatin1Char('\n');
    return text;
}

} // namespace

// Each private slot is a test, run once per row where a slot of the same name with _data supplies
// rows. The tests run real programs such as sh, seq, sleep and printf and look into /proc, so they
// need a Linux system. Each builds its own tasks or queue and attaches the spies before starting,
// so that signals sent from within start() are recorded as well.
class TstZoAsyncTask : public QObject
{
    Q_OBJECT

private slots:
    void exitCodes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("accepted");
        QTest::addColumn<bool>("acceptAny");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("reason");

        const QString exitText = QStringLiteral("Error: Task exited with exit code: %1");
        QTest::newRow("0") << "exit 0" << QList<int>{} << false << true << QString();
        QTest::newRow("3") << "exit 3" << QList<int>{} << false << false << exitText.arg(3);
        // The same script as the row before; only the accepted set differs, so the set alone turns
        // the failure into a success.
        QTest::newRow("3 accepted") << "exit 3" << QList<int>{1, 3} << false << true << QString();
        QTest::newRow("3, others accepted") << "exit 3" << QList<int>{4} << false << false << exitText.arg(3);
        // 255 is the largest exit status a shell can hand on, so this row takes the upper end of
        // the range.
        QTest::newRow("255 with any non-negative") << "exit 255" << QList<int>{} << true << true << QString();
        // 0 stays a success although the set names only 4: the set adds to 0 and does not replace
        // it.
        QTest::newRow("0 with others accepted") << "exit 0" << QList<int>{4} << false << true << QString();
    }

    void exitCodes()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, accepted);
        QFETCH(bool, acceptAny);
        QFETCH(bool, success);
        QFETCH(QString, reason);

        ZoAsyncTask task(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        task.setAcceptedExitCodes(QSet<int>(accepted.begin(), accepted.end()));
        task.setAcceptAnyNonNegativeExitCode(acceptAny);
        QSignalSpy states(&task, &ZoAsyncTask::sStateChanged);
        QSignalSpy finished(&task, &ZoAsyncTask::sFinished);
        QCOMPARE(task.state(), ZoAsyncTaskCreated);
        QVERIFY(task.start());
        // A second start is refused while the first is under way. The single finish record checked
        // below would also show a second run.
        QVERIFY(!task.start());
        QVERIFY(waitForFinish(finished));

        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<const ZoAsyncTask *>(), &task);
        // The finish signal carries the task, the success, the reason and whether the task was
        // stopped, in this order; the other tests read the same positions.
        QCOMPARE(finished.at(0).at(1).toBool(), success);
        QCOMPARE(finished.at(0).at(2).toString(), reason);
        QCOMPARE(finished.at(0).at(3).toBool(), false);
        QCOMPARE(task.hasSucceeded(), success);
        QCOMPARE(task.failureReason(), reason);
        QCOMPARE(task.progress(), success ? 1.0 : 0.0);
        // The expected code is read from the script itself: in "exit 255" the part after the first
        // blank is "255".
        QCOMPARE(task.exitCode(), script.section(' ', 1).toInt());
        QList<ZoAsyncTaskState> seen;
        // Position 0 of a record is the task and position 1 the new state. The comparison below is
        // exact, so a repeated or skipped state fails the test.
        for (const QList<QVariant> &record : qAsConst(states))
            seen << record.at(1).value<ZoAsyncTaskState>();
        QCOMPARE(seen, (QList<ZoAsyncTaskState>{ZoAsyncTaskStarting, ZoAsyncTaskRunning, ZoAsyncTaskFinished}));

        // The process goes on the next turn of the event loop; a late second finish
        // notification changes nothing.
        QTest::qWait(10);
        QCOMPARE(task.processId(), 0);
        // The handler is called directly with code 7. In the row "0" that code is not accepted, so
        // a task that judged its result again would turn from success to failure.
        task.onProcessFinished(7, QProcess::NormalExit);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(task.hasSucceeded(), success);
        QCOMPARE(task.failureReason(), reason);
    }

    void crash_data()
    {
        QTest::addColumn<QString>("signalName");
        QTest::newRow("segmentation fault") << "SEGV";
        QTest::newRow("killed") << "KILL";
        QTest::newRow("aborted") << "ABRT";
    }

    void crash()
    {
        QFETCH(QString, signalName);
        // The shell prints first, so that an error text and output exist before the crash.
        ZoAsyncTask task(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo before; kill -%1 $$").arg(signalName)});
        // With every non-negative code accepted, no exit code can be the cause of the failure: it
        // has to come from the crash itself.
        task.setAcceptAnyNonNegativeExitCode(true);
        QSignalSpy finished(&task, &ZoAsyncTask::sFinished);
        QVERIFY(task.start());
        QVERIFY(waitForFinish(finished));
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("Error: Task crashed unexpectedly."));
        QCOMPARE(task.progress(), 0.0);
        QVERIFY(task.hasErrorOccurred());
        // What was printed ahead of the signal is still captured, although the program did not end
        // normally.
        QCOMPARE(task.standardOutput(), QStringLiteral("before\n"));
    }

    void outputCap_data()
    {
        QTest::addColumn<bool>("errorChannel");
        QTest::newRow("standard output") << false;
        QTest::newRow("standard error") << true;
    }

    void outputCap()
    {
        QFETCH(bool, errorChannel);
        // 1,288,895 characters, more than the 1,048,576 kept.
        constexpr int lines = 200'000;
        const QString full = sequenceText(lines);
        QVERIFY(full.size() > ZoAsyncTask::maxCapturedCharacters);
        const QString sequence = QStringLiteral("seq 1 %1").arg(lines);
        ZoAsyncTask task(QStringLiteral("sh"),
                         {QStringLiteral("-c"), errorChannel ? sequence + QStringLiteral(" >&2") : sequence});
        // The task takes the reader over and deletes it some time after the finish, through the
        // event loop. The checks below use the plain pointer, so the loop must not run between the
        // finish and them; progressFromReader() uses a QPointer because it waits for the deletion.
        auto *reader = new FractionReader;
        task.setProgressReader(reader);
        QSignalSpy finished(&task, &ZoAsyncTask::sFinished);
        QVERIFY(task.start());
        QVERIFY(waitForFinish(finished));
        QVERIFY(task.hasSucceeded());

        const QString kept = errorChannel ? task.standardError() : task.standardOutput();
        const QString other = errorChannel ? task.standardOutput() : task.standardError();
        QCOMPARE(kept.size(), ZoAsyncTask::maxCapturedCharacters);
        // The cap keeps the end of the output and drops the beginning: of 1,288,895 characters the
        // first 240,319 are gone.
        QVERIFY(kept == full.right(ZoAsyncTask::maxCapturedCharacters));
        // The channels are captured separately, so a flood on one leaves nothing in the other.
        QVERIFY(other.isEmpty());
        // The reader saw every chunk whole, and never more than the kept text.
        QVERIFY(reader->chunks == full);
        QVERIFY(reader->largestOutput <= ZoAsyncTask::maxCapturedCharacters);
    }

    void progressFromReader()
    {
        ZoAsyncTask task(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo 1/4; sleep 0.05; echo 2/4; sleep 0.05; echo 3/4; exit 0")});
        // A QPointer turns null when its object is deleted, which lets the test see the deletion
        // without touching the dead reader.
        QPointer<FractionReader> reader = new FractionReader;
        task.setProgressReader(reader);
        QCOMPARE(task.progressReader(), reader.data());
        QSignalSpy progress(&task, &ZoAsyncTask::sProgressMade);
        QSignalSpy finished(&task, &ZoAsyncTask::sFinished);
        QVERIFY(task.start());
        QVERIFY(waitForFinish(finished));

        QList<double> values;
        for (const QList<QVariant> &record : qAsConst(progress)) {
            QCOMPARE(record.at(0).value<const ZoAsyncTask *>(), &task);
            values << record.at(1).toDouble();
        }
        // Comparing lists uses exact equality of the doubles. That works here because quarters
        // have an exact binary form; fractions such as 1/3 or 1/10 would need more care.
        QCOMPARE(values, (QList<double>{0.25, 0.5, 0.75}));
        // The last fraction reported was 0.75, so the 1.0 comes from the successful finish and not
        // from the reader.
        QCOMPARE(task.progress(), 1.0);
        // The reader belongs to the task and goes with its process after the finish.
        QTRY_VERIFY(reader.isNull());
        QVERIFY(!task.progressReader());
        QCOMPARE(task.standardOutput(), QStringLiteral("1/4\n2/4\n3/4\n"));
    }

    void pauseStopsWholeProgram_data()
    {
        QTest::addColumn<bool>("beforeStart");
        QTest::newRow("paused while running") << false;
        QTest::newRow("paused before the start") << true;
    }

    void pauseStopsWholeProgram()
    {
        QFETCH(bool, beforeStart);
        ZoAsyncTask task(QStringLiteral("sh"), tickingLoop);
        QSignalSpy pauses(&task, &ZoAsyncTask::sPauseChanged);
        QSignalSpy finished(&task, &ZoAsyncTask::sFinished);
        QElapsedTimer wall;
        wall.start();
        // Pausing before the start does not hold the start back: the task still reaches the
        // running state below, and its process must then be found stopped.
        if (beforeStart)
            task.setPaused(true);
        QVERIFY(task.start());
        if (beforeStart) {
            QTRY_COMPARE_WITH_TIMEOUT(int(task.state()), int(ZoAsyncTaskRunning), 10000);
        } else {
            // The first output proves that the loop is under way, so the pause hits a program in
            // the middle of its work.
            QTRY_VERIFY_WITH_TIMEOUT(!task.standardOutput().isEmpty(), 10000);
            task.setPaused(true);
        }
        QVERIFY(task.isPaused());
        QCOMPARE(pauses.size(), 1);
        QCOMPARE(pauses.at(0).at(1).toBool(), true);
        const qint64 pid = task.processId();
        QVERIFY(pid > 0);
        // 'T' is the state of a process stopped by a signal. The signal takes effect some time
        // after the call, so the state is polled and not read once.
        QTRY_COMPARE_WITH_TIMEOUT(processState(pid), 'T', 10000);

        // Stopped: after what was written before is read, nothing more comes.
        QElapsedTimer pause;
        pause.start();
        QTest::qWait(100);
        const QString atPause = task.standardOutput();
        // A line comes about every 50 ms, so a program still running would add around six lines in
        // these 300 ms.
        QTest::qWait(300);
        QCOMPARE(task.standardOutput(), atPause);
        QCOMPARE(processState(pid), 'T');
        QVERIFY(finished.isEmpty());

        task.setPaused(false);
        // The clock was started after the process was seen stopped and ran through both waits, so
        // this is at least about 400 ms.
        const qint64 pausedFor = pause.elapsed();
        QCOMPARE(pauses.size(), 2);
        QCOMPARE(pauses.at(1).at(1).toBool(), false);
        // A process that has already ended gives 0 here, which also passes as no longer stopped.
        QTRY_VERIFY_WITH_TIMEOUT(processState(pid) != 'T', 10000);
        QVERIFY(waitForFinish(finished));
        QVERIFY(task.hasSucceeded());
        // The loop counts 0 to 19 while sequenceText() begins at 1, so the first line is put in
        // front. The full match shows that the pause neither lost nor repeated a line.
        QCOMPARE(task.standardOutput(), sequenceText(19).prepend(QStringLiteral("0\n")));
        // The time held by the pause is not run time.
        QVERIFY(task.runTime() <= wall.elapsed() - pausedFor + 5);
    }

    void stop_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }

    void stop()
    {
        QFETCH(bool, paused);
        // The program sleeps far longer than the 10 seconds waited for below, so a finish in that
        // time can only come from stop().
        ZoAsyncTask task(QStringLiteral("sleep"), {QStringLiteral("60")});
        QSignalSpy finished(&task, &ZoAsyncTask::sFinished);
        QVERIFY(task.start());
        QTRY_COMPARE_WITH_TIMEOUT(int(task.state()), int(ZoAsyncTaskRunning), 10000);
        const qint64 pid = task.processId();
        // Most signals sent to a stopped process stay pending until it continues, so this row
        // checks that a stop also gets through to a paused program.
        if (paused) {
            task.setPaused(true);
            QTRY_COMPARE_WITH_TIMEOUT(processState(pid), 'T', 10000);
        }
        task.stop();
        QVERIFY(waitForFinish(finished, 10000));
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("Error: Task was stopped."));
        QCOMPARE(finished.at(0).at(3).toBool(), true);
        QVERIFY(task.wasStopped());
        // Reaped, not left behind.
        QTRY_COMPARE(processState(pid), char(0));
    }

    void failedStart_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("no such file") << QStringLiteral("/nonexistent/zo-no-such-program");
        QTest::newRow("not in PATH") << QStringLiteral("zo-no-such-program-anywhere");
        // The path exists but cannot be executed, a different cause from a missing file with the
        // same result expected.
        QTest::newRow("a folder") << QStringLiteral("/");
        QTest::newRow("no program") << QString();
    }

    void failedStart()
    {
        QFETCH(QString, program);
        ZoAsyncTask task(program, {QStringLiteral("argument")});
        QSignalSpy finished(&task, &ZoAsyncTask::sFinished);
        // start() returns true even for a program that cannot run; the failure is told through the
        // finish signal, so a caller must not take the return value as proof of a running process.
        QVERIFY(task.start());
        QVERIFY(waitForFinish(finished, 10000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("Error: Task failed to start."));
        QCOMPARE(finished.at(0).at(3).toBool(), false);
        QCOMPARE(task.state(), ZoAsyncTaskFinished);
        // -1 marks that no process delivered an exit code, so it cannot be mixed up with a real 0.
        QCOMPARE(task.exitCode(), -1);
        // Leaves time for a late second finish signal to show up before the count is checked
        // again.
        QTest::qWait(20);
        QCOMPARE(finished.size(), 1);
    }

    // An argument reaches the program as it is: nothing in it is read by a shell.
    void argumentsAreNotInterpreted()
    {
        // The text holds a command substitution, backquotes, a command separator, a redirection
        // and a pipe. Read by a shell, it would create a file named injected.
        const QString argument = QStringLiteral("$(touch injected) `id`; echo x > injected | *");
        QTemporaryDir folder;
        // The format "%s" prints the argument without adding a newline, so the output can be
        // compared with it directly.
        ZoAsyncTask task(QStringLiteral("printf"), {QStringLiteral("%s"), argument});
        // The name injected is relative, so the file would appear in the working directory. The
        // temporary folder gives the check below a known, empty place to look in.
        task.setWorkingDirectory(folder.path());
        QSignalSpy finished(&task, &ZoAsyncTask::sFinished);
        QVERIFY(task.start());
        QVERIFY(waitForFinish(finished));
        QVERIFY(task.hasSucceeded());
        QCOMPARE(task.standardOutput(), argument);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("injected"))));
    }

    // A program that writes and ends at once may be heard of before its start is: its
    // output must not get lost on the way.
    void quickProgramsKeepTheirOutput()
    {
        // The order in which start, output and end are noticed varies from run to run, so one
        // round proves little. The round number is part of the text, which ties each output to its
        // own task.
        for (int i = 0; i < 30; ++i) {
            ZoAsyncTask task(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf out%1; printf err%1 >&2").arg(i)});
            QSignalSpy finished(&task, &ZoAsyncTask::sFinished);
            QVERIFY(task.start());
            QVERIFY(waitForFinish(finished));
            QCOMPARE(task.standardOutput(), QStringLiteral("out%1").arg(i));
            QCOMPARE(task.standardError(), QStringLiteral("err%1").arg(i));
        }
    }

    void queueMovesPastFailedStart()
    {
        ZoAsyncTaskQueue queue;
        auto *broken = new ZoAsyncTask(QStringLiteral("/nonexistent/zo-no-such-program"), {});
        auto *working = new ZoAsyncTask(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo ran")});
        QVERIFY(queue.addTask(broken));
        QVERIFY(queue.addTask(working));
        QCOMPARE(broken->state(), ZoAsyncTaskQueued);
        QSignalSpy taskFinished(&queue, &ZoAsyncTaskQueue::sTaskFinished);
        QSignalSpy allFinished(&queue, &ZoAsyncTaskQueue::sAllTasksFinished);
        queue.start();
        // wait() is called without looking at the spy first, so the signal must come from the
        // event loop after start() has returned, even with a first task that cannot start.
        QVERIFY(allFinished.wait(finishTimeoutMs));
        QCOMPARE(allFinished.size(), 1);
        // The argument tells whether the queue was stopped, as queueStop() shows with true; a
        // failed task does not set it.
        QCOMPARE(allFinished.at(0).at(0).toBool(), false);
        QCOMPARE(taskFinished.size(), 2);
        QCOMPARE(taskFinished.at(0).at(0).value<const ZoAsyncTask *>(), broken);
        QCOMPARE(taskFinished.at(0).at(2).toString(), QStringLiteral("Error: Task failed to start."));
        QCOMPARE(taskFinished.at(1).at(0).value<const ZoAsyncTask *>(), working);
        QCOMPARE(taskFinished.at(1).at(1).toBool(), true);
        QCOMPARE(working->standardOutput(), QStringLiteral("ran\n"));
        QVERIFY(!queue.isActive());
    }

    void queueLimitsRunningTasks()
    {
        ZoAsyncTaskQueue queue(2);
        for (int i = 0; i < 5; ++i)
            queue.addTask(new ZoAsyncTask(QStringLiteral("sleep"), {QStringLiteral("0.1")}));
        int running = 0, mostRunning = 0;
        connect(&queue, &ZoAsyncTaskQueue::sTaskStateChanged, this,
                [&](const ZoAsyncTask *, ZoAsyncTaskState p_state) {
                    // A task is counted from the starting state on, not from running, so a process
                    // still coming up takes one of the two places.
                    if (p_state == ZoAsyncTaskStarting)
                        mostRunning = std::max(mostRunning, ++running);
                    else if (p_state == ZoAsyncTaskFinished)
                        --running;
                });
        QSignalSpy taskFinished(&queue, &ZoAsyncTaskQueue::sTaskFinished);
        QSignalSpy allFinished(&queue, &ZoAsyncTaskQueue::sAllTasksFinished);
        queue.start();
        QVERIFY(allFinished.wait(finishTimeoutMs));
        QCOMPARE(taskFinished.size(), 5);
        // Equality checks both sides: more than 2 would break the limit, while 1 would mean that
        // the queue never ran tasks side by side.
        QCOMPARE(mostRunning, 2);
        QCOMPARE(running, 0);
        for (const QList<QVariant> &record : qAsConst(taskFinished))
            QVERIFY(record.at(1).toBool());
    }

    void queuePauseHoldsTasks()
    {
        // With one place the second task has to wait behind the first, which gives the pause one
        // running and one queued task to deal with.
        ZoAsyncTaskQueue queue(1);
        auto *first = new ZoAsyncTask(QStringLiteral("sh"), tickingLoop);
        auto *second = new ZoAsyncTask(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
        queue.addTask(first);
        queue.addTask(second);
        QSignalSpy queuePauses(&queue, &ZoAsyncTaskQueue::sPauseChanged);
        QSignalSpy taskPauses(&queue, &ZoAsyncTaskQueue::sTaskPauseChanged);
        QSignalSpy allFinished(&queue, &ZoAsyncTaskQueue::sAllTasksFinished);
        queue.start();
        QTRY_VERIFY_WITH_TIMEOUT(!first->standardOutput().isEmpty(), 10000);

        queue.setPaused(true);
        QCOMPARE(queuePauses.size(), 1);
        // Only the running task reports a pause; the queued one is held back by the queue and
        // sends no signal of its own.
        QCOMPARE(taskPauses.size(), 1);
        QCOMPARE(taskPauses.at(0).at(0).value<const ZoAsyncTask *>(), first);
        const qint64 pid = first->processId();
        QTRY_COMPARE_WITH_TIMEOUT(processState(pid), 'T', 10000);
        QTest::qWait(200);
        QCOMPARE(second->state(), ZoAsyncTaskQueued);

        queue.setPaused(false);
        QCOMPARE(queuePauses.size(), 2);
        QVERIFY(allFinished.wait(finishTimeoutMs));
        QVERIFY(first->hasSucceeded());
        QVERIFY(second->hasSucceeded());
    }

    void queueStop()
    {
        // With one place, two of the three tasks are still queued when the queue is stopped, so
        // both the running and the waiting case are covered.
        ZoAsyncTaskQueue queue(1);
        QList<ZoAsyncTask *> tasks;
        for (int i = 0; i < 3; ++i) {
            tasks << new ZoAsyncTask(QStringLiteral("sleep"), {QStringLiteral("60")});
            queue.addTask(tasks.last());
        }
        QSignalSpy taskFinished(&queue, &ZoAsyncTaskQueue::sTaskFinished);
        QSignalSpy allFinished(&queue, &ZoAsyncTaskQueue::sAllTasksFinished);
        queue.start();
        QTRY_COMPARE_WITH_TIMEOUT(int(tasks.first()->state()), int(ZoAsyncTaskRunning), 10000);
        const qint64 pid = tasks.first()->processId();
        queue.stop();
        // stop() may finish everything before it returns, so the spy is checked before waiting; a
        // plain wait() could miss a signal already recorded.
        QVERIFY(!allFinished.isEmpty() || allFinished.wait(10000));
        QCOMPARE(allFinished.size(), 1);
        QCOMPARE(allFinished.at(0).at(0).toBool(), true);
        // Tasks that never started get a finish record too, marked as failed and stopped, so a
        // listener can count on one record for each task added.
        QCOMPARE(taskFinished.size(), 3);
        for (const QList<QVariant> &record : qAsConst(taskFinished)) {
            QCOMPARE(record.at(1).toBool(), false);
            QCOMPARE(record.at(3).toBool(), true);
        }
        // Only the first ever ran.
        QCOMPARE(tasks.at(1)->exitCode(), 0);
        QTRY_COMPARE(processState(pid), char(0));
    }

    void queueForgetsDeletedTask()
    {
        ZoAsyncTaskQueue queue(1);
        auto *gone = new ZoAsyncTask(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
        auto *kept = new ZoAsyncTask(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
        queue.addTask(gone);
        queue.addTask(kept);
        delete gone;
        // The queue must drop the task as soon as it is deleted, before start(); a pointer left in
        // the list would make it start an object that no longer exists.
        QCOMPARE(queue.tasks(), QList<ZoAsyncTask *>{kept});
        QSignalSpy allFinished(&queue, &ZoAsyncTaskQueue::sAllTasksFinished);
        queue.start();
        QVERIFY(allFinished.wait(finishTimeoutMs));
        QVERIFY(kept->hasSucceeded());
    }
};

// The macro supplies main() with an application object, which the event loop behind the spies and
// timed waits needs. The moc file is included afterwards because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TstZoAsyncTask)
#include "tst_zoasynctask.moc"
